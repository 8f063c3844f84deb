// A fresh folder for one test, removed with everything in it afterwards, and
// small helpers to read and write whole files in it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <system_error>

namespace quorin::test {

class TempDir {
public:
    TempDir() {
        std::random_device rd;
        const auto base = std::filesystem::temp_directory_path();
        do {
            FPath = base / ("quorin-test-" + std::to_string((uint64_t(rd()) << 32) | rd()));
        } while (!std::filesystem::create_directory(FPath));
    }
    ~TempDir() {
        // A test may leave a folder without write permission; give it back so
        // the folder can be removed.
        std::error_code ec;
        std::filesystem::permissions(FPath, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
        for (auto it = std::filesystem::recursive_directory_iterator(FPath, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(FPath, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return FPath; }
    std::filesystem::path operator/(const std::string& Name) const { return FPath / Name; }

private:
    std::filesystem::path FPath;
};

inline std::string ReadFileText(const std::filesystem::path& File) {
    std::ifstream in(File, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFileText(const std::filesystem::path& File, const std::string& Text) {
    std::ofstream(File, std::ios::binary) << Text;
}

// Whether this process can create a file in Folder: permission tests are
// pointless for a user (root) whom permissions do not stop.
inline bool CanCreateIn(const std::filesystem::path& Folder) {
    const auto probe = Folder / "probe";
    const bool ok = std::ofstream(probe).good();
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return ok;
}

}  // namespace quorin::test
