// The profile shared by the executables: one copy of the game at a time (a second copy and
// the tool's writes are refused with status 4, the tool still reads), a last save that
// cannot be made (status 3 and a line on standard error), and a data directory that may only
// be read (the game shows the saved progress and warns; the tool reads).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/TempDir.h"

namespace {

struct Outcome {
    int exitCode = -1;
    std::string out, err;
    // The lines of standard error.
    std::vector<std::string> ErrLines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
};

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string Bin(const std::string& tool) {
    return std::string(REDLINE_BIN_DIR) + "/" + tool;
}

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command line; stdout and stderr are captured.
Outcome Shell(const std::string& command, const std::filesystem::path& scratch) {
    const auto errFile = scratch / "stderr.txt";
    Outcome r;
    FILE* pipe = popen((command + " 2>" + Quote(errFile.string())).c_str(), "r");
    if (!pipe)
        return r;
    std::array<char, 4096> buf{};
    for (size_t n = 0; (n = fread(buf.data(), 1, buf.size(), pipe)) > 0;)
        r.out.append(buf.data(), n);
    const int status = pclose(pipe);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadAll(errFile);
    return r;
}

std::string Command(const std::string& tool, const std::vector<std::string>& args) {
    std::string cmd = Quote(Bin(tool));
    for (const auto& a : args)
        cmd += " " + Quote(a);
    return cmd;
}

class ProfileTest : public ::testing::Test {
  protected:
    test::TempDir scratch{"redline-profile-scratch"};
    test::TempDir profile{"redline-profile"};
    std::string d() const { return profile.path().string(); }

