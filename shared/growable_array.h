// Growable arrays in the one layout both sides of the plug-in boundary read: a
// variable that holds the address of element 0, or null when the array is
// empty; the 32-bit element count lies in the 4 bytes before element 0 and a
// 32-bit reference count in the 4 bytes before that. The host alone allocates,
// resizes and frees them (DynArraySetLength, DynArrayFree); a plug-in reads the
// length and changes elements in place, never the length.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

namespace quorin {

template <class T>
struct TDynArray {
    T* Items = nullptr;

    int32_t Length() const noexcept {
        if (!Items) return 0;
        int32_t n;
        std::memcpy(&n, reinterpret_cast<const unsigned char*>(Items) - 4, sizeof n);
        return n;
    }
    T& operator[](int32_t Index) const noexcept { return Items[Index]; }
    T* begin() const noexcept { return Items; }
    T* end() const noexcept { return Items + Length(); }
};

namespace dyn_array_detail {
constexpr std::size_t HeaderSize = 8;  // reference count, then length
inline unsigned char* Block(const void* Items) {
    return const_cast<unsigned char*>(static_cast<const unsigned char*>(Items)) - HeaderSize;
}
}  // namespace dyn_array_detail

// Empties the array and releases its block.
template <class T>
void DynArrayFree(TDynArray<T>& A) noexcept {
    if (A.Items) std::free(dyn_array_detail::Block(A.Items));
    A.Items = nullptr;
}

// Gives the array N elements (none for N <= 0): the first elements keep their
// contents, new ones are zero bytes. Throws std::bad_alloc when memory runs out;
// the array is then unchanged.
template <class T>
void DynArraySetLength(TDynArray<T>& A, int32_t N) {
    static_assert(std::is_trivially_copyable_v<T>, "elements cross the boundary as raw bytes");
    static_assert(alignof(T) <= 8, "element 0 lies 8 bytes into a malloc block");
    if (N <= 0) {
        DynArrayFree(A);
        return;
    }
    const std::size_t bytes = std::size_t(N) * sizeof(T);
    auto* block = static_cast<unsigned char*>(std::calloc(1, dyn_array_detail::HeaderSize + bytes));
    if (!block) throw std::bad_alloc();
    const int32_t refs = 1;
    std::memcpy(block, &refs, 4);
    std::memcpy(block + 4, &N, 4);
    T* items = reinterpret_cast<T*>(block + dyn_array_detail::HeaderSize);
    const int32_t kept = A.Length() < N ? A.Length() : N;
    if (kept > 0) std::memcpy(static_cast<void*>(items), A.Items, std::size_t(kept) * sizeof(T));
    DynArrayFree(A);
    A.Items = items;
}

}  // namespace quorin
