#include "common/StartUp.h"

#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "content/Content.h"
#include "content/GarageScene.h"
#include "platform/core/Engine.h"
#include "platform/services/DataDir.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Settings.h"

namespace app {

namespace {
std::filesystem::path ExecutableDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}
}  // namespace

std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("REDLINE_ASSETS_DIR"); env && *env)
        return env;
    std::error_code ec;
#ifdef REDLINE_SOURCE_ASSETS
    if (std::filesystem::is_directory(REDLINE_SOURCE_ASSETS, ec))
        return REDLINE_SOURCE_ASSETS;
#endif
    return ExecutableDir().parent_path() / "assets";
}

bool OpenProfile(const Options& options, std::string& error) {
    if (!engine::DataDir::Use(options.dataDir, &error))
        return false;
    engine::PlayerPrefs::Open(engine::DataDir::Path());
    return true;
}

bool StartGame(const Options& options, std::string& error) {
    if (!OpenProfile(options, error))
        return false;
    engine::Settings::LoadGame(AssetsDir(), engine::DataDir::Path());
    content::RegisterAllContent();
    engine::Engine::Get().LoadSceneNow(content::kGarageSceneName);
    return true;
}

void Shutdown() {
    engine::Engine::Get().RunSaveHooks();
    engine::PlayerPrefs::Close();
}

}  // namespace app
