#include "common/StartUp.h"

#include "content/CarModels.h"
#include "race/GameContext.h"

#include "content/Content.h"
#include "content/GarageScene.h"
#include "content/LoadingCover.h"
#include "kit/ad/AdMgr.h"
#include "kit/config/KitSettings.h"
#include "kit/consent/ConsentDialogs.h"
#include "kit/inspector/AdMgrSource.h"
#include "kit/inspector/KitInspector.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/DataDir.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Settings.h"
#include "screens/MessageWindow.h"

namespace app {

std::filesystem::path AssetsDir() {
    return engine::Resources::assetsDir();
}

Profile OpenProfile(const Options& options, bool readIfInUse) {
    Profile profile;
    if (!engine::DataDir::Use(options.dataDir, &profile.error)) {
        profile.status = kExitProfileUnusable;
        return profile;
    }
    const engine::DataDir::LockResult lock = engine::DataDir::Lock();
    if (lock == engine::DataDir::LockResult::InUse) {
        profile.inUse = true;
        profile.error = engine::DataDir::InUseMessage();
        if (!readIfInUse) {
            profile.status = kExitProfileInUse;
            return profile;
        }
    }
    const bool readOnly = lock != engine::DataDir::LockResult::Locked;
    engine::PlayerPrefs::Open(engine::DataDir::Path(), readOnly);
    const engine::PreferenceStore& store = engine::PlayerPrefs::store();
    profile.readOnly = store.readOnly();
    if (!store.onDisk() && !store.readOnly()) {
        profile.status = kExitProfileUnusable;
        profile.error = "cannot open the preference store in " + engine::DataDir::Path().string();
    }
    return profile;
}

// A desktop game writes its log to a file: every line goes to "log.txt" in the data directory
// (the last three runs are kept), and the terminal shows only warnings and errors unless the
// game runs with --verbose.
void SetUpLog(const Options& options, bool writable) {
    engine::Log::terminalLevel(options.verbose ? engine::Log::Level::Info
                                               : engine::Log::Level::Warning);
    if (writable)
        engine::Log::OpenFile((engine::DataDir::Path() / "log.txt").string(), 3);
    if (options.debug)
        QorinSDK::Config::DebugKeysEnabled(true);
}

Profile StartGame(const Options& options) {
    Profile profile = OpenProfile(options);
    if (profile.status == kExitProfileInUse)
        return profile;
    std::error_code ec;
    SetUpLog(options,
             !profile.readOnly && std::filesystem::is_directory(engine::DataDir::Path(), ec));
    if (profile.status != kExitOk) {
        // The game itself still starts: it plays on defaults for the session.
        engine::Log::Error(profile.error + "; progress will not be saved this session");
        profile.status = kExitOk;
    }
    if (profile.readOnly)
        engine::Log::Warning("the data directory " + engine::DataDir::Path().string() +
                             " cannot be written; progress will not be saved this session");
    engine::Settings::LoadGame(AssetsDir(), engine::DataDir::Path());
    content::RegisterAllContent();
    // Every ad the game asks for goes through the kit's ad orchestrator.
    QorinSDK::Ad::RegisterAdMgr();
    // The ad start-up asks the consent dialogs; the kit inspector reads the placements.
    QorinSDK::Consent::RegisterConsentDialogs();
    QorinSDK::Inspector::RegisterAdMgrSource();
    // With the debug keys on, F2 opens the kit inspector (and B / N show the banners).
    if (QorinSDK::Config::DebugKeysEnabled())
        QorinSDK::Inspector::KitInspector::Install(true);
    engine::Engine::Get().LoadSceneNow(content::kGarageSceneName);
    if (profile.readOnly)
        MessageWindow::Show(kReadOnlyNotice, kReadOnlyNoticeSeconds);
    return profile;
}

Profile StartReplay(const Options& options) {
    Profile profile = OpenProfile(options);
    if (profile.status != kExitOk)
        return profile;
    SetUpLog(options, !profile.readOnly);
    engine::Settings::LoadGame(AssetsDir(), engine::DataDir::Path());
    content::RegisterAllContent();
    GameContext::CreateManagers(static_cast<int>(content::CarModels().size()));
    return profile;
}

bool FinalSaveInWindow() {
    engine::Engine::Get().RunSaveHooks();
    if (engine::PlayerPrefs::store().Save())
        return true;
    content::ShowNotice(
        kNotSavedNotice,
        engine::PlayerPrefs::store().readOnly()
            ? "The data folder is read-only. The changes of this session are lost."
            : "The save file could not be written. The changes of this session are lost.");
    return false;
}

bool Shutdown(std::string* error) {
    engine::Engine::Get().RunSaveHooks();
    const std::filesystem::path where = engine::PlayerPrefs::store().databasePath();
    const bool saved = engine::PlayerPrefs::Close();
    engine::Log::CloseFile();
    if (!saved && error)
        *error = "progress could not be saved to " + where.string();
    return saved;
}

}  // namespace app
