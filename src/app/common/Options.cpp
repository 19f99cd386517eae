/*
 * Turns argv into an Options in a single walk from index 1, taking the next argument as the value
 * where an option needs one. The first malformed option ends the walk, and fields set before it
 * keep their new values. Unknown arguments are no error here and are kept in order for a later
 * parser.
 */
#include "common/Options.h"

#include <charconv>
#include <string_view>

namespace app {

bool ParseOptions(int argc, char** argv, Options& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like: "--data-dir --debug" names a directory
        // "--debug". Advancing i keeps the loop from reading the value again.
        auto value = [&](std::string_view what) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs " + std::string(what);
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--data-dir") {
            const char* v = value("a directory");
            if (!v)
                return false;
            if (!*v) {
                error = "--data-dir needs a directory";
                return false;
            }
            out.dataDir = std::filesystem::path(v);
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--verbose") {
            out.verbose = true;
        } else if (arg == "--debug") {
            out.debug = true;
        } else if (arg == "--frames") {
            const char* v = value("a whole number of frames");
            if (!v)
                return false;
            long long n = 0;
            std::string_view text = v;
            auto res = std::from_chars(text.data(), text.data() + text.size(), n);
            // The number must fill the whole text, so "12x" is refused, as are an empty or
            // overflowing value; 0 is accepted.
            if (res.ec != std::errc() || res.ptr != text.data() + text.size() || n < 0) {
                error =
                    "--frames needs a whole number of frames, got \"" + std::string(text) + "\"";
                return false;
            }
            out.frames = n;
        } else if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else {
            out.rest.emplace_back(arg);
        }
    }
    return true;
}

}  // namespace app
