#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

// Shared by the fuzz targets: quiet logs, a private folder, the input as text.
namespace sdfuzz {

inline void Quiet() {
    static const bool once = [] {
        // Above every level: the loaders' messages would drown libFuzzer's own.
        engine::Log::SetConsoleLevel(
            static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1));
        return true;
    }();
    (void)once;
}

// A folder of the process's own, made once; in memory where there is one,
// since the save path syncs every file it writes.
inline const std::string& Folder() {
    static const std::string folder = [] {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        std::string dir = (base / "schoolday-fuzz-XXXXXX").string();
        if (!mkdtemp(dir.data())) std::abort();
        return dir;
    }();
    return folder;
}

inline std::string Text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A broken promise of the code under test: libFuzzer records the input.
inline void Require(bool holds) {
    if (!holds) std::abort();
}

} // namespace sdfuzz
