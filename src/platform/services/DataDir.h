#pragma once
// The per-user data directory: $XDG_DATA_HOME/redline-highway/ (by default
// ~/.local/share/redline-highway/), or the folder given with --data-dir. Every executable
// resolves it once at start-up with Use(); the preference store, the kit's files and the
// user's settings live there.

#include <filesystem>
#include <optional>
#include <string>

namespace engine::DataDir {

inline constexpr const char* kFolderName = "redline-highway";

// The default location from the environment (not created).
std::filesystem::path Default();
// Makes `dir` (or the default when empty) the data directory, creating it when missing.
// Returns false with a reason when it cannot be created; the path is still recorded.
bool Use(const std::optional<std::filesystem::path>& dir, std::string* error = nullptr);
// The directory chosen by Use(); resolves and creates the default on first use otherwise.
const std::filesystem::path& Path();

// One copy of the game per profile: the lock file `lock` in the data directory, held with an
// exclusive flock for the life of the process (the kernel lets go on any exit, a crash too).
inline constexpr const char* kLockFileName = "lock";
enum class LockResult {
    Locked,    // this process holds the profile
    InUse,     // another process holds it
    ReadOnly,  // the directory cannot be written: no lock is needed, nothing can be saved
};
// Takes the lock of Path(); taking it again in the same process is a no-op.
LockResult Lock();
// Lets go of the lock this process holds (tests; the process exit does it otherwise).
void Unlock();
// The line every executable prints when the profile is held by another copy.
std::string InUseMessage();

}  // namespace engine::DataDir
