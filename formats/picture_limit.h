// The largest picture any reader decodes. A few megabytes of run-length data
// can declare billions of pixels; every reader checks the declared size from
// the header before it allocates, so such a file costs nothing but a message.
#pragma once

#include <QString>
#include <cstdint>

#include "io_result.h"

namespace quorin {

// Decoded pictures are 4 bytes a pixel; 256 MiB is 8192 x 8192.
inline constexpr int64_t MaxPictureBytes = int64_t(256) << 20;
// The Photoshop format's own limit for either side.
inline constexpr int64_t PSDMaxSide = 30000;

inline bool PictureTooLarge(int64_t Width, int64_t Height) {
    return Width > 0 && Height > 0 && Width > MaxPictureBytes / 4 / Height;
}

inline TIOResult PictureTooLargeResult(int64_t Width, int64_t Height) {
    return TIOResult::Failed(
        QStringLiteral("The picture of %1 x %2 pixels is too large: at most 256 MiB of pixels (8192 x 8192) are read.")
            .arg(Width)
            .arg(Height));
}

}  // namespace quorin
