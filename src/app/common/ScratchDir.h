#pragma once
// A fresh data directory for a replay's race, removed when it goes: a replay races on a
// profile of its own, so the player's is never touched.

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace app {

struct ScratchDir {
    std::filesystem::path path;  // empty when none could be made
    ScratchDir() {
        std::error_code ec;
        std::string name =
            (std::filesystem::temp_directory_path(ec) / "redline-replay-XXXXXX").string();
        if (mkdtemp(name.data()))
            path = name;
    }
    ~ScratchDir() {
        std::error_code ignored;
        if (!path.empty())
            std::filesystem::remove_all(path, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
};

}  // namespace app
