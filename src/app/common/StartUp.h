#pragma once
// Start-up and shut-down shared by the executables: the data directory and its lock, the
// preference store (saved on every scene load and at exit), the shipped and user settings,
// the content.

#include <filesystem>
#include <string>

#include "common/Options.h"

namespace app {

// Exit statuses every executable shares.
inline constexpr int kExitOk = 0;
inline constexpr int kExitProfileUnusable = 3;  // could not be opened or saved
inline constexpr int kExitProfileInUse = 4;     // another copy holds it

// The shipped assets folder (the engine's resources path: $REDLINE_ASSETS_DIR, else the
// assets/ folder found beside or above the executable).
std::filesystem::path AssetsDir();

// What a start-up found.
struct Profile {
    int status = kExitOk;   // kExitOk, or the status to exit with
    std::string error;      // why, when status is not kExitOk
    bool inUse = false;     // another copy holds the profile (opened for reading only)
    bool readOnly = false;  // the store can be read, not saved
};

// Data directory, lock and preference store (the tools). A profile that another copy holds
// is refused with kExitProfileInUse unless `readIfInUse`, which opens it read-only instead.
// A data directory that holds no usable store gives kExitProfileUnusable; a read-only one
// opens read-only (saving then fails).
Profile OpenProfile(const Options& options, bool readIfInUse = false);

// Every log line to "log.txt" in the data directory (when it can be written), and only
// warnings and errors to the terminal unless --verbose.
void SetUpLog(const Options& options, bool writable);

// Everything the game needs before its first frame: profile, settings, content, and the
// menu scene loaded. A profile held by another copy is refused (nothing else is done); one
// that cannot be written is read as it is and the player is warned that progress will not
// be saved; one that cannot be used at all is logged and the game runs on defaults.
Profile StartGame(const Options& options);

// What a replay in the window needs: the (scratch) profile, settings, content and the
// managers, and no advertising: a replay is raced as redline-sim races it. No scene is loaded.
Profile StartReplay(const Options& options);

// Saves pending preferences (the save hooks, then the store) and closes the store. False
// when something could not be saved; `error` then holds the line for standard error.
bool Shutdown(std::string* error = nullptr);

// The windowed game's last save, while its window is still up: the save hooks and the store.
// A failure puts a notice over the scene; false then.
bool FinalSaveInWindow();

// The line shown in the window when the last save failed, before the window closes.
inline constexpr const char* kNotSavedNotice = "PROGRESS COULD NOT BE SAVED";
// The warning shown at start-up on a profile that cannot be written.
inline constexpr const char* kReadOnlyNotice = "Read-only data folder: progress will not be saved";
inline constexpr float kReadOnlyNoticeSeconds = 6;

}  // namespace app
