/*
 * Runs the redline-prefs tool in a child process to store one preference, and reports success only
 * if it exits with 0.
 */
#include "SettledConsent.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace testsupport {

bool SettleConsentRegion(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    const char* dir = std::getenv("REDLINE_BIN_DIR");
    // A non-empty REDLINE_BIN_DIR in the environment wins over the directory compiled in under
    // that name.
    const std::string exe = std::string(dir && *dir ? dir : REDLINE_BIN_DIR) + "/redline-prefs";
    std::vector<std::string> args = {exe,   "--data-dir", dataDir.string(), "set", "SureEU",
                                     "int", "1"};
    // These pointers refer into the strings of args, which must stay unchanged until exec.
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    if (pid < 0)
        return false;
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid)
        return false;
    // A child ended by a signal, or leaving with 127 after a failed exec, gives false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
