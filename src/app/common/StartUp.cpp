#include "common/StartUp.h"

#include "content/Content.h"
#include "content/GarageScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/services/DataDir.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Settings.h"

namespace app {

std::filesystem::path AssetsDir() {
    return engine::Resources::assetsDir();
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
