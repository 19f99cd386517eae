// redline-prefs: reads and edits the saved preferences of a profile.
//   redline-prefs [--data-dir DIR] dump | get KEY | set KEY int|float|string VALUE | delete KEY
// Exit codes: 0 done, 1 no such key, 2 bad usage, 3 the profile could not be opened or saved,
// 4 the profile is in use by another copy (it is still read; set and delete are refused).

#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>

#include "common/Options.h"
#include "common/StartUp.h"
#include "platform/services/PreferenceStore.h"

namespace {

constexpr int kOk = app::kExitOk, kNoSuchKey = 1, kUsage = 2,
              kSaveFailed = app::kExitProfileUnusable, kInUse = app::kExitProfileInUse;

// Returns kUsage so that a refusal in main is a single return statement. An empty problem prints
// the usage text alone.
int Usage(const std::string& problem = {}) {
    if (!problem.empty())
        std::cerr << "redline-prefs: " << problem << "\n";
    std::cerr << "usage: redline-prefs [--data-dir DIR] dump\n"
                 "       redline-prefs [--data-dir DIR] get KEY\n"
                 "       redline-prefs [--data-dir DIR] set KEY int|float|string VALUE\n"
                 "       redline-prefs [--data-dir DIR] delete KEY\n"
                 "dump prints KEY<TAB>KIND<TAB>VALUE per key, sorted by key (tab, newline and\n"
                 "backslash in keys and strings are written as \\t, \\n and \\\\); get prints\n"
                 "the value alone.\n";
    return kUsage;
}

// Keeps a dumped entry on one line with two separating tabs, whatever the key or string holds. The
// backslash is escaped as well, so that a real tab and a backslash followed by the letter t come
// out differently and the text can be turned back.
std::string Escape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\t')
            out += "\\t";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

// Reads text as the named kind and sets out only on success, so a refused value leaves it as it
// was. An unknown kind is refused like a malformed value.
bool ParseValue(const std::string& kind, const std::string& text, engine::PrefValue& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (kind == "int") {
        std::int32_t v = 0;
        auto res = std::from_chars(begin, end, v);
        // from_chars stops at the first character it cannot use, so the end pointer must be
        // checked too: 12x parses as 12 with x left over and is refused. 2147483648 does not fit
        // 32 bits and comes back as an error code.
        if (text.empty() || res.ec != std::errc() || res.ptr != end)
            return false;
        out.data = v;
        return true;
    }
    if (kind == "float") {
        float v = 0;
        auto res = std::from_chars(begin, end, v);
        // from_chars accepts inf and nan as floats, so they have to be turned away separately.
        if (text.empty() || res.ec != std::errc() || res.ptr != end || !std::isfinite(v))
            return false;
        out.data = v;
        return true;
    }
    // Any text will do here, the empty one included.
    if (kind == "string") {
        out.data = text;
        return true;
    }
    return false;
}

int Save(engine::PreferenceStore& store) {
    if (!store.Save()) {
        std::cerr << "redline-prefs: could not save " << store.databasePath() << "\n";
        return kSaveFailed;
    }
    return kOk;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    if (!app::ParseOptions(argc, argv, options, error))
        return Usage(error);
    if (options.help) {
        // Asked-for help prints the same text as a mistake does but exits with 0.
        Usage();
        return kOk;
    }
    const auto& args = options.rest;
    if (args.empty())
        return Usage("no command given");
    const std::string& command = args[0];
    // The counts include the command word itself, so set KEY KIND VALUE makes 4. Zero marks an
    // unknown command and is tested first, to give it its own message.
    const size_t expected = command == "dump"     ? 1
                            : command == "get"    ? 2
                            : command == "delete" ? 2
                            : command == "set"    ? 4
                                                  : 0;
    if (expected == 0)
        return Usage("unknown command \"" + command + "\"");
    if (args.size() != expected)
        return Usage("wrong number of arguments for " + command);

    const bool writes = command == "set" || command == "delete";
    const app::Profile profile = app::OpenProfile(options, /*readIfInUse=*/true);
    if (profile.status != kOk) {
        std::cerr << "redline-prefs: " << profile.error << "\n";
        return profile.status;
    }
    // A profile in use by another copy gets this far because reading it was allowed above. Writing
    // is refused before the store is touched, and the open profile is closed on the way out.
    if (writes && profile.inUse) {
        std::cerr << "redline-prefs: " << profile.error << "\n";
        engine::PlayerPrefs::Close();
        return kInUse;
    }
    engine::PreferenceStore& store = engine::PlayerPrefs::store();
    int rc = kOk;
    if (command == "dump") {
        // Nothing is sorted here: the key order promised in the usage text is the order Entries()
        // gives.
        for (const auto& [key, value] : store.Entries())
            std::cout << Escape(key) << '\t' << engine::PrefKindName(value.kind()) << '\t'
                      << Escape(value.ToText()) << '\n';
    } else if (command == "get") {
        auto value = store.Get(args[1]);
        if (!value) {
            std::cerr << "redline-prefs: no key \"" << args[1] << "\"\n";
            rc = kNoSuchKey;
        } else {
            std::cout << value->ToText() << '\n';
        }
    } else if (command == "set") {
        engine::PrefValue value;
        // The value is parsed before Set, so a bad one leaves the stored preference alone.
        if (!ParseValue(args[2], args[3], value)) {
            rc = Usage("\"" + args[3] + "\" is not a valid " + args[2] +
                       " value (kinds: int, "
                       "float, string)");
        } else {
            store.Set(args[1], value);
            rc = Save(store);
        }
    } else if (command == "delete") {
        // Checked first so that a missing key gives exit code 1 and no save is made.
        if (!store.HasKey(args[1])) {
            std::cerr << "redline-prefs: no key \"" << args[1] << "\"\n";
            rc = kNoSuchKey;
        } else {
            store.DeleteKey(args[1]);
            rc = Save(store);
        }
    }
    // The commands leave their result in rc instead of returning, so that failures also pass
    // through the flush and the Close here.
    std::cout.flush();
    engine::PlayerPrefs::Close();
    return rc;
}
