/*
 * Rounds blocks up to whole large pages, aligns them, and advises Linux huge pages.
 */
#include "large_pages.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quorin {

void* AllocateLargePages(size_t Bytes) noexcept {
    const size_t rounded = (Bytes + LargePageBytes - 1) / LargePageBytes * LargePageBytes;
    // The rounding wrapped past size_t.
    if (rounded < Bytes) return nullptr;
    void* p = std::aligned_alloc(LargePageBytes, rounded);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (p) madvise(p, rounded, MADV_HUGEPAGE);
#endif
    return p;
}

void FreeLargePages(void* Block) noexcept { std::free(Block); }

}  // namespace quorin
