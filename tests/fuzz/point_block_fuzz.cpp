// Point-block bytes as another program may put them on the clipboard.
#include <cmath>

#include "FuzzSupport.h"
#include "uClipBrd.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace quorin;
    TPointBlock block;
    if (!PointBlockFromBytes({Data, Size}, block)) {
        // A refused read must leave the block with zero width, zero height and no points.
        if (block.W != 0 || block.H != 0 || !block.Points.empty()) fuzz::Fail("a block from failed bytes");
        return 0;
    }
    if (block.W < 1 || block.W > ClipBlockMax || block.H < 1 || block.H > ClipBlockMax) fuzz::Fail("block size");
    // One point per cell: a 3 x 4 block must hold exactly 12 points; the size_t casts multiply
    // without int overflow.
    if (block.Points.size() != size_t(block.W) * size_t(block.H)) fuzz::Fail("point count");
    for (const TDbl3D& p : block.Points)
        for (double v : p)
            if (!std::isfinite(v)) fuzz::Fail("a point that is not finite");
    return 0;
}
