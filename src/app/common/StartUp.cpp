#include "common/StartUp.h"

#include "content/Content.h"
#include "content/GarageScene.h"
#include "kit/ad/AdMgr.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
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
    if (!engine::PlayerPrefs::store().onDisk()) {
        error = "cannot open the preference store in " + engine::DataDir::Path().string();
        return false;
    }
    return true;
}

// The game itself always starts: without a usable profile it plays on defaults (the store
// logs why and keeps values in memory for the session).
void StartGame(const Options& options) {
    std::string error;
    if (!engine::DataDir::Use(options.dataDir, &error))
        engine::Log::Error(error + "; progress will not be saved this session");
    else
        engine::Log::OpenFile((engine::DataDir::Path() / "log.txt").string());
    engine::PlayerPrefs::Open(engine::DataDir::Path());
    engine::Settings::LoadGame(AssetsDir(), engine::DataDir::Path());
    content::RegisterAllContent();
    // Every ad the game asks for goes through the kit's ad orchestrator.
    QorinSDK::Ad::RegisterAdMgr();
    engine::Engine::Get().LoadSceneNow(content::kGarageSceneName);
}

void Shutdown() {
    engine::Engine::Get().RunSaveHooks();
    engine::PlayerPrefs::Close();
    engine::Log::CloseFile();
}

}  // namespace app
