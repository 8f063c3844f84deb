#include "picture_memory.h"

#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quorin {

namespace {

#if defined(__linux__) && defined(MADV_HUGEPAGE)
constexpr size_t Large = size_t(1) << 21;

// A mapping of Bytes (a multiple of Large) that starts on a large page; the
// system hands it out zeroed.
struct TMapping {
    void* Start;
    size_t Bytes;
};

TMapping* MapLarge(size_t Bytes) {
    // One large page to spare, so that a boundary lies inside; the rest goes back.
    void* p = mmap(nullptr, Bytes + Large, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto first = reinterpret_cast<uintptr_t>(p);
    const uintptr_t start = (first + Large - 1) & ~uintptr_t(Large - 1);
    if (start > first) munmap(p, start - first);
    if (const size_t tail = first + Bytes + Large - (start + Bytes))
        munmap(reinterpret_cast<void*>(start + Bytes), tail);
    madvise(reinterpret_cast<void*>(start), Bytes, MADV_HUGEPAGE);
    auto* m = new (std::nothrow) TMapping{reinterpret_cast<void*>(start), Bytes};
    if (!m) munmap(reinterpret_cast<void*>(start), Bytes);
    return m;
}

void Unmap(void* Info) {
    auto* m = static_cast<TMapping*>(Info);
    munmap(m->Start, m->Bytes);
    delete m;
}
#endif

}  // namespace

QImage NewPicture(int Width, int Height, QImage::Format Format) {
    if (Width <= 0 || Height <= 0 || Format == QImage::Format_Invalid) return QImage(Width, Height, Format);
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    const size_t bits = size_t(QImage::toPixelFormat(Format).bitsPerPixel());
    const size_t bytesPerLine = (size_t(Width) * bits + 31) / 32 * 4;
    const size_t bytes = bytesPerLine * size_t(Height);
    if (bits > 0 && bytes >= Large && bytes / bytesPerLine == size_t(Height)) {
        const size_t rounded = (bytes + Large - 1) / Large * Large;
        if (TMapping* m = MapLarge(rounded)) {
            QImage image(static_cast<uchar*>(m->Start), Width, Height, qsizetype(bytesPerLine), Format, Unmap, m);
            if (!image.isNull()) return image;
            Unmap(m);
        }
    }
#endif
    QImage image(Width, Height, Format);
    // The padding at the lines' ends too, which QImage::fill leaves alone.
    if (!image.isNull()) std::memset(image.bits(), 0, size_t(image.sizeInBytes()));
    return image;
}

}  // namespace quorin
