/*
 * Settings holds one JSON object behind a shared pointer to const, so copies are cheap and a
 * change builds a new Impl. Load turns files into texts, FromTexts checks, parses and merges them,
 * and the getters walk the result through Find, falling back to the caller's default. With edits a
 * copy in memory, while WriteMember edits a file and leaves loaded settings alone. The
 * process-wide instance starts empty and is replaced whole by LoadGame or SetGame.
 */
#include "platform/services/Settings.h"

#include "platform/core/Log.h"
#include "platform/services/JsonValue.h"

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace engine {

struct Settings::Impl {
    nlohmann::json root = nlohmann::json::object();
};

namespace {

void LogError(const std::string& line) {
    Log::Error(line);
}

// Members of `patch` replace those of `target`; objects present on both sides merge.
void Merge(nlohmann::json& target, const nlohmann::json& patch) {
    for (auto it = patch.begin(); it != patch.end(); ++it) {
        auto existing = target.find(it.key());
        // An array, scalar or null in the patch replaces the old value whole. With ads {fill: 1,
        // cap: 2} and a patch ads {fill: 3}, the result is ads {fill: 3, cap: 2}.
        if (existing != target.end() && existing->is_object() && it->is_object())
            Merge(*existing, *it);
        else
            target[it.key()] = *it;
    }
}

// Takes one object member per dotted part: "ads.fill" looks up ads, then fill inside it. An empty
// path gives the root itself. The result is null when a part is missing or the walk meets a
// non-object, so array elements and keys containing a dot cannot be reached. The pointer leads
// into root and lives no longer than it.
const nlohmann::json* Find(const nlohmann::json& root, std::string_view path) {
    const nlohmann::json* node = &root;
    while (!path.empty()) {
        size_t dot = path.find('.');
        std::string_view part = path.substr(0, dot);
        if (!node->is_object())
            return nullptr;
        auto it = node->find(std::string(part));
        if (it == node->end())
            return nullptr;
        node = &*it;
        path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
    }
    return node;
}

// Built on first use, so Game() works before LoadGame; the typed getters then return their
// defaults.
Settings& GameInstance() {
    static Settings game;
    return game;
}

}  // namespace

Settings::Settings() : impl_(std::make_shared<Impl>()) {}

Settings Settings::FromTexts(const std::vector<std::pair<std::string, std::string>>& texts) {
    auto impl = std::make_shared<Impl>();
    for (const auto& [origin, text] : texts) {
        if (!JsonNestingWithin(text)) {
            LogError("Settings: " + origin + " nests deeper than " + std::to_string(kMaxJsonDepth) +
                     " levels; ignored");
            continue;
        }
        // The false argument turns off exceptions: bad text yields a discarded value, tested next.
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            LogError("Settings: " + origin + " is not valid JSON; ignored");
            continue;
        }
        if (!doc.is_object()) {
            LogError("Settings: " + origin + " is not a JSON object; ignored");
            continue;
        }
        Merge(impl->root, doc);
    }
    Settings s;
    s.impl_ = std::move(impl);
    return s;
}

Settings Settings::Load(const std::vector<std::filesystem::path>& files) {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const auto& file : files) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec))
            continue;
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            LogError("Settings: cannot read " + file.string() + "; ignored");
            continue;
        }
        std::ostringstream buf;
        buf << in.rdbuf();
        texts.emplace_back(file.string(), buf.str());
    }
    return FromTexts(texts);
}

bool Settings::Has(std::string_view path) const {
    return Find(impl_->root, path) != nullptr;
}

std::string Settings::GetString(std::string_view path, std::string_view defaultValue) const {
    const auto* v = Find(impl_->root, path);
    return v && v->is_string() ? v->get<std::string>() : std::string(defaultValue);
}

int Settings::GetInt(std::string_view path, int defaultValue) const {
    const auto* v = Find(impl_->root, path);
    // The parser stores non-negative integers as unsigned, so they are range-checked apart from
    // negatives. 3000000000 exceeds the int maximum of 2147483647 and reads as the default instead
    // of wrapping; 5.0 is a float and also gives the default.
    if (v && v->is_number_unsigned()) {
        auto n = v->get<unsigned long long>();
        if (n <= static_cast<unsigned long long>(std::numeric_limits<int>::max()))
            return static_cast<int>(n);
    } else if (v && v->is_number_integer()) {
        auto n = v->get<long long>();
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
    }
    return defaultValue;
}

