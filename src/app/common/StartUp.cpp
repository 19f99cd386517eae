#include "common/StartUp.h"

#include <cstdio>

#include "content/Content.h"
#include "content/GarageScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/services/DataDir.h"
#include "platform/services/PreferenceStore.h"
#include "platform/services/Settings.h"

namespace app {

namespace {
// The session's log in the data directory ("log.txt", started afresh each run).
std::FILE* g_logFile = nullptr;
engine::Log::SinkId g_logSink = 0;

void OpenLogFile() {
    if (g_logFile)
        return;
    g_logFile = std::fopen((engine::DataDir::Path() / "log.txt").string().c_str(), "w");
    if (!g_logFile)
        return;
    g_logSink = engine::Log::AddSink([](engine::Log::Level level, std::string_view line) {
        const char* prefix = level == engine::Log::Level::Info      ? "I: "
                             : level == engine::Log::Level::Warning ? "W: "
                                                                    : "E: ";
        std::fprintf(g_logFile, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    });
}

void CloseLogFile() {
    if (!g_logFile)
        return;
    engine::Log::RemoveSink(g_logSink);
    std::fclose(g_logFile);
    g_logFile = nullptr;
}
}  // namespace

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
        OpenLogFile();
    engine::PlayerPrefs::Open(engine::DataDir::Path());
    engine::Settings::LoadGame(AssetsDir(), engine::DataDir::Path());
    content::RegisterAllContent();
    engine::Engine::Get().LoadSceneNow(content::kGarageSceneName);
}

void Shutdown() {
    engine::Engine::Get().RunSaveHooks();
    engine::PlayerPrefs::Close();
    CloseLogFile();
}

}  // namespace app
