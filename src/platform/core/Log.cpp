/*
 * Filters, escapes and hands out log lines to stderr, an optional file and registered sinks. Info,
 * Warning and Error all pass through Write, which checks the global switch, makes the text
 * printable and then delivers it under the registry's mutex. That mutex also guards the file
 * handle and the sink list, while the on/off switches and the terminal level are atomics read
 * without it. Capture is built on a sink and keeps its lines behind a mutex of its own.
 */
#include "platform/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <utility>

namespace engine::Log {

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<SinkId, Sink>> sinks;
    SinkId nextId = 1;
    std::FILE* file = nullptr;
    std::string filePath;
};

// The function-local static is built on first use, so code that runs during static initialisation
// can already log.
Registry& registry() {
    static Registry r;
    return r;
}

std::atomic<bool> g_enabled{true};
std::atomic<bool> g_stderr{true};
std::atomic<int> g_terminalLevel{static_cast<int>(Level::Info)};

// Length of the UTF-8 sequence starting at text[i], or 0 when it is not a valid one.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    size_t n = 0;
    std::uint32_t cp = 0;
    if (b < 0x80)
        return 1;
    if ((b & 0xE0) == 0xC0) {
        n = 2;
        cp = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
        n = 3;
        cp = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
        n = 4;
        cp = b & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as invalid, which also keeps the loop below
    // inside the view.
    if (i + n > text.size())
        return 0;
    for (size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(text[i + k]);
        if ((c & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits: C3 A9 starts with 0x03 and becomes (0x03 << 6) |
        // 0x29 = 0xE9.
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms spell a code point with more bytes than it needs. C0 AF decodes to 0x2F,
    // which is below 0x80, so it is refused; surrogates and values past 0x10FFFF are refused
    // below.
    const bool overlong =
        (n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
    if (overlong || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    // C1 control characters (U+0080..U+009F) act on terminals too.
    if (cp >= 0x80 && cp <= 0x9F)
        return 0;
    return n;
}

bool NeedsEscape(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f)
            return true;
        const size_t n = Utf8Length(text, i);
        if (n == 0)
            return true;
        i += n;
    }
    return false;
}

}  // namespace

std::string Escape(std::string_view text) {
    if (!NeedsEscape(text))
        return std::string(text);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Zero marks a byte to escape. Only that one byte is consumed, so the bytes after a broken
        // sequence are examined again and valid text there survives.
        const size_t n = (c < 0x20 || c == 0x7f) ? 0 : Utf8Length(text, i);
        if (n > 0) {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        switch (c) {
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // Two hex digits, high half first: byte 0x1B becomes \x1b.
                out += "\\x";
                out += hex[c >> 4];
                out += hex[c & 0xF];
        }
        ++i;
    }
    return out;
}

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

void Write(Level level, std::string_view raw) {
    if (!g_enabled.load(std::memory_order_relaxed))
        return;
    // Declared outside the if because message may point into it until the last sink has run.
    // Printable text is passed on without a copy.
    std::string escaped;
    std::string_view message = raw;
    if (NeedsEscape(raw)) {
        escaped = Escape(raw);
        message = escaped;
    }
    Registry& r = registry();
    // Held through the sinks as well, and the mutex is not recursive: a sink that calls AddSink,
    // RemoveSink, OpenFile or CloseFile would block on it, just as one that logs would.
    std::lock_guard<std::mutex> lock(r.mutex);
    const char* prefix = level == Level::Info ? "" : (level == Level::Warning ? "W: " : "E: ");
    if (g_stderr.load(std::memory_order_relaxed) &&
        static_cast<int>(level) >= g_terminalLevel.load(std::memory_order_relaxed)) {
        // The precision argument bounds the print, since a string_view need not end in a null
        // character.
        std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    }
    if (r.file)
        std::fprintf(r.file, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
    for (auto& [id, sink] : r.sinks)
        sink(level, message);
}

Level terminalLevel() {
    return static_cast<Level>(g_terminalLevel.load());
}
void terminalLevel(Level value) {
    g_terminalLevel.store(static_cast<int>(value));
}

bool OpenFile(const std::string& path, int keepRuns) {
    // The old file is closed before the renaming starts. This must happen outside the lock taken
    // further down, because CloseFile takes the same mutex.
    CloseFile();
    namespace fs = std::filesystem;
    std::error_code ec;
    auto numbered = [&](int k) {
        return k == 0 ? fs::path(path) : fs::path(path + "." + std::to_string(k));
    };
    if (keepRuns < 1)
        keepRuns = 1;
    // With keepRuns 3, path.2 is removed, path.1 becomes path.2 and path becomes path.1. Counting
    // down frees each target name before it is needed. With keepRuns 1 the current file is removed
    // and the loop does not run. Errors land in ec, so a failed rename does not stop the new log
    // from opening.
    fs::remove(numbered(keepRuns - 1), ec);
    for (int k = keepRuns - 2; k >= 0; --k)
        if (fs::exists(numbered(k), ec))
            fs::rename(numbered(k), numbered(k + 1), ec);
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        // The registry mutex is not held yet, so this call can take it inside Write.
        Warning("Log: cannot open " + path + "; lines go to the terminal only");
        return false;
    }
    // Line buffering hands each line to the system at its newline instead of waiting for the
    // 16384-byte buffer to fill.
    std::setvbuf(f, nullptr, _IOLBF, 1 << 14);
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.file = f;
    r.filePath = path;
    return true;
}

void CloseFile() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (r.file)
        std::fclose(r.file);
    // Cleared under the lock, so Write cannot pick up a closed handle.
    r.file = nullptr;
    r.filePath.clear();
}

std::string filePath() {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.filePath;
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
    // Ids start at 1 and count up, so the id of a removed sink does not come to mean a later one.
    SinkId id = r.nextId++;
    r.sinks.emplace_back(id, std::move(sink));
    return id;
}

void RemoveSink(SinkId id) {
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::erase_if(r.sinks, [id](const auto& entry) { return entry.first == id; });
}

// The sink locks this mutex while Write holds the registry's, so the order is registry first. Code
// holding this one must not log.
struct Capture::Shared {
    mutable std::mutex mutex;
    std::vector<Line> lines;
};

Capture::Capture(bool silenceStderr) : shared_(std::make_shared<Shared>()) {
    // The sink holds only a weak pointer, so it does not keep the lines alive and drops a line
    // that arrives after they are gone.
    std::weak_ptr<Shared> weak = shared_;
    id_ = AddSink([weak](Level level, std::string_view text) {
        if (auto s = weak.lock()) {
            std::lock_guard<std::mutex> lock(s->mutex);
            s->lines.push_back({level, std::string(text)});
        }
    });
    if (silenceStderr) {
        // The old setting is saved for the destructor. Nested captures restore it correctly when
        // they end in reverse order.
        previousStderr_ = printToStderr();
        printToStderr(false);
        silenced_ = true;
    }
}

Capture::~Capture() {
    // RemoveSink waits for the registry mutex, so a Write in progress finishes its sinks first.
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
        // The comparison relies on the enum's order: Info, then Warning, then Error.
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
