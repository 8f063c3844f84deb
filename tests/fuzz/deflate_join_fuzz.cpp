// Bytes given to the deflate joiner as one piece. It must judge them as
// zlib's inflate does: take exactly the streams zlib inflates to their final
// block with every byte used, and leave the others as they were. A piece it
// takes, joined after a sound piece and ended, inflates to that piece's bytes
// and then its own.
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "RawInflate.h"
#include "deflate_join.h"

namespace {

// "0123456789abcdef" deflated with fixed codes and made joinable.
const std::vector<uint8_t>& FirstPiece() {
    static const std::vector<uint8_t> piece = [] {
        std::vector<uint8_t> s = {0x33, 0x30, 0x34, 0x32, 0x36, 0x31, 0x35, 0x33, 0xb7,
                                  0xb0, 0x4c, 0x4c, 0x4a, 0x4e, 0x49, 0x4d, 0x03, 0x00};
        size_t size = s.size();
        s.resize(size + quorin::DeflateJoinExtra);
        if (!quorin::MakeDeflateJoinable(s.data(), size, s.size())) quorin::fuzz::Fail("the first piece is refused");
        s.resize(size);
        return s;
    }();
    return piece;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const std::vector<uint8_t> input(Data, Data + Size);
    std::string alone;
    const bool sound = quorin::test::InflatesWhole(input, alone);

    std::vector<uint8_t> piece = input;
    piece.resize(Size + quorin::DeflateJoinExtra, 0xA5);
    const std::vector<uint8_t> before = piece;
    size_t size = Size;
    const bool taken = quorin::MakeDeflateJoinable(piece.data(), size, piece.size());
    if (taken != sound) quorin::fuzz::Fail(sound ? "a sound stream refused" : "an unsound stream taken");
    if (!taken) {
        if (size != Size || piece != before) quorin::fuzz::Fail("a refused stream changed");
        return 0;
    }
    if (size < Size || size > Size + quorin::DeflateJoinExtra) quorin::fuzz::Fail("grew out of its room");
    piece.resize(size);

    std::vector<uint8_t> joined = FirstPiece();
    joined.insert(joined.end(), piece.begin(), piece.end());
    // An empty final block with fixed codes ends the whole.
    joined.push_back(0x03);
    joined.push_back(0x00);
    std::string out;
    if (!quorin::test::InflatesWhole(joined, out) || out != "0123456789abcdef" + alone)
        quorin::fuzz::Fail("the joined stream differs");
    return 0;
}
