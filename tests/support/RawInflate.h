// A raw deflate stream inflated by zlib, the reference the deflate joiner's
// tests and fuzz target judge it by.
#pragma once

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorin::test {

// Inflates the Size bytes at Data (no zlib header) into Out; zlib stops at the
// final block. Answers zlib's last answer, Z_STREAM_END when it reached that
// block; Used receives how many of the bytes it took.
inline int InflateRawStream(const uint8_t* Data, size_t Size, std::string& Out, size_t& Used) {
    Out.clear();
    Used = 0;
    z_stream z{};
    int r = inflateInit2(&z, -15);
    if (r != Z_OK) return r;
    char buf[1 << 16];
    z.next_in = const_cast<Bytef*>(Data);
    z.avail_in = uInt(Size);
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        r = inflate(&z, Z_NO_FLUSH);
        Out.append(buf, sizeof buf - z.avail_out);
    } while (r == Z_OK);
    Used = Size - z.avail_in;
    inflateEnd(&z);
    return r;
}

// Whether zlib inflates Stream to its final block with every byte used;
// Out receives what it made.
inline bool InflatesWhole(const std::vector<uint8_t>& Stream, std::string& Out) {
    size_t used = 0;
    return InflateRawStream(Stream.data(), Stream.size(), Out, used) == Z_STREAM_END && used == Stream.size();
}

}  // namespace quorin::test
