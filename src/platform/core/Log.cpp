#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>

namespace engine::Log {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<SinkId, Sink>> sinks;
    SinkId nextId = 1;
};

Registry& registry() {
    static Registry r;
    return r;
}

std::atomic<bool> g_enabled{true};
std::atomic<bool> g_stderr{true};

}  // namespace

const char* LevelName(Level level) {
    switch (level) {
        case Level::Info:
            return "Info";
        case Level::Warning:
            return "Warning";
        case Level::Error:
            return "Error";
    }
    return "?";
}

void Write(Level level, std::string_view message) {
    if (!g_enabled.load(std::memory_order_relaxed))
        return;
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (g_stderr.load(std::memory_order_relaxed)) {
        const char* prefix = level == Level::Info ? "" : (level == Level::Warning ? "W: " : "E: ");
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    for (auto& [id, sink] : r.sinks)
        sink(level, message);
}

void Info(std::string_view message) {
    Write(Level::Info, message);
}
void Warning(std::string_view message) {
    Write(Level::Warning, message);
}
void Error(std::string_view message) {
    Write(Level::Error, message);
}

bool enabled() {
    return g_enabled.load();
}
void enabled(bool value) {
    g_enabled.store(value);
}
bool printToStderr() {
    return g_stderr.load();
}
void printToStderr(bool value) {
    g_stderr.store(value);
}

SinkId AddSink(Sink sink) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    SinkId id = r.nextId++;
    r.sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveSink(SinkId id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::erase_if(r.sinks, [id](const auto& entry) { return entry.first == id; });
}

struct Capture::Shared {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

Capture::Capture(bool silenceStderr) : shared_(std::make_shared<Shared>()) {
    std::weak_ptr<Shared> weak = shared_;
    id_ = AddSink([weak](Level level, std::string_view text) {
        if (auto s = weak.lock()) {
            std::lock_guard<std::mutex> lock(s->mutex);
            s->lines.push_back({level, std::string(text)});
        }
    });
    if (silenceStderr) {
        previousStderr_ = printToStderr();
        printToStderr(false);
        silenced_ = true;
    }
}

Capture::~Capture() {
    RemoveSink(id_);
    if (silenced_)
        printToStderr(previousStderr_);
}

std::vector<Capture::Line> Capture::lines() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->lines;
}

bool Capture::Contains(std::string_view fragment, Level minLevel) const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return std::any_of(shared_->lines.begin(), shared_->lines.end(), [&](const Line& l) {
        return static_cast<int>(l.level) >= static_cast<int>(minLevel) &&
               l.text.find(fragment) != std::string::npos;
    });
}

std::size_t Capture::Count(Level level) const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return static_cast<std::size_t>(std::count_if(shared_->lines.begin(), shared_->lines.end(),
                                                  [&](const Line& l) { return l.level == level; }));
}

void Capture::Clear() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->lines.clear();
}

}  // namespace engine::Log
