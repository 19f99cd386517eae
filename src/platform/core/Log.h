#pragma once
// The engine's logger. Lines go to stderr and to any extra sinks (the in-game log viewer, test
// captures). A global switch turns the whole logger off (the kit's "LogEnable"). Safe to call
// from worker threads: sinks run under one lock, so a sink must not log itself.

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
