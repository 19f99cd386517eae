#pragma once
// Walks the game through a script of lines, as a player would, one engine frame at a time:
//   wait SECONDS          game time (stops while the game is frozen; a freeze longer than
//                         30 s of real time ends the run with status 2, as nothing in the
//                         script could end it)
//   waitreal SECONDS      real time
//   click NAME            a click on the top-most, active, interactable button named NAME
//   press NAME / release NAME   pointer down / up on such an element
//   key KEY down|up       a keyboard key (names as the input layer knows them)
//   expect-text NAME TEXT the visible text element NAME reads TEXT (rest of the line)
//   expect-shown NAME     a picture or control named NAME is on screen (expect-hidden: not)
//   dump                  one JSON line on stdout: scene, showing panels, visible texts,
//                         time scale, coins, tickets
//   screenshot FILE       the frame on screen (window only)
//   clock YYYY-MM-DD HH:MM:SS   fixes the local calendar clock (daily rewards) at that moment
//   clock +1d             moves it (fixed from its current reading) by a signed whole number
//                         of days, hours, minutes or seconds: +1d, -2h, +30m, +15s
//   seed N                seeds the game's random numbers (traffic, prizes): repeatable runs
// Blank lines and lines starting with '#' are skipped. A malformed line is refused before the
// game runs (exit status 2, naming the line); a missing element ends the run with exit status
// 2, a failed expectation with status 1, a finished script with 0.

#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

class ScriptRunner {
  public:
    struct Line {
        int number = 0;
        std::string command;
        std::string argument;  // the rest of the line after one space
    };

    // Parses the script; false with `error` naming the first bad line.
    bool Parse(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // Runs the script's commands that are due before this frame. Call once per frame.
    void BeforeFrame();
    bool finished() const { return finished_; }
    int exitCode() const { return exitCode_; }

    // Where dump lines go (stdout by default) and where failures are reported (stderr).
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    // Saves the frame on screen; unset in headless runs (the command then fails with 2).
    std::function<bool(const std::string& path, std::string& error)> screenshot;

    // The dump line for the current state.
    static std::string Dump();

  private:
    // True when the command is done; false to wait for a later frame.
    bool Run(const Line& line);
    void Fail(int code, const Line& line, const std::string& message);

    std::vector<Line> lines_;
    size_t next_ = 0;
    bool finished_ = false;
    int exitCode_ = 0;
    std::optional<double> waitUntilGame_, waitUntilReal_;
    // A `wait` on game time that has not moved for this many real seconds fails.
    static constexpr double kFrozenLimit = 30.0;
    double frozenSince_ = 0, frozenGameTime_ = -1;
    std::map<std::string, int> pressed_;  // element name -> pointer id holding it
    int nextPointer_ = 0;
    bool yieldFrame_ = false;
};

}  // namespace app
