#pragma once
// Whole-file reads and writes for the kit. Failures are logged with an analytics event and
// never thrown; a write goes to a temporary file that replaces the target only once every byte
// is on disk, so a failed write never leaves a truncated file behind.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QorinSDK::Tools {

class FileMgr {
  public:
    bool Exists(const std::string& path) const;
    std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& filePath) const;
    // Missing directories are not created. Returns whether the file now holds the bytes.
    bool SaveFile(const std::vector<std::uint8_t>& bytes, const std::string& path) const;
};

// The short error-type name an I/O failure reports in its analytics event.
std::string IoErrorTypeName(int err);

}  // namespace QorinSDK::Tools
