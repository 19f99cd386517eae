/*
 * Reads, writes and downloads whole files. Writing goes through FileMgr, which reports failure as
 * a bool; SaveNativeFile turns that into an exception, while DownloadFile passes it to its
 * callback.
 */
#include "kit/tools/FileManager.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>

#include "kit/config/KitSettings.h"
#include "kit/tools/FileMgr.h"
#include "kit/tools/SdkTools.h"
#include "platform/core/Log.h"
#include "platform/services/Http.h"

namespace QorinSDK::Tools {

std::string FileManager::PathForFile(const std::string& filename) {
    return SdkTools::PathForFile(filename);
}

std::vector<std::uint8_t> FileManager::ReadFile(const std::string& filePath) const {
    engine::Log::Info("ReadFile");
    std::ifstream in(filePath, std::ios::binary);
    // Any failure to open ends here, so the message says "find" even when the file exists but may
    // not be read.
    if (!in)
        throw std::runtime_error("Could not find file " + filePath);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad())
        throw std::runtime_error("Could not read file " + filePath);
    return bytes;
}

void FileManager::SaveNativeFile(const std::vector<std::uint8_t>& bytes,
                                 const std::string& path) const {
    // FileMgr has already logged the failure and sent its event by the time this throws.
    if (!FileMgr().SaveFile(bytes, path))
        throw std::runtime_error("Could not write file " + path);
}

engine::Task FileManager::DownloadFile(std::string url, std::string filePath,
                                       std::function<void(bool)> finished) const {
    auto request = engine::WebRequest::GetRemote(url, Config::KitHttpOptions());
    auto done = [request] { return request->isDone(); };  // named: see engine::WaitUntil
    co_await engine::WaitUntil(done);
    bool written = false;
    if (request->ok()) {
        // `finished` gets false both for a failed request and for a body that could not be
        // written; only the first is logged here, as SaveFile logs its own.
        written = FileMgr().SaveFile(request->bytes(), filePath);
    } else {
        engine::Log::Error("HttpDownload Error: " + request->error());
    }
    if (finished)
        finished(written);
}

}  // namespace QorinSDK::Tools
