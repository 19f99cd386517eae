#pragma once
// A read-only JSON value (nlohmann behind a small interface), and a writer for one-line objects.
// Parsing never throws: malformed text gives no value and an error message.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The deepest nesting of arrays and objects any JSON reader of the project accepts. Deeper
// documents are refused before they are parsed: the JSON library copies, prints and frees
// values recursively, so an outside document must not choose the recursion depth.
inline constexpr int kMaxJsonDepth = 64;

// Whether the arrays and objects of `text` nest no deeper than `maxDepth`. A single pass that
// skips strings (with their escapes); it does not validate the document otherwise.
bool JsonNestingWithin(std::string_view text, int maxDepth = kMaxJsonDepth);

class JsonValue {
  public:
    JsonValue();  // null
    // Malformed text, or text nested deeper than kMaxJsonDepth, gives no value.
    static std::optional<JsonValue> Parse(std::string_view text, std::string* error = nullptr);

    bool isNull() const;
    bool isObject() const;
    bool isArray() const;
    bool isString() const;
    bool isBool() const;
    bool isNumber() const;

    // Object member, or null when this is not an object or has no such member.
    JsonValue operator[](std::string_view key) const;
    bool has(std::string_view key) const;
    std::vector<std::string> keys() const;  // object members in name order
    // Array element, or null.
    JsonValue at(size_t index) const;
    size_t size() const;  // array or object size, else 0

    // Typed reads: the fallback when the value has another type.
    std::string asString(std::string fallback = {}) const;
    bool asBool(bool fallback = false) const;
    double asNumber(double fallback = 0) const;

    std::string Dump() const;

    struct Impl;

  private:
    explicit JsonValue(std::shared_ptr<const Impl> impl);
    std::shared_ptr<const Impl> impl_;
};

// Builds `{"a": 1, "b": "x", ...}` in insertion order, escaping strings properly.
class JsonObjectWriter {
  public:
    JsonObjectWriter& Add(std::string_view key, std::string_view value);
    JsonObjectWriter& Add(std::string_view key, const char* value) {
        return Add(key, std::string_view(value));
    }
    JsonObjectWriter& Add(std::string_view key, double value);
    JsonObjectWriter& Add(std::string_view key, long long value);
    JsonObjectWriter& Add(std::string_view key, int value) {
        return Add(key, static_cast<long long>(value));
    }
    JsonObjectWriter& Add(std::string_view key, bool value);
    JsonObjectWriter& AddObject(std::string_view key, const JsonObjectWriter& object);
    std::string str() const;

  private:
    void Key(std::string_view key);
    std::string body_;
};

// A JSON string literal for `text` (quotes included). Invalid UTF-8 is replaced, not rejected.
std::string JsonQuote(std::string_view text);

}  // namespace engine
