/*
 * Looks up prefabs, clips, textures and texts by path in one static registry. Registered entries
 * win; textures and texts not found there are read from the assets directory, once the path has
 * passed IsSafeRelativePath. A decoded texture is stored in the registry, while a text file is
 * read again on each call. Prefabs and clips come from registration alone. The registry takes no
 * lock.
 */
#include "platform/core/Resources.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/services/ImageCodec.h"

namespace engine::Resources {

namespace {

// std::less<> lets the maps be searched with a string_view without building a std::string for each
// lookup.
struct Registry {
    std::map<std::string, PrefabPtr, std::less<>> prefabs;
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    std::map<std::string, TexturePtr, std::less<>> textures;
    std::map<std::string, std::string, std::less<>> texts;
    std::optional<std::string> assetsDir;
};

Registry& registry() {
    static Registry r;
    return r;
}

template <class Map>
typename Map::mapped_type Find(const Map& map, std::string_view path) {
    auto it = map.find(path);
    // A miss gives an empty value, which is a null pointer for the pointer maps.
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

std::string DetectAssetsDir() {
    namespace fs = std::filesystem;
    // The environment variable wins without a check that the directory exists; an empty value
    // counts as unset.
    if (const char* env = std::getenv("REDLINE_ASSETS_DIR"); env && *env)
        return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    std::vector<fs::path> candidates;
    if (!ec) {
        fs::path dir = exe.parent_path();
        // Beside the program in a build, or installed: P/bin/redline with
        // P/share/redline-highway/assets.
        candidates = {dir / "assets", dir.parent_path() / "assets",
                      dir.parent_path().parent_path() / "assets",
                      dir.parent_path() / "share" / "redline-highway" / "assets"};
    }
    // Tried last, and the only candidate when the program's own path cannot be read.
    candidates.push_back(fs::current_path(ec) / "assets");
    // The first existing directory wins, so the order of the list is the order of preference.
    for (const auto& c : candidates)
        if (fs::is_directory(c, ec))
            return c.lexically_normal().string();
    return "assets";
}

std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // Directories and other special files are turned away before opening.
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

}  // namespace

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // The <= lets a trailing slash show up as an empty last part: for "a/" the second round starts
    // at 2, finds nothing and refuses the path.
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        std::string_view part = path.substr(start, end - start);
        // Only a whole part equal to ".." is refused, so "cars/../x" fails and "a..b" passes. An
        // empty part means a doubled or trailing slash.
        if (part.empty() || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

void RegisterPrefab(std::string path, PrefabPtr prefab) {
    // Registering a path again replaces the entry; holders of the old pointer keep their prefab.
    registry().prefabs[std::move(path)] = std::move(prefab);
}
PrefabPtr LoadPrefab(std::string_view path) {
    return path.empty() ? nullptr : Find(registry().prefabs, path);
}

void RegisterClip(std::string path, AudioClipPtr clip) {
    registry().clips[std::move(path)] = std::move(clip);
}
AudioClipPtr LoadClip(std::string_view path) {
    return path.empty() ? nullptr : Find(registry().clips, path);
}

void RegisterTexture(std::string path, TexturePtr texture) {
    registry().textures[std::move(path)] = std::move(texture);
}
TexturePtr LoadTexture(std::string_view path) {
    if (path.empty())
        return nullptr;
    // Checked before the path rules, so a registered name need not be a valid file path.
    if (TexturePtr registered = Find(registry().textures, path))
        return registered;
    if (!IsSafeRelativePath(path)) {
        Log::Warning("Resources: refused picture path '" + std::string(path) + "'");
        return nullptr;
    }
    std::filesystem::path base(assetsDir());
    std::optional<std::string> bytes = ReadFile(base / std::string(path));
    // A path without an extension is tried as it stands, then with each ending in turn: "cars/red"
    // becomes "cars/red.png", then "cars/red.jpg".
    if (!bytes && !std::filesystem::path(std::string(path)).has_extension())
        for (const char* ext : {".png", ".jpg"})
            if ((bytes = ReadFile(base / (std::string(path) + ext))))
                break;
    // A missing file returns null without a log line, unlike a refused path or a failed decode.
    if (!bytes)
        return nullptr;
    std::string error;
    TexturePtr texture = ImageCodec::Decode(reinterpret_cast<const std::uint8_t*>(bytes->data()),
                                            bytes->size(), &error);
    if (!texture) {
        Log::Warning("Resources: picture '" + std::string(path) + "' not decoded: " + error);
        return nullptr;
    }
    texture->name = std::string(path);
    // Stored under the path as asked, so "cars/red" and "cars/red.png" are decoded into separate
    // entries. Failures are not stored, and the next call tries the disk again.
    registry().textures[std::string(path)] = texture;
    return texture;
}

void RegisterText(std::string path, std::string text) {
    registry().texts[std::move(path)] = std::move(text);
}

std::optional<std::string> LoadText(std::string_view path) {
    if (path.empty())
        return std::nullopt;
    auto& texts = registry().texts;
    if (auto it = texts.find(path); it != texts.end())
        return it->second;
    if (!IsSafeRelativePath(path)) {
        Log::Warning("Resources: refused text path '" + std::string(path) + "'");
        return std::nullopt;
    }
    std::filesystem::path base(assetsDir());
    std::filesystem::path file = base / std::string(path);
    if (auto text = ReadFile(file))
        return text;
    // The first ending that can be read wins, so a .json file hides a .txt file of the same name.
    if (!file.has_extension())
        for (const char* ext : {".json", ".xml", ".txt"})
            if (auto text = ReadFile(base / (std::string(path) + ext)))
                return text;
    return std::nullopt;
}

const std::string& assetsDir() {
    auto& r = registry();
    // Detection runs once, on first need, unless a directory was set beforehand. The returned
    // reference points into the registry, so setting a new directory changes what it reads.
    if (!r.assetsDir)
        r.assetsDir = DetectAssetsDir();
    return *r.assetsDir;
}

void assetsDir(std::string dir) {
    registry().assetsDir = std::move(dir);
}

// The assets directory is kept, so files can still be loaded after the entries are gone.
void Clear() {
    auto& r = registry();
    r.prefabs.clear();
    r.clips.clear();
    r.textures.clear();
    r.texts.clear();
}

}  // namespace engine::Resources
