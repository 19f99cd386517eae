/*
 * Reads and writes whole files and turns failures into return values. ReadFile and SaveFile save
 * the errno value at the point of failure, and Fail then logs it as text and sends it to analytics
 * as a type name.
 */
#include "kit/tools/FileMgr.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "kit/analytics/Analytics.h"
#include "kit/analytics/AnalyticsEnums.h"
#include "platform/core/Log.h"

namespace QorinSDK::Tools {

using QorinSDK::Analytics::Analytics;

// A missing directory gives ENOENT, so saving to "a/b" without "a" reports FileNotFoundException;
// ENOTDIR means that a part of the path exists but is no directory.
std::string IoErrorTypeName(int err) {
    switch (err) {
        case ENOENT:
            return "FileNotFoundException";
        case ENOTDIR:
            return "DirectoryNotFoundException";
        case EACCES:
        case EPERM:
        case EROFS:
            return "UnauthorizedAccessException";
        case EISDIR:
            return "UnauthorizedAccessException";
        default:
            return "IOException";
    }
}

namespace {
void Fail(FireMgrEnum op, const std::string& line, int err) {
    engine::Log::Error(line);
    Analytics::Event(
        {Name(EventType::FireMgr), Name(op), Name(Result::Failed), IoErrorTypeName(err)}, {2});
}

std::string Message(int err, const std::string& path) {
    return std::string(std::strerror(err)) + ": " + path;
}
}  // namespace

bool FileMgr::Exists(const std::string& path) const {
    std::error_code ec;
    // The error_code overload makes a failed lookup return false instead of throwing; a directory
    // gives false too.
    return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::vector<std::uint8_t>> FileMgr::ReadFile(const std::string& filePath) const {
    engine::Log::Info("FileMgr: ReadFile Path:" + filePath);
    errno = 0;
    std::ifstream in(filePath, std::ios::binary);
    std::error_code ec;
    // On POSIX systems a directory can be opened for reading, so it is ruled out separately. In
    // that case errno may still be 0, and ENOENT stands in.
    if (!in || std::filesystem::is_directory(filePath, ec)) {
        const int err = errno ? errno : ENOENT;
        Fail(FireMgrEnum::ReadFile, "FileMgr: ReadFile Error:" + Message(err, filePath), err);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        const int err = errno ? errno : EIO;
        Fail(FireMgrEnum::ReadFile, "FileMgr: ReadFile Error:" + Message(err, filePath), err);
        return std::nullopt;
    }
    return bytes;
}

bool FileMgr::SaveFile(const std::vector<std::uint8_t>& bytes, const std::string& path) const {
    engine::Log::Info("FileMgr: SaveFile Path:" + path);
    // The temporary file sits beside the target, so the rename stays within one directory.
    const std::string temp = path + ".part";
    errno = 0;
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        const int err = errno;
        Fail(FireMgrEnum::SaveFile, "FileMgr: SaveFile Error:" + Message(err, path), err);
        return false;
    }
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    ok = (std::fflush(f) == 0) && ok;
    int err = ok ? 0 : (errno ? errno : EIO);
    // fclose comes first in the condition, so the file is closed even after a failed write; an
    // error found earlier is kept. If 600 of 1000 bytes were written, `ok` is already false here,
    // the rename is skipped and the old target stays.
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        err = errno ? errno : EIO;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        // `err` was taken before this call, which may change errno.
        std::remove(temp.c_str());
        Fail(FireMgrEnum::SaveFile, "FileMgr: SaveFile Error:" + Message(err, path), err);
    }
    return ok;
}

}  // namespace QorinSDK::Tools
