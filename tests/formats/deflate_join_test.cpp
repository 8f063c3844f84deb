#include "deflate_join.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "RawInflate.h"

namespace quorin {
namespace {

// Data of several kinds: what libdeflate stores (noise), sends with fixed
// codes (a few bytes) or with codes of its own (text-like runs, long matches),
// in one block or in several.
std::vector<uint8_t> JoinData(int Kind, size_t Size, unsigned Seed) {
    std::mt19937 rng(Seed);
    std::vector<uint8_t> d(Size);
    for (size_t k = 0; k < Size; ++k) {
        switch (Kind) {
            case 0:
                d[k] = uint8_t(rng());
                break;
            case 1:
                d[k] = uint8_t('a' + rng() % 6);
                break;
            default:
                // Rows that repeat the one before with a few changes.
                d[k] = k >= 4096 && rng() % 64 != 0 ? d[k - 4096] : uint8_t(rng() % 8);
                break;
        }
    }
    return d;
}

std::vector<uint8_t> Deflated(int Level, const std::vector<uint8_t>& Data) {
    libdeflate_compressor* c = libdeflate_alloc_compressor(Level);
    std::vector<uint8_t> out(libdeflate_deflate_compress_bound(c, Data.size()) + DeflateJoinExtra);
    const size_t size = libdeflate_deflate_compress(c, Data.data(), Data.size(), out.data(), out.size());
    libdeflate_free_compressor(c);
    out.resize(size);
    return out;
}

// The raw deflate stream inflated by zlib, which stops at the final block;
// Used receives how many of its bytes that took.
std::string InflateRaw(const std::vector<uint8_t>& Stream, size_t& Used) {
    std::string out;
    const int r = test::InflateRawStream(Stream.data(), Stream.size(), out, Used);
    return r == Z_STREAM_END ? out : "inflate failed: " + std::to_string(r);
}

// Pieces of every kind and size (empty, a few bytes, many blocks), deflated
// at the stored-only, fastest, default, smooth-picture and slowest levels,
// each made joinable but the last: the joined stream inflates to all the
// pieces' bytes in order, up to its very end. The pieces end on every bit of
// a byte, so both endings (the stored block's header in the last byte, or in
// a byte of its own) are taken.
TEST(DeflateJoin, JoinedPiecesInflateToAllTheirBytes) {
    std::mt19937 rng(5);
    bool grewBy[DeflateJoinExtra + 1] = {};
    for (const int level : {0, 1, 6, 7, 12}) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        std::vector<uint8_t> joined, expected;
        for (int piece = 0; piece < 40; ++piece) {
            const int kind = piece % 3;
            const size_t size = piece == 0 ? 0 : piece % 10 == 9 ? 400000 + rng() % 1000 : rng() % 3000;
            const std::vector<uint8_t> data = JoinData(kind, size, unsigned(piece + 100 * level));
            std::vector<uint8_t> stream = Deflated(level, data);
            ASSERT_FALSE(stream.empty());
            size_t size2 = stream.size();
            stream.resize(size2 + DeflateJoinExtra);
            const size_t before = size2;
            ASSERT_TRUE(MakeDeflateJoinable(stream.data(), size2, stream.size())) << "piece " << piece;
            stream.resize(size2);
            grewBy[size2 - before] = true;
            joined.insert(joined.end(), stream.begin(), stream.end());
            expected.insert(expected.end(), data.begin(), data.end());
        }
        // The last piece stays as libdeflate made it.
        const std::vector<uint8_t> last = JoinData(2, 5000, 77);
        const std::vector<uint8_t> tail = Deflated(level, last);
        joined.insert(joined.end(), tail.begin(), tail.end());
        expected.insert(expected.end(), last.begin(), last.end());
        size_t used = 0;
        const std::string out = InflateRaw(joined, used);
        EXPECT_EQ(out.size(), expected.size()) << out.substr(0, 40);
        EXPECT_TRUE(out == std::string(expected.begin(), expected.end()));
        EXPECT_EQ(used, joined.size());
    }
    EXPECT_TRUE(grewBy[4]);
    EXPECT_TRUE(grewBy[5]);
}

// Whether zlib inflates the raw stream to its final block, using all its bytes.
bool ZlibTakes(const std::vector<uint8_t>& Stream) {
    std::string out;
    return test::InflatesWhole(Stream, out);
}

// Streams that are not one whole sound deflate stream are refused and left as
// they were: cut short, with bytes after the final block, with the reserved
// block type, with a stored block whose length check fails, with a code that
// has more codes than its lengths allow or leaves room inflate refuses, with
// a match that reaches back before the stream's start, and with no room to
// grow. zlib refuses each of them too.
TEST(DeflateJoin, UnsoundStreamsAreRefusedUntouched) {
    const std::vector<uint8_t> data = JoinData(1, 20000, 3);
    const std::vector<uint8_t> sound = Deflated(6, data);
    ASSERT_GT(sound.size(), 100u);
    struct Case {
        const char* Name;
        std::vector<uint8_t> Stream;
        size_t Room;
    };
    std::vector<uint8_t> cut(sound.begin(), sound.begin() + std::ptrdiff_t(sound.size() / 2));
    std::vector<uint8_t> trailing = sound;
    trailing.push_back(0);
    // A final block of the reserved type 3.
    const std::vector<uint8_t> reserved = {0x07};
    // A final stored block of 2 bytes whose NLEN is not LEN's complement.
    const std::vector<uint8_t> stored = {0x01, 0x02, 0x00, 0xFD, 0xFE, 'a', 'b'};
    // A final dynamic block whose code length code gives three codes of one bit.
    const std::vector<uint8_t> oversubscribed = {0x05, 0x00, 0x92, 0x24, 0x00};
    // Fixed codes: "A", then 15 bytes copied from 16 back.
    const std::vector<uint8_t> tooFarBack = {0x73, 0x44, 0xe3, 0x03, 0x00};
    // Dynamic codes: "a", then 3 bytes copied from 2 back.
    const std::vector<uint8_t> oneByteTooFar = {0x0d, 0xc1, 0x21, 0x09, 0x00, 0x00, 0x00, 0xc0,
                                                0xb0, 0xac, 0xeb, 0x5f, 0xe2, 0xdf, 0x3c};
    // Literal/length code of two codes of two bits ("a" and the end).
    const std::vector<uint8_t> incompleteLiterals = {0x05, 0xc0, 0x21, 0x09, 0x00, 0x00, 0x00,
                                                     0xc0, 0xb0, 0xac, 0xef, 0x5f, 0xe2, 0x20};
    // Distance code of two codes of two bits.
    const std::vector<uint8_t> incompleteDistances = {0x0d, 0xc1, 0x21, 0x09, 0x00, 0x00, 0x00, 0xc0,
                                                      0xb0, 0xac, 0xeb, 0x5f, 0xe2, 0xff, 0x4d};
    // Code length code of two, three, three, three and two bits.
    const std::vector<uint8_t> incompleteCodeLengths = {0x05, 0xc0, 0x31, 0x09, 0x00, 0x00, 0x00,
                                                        0xc0, 0x30, 0xad, 0xf1, 0x6f, 0x22, 0x08};
    const Case cases[] = {{"cut", cut, DeflateJoinExtra},
                          {"trailing", trailing, DeflateJoinExtra},
                          {"reserved", reserved, DeflateJoinExtra},
                          {"stored", stored, DeflateJoinExtra},
                          {"oversubscribed", oversubscribed, DeflateJoinExtra},
                          {"too far back", tooFarBack, DeflateJoinExtra},
                          {"one byte too far", oneByteTooFar, DeflateJoinExtra},
                          {"incomplete literals", incompleteLiterals, DeflateJoinExtra},
                          {"incomplete distances", incompleteDistances, DeflateJoinExtra},
                          {"incomplete code lengths", incompleteCodeLengths, DeflateJoinExtra},
                          {"no room", sound, DeflateJoinExtra - 1},
                          {"empty", {}, DeflateJoinExtra}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> stream = c.Stream;
        size_t size = stream.size();
        stream.resize(size + c.Room);
        const std::vector<uint8_t> before = stream;
        EXPECT_FALSE(MakeDeflateJoinable(stream.data(), size, stream.size()));
        EXPECT_EQ(size, c.Stream.size());
        EXPECT_EQ(stream, before);
        if (c.Room == DeflateJoinExtra) {
            EXPECT_FALSE(ZlibTakes(c.Stream));
        }
    }
}

// What zlib takes at those edges is joined: a match that reaches back to the
// stream's very start, a literal/length code of only the end code, one bit
// long, and a distance code of one code, one bit long. Each joined after a
// sound piece inflates to that piece's bytes and then its own.
TEST(DeflateJoin, StreamsAtTheEdgesOfSoundAreJoined) {
    const std::string first = "0123456789abcdef";
    struct Case {
        const char* Name;
        std::vector<uint8_t> Stream;
        std::string Bytes;
    };
    const Case cases[] = {
        {"reaches the start",
         {0x0d, 0xc1, 0x21, 0x09, 0x00, 0x00, 0x00, 0xc0, 0xb0, 0xac, 0xeb, 0x5f, 0xe2, 0xdf, 0x2c},
         "aaaa"},
        {"one literal code", {0x05, 0xc0, 0x21, 0x09, 0x00, 0x00, 0x00, 0xc0, 0xb0, 0xfe, 0xad, 0x07}, ""},
        {"one distance code",
         {0x0d, 0xc0, 0x21, 0x09, 0x00, 0x00, 0x00, 0xc0, 0xb0, 0xac, 0xeb, 0x5f, 0xe2, 0x9f, 0x05},
         "aaaa"},
    };
    std::vector<uint8_t> sound = Deflated(6, std::vector<uint8_t>(first.begin(), first.end()));
    size_t soundSize = sound.size();
    sound.resize(soundSize + DeflateJoinExtra);
    ASSERT_TRUE(MakeDeflateJoinable(sound.data(), soundSize, sound.size()));
    sound.resize(soundSize);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(ZlibTakes(c.Stream));
        std::vector<uint8_t> stream = c.Stream;
        size_t size = stream.size();
        stream.resize(size + DeflateJoinExtra);
        ASSERT_TRUE(MakeDeflateJoinable(stream.data(), size, stream.size()));
        stream.resize(size);
        std::vector<uint8_t> joined = sound;
        joined.insert(joined.end(), stream.begin(), stream.end());
        // An empty final block with fixed codes ends the whole.
        joined.insert(joined.end(), {0x03, 0x00});
        size_t used = 0;
        EXPECT_EQ(InflateRaw(joined, used), first + c.Bytes);
        EXPECT_EQ(used, joined.size());
    }
}

}  // namespace
}  // namespace quorin
