// Memory for large pictures that are written whole right after they are made
// (NewPicture in uFMXProc.h makes the pictures). The first touch of fresh
// memory is costly (on virtual machines most of all), and a reader or a
// drawing writes a large picture page by page right after it was made; where
// the system offers large pages, a picture of some megabytes lies in memory of
// its own aligned to them and advised for them: one page fault per 2 MiB
// instead of one per 4 KiB (a QImage's own buffer starts and ends inside large
// pages, whose megabytes would still come in small ones).
#pragma once

#include <cstddef>

#include "large_pages.h"

namespace quorin {

// A mapping of Bytes that starts on a large page.
struct TPictureMemory {
    void* Start;
    size_t Bytes;
};

// A mapping of Bytes (a multiple of LargePageBytes), every byte 0, advised for
// large pages; null where the system offers none or has no memory.
TPictureMemory* MapPictureMemory(size_t Bytes) noexcept;
// Returns a mapping of MapPictureMemory; takes it untyped, as a picture's
// cleanup does.
void UnmapPictureMemory(void* Memory) noexcept;

}  // namespace quorin
