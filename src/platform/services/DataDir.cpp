#include "platform/services/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace engine::DataDir {

namespace {
std::optional<std::filesystem::path>& Chosen() {
    static std::optional<std::filesystem::path> chosen;
    return chosen;
}

struct HeldLock {
    int fd = -1;
    std::filesystem::path dir;
};
HeldLock& Held() {
    static HeldLock held;
    return held;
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

LockResult Lock() {
    const std::filesystem::path& dir = Path();
    HeldLock& held = Held();
    if (held.fd >= 0 && held.dir == dir)
        return LockResult::Locked;
    Unlock();
    const std::filesystem::path file = dir / kLockFileName;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        // A read-only profile (or a lock path that is not a plain file): without the lock
        // nothing may be written, so the profile is read as it is.
        return LockResult::ReadOnly;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return LockResult::InUse;
    }
    // The holder's process id, for a person looking at the file.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) == 0 && ::write(fd, pid.data(), pid.size()) < 0) {
        // Informational only.
    }
    held.fd = fd;
    held.dir = dir;
    return LockResult::Locked;
}

void Unlock() {
    HeldLock& held = Held();
    if (held.fd >= 0)
        ::close(held.fd);
    held.fd = -1;
    held.dir.clear();
}

std::string InUseMessage() {
    return "the profile in " + Path().string() + " is in use by another copy of the game";
}

}  // namespace engine::DataDir
