#pragma once
// Start-up and shut-down shared by the executables: the data directory, the preference store
// (saved on every scene load and at exit), the shipped and user settings, the content.

#include <filesystem>
#include <string>

#include "common/Options.h"

namespace app {

// The shipped assets folder (the engine's resources path: $REDLINE_ASSETS_DIR, else the
// assets/ folder found beside or above the executable).
std::filesystem::path AssetsDir();

// Data directory and preference store only (the tools). Returns false with `error` set when
// the data directory cannot be created or holds no usable store.
bool OpenProfile(const Options& options, std::string& error);

// Everything the game needs before its first frame: profile, settings, content, and the
// menu scene loaded. A profile that cannot be used is logged; the game then runs on defaults.
void StartGame(const Options& options);

// Saves pending preferences (the save hooks) and closes the store.
void Shutdown();

}  // namespace app
