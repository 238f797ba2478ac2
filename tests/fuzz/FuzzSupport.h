// Shared pieces of the fuzz targets: a broken promise ends the run (and
// leaves the input as a reproducer), files go to one private folder.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace zvfuzz {

[[noreturn]] inline void Broken(const char* what, std::string_view detail = {})
{
    std::fprintf(stderr, "broken promise: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

#define ZV_FUZZ_CHECK(cond, detail)                                                                     \
    do {                                                                                                \
        if (!(cond))                                                                                    \
            ::zvfuzz::Broken(#cond, detail);                                                            \
    } while (0)

// A folder of this process for the files a target reads and writes.
inline const std::filesystem::path& WorkDir()
{
    static const std::filesystem::path dir = [] {
        std::filesystem::path d = std::filesystem::temp_directory_path() / ("zv-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

inline std::string PutFile(const std::string& name, std::string_view bytes)
{
    const std::string path = (WorkDir() / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace zvfuzz
