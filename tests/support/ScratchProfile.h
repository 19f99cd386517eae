#pragma once
// A test's own profile: data and assets folders under a fresh temporary directory, with the
// engine reset and pointed at them and the preference store in memory. The folders go with
// the object. Also the whole-file reads and writes such tests make.

#include <filesystem>
#include <optional>
#include <string>

#include "support/TempDir.h"

namespace test {

class ScratchProfile {
  public:
    explicit ScratchProfile(const std::string& prefix);

    const std::filesystem::path& dataDir() const { return dataDir_; }
    const std::filesystem::path& assetsDir() const { return assetsDir_; }

  private:
    TempDir root_;
    std::filesystem::path dataDir_, assetsDir_;
};

// The whole file, or nothing when it cannot be opened.
std::optional<std::string> ReadText(const std::filesystem::path& p);
void WriteText(const std::filesystem::path& p, const std::string& text);

}  // namespace test
