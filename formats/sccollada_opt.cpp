// Face table: cell and corner normals, collapsed cells, merging of flat runs
// of cells into rectangular faces, and the triangle flags of every face.
#include "uScCollada.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "settings.h"
#include "uDbl3D.h"

namespace quorin {

namespace {

// How the cells around a grid point are found and what a neighbour outside
// the hard angle contributes, by stitching type.
struct TCornerRule {
    bool wrapI;     // cell columns wrap around
    bool wrapJ;     // cell rows wrap around
    bool ownIfOut;  // a neighbour outside the hard angle adds the cell's own normal
    bool poles;     // corners on the first and last grid rows take the pole normal
};

TCornerRule CornerRule(TScType t) {
    switch (t) {
        case SCTYPE_SPHERE:
            return {true, false, false, true};
        case SCTYPE_TORUS:
            return {true, true, true, false};
        case SCTYPE_CYLINDER:
            return {true, false, false, false};
        default:
            return {false, false, true, false};
    }
}

// Wraps cell index c into 0..n-1 when allowed; false when the cell lies outside.
bool CellIndex(int& c, int n, bool wrap) {
    if (c >= 0 && c < n) return true;
    if (!wrap) return false;
    c = c < 0 ? c + n : c - n;
    return true;
}

bool isWithin(const TOptFP& OptFP, int i0, int j0, int i1, int j1, double c) {
    return Dbl3DTheta(OptFP[i0][j0].n, OptFP[i1][j1].n) > c;
}

double Cos(double degrees) { return std::cos(degrees * std::numbers::pi / 180); }

void CellNormals(TOptFP& OptFP, const TCSCollada& CC) {
    const auto& CP = CC.CP;
    for (int i = 0; i <= CC.CPMaxI - 2; ++i)
        for (int j = 0; j <= CC.CPMaxJ - 2; ++j) {
            TOptFPRec& c = OptFP[i][j];
            TDbl3D nA, nB;
            Dbl3DNormal(CP[i][j], CP[i + 1][j], CP[i + 1][j + 1], nA);
            Dbl3DNormal(CP[i + 1][j + 1], CP[i][j + 1], CP[i][j], nB);
            Dbl3DAdd(nA, nB, c.n);
            Dbl3DNormalize(c.n, c.n);
            c.isOrigin = true;
            c.isA = false;
            c.isB = false;
            c.ie = i;
            c.je = j;
        }
}

TDbl3D RowNormal(const TOptFP& OptFP, int j, int cellCols) {
    TDbl3D sum = Dbl3DZero;
    for (int i = 0; i < cellCols; ++i) Dbl3DAdd2(sum, OptFP[i][j].n);
    Dbl3DNormalize(sum, sum);
    return sum;
}

void CornerNormals(TOptFP& OptFP, const TCSCollada& CC, double HardAngle) {
    const int CW = CC.CPMaxI - 1, CH = CC.CPMaxJ - 1;
    const TCornerRule rule = CornerRule(CC.ScType);
    const double c1 = Cos(HardAngle);
    // Half the hard angle: a pole fans out over the whole row.
    const double c2 = Cos(HardAngle / 2);
    const TDbl3D poleLow = rule.poles ? RowNormal(OptFP, 0, CW) : Dbl3DZero;
    const TDbl3D poleHigh = rule.poles ? RowNormal(OptFP, CH - 1, CW) : Dbl3DZero;
    const Ext poleLowLength = Dbl3DLengthExt(poleLow), poleHighLength = Dbl3DLengthExt(poleHigh);
    // Every cell normal's length, taken once instead of at each of the up to
    // twelve comparisons it takes part in.
    std::vector<Ext> length(size_t(CW) * size_t(CH));
    for (int i = 0; i < CW; ++i)
        for (int j = 0; j < CH; ++j) length[size_t(i) * CH + j] = Dbl3DLengthExt(OptFP[i][j].n);
    for (int i = 0; i < CW; ++i)
        for (int j = 0; j < CH; ++j) {
            TOptFPRec& cell = OptFP[i][j];
            const TDbl3D n = cell.n;
            const Ext nLength = length[size_t(i) * CH + j];
            for (int k = 0; k < 4; ++k) {
                const int dx = k & 1, dy = k >> 1;
                if (rule.poles && ((dy == 0 && j == 0) || (dy == 1 && j == CH - 1))) {
                    const TDbl3D& P = dy == 0 ? poleLow : poleHigh;
                    cell.cn[k] = Dbl3DTheta(P, dy == 0 ? poleLowLength : poleHighLength, n, nLength) > c2 ? P : n;
                    continue;
                }
                TDbl3D sum = n;
                // The other three cells around grid point (i + dx, j + dy).
                for (int b = 0; b < 2; ++b)
                    for (int a = 0; a < 2; ++a) {
                        int ci = i + dx - 1 + a, cj = j + dy - 1 + b;
                        if (ci == i && cj == j) continue;
                        if (!CellIndex(ci, CW, rule.wrapI) || !CellIndex(cj, CH, rule.wrapJ)) continue;
                        if (Dbl3DTheta(n, nLength, OptFP[ci][cj].n, length[size_t(ci) * CH + cj]) > c1)
                            Dbl3DAdd2(sum, OptFP[ci][cj].n);
                        else if (rule.ownIfOut)
                            Dbl3DAdd2(sum, n);
                    }
                Dbl3DNormalize(sum, cell.cn[k]);
            }
        }
}

bool isCollapsed(const TDbl3D& P00, const TDbl3D& P10, const TDbl3D& P01, const TDbl3D& P11) {
    return (Dbl3DisSame(P00, P01) && Dbl3DisSame(P10, P11)) || (Dbl3DisSame(P00, P10) && Dbl3DisSame(P01, P11)) ||
           (Dbl3DisSame(P00, P11) && Dbl3DisSame(P01, P10));
}

bool isDistinct(const TDbl3D& a, const TDbl3D& b, const TDbl3D& c) {
    return !Dbl3DisSame(a, b) && !Dbl3DisSame(b, c) && !Dbl3DisSame(c, a);
}

bool SameCorners(const TOptFPRec& c, const std::array<TDbl3D, 4>& ref) {
    for (int k = 0; k < 4; ++k)
        if (!Dbl3DisSame(c.cn[k], ref[k])) return false;
    return true;
}

using TFitFace = bool (*)(TDbl3D, TDbl3D, TDbl3D, TDbl3D, TDbl3D, TDbl3D);

// Grows each remaining origin first along its column, then along its row,
// into the largest rectangle of cells with the same corner normals that the
// fit test accepts, and turns the rectangle into one face.
void MergeFaces(TOptFP& OptFP, const TCSCollada& CC, TFitFace fit) {
    const auto& CP = CC.CP;
    const int W = CC.CPMaxI, H = CC.CPMaxJ;
    // Pole rows fan into a single point and never merge.
    const bool sphere = CC.ScType == SCTYPE_SPHERE;
    const int rowLo = sphere ? 1 : 0, rowHi = sphere ? H - 3 : H - 2;
    for (int i = 0; i <= W - 2; ++i)
        for (int j = rowLo; j <= rowHi; ++j) {
            if (!OptFP[i][j].isOrigin) continue;
            const std::array<TDbl3D, 4> ref = OptFP[i][j].cn;
            const auto joins = [&](int ci, int cj) {
                const TOptFPRec& c = OptFP[ci][cj];
                return c.isOrigin && SameCorners(c, ref);
            };

            int jj = j;
            bool pass = true;
            while (jj < rowHi && pass) {
                ++jj;
                pass = joins(i, jj) && fit(CP[i][jj - 1], CP[i + 1][jj - 1], CP[i][jj], CP[i + 1][jj], CP[i][jj + 1],
                                           CP[i + 1][jj + 1]);
            }
            if (!pass) --jj;

            int ii = i;
            pass = true;
            while (ii < W - 2 && pass) {
                ++ii;
                for (int r = j; r <= jj && pass; ++r)
                    pass = joins(ii, r) && fit(CP[ii - 1][r], CP[ii - 1][r + 1], CP[ii][r], CP[ii][r + 1],
                                               CP[ii + 1][r], CP[ii + 1][r + 1]);
            }
            if (!pass) --ii;

            if (ii == i && jj == j) continue;
            for (int a = i; a <= ii; ++a)
                for (int b = j; b <= jj; ++b) OptFP[a][b].isOrigin = false;
            TOptFPRec& o = OptFP[i][j];
            o.isOrigin = true;
            o.ie = ii;
            o.je = jj;
            o.cn[1] = OptFP[ii][j].cn[1];
            o.cn[2] = OptFP[i][jj].cn[2];
            o.cn[3] = OptFP[ii][jj].cn[3];
        }
}

bool isSmall(double v, double tol) { return std::fabs(v) <= tol; }

// Unit directions from `from` towards a and towards b agree within 1E-6.
bool isSameDirection(const TDbl3D& from, const TDbl3D& a, const TDbl3D& b) {
    TDbl3D u{a[0] - from[0], a[1] - from[1], a[2] - from[2]};
    TDbl3D v{b[0] - from[0], b[1] - from[1], b[2] - from[2]};
    Dbl3DNormalize(u, u);
    Dbl3DNormalize(v, v);
    for (int k = 0; k < 3; ++k)
        if (!isSmall(u[k] - v[k], 1E-6)) return false;
    return true;
}

}  // namespace

void TColladaMesh::NAdd(TDbl3D& sum, int i0, int j0, int i1, int j1, double c) {
    if (isWithin(OptFP, i0, j0, i1, j1, c)) Dbl3DAdd2(sum, OptFP[i1][j1].n);
}

void TColladaMesh::OptFPSet(const TCSCollada& CC, double HardAngle) {
    CellNormals(OptFP, CC);
    CornerNormals(OptFP, CC, HardAngle);
}

void TColladaMesh::OptFPCheck0(const TCSCollada& CC) {
    const auto& CP = CC.CP;
    for (int i = 0; i <= CC.CPMaxI - 2; ++i)
        for (int j = 0; j <= CC.CPMaxJ - 2; ++j)
            if (isCollapsed(CP[i][j], CP[i + 1][j], CP[i][j + 1], CP[i + 1][j + 1])) OptFP[i][j].isOrigin = false;
}

bool isFitFace1(TDbl3D A, TDbl3D B, TDbl3D C, TDbl3D D, TDbl3D E, TDbl3D F) {
    for (int k = 0; k < 3; ++k) {
        if (!isSmall(A[k] + E[k] - 2 * C[k], 1E-5) || !isSmall(B[k] + F[k] - 2 * D[k], 1E-5)) return false;
        const double EF = E[k] - F[k];
        if (!isSmall((A[k] - B[k]) - EF, 1E-5) || !isSmall((C[k] - D[k]) - EF, 1E-5)) return false;
    }
    return true;
}

bool isFitFace2(TDbl3D A, TDbl3D B, TDbl3D C, TDbl3D D, TDbl3D E, TDbl3D F) {
    if (Dbl3DisSame(C, D)) return Dbl3DisSame(A, B) && Dbl3DisSame(E, F);
    return isSameDirection(E, A, C) && isSameDirection(F, B, D);
}

void TColladaMesh::OptFPCheck1(const TCSCollada& CC) { MergeFaces(OptFP, CC, isFitFace1); }

void TColladaMesh::OptFPCheck2(const TCSCollada& CC) { MergeFaces(OptFP, CC, isFitFace2); }

void TColladaMesh::OptFPCheck(const TCSCollada& CC) {
    OptFPCheck0(CC);
    if (Settings.OptimizeMesh == 1)
        OptFPCheck1(CC);
    else if (Settings.OptimizeMesh == 2)
        OptFPCheck2(CC);
}

void TColladaMesh::OptArrSet(const TCSCollada& CC) {
    const auto& CP = CC.CP;
    for (int i = 0; i <= CC.CPMaxI - 2; ++i)
        for (int j = 0; j <= CC.CPMaxJ - 2; ++j) {
            TOptFPRec& c = OptFP[i][j];
            c.isA = false;
            c.isB = false;
            if (!c.isOrigin) continue;
            const int i1 = c.ie + 1, j1 = c.je + 1;
            c.isA = isDistinct(CP[i][j], CP[i1][j], CP[i1][j1]);
            c.isB = isDistinct(CP[i1][j1], CP[i][j1], CP[i][j]);
        }
}

void TColladaMesh::OptCreate(const TCSCollada& CC, double HardAngle) {
    OptFPSet(CC, HardAngle);
    OptFPCheck(CC);
    OptArrSet(CC);
}

void TColladaMesh::CS2Opt(const TCSCollada& CC, double HardAngle) {
    OptCreate(CC, HardAngle);
    CSToAVF2(CC);
    ArVCheck();
    ArVNSet(HardAngle);
    ArTCheck();
}

}  // namespace quorin
