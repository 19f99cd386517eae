#pragma once
// How the screens open a replay: the race plays in a window of its own (another copy of the
// game started with --replay, on a profile of its own), beside the game, which goes on as it
// was. The garage's replays window and the game-over screen use these.

#include <filesystem>
#include <optional>

#include "race/replay/ReplayShelf.h"

namespace race::replay {

// The replays folder of the open profile.
std::filesystem::path ShelfDir();
// The last race: the one being driven (as it stands), else the latest on the shelf.
std::optional<std::filesystem::path> LastToWatch();
// The best race of a mode on the shelf.
std::optional<ShelfEntry> BestToWatch(int mode);
// Starts playing `file`; false when no copy of the game could be started.
bool Watch(const std::filesystem::path& file);

}  // namespace race::replay
