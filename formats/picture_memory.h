// The picture a reader decodes into.
#pragma once

#include <QImage>

namespace quorin {

// An ARGB32 picture of Width x Height, its pixels not yet set (null when
// there is no memory for it). A reader writes a large picture page by page
// right after it was made, and the first touch of fresh memory is costly (on
// virtual machines most of all); where the system offers large pages, a
// picture of some megabytes lies in memory aligned to them and advised for
// them: one page fault per 2 MiB instead of one per 4 KiB. A QImage's own
// buffer starts and ends inside large pages, whose megabytes would still come
// in small ones. Its lines are Width * 4 bytes, as a QImage's own.
QImage NewPicture(int Width, int Height);

}  // namespace quorin
