/*
 * Sets up an isolated profile for one test and offers whole-file text reads and writes.
 */
#include "support/ScratchProfile.h"

#include <fstream>
#include <sstream>

#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/services/DataDir.h"
#include "platform/services/PreferenceStore.h"

namespace test {

ScratchProfile::ScratchProfile(const std::string& prefix)
    : root_(prefix), dataDir_(root_ / "data"), assetsDir_(root_ / "assets") {
    // The engine is reset before the new folders are set, so the paths go in after the reset.
    // root_ is declared first in the class, so its directory exists before the two subpaths are
    // formed.
    engine::Engine::Reset();
    std::filesystem::create_directories(dataDir_);
    std::filesystem::create_directories(assetsDir_);
    engine::DataDir::Use(dataDir_);
    engine::PlayerPrefs::UseInMemory();
    engine::Resources::Clear();
    engine::Resources::assetsDir(assetsDir_.string());
}

std::optional<std::string> ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in)
        return std::nullopt;
    // An empty file yields an empty string, not nullopt: inserting no characters only sets the
    // stream's failbit.
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

}  // namespace test
