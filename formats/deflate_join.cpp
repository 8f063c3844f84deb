#include "deflate_join.h"

#include <bit>
#include <cstring>
#include <optional>
#include <vector>

namespace quorin {

namespace {

constexpr int MaxCodeBits = 15;
constexpr int LengthSymbols = 29, DistanceSymbols = 30;
// The shortest length of each length symbol (257 ..) and the shortest
// distance of each distance symbol; the extra bits after them add to these.
constexpr uint16_t LengthBase[LengthSymbols] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr uint16_t DistanceBase[DistanceSymbols] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr uint8_t LengthExtra[LengthSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr uint8_t DistanceExtra[DistanceSymbols] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the lengths of its code length code.
constexpr uint8_t PrecodeOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The stream's bits, least significant first, read from bit At; bits past the
// end read as zeros, and Over() tells when a read went past it.
class TBits {
public:
    TBits(const uint8_t* Data, size_t Size) : Data(Data), Size(Size) {}

    // The next 32 bits.
    uint32_t Peek() const {
        const size_t byte = At >> 3;
        uint64_t v = 0;
        if (byte + 8 <= Size)
            std::memcpy(&v, Data + byte, 8);
        else if (byte < Size)
            std::memcpy(&v, Data + byte, Size - byte);
        if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
        return uint32_t(v >> (At & 7));
    }
    uint32_t Take(int N) {
        const uint32_t v = Peek() & ((1u << N) - 1);
        At += size_t(N);
        return v;
    }
    bool Over() const { return At > Size * 8; }

    size_t At = 0;

private:
    const uint8_t* Data;
    size_t Size;
};

// A prefix code read by looking up its longest code's worth of bits: each
// entry holds the symbol and its code's length, 0 where no code begins.
class THuffman {
public:
    // False for lengths inflate refuses: more codes of a length than the
    // shorter ones leave room for, or room left over, except in a code of no
    // codes or of one code one bit long (where Loose), which inflate takes
    // and fails only at a read of a missing code.
    bool Build(const uint8_t* Lengths, int Count, bool Loose) {
        int count[MaxCodeBits + 1] = {};
        for (int s = 0; s < Count; ++s) ++count[Lengths[s]];
        count[0] = 0;
        Bits = 0;
        int left = 1;
        for (int len = 1; len <= MaxCodeBits; ++len) {
            left = 2 * left - count[len];
            if (left < 0) return false;
            if (count[len] > 0) Bits = len;
        }
        if (left > 0 && Bits != 0 && !(Loose && Bits == 1)) return false;
        Table.assign(size_t(1) << Bits, 0);
        int next[MaxCodeBits + 1] = {};
        for (int len = 1, code = 0; len <= MaxCodeBits; ++len) {
            code = (code + count[len - 1]) << 1;
            next[len] = code;
        }
        for (int s = 0; s < Count; ++s) {
            const int len = Lengths[s];
            if (len == 0) continue;
            // Codes are sent from their most significant bit: the table is indexed by them reversed.
            const int code = next[len]++;
            size_t reversed = 0;
            for (int k = 0; k < len; ++k) reversed = reversed << 1 | size_t(code >> k & 1);
            for (size_t i = reversed; i < Table.size(); i += size_t(1) << len) Table[i] = uint16_t(s << 4 | len);
        }
        return true;
    }
    // The next symbol, or -1 where no code begins.
    int Read(TBits& B) const {
        const uint16_t e = Table[B.Peek() & ((1u << Bits) - 1)];
        if (e == 0) return -1;
        B.At += e & 15u;
        return e >> 4;
    }

private:
    std::vector<uint16_t> Table;
    int Bits = 0;
};

// The codes of a block with fixed codes.
struct TFixedCodes {
    THuffman Literals, Distances;
    TFixedCodes() {
        uint8_t lengths[288];
        std::memset(lengths, 8, 144);
        std::memset(lengths + 144, 9, 112);
        std::memset(lengths + 256, 7, 24);
        std::memset(lengths + 280, 8, 8);
        Literals.Build(lengths, 288, false);
        // 30 of the 32 five-bit codes: the two left over are no distance.
        std::memset(lengths, 5, 32);
        Distances.Build(lengths, 32, false);
    }
};

// The codes a dynamic block sends after its header bits.
bool ReadDynamicCodes(TBits& B, THuffman& Literals, THuffman& Distances) {
    const int literals = int(B.Take(5)) + 257, distances = int(B.Take(5)) + 1, precodes = int(B.Take(4)) + 4;
    if (literals > 286 || distances > DistanceSymbols) return false;
    uint8_t precodeLengths[19] = {};
    for (int k = 0; k < precodes; ++k) precodeLengths[PrecodeOrder[k]] = uint8_t(B.Take(3));
    THuffman precode;
    if (!precode.Build(precodeLengths, 19, false)) return false;
    uint8_t lengths[286 + DistanceSymbols];
    const int total = literals + distances;
    for (int k = 0; k < total;) {
        const int s = precode.Read(B);
        if (s < 0) return false;
        if (s < 16) {
            lengths[k++] = uint8_t(s);
            continue;
        }
        int repeat = 0;
        uint8_t value = 0;
        if (s == 16) {
            if (k == 0) return false;
            value = lengths[k - 1];
            repeat = 3 + int(B.Take(2));
        } else {
            repeat = s == 17 ? 3 + int(B.Take(3)) : 11 + int(B.Take(7));
        }
        if (k + repeat > total) return false;
        std::memset(lengths + k, value, size_t(repeat));
        k += repeat;
    }
    if (lengths[256] == 0 || B.Over()) return false;
    return Literals.Build(lengths, literals, true) && Distances.Build(lengths + literals, distances, true);
}

// Steps over the codes of one block up to and including its end code.
// Produced counts the bytes the stream has made so far: a match may reach
// back no further than they go, or it would copy from whatever came before.
bool SkipCodes(TBits& B, const THuffman& Literals, const THuffman& Distances, size_t& Produced) {
    for (;;) {
        if (B.Over()) return false;
        int s = Literals.Read(B);
        if (s < 256) {
            if (s < 0) return false;
            ++Produced;
            continue;
        }
        if (s == 256) return true;
        s -= 257;
        if (s >= LengthSymbols) return false;
        const size_t length = LengthBase[s] + B.Take(LengthExtra[s]);
        const int d = Distances.Read(B);
        if (d < 0 || d >= DistanceSymbols) return false;
        const size_t distance = DistanceBase[d] + B.Take(DistanceExtra[d]);
        if (distance > Produced) return false;
        Produced += length;
    }
}

struct TFinalBlock {
    size_t HeaderBit = 0;  // where its first bit (the one that marks it final) is
    size_t EndBit = 0;     // the bit after its end code
};

std::optional<TFinalBlock> FindFinalBlock(const uint8_t* Data, size_t Size) {
    static const TFixedCodes fixed;
    TBits b(Data, Size);
    THuffman literals, distances;
    size_t produced = 0;
    for (;;) {
        const size_t header = b.At;
        const bool last = b.Take(1) != 0;
        switch (b.Take(2)) {
            case 0: {
                b.At = (b.At + 7) & ~size_t(7);
                const uint32_t len = b.Take(16), nlen = b.Take(16);
                if ((len ^ nlen) != 0xFFFFu) return std::nullopt;
                b.At += size_t(len) * 8;
                produced += len;
                break;
            }
            case 1:
                if (!SkipCodes(b, fixed.Literals, fixed.Distances, produced)) return std::nullopt;
                break;
            case 2:
                if (!ReadDynamicCodes(b, literals, distances) || !SkipCodes(b, literals, distances, produced))
                    return std::nullopt;
                break;
            default:
                return std::nullopt;
        }
        if (b.Over()) return std::nullopt;
        if (last) return TFinalBlock{header, b.At};
    }
}

}  // namespace

bool MakeDeflateJoinable(uint8_t* Stream, size_t& Size, size_t Capacity) {
    if (Capacity < Size + DeflateJoinExtra) return false;
    const std::optional<TFinalBlock> final = FindFinalBlock(Stream, Size);
    if (!final || (final->EndBit + 7) / 8 != Size) return false;
    Stream[final->HeaderBit / 8] &= uint8_t(~(1u << (final->HeaderBit % 8)));
    // The bits after the end code: the empty stored block's three header bits
    // (zeros: not final, stored), then zeros up to the byte boundary.
    const unsigned used = unsigned(final->EndBit % 8);
    if (used != 0) Stream[Size - 1] &= uint8_t((1u << used) - 1);
    if (used == 0 || used > 5) Stream[Size++] = 0;
    for (const uint8_t byte : {0x00, 0x00, 0xFF, 0xFF}) Stream[Size++] = byte;
    return true;
}

}  // namespace quorin
