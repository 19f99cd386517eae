#include "platform/services/DataDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine::DataDir {

namespace {
std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> chosen;
    return chosen;
}

std::filesystem::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
        return pw->pw_dir;
    return std::filesystem::current_path();
}
}  // namespace

std::filesystem::path Default() {
    // A relative or empty XDG_DATA_HOME is invalid and ignored, as the base-directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / kFolderName;
    return HomeDir() / ".local" / "share" / kFolderName;
}

bool Use(const std::optional<std::filesystem::path>& dir, std::string* error) {
    std::filesystem::path chosen = dir && !dir->empty() ? *dir : Default();
    std::error_code ec;
    chosen = std::filesystem::absolute(chosen, ec);
    Chosen() = chosen;
    std::filesystem::create_directories(chosen, ec);
    if (ec || !std::filesystem::is_directory(chosen)) {
        if (error)
            *error = "cannot create data directory " + chosen.string() + ": " +
                     (ec ? ec.message() : std::string("not a directory"));
        return false;
    }
    return true;
}

const std::filesystem::path& Path() {
    if (!Chosen())
        Use(std::nullopt);
    return *Chosen();
}

}  // namespace engine::DataDir