    Outcome Tool(const std::string& tool, std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", d()});
        return Shell(Command(tool, args), scratch.path());
    }
    std::filesystem::path Script(const std::string& name, const std::string& text) {
        const auto file = scratch / name;
        std::ofstream(file) << text;
        return file;
    }
    // Whether some process holds the profile's lock (probed without keeping it).
    bool LockHeld() const {
        int fd = open((profile / "lock").c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool held = flock(fd, LOCK_SH | LOCK_NB) != 0;
        close(fd);
        return held;
    }
};

TEST_F(ProfileTest, ASecondCopyIsRefusedTheToolOnlyReadsAndACrashLetsGo) {
    ASSERT_EQ(Tool("redline-prefs", {"set", "STR_COINS", "int", "1616"}).exitCode, 0);
    // The first copy: the headless game, running until it is stopped.
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 1);
        dup2(null, 2);
        const std::string bin = Bin("redline");
        execl(bin.c_str(), bin.c_str(), "--headless", "--data-dir", d().c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!LockHeld() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(LockHeld()) << "the first copy never took the profile";

    struct Case {
        const char* tool;
        std::vector<std::string> args;
        int exitCode;
        std::string out;
    };
    const Case cases[] = {
        {"redline", {"--headless", "--frames", "2"}, 4, ""},
        {"redline-sim", {"--seconds", "1"}, 4, ""},
        {"redline-prefs", {"set", "STR_COINS", "int", "5"}, 4, ""},
        {"redline-prefs", {"delete", "STR_COINS"}, 4, ""},
        {"redline-prefs", {"get", "STR_COINS"}, 0, "1616\n"},
        {"redline-prefs", {"dump"}, 0, ""},
    };
    for (const Case& c : cases) {
        std::string what = c.tool;
        for (const auto& a : c.args)
            what += " " + a;
        SCOPED_TRACE(what);
        const Outcome r = Tool(c.tool, c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        if (c.exitCode == 4) {
            ASSERT_EQ(r.ErrLines().size(), 1u) << r.err;
            EXPECT_NE(r.err.find("is in use by another copy"), std::string::npos) << r.err;
            EXPECT_NE(r.err.find(d()), std::string::npos) << r.err;
        } else if (!c.out.empty()) {
            EXPECT_EQ(r.out, c.out);
        } else {
            EXPECT_NE(r.out.find("STR_COINS\tint\t1616"), std::string::npos) << r.out;
        }
    }

    // A crash lets go of the profile: the kernel drops the lock with the process.
    kill(first, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    EXPECT_FALSE(LockHeld());
    EXPECT_EQ(Tool("redline-prefs", {"set", "STR_COINS", "int", "5"}).exitCode, 0);
    EXPECT_EQ(Tool("redline-prefs", {"get", "STR_COINS"}).out, "5\n");
}

// Free coins are a change the game saves at once; here the store is held by another program,
// so neither that save nor the last one can be made.
TEST_F(ProfileTest, ALastSaveThatFailsExitsWithStatus3AndSaysSo) {
    ASSERT_EQ(Tool("redline", {"--headless", "--frames", "2"}).exitCode, 0);
    const auto script = Script("free-coins.txt",
                               "wait 0.2\nclick btnPlay\nwait 0.2\nclick btnGetFree\n"
                               // the rewarded card grants after its 5 s count-down
                               "waitreal 6\nclick btnAdClose\nwait 0.2\n");
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((profile / "prefs.sqlite").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    Outcome r = Tool("redline", {"--headless", "--script", script.string()});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("redline: progress could not be saved to"), std::string::npos) << r.err;
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_NE(Tool("redline-prefs", {"get", "STR_COINS"}).out, "6000\n") << "nothing was saved";

    // The same session with the store free saves and exits cleanly.
    r = Tool("redline", {"--headless", "--script", script.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Tool("redline-prefs", {"get", "STR_COINS"}).out, "6000\n");
}

TEST_F(ProfileTest, AReadOnlyDataDirectoryIsShownAndReadButNotSaved) {
    ASSERT_EQ(Tool("redline", {"--headless", "--frames", "2"}).exitCode, 0);
    ASSERT_EQ(Tool("redline-prefs", {"set", "STR_COINS", "int", "4321"}).exitCode, 0);

    // Root writes through permission bits, so root gets a read-only mount of the directory
    // in a mount namespace of the command's own; anyone else gets the permission bits.
    const bool root = geteuid() == 0;
    if (!root) {
        for (const auto& e : std::filesystem::directory_iterator(profile.path()))
            chmod(e.path().c_str(), 0444);
        chmod(profile.path().c_str(), 0555);
    }
    auto readOnly = [&](const std::string& tool, std::vector<std::string> args) {
        args.insert(args.begin(), {"--data-dir", d()});
        std::string cmd = Command(tool, args);
        if (root)
            cmd = "unshare --mount --propagation private sh -c " +
                  Quote("mount --bind " + Quote(d()) + " " + Quote(d()) +
                        " && mount -o remount,bind,ro " + Quote(d()) + " && exec " + cmd);
        return Shell(cmd, scratch.path());
    };
    if (root && readOnly("redline-prefs", {"dump"}).err.find("mount") != std::string::npos)
        GTEST_SKIP() << "no read-only mount can be made here (needs CAP_SYS_ADMIN)";

    Outcome r = readOnly("redline-prefs", {"get", "STR_COINS"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "4321\n");
    r = readOnly("redline-prefs", {"dump"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("STR_COINS\tint\t4321"), std::string::npos) << r.out;
    EXPECT_EQ(readOnly("redline-prefs", {"set", "STR_COINS", "int", "1"}).exitCode, 3);

    // The game shows the saved wallet and warns that nothing will be saved; a session that
    // changes nothing ends cleanly, one that earns coins ends with status 3.
    const auto look = Script("look.txt",
                             "wait 0.3\n"
                             "expect-text txt Read-only data folder: progress will not be saved\n"
                             "click btnPlay\nwait 0.2\ndump\n");
    r = readOnly("redline", {"--headless", "--script", look.string()});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\"coins\":4321"), std::string::npos) << r.out;
    const auto earn = Script("earn.txt",
                             "wait 0.2\nclick btnPlay\nwait 0.2\nclick btnGetFree\n"
                             "waitreal 6\nclick btnAdClose\n");
    r = readOnly("redline", {"--headless", "--script", earn.string()});
    EXPECT_EQ(r.exitCode, 3) << r.err;
    EXPECT_NE(r.err.find("progress could not be saved"), std::string::npos) << r.err;

    if (!root) {
        chmod(profile.path().c_str(), 0755);
        for (const auto& e : std::filesystem::directory_iterator(profile.path()))
            chmod(e.path().c_str(), 0644);
    }
    EXPECT_EQ(Tool("redline-prefs", {"get", "STR_COINS"}).out, "4321\n");
}

}  // namespace
