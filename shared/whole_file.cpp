/*
 * Reads a whole file into a string. It refuses names with an embedded NUL and files whose size is
 * over the limit, and it checks the limit again while reading, because the file may grow in the
 * meantime.
 */
#include "whole_file.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <system_error>

namespace quorin {

namespace fs = std::filesystem;

bool HoldsNul(const fs::path& FileName) { return FileName.native().find('\0') != fs::path::string_type::npos; }

bool ReadWholeFile(const fs::path& FileName, std::string& Text, std::uintmax_t MaxSize) {
    if (HoldsNul(FileName)) return false;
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
    // A file that grew past MaxSize leaves Text up to one buffer over the limit with its bytes
    // kept, and the call answers false.
    const bool ok = !std::ferror(f) && Text.size() <= limit;
    std::fclose(f);
    return ok;
}

}  // namespace quorin
