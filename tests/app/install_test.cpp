// The installed game: `cmake --install` lays out the programs, the shipped assets, a desktop
// entry and its icons, and the installed game finds its assets from wherever it is started.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Shell(const std::string& cmd) {
    const int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(InstallTest, TheInstalledGameFindsItsAssetsAndHasADesktopEntry) {
    test::TempDir tmp;
    const fs::path prefix = tmp.path() / "prefix";
    const fs::path build = fs::path(REDLINE_BIN_DIR).parent_path();
    ASSERT_EQ(Shell("cmake --install '" + build.string() + "' --prefix '" + prefix.string() +
                    "' > '" + (tmp.path() / "install.log").string() + "' 2>&1"),
              0)
        << ReadAll(tmp.path() / "install.log");

    for (const char* file :
         {"bin/redline", "bin/redline-sim", "bin/redline-prefs",
          "share/redline-highway/assets/game.json", "share/redline-highway/assets/appConfig.json",
          "share/applications/redline-highway.desktop"})
        EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
    for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256"})
        EXPECT_GT(fs::file_size(prefix / "share/icons/hicolor" / size / "apps/redline-highway.png"),
                  100u)
            << size;
    const std::string entry = ReadAll(prefix / "share/applications/redline-highway.desktop");
    EXPECT_NE(entry.find("\nExec=redline\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nIcon=redline-highway\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nName=Redline Highway\n"), std::string::npos) << entry;

    // Started from elsewhere, with no assets folder in sight but the installed one.
    const fs::path log = tmp.path() / "run.log";
    ASSERT_EQ(Shell("cd '" + tmp.path().string() + "' && env -u REDLINE_ASSETS_DIR '" +
                    (prefix / "bin/redline").string() + "' --headless --frames 20 --data-dir '" +
                    (tmp.path() / "data").string() + "' > '" + log.string() + "' 2>&1"),
              0)
        << ReadAll(log);
    const std::string out = ReadAll(log);
    EXPECT_EQ(out.find("game.json is missing"), std::string::npos) << out;
    // The kit's lines go to the log file in the data directory, not to the terminal.
    const std::string kitLog = ReadAll(tmp.path() / "data" / "log.txt");
    EXPECT_NE(kitLog.find("InitSDK_InitAppConfig_Success"), std::string::npos) << kitLog;
}

}  // namespace
