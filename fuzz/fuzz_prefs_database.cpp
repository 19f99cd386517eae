// A profile's prefs.sqlite is outside input: any bytes as the database file must open (as is,
// or moved aside as damaged) into a working store, never crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Log.h"
#include "platform/services/PreferenceStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = [] {
        engine::Log::printToStderr(false);
        return std::filesystem::temp_directory_path() /
               ("redline-fuzz-prefs-" + std::to_string(getpid()));
    }();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    {
        std::ofstream out(dir / engine::PreferenceStore::kFileName, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    {
        auto store = engine::PreferenceStore::Open(dir);
        for (const auto& [key, value] : store->Entries())
            (void)value.ToText();
        store->SetInt("STR_COINS", 5);
        (void)store->Save();
    }
    std::filesystem::remove_all(dir, ec);
    return 0;
}
