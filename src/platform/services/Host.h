#pragma once
// What the game asks of the host system: opening a web page in the browser and putting text on
// the clipboard. The desktop layer installs handlers backed by SDL; without them a URL opens
// through xdg-open started directly (argument vector, never a shell), and the clipboard is
// kept in memory. Headless runs and tests install recorders instead.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::Host {

// True for an http(s) URL without spaces or control characters: the only URLs ever opened.
bool IsSafeWebUrl(std::string_view url);

using UrlHandler = std::function<bool(const std::string& url)>;
// Opens `url` in the browser; refuses (false) anything IsSafeWebUrl rejects.
bool OpenURL(std::string_view url);
// Replaces how URLs are opened; an empty handler restores the default.
void SetUrlHandler(UrlHandler handler);

using RunHandler = std::function<bool(const std::vector<std::string>& args)>;
// Starts another copy of this program with `args` (an argument vector, never a shell) and
// lets it run on its own: a replay plays in a window of its own beside the game.
bool RunGame(const std::vector<std::string>& args);
// Replaces how copies are started (tests record them); an empty handler restores the default.
void SetRunHandler(RunHandler handler);

using ClipboardHandler = std::function<bool(const std::string& text)>;
bool SetClipboardText(std::string_view text);
std::string ClipboardText();  // what the in-memory clipboard holds
void SetClipboardHandler(ClipboardHandler handler);

}  // namespace engine::Host
