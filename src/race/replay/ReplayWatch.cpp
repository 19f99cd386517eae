/*
 * Picks the replay to show, from the race in progress or from the shelf, and starts a second copy
 * of the game to play it.
 */
#include "race/replay/ReplayWatch.h"

#include "platform/core/Log.h"
#include "platform/services/DataDir.h"
#include "platform/services/Host.h"
#include "race/replay/RaceRecorder.h"

namespace race::replay {

std::filesystem::path ShelfDir() {
    return engine::DataDir::Path() / "replays";
}

std::optional<std::filesystem::path> LastToWatch() {
    // An empty path from the recorder means it has nothing to show, so the search goes on to the
    // shelf.
    if (RaceRecorder* recorder = RaceRecorder::Instance())
        if (std::filesystem::path now = recorder->SaveForWatching(); !now.empty())
            return now;
    if (std::optional<ShelfEntry> last = LastRace(ShelfDir()))
        return last->path;
    return std::nullopt;
}

std::optional<ShelfEntry> BestToWatch(int mode) {
    return BestRace(ShelfDir(), mode);
}

bool Watch(const std::filesystem::path& file) {
    if (engine::Host::RunGame({"--replay", file.string()}))
        return true;
    engine::Log::Warning("replay: could not start the replay window for " + file.string());
    return false;
}

}  // namespace race::replay
