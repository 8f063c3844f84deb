/*
 * Maps large-page-aligned, zeroed anonymous memory for pictures, and tunes the C library's heap to
 * hold on to freed memory. MapPictureMemory over-maps by one large page, trims the unaligned head
 * and tail, advises the rest for huge pages and records start and size in a small heap record.
 * UnmapPictureMemory unmaps and deletes that record. Without the needed system support, mapping
 * answers null and the other functions do nothing.
 */
#include "picture_memory.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quorin {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
TPictureMemory* MapPictureMemory(size_t Bytes) noexcept {
    constexpr size_t Large = LargePageBytes;
    // One large page to spare, so that a boundary lies inside; the rest goes
    // back. The system hands the mapping out zeroed.
    void* p = mmap(nullptr, Bytes + Large, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto first = reinterpret_cast<uintptr_t>(p);
    // Rounds up to the next large-page boundary; the mask needs Large to be a power of two.
    // Example with 2 MiB pages: first 4 KiB past a boundary gives start 2 MiB - 4 KiB further on.
    const uintptr_t start = (first + Large - 1) & ~uintptr_t(Large - 1);
    if (start > first) munmap(p, start - first);
    // The tail is first + Large - start: what the head trim left over past the aligned block. In
    // the example above it is 4 KiB.
    if (const size_t tail = first + Bytes + Large - (start + Bytes))
        munmap(reinterpret_cast<void*>(start + Bytes), tail);
    madvise(reinterpret_cast<void*>(start), Bytes, MADV_HUGEPAGE);
    auto* m = new (std::nothrow) TPictureMemory{reinterpret_cast<void*>(start), Bytes};
    // When the record cannot be made, the mapping goes back, so the caller sees null just as for a
    // failed map.
    if (!m) munmap(reinterpret_cast<void*>(start), Bytes);
    return m;
}

void UnmapPictureMemory(void* Memory) noexcept {
    auto* m = static_cast<TPictureMemory*>(Memory);
    munmap(m->Start, m->Bytes);
    delete m;
}
#else
TPictureMemory* MapPictureMemory(size_t) noexcept { return nullptr; }

void UnmapPictureMemory(void*) noexcept {}
#endif

#if defined(__GLIBC__)
void KeepFreedHeapMemory() noexcept {
    // Setting the mmap threshold by hand also stops glibc from raising it on its own.
    mallopt(M_MMAP_THRESHOLD, int(HeapMappedBytes));
    mallopt(M_TRIM_THRESHOLD, int(HeapKeptBytes));
}
#else
void KeepFreedHeapMemory() noexcept {}
#endif

}  // namespace quorin
