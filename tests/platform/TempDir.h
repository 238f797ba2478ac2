// A private folder per test, removed afterwards, and whole-file helpers
// that write and read bytes exactly as given.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace zvtest {

class TempDir {
public:
    // Two random_device draws form the folder name, so tests running side by side get distinct
    // folders; create_directories throws if the folder cannot be made.
    TempDir()
    {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("zv-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir()
    {
        std::error_code ec;
        // Owner rights are added back first so that files or folders a test made read-only cannot
        // stop remove_all; both calls take an error_code so the destructor never throws.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    // Copying is deleted so that only one object removes the folder.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty string, not an error.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    // trunc drops any earlier content, and binary mode keeps line ends exactly as given.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

} // namespace zvtest
