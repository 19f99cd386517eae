/*
 * Runs the game and the preference tool as shell commands on one temporary profile, so that
 * successive Run and Prefs calls on an object see the same saved data. Run passes the script in a
 * file, collects standard error in another and parses the JSON lines of standard output into
 * dumps, in printed order. The ScriptResult lookups work on those dumps by index.
 */
#include "support/GameScript.h"
#include "support/SettledConsent.h"

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

namespace test {

namespace {

// Runs a shell command; its stdout, and the exit status (-1 when it did not exit normally).
int Shell(const std::string& command, std::string& out) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::array<char, 4096> buf{};
    size_t n = 0;
    // Drains the pipe before pclose, because closing it early could end a command that still has
    // output to write.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        out.append(buf.data(), n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Quote(const std::filesystem::path& p) {
    return "'" + p.string() + "'";  // temp paths carry no quotes
}

const engine::JsonValue& NullValue() {
    // Static, so that Dump can return a reference to it when the index is out of range.
    static const engine::JsonValue null;
    return null;
}

}  // namespace

const engine::JsonValue& ScriptResult::Dump(int i) const {
    const int n = static_cast<int>(dumps.size());
    // With three dumps, -1 becomes 2 and -3 becomes 0; -4 becomes -1, fails the range test and
    // gives the null value.
    const int at = i < 0 ? n + i : i;
    return at >= 0 && at < n ? dumps[static_cast<size_t>(at)] : NullValue();
}

std::string ScriptResult::Text(int dump, const std::string& name) const {
    return Dump(dump)["texts"][name].asString("<missing>");
}

bool ScriptResult::PanelShown(int dump, const std::string& panel) const {
    const engine::JsonValue panels = Dump(dump)["panels"];
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels.at(i).asString() == panel)
            return true;
    return false;
}

GameScript::GameScript(bool askConsent) : dir_("redline-e2e") {
    if (!askConsent)
        testsupport::SettleConsentRegion(dataDir());
}

ScriptResult GameScript::Run(const std::string& script, const std::string& options) const {
    const auto file = dir_.path() / "script.txt";
    // The unnamed stream closes at the end of this statement, so the script is on disk before the
    // game starts.
    std::ofstream(file) << script;
    const auto errFile = dir_.path() / "err.txt";
    const std::string cmd = std::string(REDLINE_BIN_DIR) + "/redline --headless --data-dir " +
                            Quote(dataDir()) + " --script " + Quote(file) +
                            (options.empty() ? "" : " " + options) + " 2>" + Quote(errFile);
    ScriptResult r;
    r.exitCode = Shell(cmd, r.out);
    std::ifstream in(errFile);
    r.err.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    std::istringstream lines(r.out);
    std::string line;
    // Lines that are not JSON or have no "scene" key are skipped, so other output does not shift
    // the dump indices.
    while (std::getline(lines, line))
        if (auto v = engine::JsonValue::Parse(line); v && v->has("scene"))
            r.dumps.push_back(*v);
    return r;
}

std::optional<std::string> GameScript::Prefs(const std::string& arguments) const {
    std::string out;
    const std::string cmd = std::string(REDLINE_BIN_DIR) + "/redline-prefs --data-dir " +
                            Quote(dataDir()) + " " + arguments + " 2>/dev/null";
    if (Shell(cmd, out) != 0)
        return std::nullopt;
    // Trims the end alone; leading blanks stay part of the value.
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}

}  // namespace test
