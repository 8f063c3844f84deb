#include "uClipBrd.h"

#include "grid.h"
#include "point_flags.h"

namespace quorin {

void SelectRengeGet(const TCS& CS, int& i0, int& i1, int& j0, int& j1) {
    // The closing column (and a torus's closing row) repeats the first one.
    const int maxI = CS.ScType == SCTYPE_PLANE ? CS.CPMaxI : CS.CPMaxI - 1;
    const int maxJ = CS.ScType == SCTYPE_TORUS ? CS.CPMaxJ - 1 : CS.CPMaxJ;
    i0 = CS.CPMaxI;
    i1 = -1;
    j0 = CS.CPMaxJ;
    j1 = -1;
    for (int i = 0; i < maxI; ++i)
        for (int j = 0; j < maxJ; ++j) {
            if (!CS.SP[i][j]) continue;
            if (i < i0) i0 = i;
            if (i > i1) i1 = i;
            if (j < j0) j0 = j;
            if (j > j1) j1 = j;
        }
}

bool PointBlockCut(const TCS& CS, TPointBlock& Block) {
    Block = {};
    int i0, i1, j0, j1;
    SelectRengeGet(CS, i0, i1, j0, j1);
    if (i1 < 0) return false;
    Block.W = i1 - i0 + 1;
    Block.H = j1 - j0 + 1;
    Block.Points.reserve(size_t(Block.W) * size_t(Block.H));
    for (int j = j0; j <= j1; ++j)
        for (int i = i0; i <= i1; ++i) Block.Points.push_back(CS.SP[i][j] ? CS.CP[i][j] : TDbl3D{ClipSkipX, 0.0, 0.0});
    return true;
}

namespace {

// Where a block index lands on a closed direction of Max lines: wrapped round
// the Max - 1 distinct lines. A negative index wraps to a negative result
// (truncating remainder), which the range test then drops.
int Wrapped(int Index, int Max) { return Max > 1 ? (Max + Index - 1) % (Max - 1) : Index; }

}  // namespace

bool PointBlockLay(TCS& CS, const TPointBlock& Block) {
    if (Block.W < 1 || Block.H < 1 || Block.Points.size() != size_t(Block.W) * size_t(Block.H)) return false;
    int i0, i1, j0, j1;
    SelectRengeGet(CS, i0, i1, j0, j1);
    if (i1 < 0) return false;
    SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
    const bool torus = CS.ScType == SCTYPE_TORUS;
    const bool plane = CS.ScType == SCTYPE_PLANE;
    // The block's last row meets the selection's last row, except on a torus
    // whose selection starts at row 0.
    const int firstRow = torus && j0 == 0 ? 0 : j1 - Block.H + 1;
    size_t k = 0;
    for (int r = 0; r < Block.H; ++r)
        for (int c = 0; c < Block.W; ++c, ++k) {
            const int i = plane ? i0 + c : Wrapped(i0 + c, CS.CPMaxI);
            const int j = torus ? Wrapped(firstRow + r, CS.CPMaxJ) : firstRow + r;
            if (i < 0 || i >= CS.CPMaxI || j < 0 || j >= CS.CPMaxJ) continue;
            const TDbl3D& p = Block.Points[k];
            if (p[0] == ClipSkipX || CS.RP[i][j]) continue;
            CS.CP[i][j] = p;
            CS.SP[i][j] = true;
        }
    CSCheckPos(CS);
    CSGetCount(CS);
    return true;
}

}  // namespace quorin
