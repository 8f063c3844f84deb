#include "safe_write.h"

#include <cerrno>
#include <cstdint>
#include <random>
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

std::string ErrnoText(int Error) { return std::generic_category().message(Error); }

}  // namespace

bool WriteFileSafely(const fs::path& FileName, const TSafeWriter& Write, std::string& Why) {
    std::error_code ec;
    const fs::file_status st = fs::status(FileName, ec);
    const bool exists = st.type() != fs::file_type::not_found;
    if (exists && st.type() != fs::file_type::regular) {
        Why = "not a regular file";
        return false;
    }
    if (exists && (st.permissions() & fs::perms::owner_write) == fs::perms::none) {
        Why = "the file is read-only";
        return false;
    }

    const fs::path tmp = TemporaryName(FileName);
    std::FILE* f = std::fopen(tmp.c_str(), "wbx");
    if (!f) {
        Why = "cannot create a file in its folder: " + ErrnoText(errno);
        return false;
    }
    errno = 0;
    bool ok = Write(f);
    ok = std::fflush(f) == 0 && ok;
    const int writeError = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) Why = writeError ? ErrnoText(writeError) : "the content could not be written";
    // Keep the mode the user gave the file.
    if (ok && exists) fs::permissions(tmp, st.permissions(), ec);
    if (ok) {
        fs::rename(tmp, FileName, ec);
        ok = !ec;
        if (!ok) Why = ec.message();
    }
    if (!ok) fs::remove(tmp, ec);
    return ok;
}

bool WriteFileSafely(const fs::path& FileName, std::string_view Bytes) {
    std::string why;
    return WriteFileSafely(
        FileName, [Bytes](std::FILE* File) { return std::fwrite(Bytes.data(), 1, Bytes.size(), File) == Bytes.size(); },
        why);
}

}  // namespace quorin
