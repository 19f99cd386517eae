#pragma once
// Packaged resources by path: templates, audio clips, pictures and text assets. Content code
// registers what it builds in code at start-up; LoadText also reads shipped files below the
// assets directory. Paths are relative and may not climb out ("..") or be absolute.

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/core/Prefab.h"
#include "platform/render/Texture.h"

namespace engine::Resources {

void RegisterPrefab(std::string path, PrefabPtr prefab);
// The template at `path`, or null (empty path, unknown path).
PrefabPtr LoadPrefab(std::string_view path);

void RegisterClip(std::string path, AudioClipPtr clip);
AudioClipPtr LoadClip(std::string_view path);

void RegisterTexture(std::string path, TexturePtr texture);
// A registered picture, else a PNG/JPEG file below assetsDir() (also tried with ".png" and
// ".jpg" appended), decoded once and kept; null when missing, undecodable or refused.
TexturePtr LoadTexture(std::string_view path);

void RegisterText(std::string path, std::string text);
// A registered text, else the file `path` below assetsDir() (also tried with ".json",
// ".xml" and ".txt" appended when the path has no extension, as resource paths often omit it).
// Null when missing, unreadable or the path is refused.
std::optional<std::string> LoadText(std::string_view path);

// The shipped assets directory: set explicitly, else $REDLINE_ASSETS_DIR, else the first
// "assets" folder found beside the executable, one or two levels above it, or in the
// working directory.
const std::string& assetsDir();
void assetsDir(std::string dir);

// True for a relative path without "..", empty or backslash segments.
bool IsSafeRelativePath(std::string_view path);

// Forgets every registration (tests); the assets directory setting stays.
void Clear();

}  // namespace engine::Resources
