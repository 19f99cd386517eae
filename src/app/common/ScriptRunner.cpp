/*
 * Turns a text script into a list of checked lines and plays them against the running game, some
 * on each call of BeforeFrame. Parse or LoadFile must succeed first: Parse tests arguments with
 * the same helpers that Run uses, and Run then dereferences their results unchecked. BeforeFrame
 * hands lines to Run until one has to wait, one asks for a new frame, one fails or the list ends.
 * Failures go through Fail, which sets the exit code and ends the run. Dump reads the scene and
 * the player into one JSON line.
 */
#include "common/ScriptRunner.h"

#include <charconv>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <utility>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Format.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/services/JsonValue.h"
#include "platform/services/ads/MobileAds.h"
#include "platform/ui/Input.h"
#include "platform/ui/UI.h"
#include "platform/ui/UIInput.h"
#include "savedstate/PlayerManager.h"
#include "screens/ActivePanels.h"

namespace app {

namespace {

// The whole text must be consumed, so "1.5" passes while "1.5s" and an empty text do not. Negative
// numbers are refused.
bool ParseSeconds(const std::string& text, double& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    auto [p, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && p == end && out >= 0;
}

// "+1d", "-2h", "+30m", "+15s": a signed whole number of days, hours, minutes or seconds.
std::optional<std::int64_t> ParseClockStep(const std::string& text) {
    // Three characters are the least that can hold a sign, a digit and a unit.
    if (text.size() < 3 || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    std::int64_t count = 0;
    // The sign is skipped because from_chars does not accept a leading '+'; it is applied again in
    // the return.
    const char* begin = text.data() + 1;
    const char* end = text.data() + text.size() - 1;
    auto [p, ec] = std::from_chars(begin, end, count);
    // A count of 100000 days is 8640000000 seconds, more than 32 bits hold, hence the 64-bit
    // arithmetic.
    if (ec != std::errc() || p != end || count > 100000)
        return std::nullopt;
    std::int64_t unit = 0;
    switch (text.back()) {
        case 'd':
            unit = 86400;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'm':
            unit = 60;
            break;
        case 's':
            unit = 1;
            break;
        default:
            return std::nullopt;
    }
    // "-2h" becomes -2 * 3600 = -7200 seconds, and "+1d" becomes 86400.
    return (text[0] == '-' ? -count : count) * unit;
}

// Reading into an unsigned 32-bit value makes from_chars refuse a minus sign, and report
// 4294967296 as out of range.
std::optional<std::uint32_t> ParseSeed(const std::string& text) {
    std::uint32_t seed = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (ec != std::errc() || p != text.data() + text.size())
        return std::nullopt;
    return seed;
}

// The names Parse accepts. Each needs its own branch in Run: a name without one would reach Run's
// last line and count as done without doing anything.
const std::vector<std::string>& Commands() {
    static const std::vector<std::string> commands = {
        "wait",         "waitreal",      "click", "press",      "release", "key", "expect-text",
        "expect-shown", "expect-hidden", "dump",  "screenshot", "clock",   "seed"};
    return commands;
}

// The visible text element of that name: active, enabled and on a canvas.
engine::Text* VisibleText(const std::string& name) {
    for (engine::GameObject* go : engine::Engine::Get().sceneObjects()) {
        if (!go->alive() || go->name() != name || !go->activeInHierarchy())
            continue;
        // A namesake without an enabled text does not end the search, so a later object of the
        // same name can still be found.
        if (auto* text = go->GetComponent<engine::Text>(); text && text->enabled())
            return text;
    }
    return nullptr;
}

// Whether a picture of that name is on screen: an enabled graphic on an active object.
bool PictureShown(const std::string& name) {
    for (engine::GameObject* go : engine::Engine::Get().sceneObjects()) {
        if (!go->alive() || go->name() != name || !go->activeInHierarchy())
            continue;
        if (auto* g = go->GetComponent<engine::Graphic>(); g && g->enabled())
            return true;
    }
    return false;
}

}  // namespace

// The whole script is checked before any of it runs, and the run state is reset only on success.
// Pending waits and held pointers are not part of that reset.
bool ScriptRunner::Parse(const std::string& text, std::string& error) {
    lines_.clear();
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // getline leaves the carriage return of a CRLF file in place; kept, it would become part
        // of an argument, and a button name would no longer match.
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        const size_t start = raw.find_first_not_of(" \t");
        if (start == std::string::npos || raw[start] == '#')
            continue;
        raw = raw.substr(start);
        Line line;
        line.number = number;
        // The split is at the first space only, and trailing blanks stay. "expect-text Score 10
        // pts" gives the command "expect-text" and the argument "Score 10 pts".
        const size_t space = raw.find(' ');
        line.command = raw.substr(0, space);
        line.argument = space == std::string::npos ? "" : raw.substr(space + 1);
        bool known = false;
        for (const std::string& c : Commands())
            known = known || c == line.command;
        double seconds = 0;
        std::string problem;
        // The first problem found is the one reported. The number check for the waits comes before
        // the missing-argument check, so a bare "wait" is told that it needs seconds.
        if (!known)
            problem = "unknown command \"" + line.command + "\"";
        else if ((line.command == "wait" || line.command == "waitreal") &&
                 !ParseSeconds(line.argument, seconds))
            problem = "expected a number of seconds";
        else if (line.command != "dump" && line.command != "wait" && line.command != "waitreal" &&
                 line.argument.empty())
            problem = "missing argument";
        else if (line.command == "key") {
            // The state is the last word, so a key name may itself contain spaces: "left shift
            // down" splits into "left shift" and "down".
            const size_t sp = line.argument.rfind(' ');
            const std::string state = sp == std::string::npos ? "" : line.argument.substr(sp + 1);
            if (state != "down" && state != "up")
                problem = "expected \"key KEY down\" or \"key KEY up\"";
        } else if (line.command == "clock" && !ParseClockStep(line.argument) &&
                   !engine::DateTime::Parse(line.argument))
            problem = "expected \"clock YYYY-MM-DD HH:MM:SS\" or \"clock +1d\" (d, h, m, s)";
        else if (line.command == "seed" && !ParseSeed(line.argument))
            problem = "expected a seed 0..4294967295";
        else if (line.command == "expect-text" && line.argument.find(' ') == std::string::npos)
            problem = "expected \"expect-text NAME TEXT\"";
        if (!problem.empty()) {
            // The number counts blank lines and comments too, so it matches the line in the script
            // file.
            error = "line " + std::to_string(number) + ": " + problem;
            return false;
        }
        lines_.push_back(std::move(line));
    }
    next_ = 0;
    finished_ = false;
    exitCode_ = 0;
    return true;
}

bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the script " + path;
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return Parse(text.str(), error);
}

// This only records the failure. Run still returns true afterwards, and BeforeFrame stops because
// finished_ is set.
void ScriptRunner::Fail(int code, const Line& line, const std::string& message) {
    std::ostream& e = err ? *err : std::cerr;
    e << "script line " << line.number << " (" << line.command << "): " << message << "\n";
    finished_ = true;
    exitCode_ = code;
}

// Lines that need no waiting run one after another within a single call. An empty script finishes
// on the first call with exit code 0.
void ScriptRunner::BeforeFrame() {
    while (!finished_ && next_ < lines_.size()) {
        // next_ is not advanced here, so the same line is run again on the next frame.
        if (!Run(lines_[next_]))
            return;  // waiting
        if (finished_)
            return;
        ++next_;
        // The flag is cleared as it is read, so it holds back one frame only. A script whose last
        // line is a screenshot therefore finishes one call later.
        if (std::exchange(yieldFrame_, false))
            return;
    }
    if (!finished_ && next_ >= lines_.size())
        finished_ = true;
}

bool ScriptRunner::Run(const Line& line) {
    const std::string& c = line.command;
    if (c == "wait" || c == "waitreal") {
        const bool game = c == "wait";
        // Each clock has its own deadline, set when the line is first run and kept across frames.
        // It is cleared when the wait is over, so the next wait starts from its own moment.
        std::optional<double>& until = game ? waitUntilGame_ : waitUntilReal_;
        const double now = game ? engine::Time::time() : engine::Time::unscaledTime();
        if (!until) {
            double seconds = 0;
            ParseSeconds(line.argument, seconds);
            until = now + seconds;
        }
        // The small tolerance absorbs rounding: ten steps of 0.1 add up to 0.9999999999999999,
        // which would otherwise cost a one-second wait an extra frame.
        if (now + 1e-9 < *until) {
            // A frozen game (paused, game over) never moves game time on its own: a script
            // waiting on it would hang for ever, so a long freeze ends the run instead.
            const double real = engine::Time::unscaledTime();
            // The freeze is timed from the last change of game time. If it stands at 12 from real
            // second 40 on, the run fails once the real clock passes 70.
            if (!game || now != frozenGameTime_)
                frozenSince_ = real, frozenGameTime_ = now;
            else if (real - frozenSince_ > kFrozenLimit) {
                // Parse does not clear the deadline, so one left here would be taken over by the
                // first wait of a script loaded later.
                waitUntilGame_.reset();
                Fail(2, line,
                     "game time has not moved for " + engine::Format::Float(kFrozenLimit) +
                         " s (the game is frozen: time scale " +
                         engine::Format::Float(engine::Time::timeScale()) + ")");
                return true;
            }
            return false;
        }
        until.reset();
        return true;
    }
    if (c == "click") {
        if (!engine::UIInput::Click(line.argument))
            Fail(2, line, "no active, interactable button \"" + line.argument + "\" on top");
        return true;
    }
    if (c == "press") {
        // Ids cycle through the eight values above kAutomationPointerId, so up to eight elements
        // can be held with separate pointers; the ninth press takes the first id again.
        const int id = engine::UIInput::kAutomationPointerId + 1 + (nextPointer_++ % 8);
        if (!engine::UIInput::PressOn(line.argument, id))
            Fail(2, line, "no active, interactable element \"" + line.argument + "\" on top");
        else
            pressed_[line.argument] = id;
        return true;
    }
    if (c == "release") {
        auto it = pressed_.find(line.argument);
        engine::PointerHandler* handler = engine::UIInput::FindClickable(line.argument);
        if (it == pressed_.end()) {
            Fail(2, line, "\"" + line.argument + "\" was not pressed");
            return true;
        }
        // Released where it was pressed; a control that went away gets a cancelled finger.
        if (handler)
            engine::UIInput::PointerUp(engine::UIInput::CenterOf(*handler), it->second);
        else
            engine::UIInput::CancelPointer(it->second);
        // Forgetting the name makes a second release without a new press fail with status 2.
        pressed_.erase(it);
        return true;
    }
    if (c == "key") {
        const size_t sp = line.argument.rfind(' ');
        const std::string key = line.argument.substr(0, sp);
        if (!engine::Input::SetKey(key, line.argument.substr(sp + 1) == "down"))
            Fail(2, line, "unknown key \"" + key + "\"");
        return true;
    }
    if (c == "expect-text") {
        // Here the split is at the first space: the name cannot contain one, but the text can. The
        // comparison is exact, including case and blanks.
        const size_t sp = line.argument.find(' ');
        const std::string name = line.argument.substr(0, sp);
        const std::string want = line.argument.substr(sp + 1);
        engine::Text* text = VisibleText(name);
        if (!text)
            Fail(1, line, "no visible text element \"" + name + "\"");
        else if (text->text() != want)
            Fail(1, line, "\"" + name + "\" reads \"" + text->text() + "\", not \"" + want + "\"");
        return true;
    }
    if (c == "expect-shown" || c == "expect-hidden") {
        const bool want = c == "expect-shown";
        // A name that no object carries counts as hidden, so a misspelt expect-hidden passes.
        if (PictureShown(line.argument) != want)
            Fail(1, line, "\"" + line.argument + "\" is " + (want ? "not shown" : "shown"));
        return true;
    }
    // The signed step is tried first, and anything else must be a date that Parse has already
    // accepted. With the clock at 10:00, "-2h" adds -7200 seconds and fixes it at 08:00.
    if (c == "clock") {
        // The local calendar clock (daily rewards), fixed from here on: set, or moved from
        // the moment it reads now.
        if (const auto step = ParseClockStep(line.argument))
            engine::Clock::SetNow(engine::DateTime::Now().AddSeconds(*step));
        else
            engine::Clock::SetNow(*engine::DateTime::Parse(line.argument));
        return true;
    }
    if (c == "seed") {
        // The game's random numbers (traffic, prizes) from here on, for repeatable runs.
        engine::Random::InitState(*ParseSeed(line.argument));
        return true;
    }
    if (c == "dump") {
        std::ostream& o = out ? *out : std::cout;
        // std::endl flushes, so a program reading the output gets the line while the game is still
        // running.
        o << Dump() << std::endl;
        return true;
    }
    if (c == "screenshot") {
        std::string error = "screenshots need the window (run without --headless)";
        // The callback is tested before the call because calling an empty std::function throws.
        // The preset message is reported when there is no callback.
        if (!screenshot || !screenshot(line.argument, error))
            Fail(2, line, error);
        yieldFrame_ = true;  // the picture is of this frame: later lines wait for the next
        return true;
    }
    return true;
}

std::string ScriptRunner::Dump() {
    std::string panels = "[";
    // A length above 1 means something already follows the "[". Both loops use this test, so the
    // commas are right even when the first list is empty.
    for (const std::string& p : screens::ActivePanels())
        panels += (panels.size() > 1 ? "," : "") + engine::JsonQuote(p);
    for (const std::string& p : engine::ads::ShownOverlays())
        panels += (panels.size() > 1 ? "," : "") + engine::JsonQuote(p);
    panels += "]";
    engine::JsonObjectWriter texts;
    std::set<std::string> named;  // the first visible element of a name speaks for it
    for (engine::GameObject* go : engine::Engine::Get().sceneObjects()) {
        if (!go->alive() || !go->activeInHierarchy())
            continue;
        // The insert comes last in the condition, so a hidden or disabled text does not claim the
        // name ahead of a visible one.
        if (auto* text = go->GetComponent<engine::Text>();
            text && text->enabled() && named.insert(go->name()).second)
            texts.Add(go->name(), text->text());
    }
    // Without a player manager, coins and tickets are written as 0.
    const PlayerManager* player = PlayerManager::Instance;
    std::string line = "{\"scene\":" + engine::JsonQuote(engine::Engine::Get().activeScene().name);
    line += ",\"panels\":" + panels;
    line += ",\"texts\":" + texts.str();
    line += ",\"time_scale\":" + engine::Format::Float(engine::Time::timeScale());
    line += ",\"coins\":" + std::to_string(player ? player->Coins() : 0);
    line += ",\"tickets\":" + std::to_string(player ? player->Tickets() : 0);
    line += "}";
    return line;
}

}  // namespace app
