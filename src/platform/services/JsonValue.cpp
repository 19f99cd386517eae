/*
 * Reads JSON through shared constant trees and writes objects by appending text. Parse counts
 * brackets first, lets nlohmann build the tree and hands out a value that owns it. Going into a
 * member or element gives a new value with its own copy of that subtree, so it outlives its
 * parent. A value without a tree counts as null, which lets lookups chain through missing members.
 * The writer keeps just the text between the braces and adds the braces when the string is asked
 * for.
 */
#include "platform/services/JsonValue.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

// With the text [{"a": "]"}] the depth rises to 2, and the bracket inside the string is not
// counted. A limit of 2 accepts it; a limit of 1 refuses it at the brace.
bool JsonNestingWithin(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is stepped over, so an escaped quote does not end
            // the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

struct JsonValue::Impl {
    nlohmann::json j;
};

JsonValue::JsonValue() = default;
JsonValue::JsonValue(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

std::optional<JsonValue> JsonValue::Parse(std::string_view text, std::string* error) {
    if (!JsonNestingWithin(text)) {
        if (error)
            *error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return std::nullopt;
    }
    auto impl = std::make_shared<Impl>();
    impl->j = nlohmann::json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (impl->j.is_discarded()) {
        if (error)
            *error = "malformed JSON";
        return std::nullopt;
    }
    return JsonValue(std::move(impl));
}

bool JsonValue::isNull() const {
    return !impl_ || impl_->j.is_null();
}
bool JsonValue::isObject() const {
    return impl_ && impl_->j.is_object();
}
bool JsonValue::isArray() const {
    return impl_ && impl_->j.is_array();
}
bool JsonValue::isString() const {
    return impl_ && impl_->j.is_string();
}
bool JsonValue::isBool() const {
    return impl_ && impl_->j.is_boolean();
}
bool JsonValue::isNumber() const {
    return impl_ && impl_->j.is_number();
}

// The member is copied with everything below it, so walking down a large document costs a copy at
// each step.
JsonValue JsonValue::operator[](std::string_view key) const {
    if (!isObject())
        return {};
    auto it = impl_->j.find(key);
    if (it == impl_->j.end())
        return {};
    auto impl = std::make_shared<Impl>();
    impl->j = *it;
    return JsonValue(std::move(impl));
}

bool JsonValue::has(std::string_view key) const {
    return isObject() && impl_->j.contains(key);
}

std::vector<std::string> JsonValue::keys() const {
    std::vector<std::string> out;
    if (isObject())
        for (auto it = impl_->j.begin(); it != impl_->j.end(); ++it)
            out.push_back(it.key());
    return out;
}

JsonValue JsonValue::at(size_t index) const {
    if (!isArray() || index >= impl_->j.size())
        return {};
    auto impl = std::make_shared<Impl>();
    impl->j = impl_->j[index];
    return JsonValue(std::move(impl));
}

size_t JsonValue::size() const {
    return (isArray() || isObject()) ? impl_->j.size() : 0;
}

std::string JsonValue::asString(std::string fallback) const {
    return isString() ? impl_->j.get<std::string>() : fallback;
}
bool JsonValue::asBool(bool fallback) const {
    return isBool() ? impl_->j.get<bool>() : fallback;
}
// Integers count as numbers too and are converted to double, which is exact up to 2^53.
double JsonValue::asNumber(double fallback) const {
    return isNumber() ? impl_->j.get<double>() : fallback;
}

std::string JsonValue::Dump() const {
    if (!impl_)
        return "null";
    // The library's default handler would throw on invalid UTF-8; this one writes the replacement
    // character.
    return impl_->j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonQuote(std::string_view text) {
    return nlohmann::json(std::string(text))
        .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A non-empty body means a member is already there, so the comma goes before each key but the
// first. Duplicates are not looked for: a key added twice is written twice.
void JsonObjectWriter::Key(std::string_view key) {
    if (!body_.empty())
        body_ += ", ";
    body_ += JsonQuote(key);
    body_ += ": ";
}

JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, std::string_view value) {
    Key(key);
    body_ += JsonQuote(value);
    return *this;
}
JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, double value) {
    Key(key);
    // JSON has no NaN or infinity, so these are written as null.
    body_ += std::isfinite(value) ? nlohmann::json(value).dump() : std::string("null");
    return *this;
}
JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, long long value) {
    Key(key);
    body_ += std::to_string(value);
    return *this;
}
JsonObjectWriter& JsonObjectWriter::Add(std::string_view key, bool value) {
    Key(key);
    body_ += value ? "true" : "false";
    return *this;
}
JsonObjectWriter& JsonObjectWriter::AddObject(std::string_view key,
                                              const JsonObjectWriter& object) {
    Key(key);
    // The nested object's text is copied now; members added to it later do not appear here.
    body_ += object.str();
    return *this;
}
std::string JsonObjectWriter::str() const {
    return "{" + body_ + "}";
}

}  // namespace engine
