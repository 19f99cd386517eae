#pragma once
// The older file helper of the partner-ads feed. Unlike FileMgr it lets errors pass to its
// caller (std::runtime_error). A download that fails writes nothing and reports false.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Task.h"

namespace QorinSDK::Tools {

class FileManager {
  public:
    static std::string PathForFile(const std::string& filename);
    std::vector<std::uint8_t> ReadFile(const std::string& filePath) const;
    void SaveNativeFile(const std::vector<std::uint8_t>& bytes, const std::string& path) const;
    // Downloads `url` across frames and, when it succeeds, stores the body at `filePath`;
    // `finished` (optional) learns whether the file was written.
    engine::Task DownloadFile(std::string url, std::string filePath,
                              std::function<void(bool)> finished = {}) const;
};

}  // namespace QorinSDK::Tools
