/*
 * Starts outside programs and keeps the clipboard text, each through a replaceable handler. The
 * handlers and the text share one mutex; callers copy the handler out under it and call the copy
 * after letting go, so a handler may call back in here or take long without blocking others. With
 * no handler set, URLs and game copies go through SpawnDetached and text stays in memory.
 */
#include "platform/services/Host.h"

#include <spawn.h>
#include <sys/wait.h>

#include <mutex>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace engine::Host {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
UrlHandler& UrlHook() {
    static UrlHandler h;
    return h;
}
ClipboardHandler& ClipHook() {
    static ClipboardHandler h;
    return h;
}
std::string& Clip() {
    static std::string s;
    return s;
}

// Starts `program` with `args` as its whole argument list (no shell parses them) and reaps it
// in the background, so no zombie is left. `program` is looked up on PATH unless it holds a '/'.
bool SpawnDetached(const char* program, std::vector<std::string> args) {
    // posix_spawnp wants a null-terminated array of writable strings; the pointers lead into args,
    // which was taken by value and outlives the call.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    // True means the program was started, not that it did its work; its exit status is dropped.
    return true;
}

// xdg-open gets the URL as its single argument; the browser outlives xdg-open.
bool SpawnXdgOpen(const std::string& url) {
    return SpawnDetached("xdg-open", {"xdg-open", url});
}
RunHandler& RunHook() {
    static RunHandler h;
    return h;
}

// The link /proc/self/exe names the running binary, so no PATH search is made; "redline" is only
// argv[0].
bool SpawnSelf(const std::vector<std::string>& args) {
    std::vector<std::string> all = {"redline"};
    all.insert(all.end(), args.begin(), args.end());
    return SpawnDetached("/proc/self/exe", std::move(all));
}
}  // namespace

bool RunGame(const std::vector<std::string>& args) {
    RunHandler handler;
    {
        std::lock_guard lock(Mutex());
        handler = RunHook();
    }
    return handler ? handler(args) : SpawnSelf(args);
}

void SetRunHandler(RunHandler handler) {
    std::lock_guard lock(Mutex());
    RunHook() = std::move(handler);
}

bool IsSafeWebUrl(std::string_view url) {
    if (!(url.starts_with("https://") || url.starts_with("http://")))
        return false;
    // Bytes from 0x80 up pass this loop.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f)
            return false;
    return url.size() < 4096;
}

bool OpenURL(std::string_view url) {
    if (!IsSafeWebUrl(url))
        return false;
    UrlHandler handler;
    {
        std::lock_guard lock(Mutex());
        handler = UrlHook();
    }
    const std::string u(url);
    return handler ? handler(u) : SpawnXdgOpen(u);
}

void SetUrlHandler(UrlHandler handler) {
    std::lock_guard lock(Mutex());
    UrlHook() = std::move(handler);
}

bool SetClipboardText(std::string_view text) {
    ClipboardHandler handler;
    {
        std::lock_guard lock(Mutex());
        // Stored before the handler runs, so ClipboardText returns this text even when the handler
        // fails.
        Clip() = std::string(text);
        handler = ClipHook();
    }
    return handler ? handler(std::string(text)) : true;
}

std::string ClipboardText() {
    std::lock_guard lock(Mutex());
    return Clip();
}

void SetClipboardHandler(ClipboardHandler handler) {
    std::lock_guard lock(Mutex());
    ClipHook() = std::move(handler);
}

}  // namespace engine::Host
