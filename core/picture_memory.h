// Large pictures that are written whole right after they are made.
#pragma once

#include <QImage>

namespace quorin {

// A picture of Width x Height in Format, every byte 0 (transparent black),
// or null when there is no memory for it. The first touch of fresh memory is
// costly (on virtual machines most of all), and a reader or a drawing writes
// a large picture page by page right after it was made; where the system
// offers large pages, a picture of some megabytes lies in memory of its own
// aligned to them and advised for them: one page fault per 2 MiB instead of
// one per 4 KiB (a QImage's own buffer starts and ends inside large pages,
// whose megabytes would still come in small ones). Its lines are as long as
// a QImage's own (padded to 4 bytes).
QImage NewPicture(int Width, int Height, QImage::Format Format = QImage::Format_ARGB32);

}  // namespace quorin
