#include "uWholeFile.h"

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <system_error>

namespace quorin {

namespace fs = std::filesystem;

namespace {

// The temporary file is created exclusively, so a clash fails instead of
// writing into another writer's file.
fs::path TemporaryName(const fs::path& Target) {
    std::random_device rd;
    fs::path tmp = Target;
    tmp += "." + std::to_string(uint64_t(rd()) << 32 | rd()) + ".tmp";
    return tmp;
}

}  // namespace

bool ReadWholeFile(const fs::path& FileName, std::string& Text, std::uintmax_t MaxSize) {
    std::error_code ec;
    const auto size = fs::file_size(FileName, ec);
    if (ec || size > MaxSize) return false;
    std::FILE* f = std::fopen(FileName.c_str(), "rb");
    if (!f) return false;
    char buf[1 << 16];
    size_t n;
    // The size may change while the file is read; the limit holds all the same.
    const size_t limit = Text.size() + size_t(MaxSize);
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0 && Text.size() <= limit) Text.append(buf, n);
    const bool ok = !std::ferror(f) && Text.size() <= limit;
    std::fclose(f);
    return ok;
}

bool WriteFileSafely(const fs::path& FileName, std::string_view Bytes) {
    std::error_code ec;
    const fs::file_status st = fs::status(FileName, ec);
    const bool exists = st.type() != fs::file_type::not_found;
    if (exists && st.type() != fs::file_type::regular) return false;
    if (exists && (st.permissions() & fs::perms::owner_write) == fs::perms::none) return false;

    const fs::path tmp = TemporaryName(FileName);
    std::FILE* f = std::fopen(tmp.c_str(), "wbx");
    if (!f) return false;
    bool ok = std::fwrite(Bytes.data(), 1, Bytes.size(), f) == Bytes.size();
    ok = std::fflush(f) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    // Keep the mode the user gave the file.
    if (ok && exists) fs::permissions(tmp, st.permissions(), ec);
    if (ok) {
        fs::rename(tmp, FileName, ec);
        ok = !ec;
    }
    if (!ok) fs::remove(tmp, ec);
    return ok;
}

}  // namespace quorin
