#include "uFileIO.h"

#include <algorithm>

#include "grid.h"
#include "settings.h"

namespace quorin {

void CSOptimize(TCS& CS) {
    const double f = Settings.MaximizeWithSymmetry ? 0.9921875 : 1.0;
    for (int k = 0; k < 3; ++k) {
        double lo, hi;
        CSAxisRange(CS, k, lo, hi);
        lo *= f;
        hi *= f;
        const double a = lo >= SculptMin ? 1.0 : SculptMin / lo;
        const double b = hi <= 1.0 ? 1.0 : 1.0 / hi;
        const double s = std::min(a, b);
        const double factor = s < 1.0 ? s * f : f;
        if (factor == 1.0) continue;
        // The product may overshoot the range by a rounding step (1.0000000000000002),
        // which the next load would shrink again: a saved document would never settle.
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j) {
                double& v = CS.CP[i][j][k];
                v = std::clamp(v * factor, SculptMin, 1.0);
            }
    }
}

}  // namespace quorin
