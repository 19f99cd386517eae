#pragma once
// The engine's logger. Lines go to stderr (from a chosen level up), to the log file when one is
// open, and to any extra sinks (the in-game log viewer, test captures). A global switch turns
// the whole logger off, file included (the kit's "LogEnable"). Safe to call from worker
// threads: sinks run under one lock, so a sink must not log itself.
//
// Every line is made printable before it goes anywhere: control characters and bytes that are
// not UTF-8 are written as escapes (\n, \t, \x1b, ...), so text from outside (a catalogue
// name, a server's error) cannot move the terminal's cursor or forge a line.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Log {

enum class Level { Info, Warning, Error };

void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(Level level, std::string_view message);

// Global switch; when off nothing reaches stderr or the sinks.
bool enabled();
void enabled(bool value);

// Whether lines are also printed to stderr (on by default).
bool printToStderr();
void printToStderr(bool value);
// The least level printed to stderr (Info by default: everything). The game's start-up sets
// Warning unless it runs with --verbose; the file and the sinks still get every line.
Level terminalLevel();
void terminalLevel(Level value);

// Writes every line to `path` from now on (with its level), after moving the logs of earlier
// runs aside: path -> path.1 ... up to `keepRuns` files in all (the oldest is removed).
// Returns false (and logs a warning) when the file cannot be opened; the terminal goes on.
bool OpenFile(const std::string& path, int keepRuns = 3);
void CloseFile();
// The open log file's path, empty when none.
std::string filePath();

// `text` with control characters and bytes that are not UTF-8 written as escapes; valid
// UTF-8 text without control characters comes back unchanged.
std::string Escape(std::string_view text);

using Sink = std::function<void(Level, std::string_view)>;
using SinkId = int;
SinkId AddSink(Sink sink);
void RemoveSink(SinkId id);

const char* LevelName(Level level);

// Collects every line written while it lives; by default keeps stderr quiet meanwhile. Tests
// use it to assert that bad input was reported.
class Capture {
  public:
    struct Line {
        Level level;
        std::string text;
    };
    explicit Capture(bool silenceStderr = true);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    std::vector<Line> lines() const;
    // True when some line (of at least `minLevel`) contains `fragment`.
    bool Contains(std::string_view fragment, Level minLevel = Level::Info) const;
    std::size_t Count(Level level) const;
    void Clear();

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    SinkId id_ = 0;
    bool previousStderr_ = true;
    bool silenced_ = false;
};

}  // namespace engine::Log
