#include "shape_size.h"

#include "grid.h"
#include "texture_bitmaps.h"

namespace quorin {

void ARSet(TCS& CS) {
    GridValuesSet(CS);
    TxBmpSetSize(TxWidth, TxHeight);
}

void CSInit(TCS& CS, TScType ScType, int MaxI, int MaxJ) {
    CS.CPMaxI = MaxI;
    CS.CPMaxJ = MaxJ;
    ARSet(CS);
    CSInitGrid(CS, ScType, MaxI, MaxJ);
}

void CSInit32(TCS& CS) {
    CS.CPMaxI = 33;
    CS.CPMaxJ = 33;
    CS.ScType = SCTYPE_SPHERE;
    ARSet(CS);
    CSCPInit(CS);
    // The recount merges first: without the merge the last column and the pole
    // copies keep the failed file's values and the shape is not a valid sphere.
    CSGetCount(CS);
}

}  // namespace quorin
