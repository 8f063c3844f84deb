// Raw deflate streams compressed apart (libdeflate makes only whole streams,
// each ending with a final block) joined into one, as when a large buffer is
// compressed in pieces on several cores: every piece but the last has its
// final block made an ordinary one and is ended like zlib's sync flush, with
// an empty stored block that reaches a byte boundary. Each piece's matches
// reach back no further than its own start, as a fresh stream's do, so the
// pieces simply follow one another.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quorin {

// Bytes a piece may grow by in MakeDeflateJoinable.
constexpr size_t DeflateJoinExtra = 5;

// Makes the Size bytes at Stream (one whole raw deflate stream) a piece that
// another stream can follow; Size grows by up to DeflateJoinExtra bytes,
// which Capacity must allow. Finding the final block takes reading the
// stream's blocks and codes, not inflating it. False, with the bytes
// unchanged, when they are not a sound deflate stream as zlib's inflate
// judges one (a match that reaches back before the stream's start, or a code
// whose lengths inflate refuses, among others), end before its final block
// does or hold bytes after it.
bool MakeDeflateJoinable(uint8_t* Stream, size_t& Size, size_t Capacity);

}  // namespace quorin
