#include "picture_memory.h"

#include "large_pages.h"

namespace quorin {

QImage NewPicture(int Width, int Height, QImage::Format Format) {
    if (Width > 0 && Height > 0 && QImage::toPixelFormat(Format).bitsPerPixel() == 32) {
        const size_t bytesPerLine = size_t(Width) * 4;
        const size_t bytes = bytesPerLine * size_t(Height);
        if (bytes >= LargePageBytes) {
            if (void* p = AllocateLargePages(bytes)) {
                QImage image(
                    static_cast<uchar*>(p), Width, Height, qsizetype(bytesPerLine), Format,
                    [](void* Memory) { FreeLargePages(Memory); }, p);
                if (!image.isNull()) return image;
                FreeLargePages(p);
            }
        }
    }
    return QImage(Width, Height, Format);
}

}  // namespace quorin
