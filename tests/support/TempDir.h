#pragma once
// A fresh directory under the system's temporary folder, removed with everything in it when the
// object goes. Tests use it as a data directory so they never touch a real profile.

#include <filesystem>
#include <string>

namespace test {

class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "redline-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace test
