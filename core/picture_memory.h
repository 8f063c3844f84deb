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

// Lets the C library's heap keep up to HeapKeptBytes of freed memory for the
// next allocations instead of handing it back to the system at once, and
// serve blocks under HeapMappedBytes itself. The software OpenGL renderer
// frees and takes again memory for every frame it draws, and at the largest
// grid the first touch of that memory fresh from the system costs several
// times the drawing. Blocks of HeapMappedBytes and more (large pictures)
// still go back to the system when freed. Nothing where the C library has
// no such settings.
inline constexpr size_t HeapKeptBytes = size_t(64) << 20;
inline constexpr size_t HeapMappedBytes = size_t(32) << 20;
void KeepFreedHeapMemory() noexcept;

}  // namespace quorin
