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

}  // namespace engine::DataDir