double Settings::GetNumber(std::string_view path, double defaultValue) const {
    const auto* v = Find(impl_->root, path);
    return v && v->is_number() ? v->get<double>() : defaultValue;
}

bool Settings::GetBool(std::string_view path, bool defaultValue) const {
    const auto* v = Find(impl_->root, path);
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

std::optional<std::string> Settings::GetJson(std::string_view path) const {
    const auto* v = Find(impl_->root, path);
    if (!v)
        return std::nullopt;
    return v->dump();
}

Settings Settings::With(std::string_view member, const std::optional<std::string>& text) const {
    // Other Settings may share impl_, so the edit goes into a full copy. member is a plain key,
    // not a dotted path: "ads.fill" would create a member of that name, which Find cannot reach.
    auto impl = std::make_shared<Impl>(*impl_);
    if (!text) {
        impl->root.erase(std::string(member));
    } else {
        nlohmann::json value = JsonNestingWithin(*text)
                                   ? nlohmann::json::parse(*text, nullptr, false)
                                   : nlohmann::json(nlohmann::json::value_t::discarded);
        if (value.is_discarded())
            return *this;
        impl->root[std::string(member)] = std::move(value);
    }
    Settings s;
    s.impl_ = std::move(impl);
    return s;
}

bool Settings::WriteMember(const std::filesystem::path& file, std::string_view member,
                           const std::optional<std::string>& text, std::string& error) {
    namespace fs = std::filesystem;
    nlohmann::json doc = nlohmann::json::object();
    std::error_code ec;
    if (fs::exists(file, ec)) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream buf;
        buf << in.rdbuf();
        const std::string old = buf.str();
        // A file that exists but cannot be opened must stop here: its text would look empty, and
        // the steps below would replace it with an object holding just the new member.
        if (!in && !in.eof()) {
            error = "cannot read " + file.string();
            return false;
        }
        if (old.find_first_not_of(" \t\r\n") == std::string::npos)
            doc = nlohmann::json::object();  // an empty file holds nothing to keep
        else
            doc = JsonNestingWithin(old) ? nlohmann::json::parse(old, nullptr, false)
                                         : nlohmann::json(nlohmann::json::value_t::discarded);
        // Invalid or too deeply nested text was turned into a discarded value, which is not an
        // object, so it ends here too.
        if (!doc.is_object()) {
            error = file.string() + " is not a JSON object; left as it is";
            return false;
        }
    }
    if (text) {
        nlohmann::json value = JsonNestingWithin(*text)
                                   ? nlohmann::json::parse(*text, nullptr, false)
                                   : nlohmann::json(nlohmann::json::value_t::discarded);
        if (value.is_discarded()) {
            error = "the new " + std::string(member) + " value is not JSON";
            return false;
        }
        doc[std::string(member)] = std::move(value);
    } else {
        doc.erase(std::string(member));
    }
    const std::string bytes = doc.dump(2) + "\n";
    const fs::path temp = file.string() + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Flushing before the check brings out buffered write errors, such as a full disk, while
        // the old file still stands.
        out.flush();
        if (!out) {
            error = "cannot write " + temp.string();
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        // The message is built first because remove reuses ec and would overwrite the reason.
        error = "cannot replace " + file.string() + ": " + ec.message();
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

// The reference stays valid across LoadGame and SetGame, which assign into the same object, so it
// shows the new values afterwards.
const Settings& Settings::Game() {
    return GameInstance();
}

void Settings::LoadGame(const std::filesystem::path& assetsDir,
                        const std::filesystem::path& dataDir) {
    std::error_code ec;
    // Load skips absent files silently, so a missing shipped file has to be reported here.
    if (!std::filesystem::exists(assetsDir / kShippedFile, ec))
        LogError("Settings: shipped " + (assetsDir / kShippedFile).string() +
                 " is missing; running on built-in defaults");
    GameInstance() = Load({assetsDir / kShippedFile, dataDir / kUserFile});
}

void Settings::SetGame(Settings settings) {
    GameInstance() = std::move(settings);
}

}  // namespace engine
