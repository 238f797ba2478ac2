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

// A private folder of this process for the files a target reads and writes,
// removed when the run ends (a run that ends on a broken promise keeps it).
inline const std::filesystem::path& WorkDir()
{
    struct Folder {
        std::filesystem::path path;
        Folder()
        {
            std::string templ = (std::filesystem::temp_directory_path() / "zv-fuzz-XXXXXX").string();
            if (::mkdtemp(templ.data()) == nullptr)
                Broken("a private folder for the files", templ);
            path = templ;
        }
        ~Folder()
        {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline std::string PutFile(const std::string& name, std::string_view bytes)
{
    const std::string path = (WorkDir() / name).string();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace zvfuzz
