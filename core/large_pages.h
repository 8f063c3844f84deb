// Memory for large blocks that are filled right after they are made. The first
// touch of fresh memory costs a page fault per 4 KiB page, and on virtual
// machines a costly one; where the system offers large pages, a block of some
// megabytes lies aligned to them and advised for them: one fault per 2 MiB.
#pragma once

#include <cstddef>
#include <new>

namespace quorin {

// Blocks of at least this many bytes come in large pages.
inline constexpr size_t LargePageBytes = size_t(1) << 21;

// At least Bytes bytes aligned to large pages and advised for them (the size
// rounded up to whole large pages), or null when there is no memory.
void* AllocateLargePages(size_t Bytes) noexcept;
// Releases a block of AllocateLargePages (null is allowed).
void FreeLargePages(void* Block) noexcept;

// The deleter of a trivially destructible object placed in large pages.
struct TLargePagesDelete {
    void operator()(void* Block) const noexcept { FreeLargePages(Block); }
};

// An allocator for containers that grow large (mesh arrays of hundreds of
// thousands of entries): blocks of LargePageBytes and more come in large
// pages, smaller ones from operator new.
template <class T>
struct TLargePageAllocator {
    using value_type = T;

    TLargePageAllocator() = default;
    template <class U>
    TLargePageAllocator(const TLargePageAllocator<U>&) noexcept {}

    T* allocate(size_t Count) {
        if (Count > size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        const size_t bytes = Count * sizeof(T);
        if (bytes < LargePageBytes) return static_cast<T*>(::operator new(bytes));
        if (void* p = AllocateLargePages(bytes)) return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* P, size_t Count) noexcept {
        if (Count * sizeof(T) < LargePageBytes)
            ::operator delete(P);
        else
            FreeLargePages(P);
    }

    template <class U>
    bool operator==(const TLargePageAllocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace quorin
