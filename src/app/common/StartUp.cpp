#include "common/StartUp.h"

#include "content/Content.h"
#include "content/GarageScene.h"
#include "kit/config/KitSettings.h"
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

// A desktop game writes its log to a file: every line goes to "log.txt" in the data directory
// (the last three runs are kept), and the terminal shows only warnings and errors unless the
// game runs with --verbose.
namespace {
void SetUpLog(const Options& options, bool dataDirUsable) {
    engine::Log::terminalLevel(options.verbose ? engine::Log::Level::Info
                                               : engine::Log::Level::Warning);
    if (dataDirUsable)
        engine::Log::OpenFile((engine::DataDir::Path() / "log.txt").string(), 3);
    if (options.debug)
        QorinSDK::Config::DebugKeysEnabled(true);
}
}  // namespace

// The game itself always starts: without a usable profile it plays on defaults (the store
// logs why and keeps values in memory for the session).
void StartGame(const Options& options) {
    std::string error;
    const bool usable = engine::DataDir::Use(options.dataDir, &error);
    SetUpLog(options, usable);
    if (!usable)
        engine::Log::Error(error + "; progress will not be saved this session");
    engine::PlayerPrefs::Open(engine::DataDir::Path());
    engine::Settings::LoadGame(AssetsDir(), engine::DataDir::Path());
    content::RegisterAllContent();
    engine::Engine::Get().LoadSceneNow(content::kGarageSceneName);
}

void Shutdown() {
    engine::Engine::Get().RunSaveHooks();
    engine::PlayerPrefs::Close();
    engine::Log::CloseFile();
}

}  // namespace app
