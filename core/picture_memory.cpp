#include "picture_memory.h"

#include <cstdlib>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quorin {

QImage NewPicture(int Width, int Height, QImage::Format Format) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr size_t Large = size_t(1) << 21;
    if (Width > 0 && Height > 0 && QImage::toPixelFormat(Format).bitsPerPixel() == 32) {
        const size_t bytesPerLine = size_t(Width) * 4;
        const size_t bytes = bytesPerLine * size_t(Height);
        if (bytes >= Large) {
            const size_t rounded = (bytes + Large - 1) / Large * Large;
            if (void* p = std::aligned_alloc(Large, rounded)) {
                madvise(p, rounded, MADV_HUGEPAGE);
                QImage image(
                    static_cast<uchar*>(p), Width, Height, qsizetype(bytesPerLine), Format,
                    [](void* Memory) { std::free(Memory); }, p);
                if (!image.isNull()) return image;
                std::free(p);
            }
        }
    }
#endif
    return QImage(Width, Height, Format);
}

}  // namespace quorin
