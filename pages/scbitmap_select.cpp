#include "uScBitmap.h"

#include <algorithm>

#include "grid.h"
#include "point_flags.h"
#include "rounding.h"

namespace quorin {

namespace {

// The table column (row) under pane coordinate v, less the header: -1 over
// the header or left of (above) the table; bounded far beyond any grid.
int64_t TableIndex(float v, int pitch) {
    return std::clamp<int64_t>(Trunc(double(v) / std::max(pitch, 1)), 0, int64_t(1) << 30) - 1;
}

// A scroll offset in whole cells, bounded like TableIndex.
int64_t OffsetCells(float offset, int pitch) {
    constexpr int64_t far = int64_t(1) << 30;
    return std::clamp<int64_t>(Round(double(offset) / std::max(pitch, 1)), -far, far);
}

// Points [i0..i1] x [j0..j1] of the used grid take the flag b.
void SetBlock(TCS& CS, int i0, int i1, int j0, int j1, uint8_t b) {
    for (int i = std::max(i0, 0); i <= std::min(i1, CS.CPMaxI - 1); ++i)
        for (int j = std::max(j0, 0); j <= std::min(j1, CS.CPMaxJ - 1); ++j) CS.SP[i][j] = b;
}

}  // namespace

bool isLineI(const TCS& CS, int i) {
    if (i < 0 || i >= CS.CPMaxI) return false;
    for (int j = 0; j < CS.CPMaxJ; ++j)
        if (!CS.SP[i][j]) return false;
    return true;
}

bool isLineJ(const TCS& CS, int j) {
    if (j < 0 || j >= CS.CPMaxJ) return false;
    for (int i = 0; i < CS.CPMaxI; ++i)
        if (!CS.SP[i][j]) return false;
    return true;
}

// Positions scrolled past either end before the next drawing clamped the
// offsets still give a used index.
void TScBitmap::SelectXY(TCS& CS, float X, float Y, int& i, int& j) {
    const int p = CellWidth2;
    const int64_t c = TableIndex(X, p), r = TableIndex(Y, p);
    i = c < 0 ? -1 : int(std::clamp<int64_t>(c + OffsetCells(Edit_X, p), 0, CS.CPMaxI - 1));
    j = r < 0 ? -1 : int(std::clamp<int64_t>((CS.CPMaxJ - 1) - (OffsetCells(Edit_Y, p) + r), 0, CS.CPMaxJ - 1));
}

void TScBitmap::RengeStart(TCS& CS, float X, float Y) {
    int i, j;
    SelectXY(CS, X, Y, i, j);
    if (i == -1 && j == -1)
        bSelect = false;
    else if (i == -1)
        bSelect = !isLineJ(CS, j);
    else if (j == -1)
        bSelect = !isLineI(CS, i);
    else
        bSelect = !CS.SP[i][j];
}

void TScBitmap::RengeEnd(TCS& CS, bool Add, float X0, float Y0, float X1, float Y1) {
    int ia, ja, ib, jb;
    SelectXY(CS, X0, Y0, ia, ja);
    SelectXY(CS, X1, Y1, ib, jb);
    const int i0 = std::min(ia, ib), i1 = std::max(ia, ib), j0 = std::min(ja, jb), j1 = std::max(ja, jb);
    const int L = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    if (!Add) {
        SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
        bSelect = true;
    }
    const uint8_t b = bSelect ? 1 : 0;
    if (i0 != -1 || j0 != -1) {
        if (i0 == -1)
            SetBlock(CS, 0, L, j0, j1, b);
        else if (j0 == -1)
            SetBlock(CS, i0, i1, 0, M, b);
        else
            SetBlock(CS, i0, i1, j0, j1, b);
        // The copies of seam and pole points outside the block follow it;
        // a header end (-1) takes part in none of these rules.
        switch (CS.ScType) {
            case SCTYPE_SPHERE:
                if (j0 == 0) CS.SP[0][0] = b;
                if (j1 == M) CS.SP[0][M] = b;
                if (i1 == L) SetBlock(CS, 0, 0, std::max(j0, 1), std::min(j1, M - 1), b);
                break;
            case SCTYPE_TORUS:
                if (j0 == 0) SetBlock(CS, i0, i1, M, M, b);
                if (i1 == L) SetBlock(CS, 0, 0, j0, j1, b);
                if (j0 == 0 && i1 == L) CS.SP[0][M] = b;
                break;
            case SCTYPE_CYLINDER:
                if (i1 == L) SetBlock(CS, 0, 0, j0, j1, b);
                break;
            default:
                break;
        }
    }
    GPSelectM(CS, bSelect);
    if (bSelect)
        SPMargeOR(CS, CS.SP);
    else
        SPMargeAND(CS, CS.SP);
    CSGetCount(CS);
}

}  // namespace quorin
