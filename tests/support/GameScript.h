#pragma once
// Runs the real game executable (build/bin/redline --headless --script) on a profile of its
// own, as a player walking through it would, and reads back what the script's `dump` lines
// printed and what the profile saved (through redline-prefs).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/JsonValue.h"
#include "support/TempDir.h"

namespace test {

struct ScriptResult {
    int exitCode = -1;
    std::string out;  // stdout: the dump lines
    std::string err;  // stderr: the game's log and the runner's failure message
    std::vector<engine::JsonValue> dumps;

    // The texts of dump `i` (negative counts from the last).
    std::string Text(int dump, const std::string& name) const;
    const engine::JsonValue& Dump(int i) const;
    bool PanelShown(int dump, const std::string& panel) const;
};

class GameScript {
  public:
    // A fresh profile. Unless `askConsent`, it is one whose consent region an earlier run
    // settled, so the scripts start on the menu rather than on the first-start question.
    explicit GameScript(bool askConsent = false);

    // Runs `script` on this profile (kept between runs, like a player's saved game).
    ScriptResult Run(const std::string& script) const { return Run(script, ""); }
    // The same with more options for the game ("--kit-inspector").
    ScriptResult Run(const std::string& script, const std::string& options) const;

    // redline-prefs on this profile: `set KEY int 5000`, `get KEY`; the printed value of a
    // `get` (trimmed), or nothing when the tool failed.
    std::optional<std::string> Prefs(const std::string& arguments) const;

    std::filesystem::path dataDir() const { return dir_.path() / "data"; }

  private:
    TempDir dir_;
};

}  // namespace test
