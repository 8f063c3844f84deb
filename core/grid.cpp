/*
 * Builds and keeps a grid CS of CPMaxI columns by CPMaxJ rows of control points shaped as a
 * sphere, torus, plane or cylinder. CSInitGrid sets the sizes, clears the SP, RP and GP layers,
 * fills CP through CSCPInit, then runs CSMarge so that the seam and pole points of closed shapes
 * are copies of one another. DetectJoins and TypeOfJoins read the shape back from CP alone, and
 * SPMarge merges a per-point array across the same seams. GridValuesSet must run before a sphere
 * is filled, because InitSphere reads PoleCapRows.
 */
#include "grid.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "rounding.h"
#include "settings.h"

namespace quorin {

TCS& CS = *new TCS();

namespace {

using Ext = long double;
constexpr Ext TwoPi = 2 * std::numbers::pi_v<long double>;
constexpr double DefaultRadius = 0.75;

// The width that InitPlane and CSMaximize stretch coordinates across, starting at SculptMin; it
// depends on MaximizeWithSymmetry.
double PlaneSpan() { return Settings.MaximizeWithSymmetry ? 1.984375 : 1.9921875; }

// Angle of column i on a closed ring of CPMaxI columns.
Ext ColumnAngle(const TCS& CS, int i) { return TwoPi * i / (CS.CPMaxI - 1); }

void RingPoint(TCS& CS, int i, int j, double rho, double z) {
    const Ext a = ColumnAngle(CS, i);
    CS.CP[i][j] = {DblZero(static_cast<double>(rho * std::cos(a))), DblZero(static_cast<double>(rho * std::sin(a))), z};
}

// Rows below P form the bottom cap disk at z = -0.75, the middle rows form the wall, and the last
// P rows form the top cap. With CPMaxJ = 9, PoleCapRows is 2 and wall is 4: row 0 has rho 0, row 1
// has 0.375, rows 2..6 have 0.75 with z climbing from -0.75 to 0.75, and row 8 has rho 0 again.
void InitSphere(TCS& CS) {
    const int P = PoleCapRows;
    const int M = CS.CPMaxJ - 1;
    // Three rows leave no side wall between the caps; a divisor of at least 1
    // keeps that row finite.
    const int wall = std::max(1, M - 2 * P);
    for (int j = 0; j <= M; ++j) {
        double rho, z;
        if (j < P) {
            rho = DefaultRadius * j / P;
            z = -DefaultRadius;
        } else if (j <= M - P) {
            rho = DefaultRadius;
            z = DefaultRadius * 2 * (j - P) / wall - DefaultRadius;
        } else {
            rho = DefaultRadius * (M - j) / P;
            z = DefaultRadius;
        }
        // The last column is left unfilled here; CSMarge copies it from column 0.
        for (int i = 0; i <= CS.CPMaxI - 2; ++i) RingPoint(CS, i, j, rho, z);
    }
}

void InitTorus(TCS& CS) {
    const int M = CS.CPMaxJ - 1;
    for (int j = 0; j <= M; ++j) {
        // Rows 0 and M both land on angle 0 mod 2π, so the first and last rows come out equal.
        const Ext b = TwoPi * j / M;
        const double t = static_cast<double>(0.6L - 0.3L * std::cos(b));
        const double z = DblZero(static_cast<double>(-0.3L * std::sin(b)));
        for (int i = 0; i < CS.CPMaxI; ++i) RingPoint(CS, i, j, t, z);
    }
}

void InitPlane(TCS& CS) {
    const double R = PlaneSpan();
    const int M = CS.CPMaxJ - 1;
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j <= M; ++j) CS.CP[i][j] = {SculptMin + R * i / (CS.CPMaxI - 1), 0.0, SculptMin + R * j / M};
}

void InitCylinder(TCS& CS) {
    const int M = CS.CPMaxJ - 1;
    for (int j = 0; j <= M; ++j) {
        const double z = DefaultRadius * 2 * j / M - DefaultRadius;
        for (int i = 0; i <= CS.CPMaxI - 2; ++i) RingPoint(CS, i, j, DefaultRadius, z);
        CS.CP[CS.CPMaxI - 1][j] = CS.CP[0][j];
    }
}

void CopyPoint(TCS& CS, int di, int dj, int si, int sj) {
    CS.CP[di][dj] = CS.CP[si][sj];
    CS.SP[di][dj] = CS.SP[si][sj];
    CS.RP[di][dj] = CS.RP[si][sj];
    CS.GP[di][dj] = CS.GP[si][sj];
}

struct Joins {
    bool columns;  // first column equals last column on every row
    bool poles;    // first and last rows each collapse to one point
    bool rows;     // first row equals last row on every column
};

// Points are compared with exact equality, so a seam that is off by any rounding is not treated as
// joined.
Joins DetectJoins(const TACP256& CP, int i0, int j0, int w, int h) {
    const int iL = i0 + w - 1, jL = j0 + h - 1;
    Joins r{true, true, true};
    for (int j = j0; j <= jL && r.columns; ++j) r.columns = CP[i0][j] == CP[iL][j];
    for (int i = i0 + 1; i <= iL && r.poles; ++i) r.poles = CP[i][j0] == CP[i0][j0] && CP[i][jL] == CP[i0][jL];
    for (int i = i0; i <= iL && r.rows; ++i) r.rows = CP[i][j0] == CP[i][jL];
    return r;
}

// On a sphere, every column's pole cell gets the AND or OR of the whole pole row. On a torus, rows
// 0 and M are merged per column. Then, on every closed shape, columns 0 and L are merged. Each
// merged cell holds 0 or 1.
void SPMarge(const TCS& CS, TASP256& A, bool isAnd) {
    auto comb = [isAnd](uint8_t a, uint8_t b) -> uint8_t { return isAnd ? (a && b) : (a || b); };
    const int L = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    if (CS.ScType == SCTYPE_SPHERE) {
        uint8_t bottom = isAnd, top = isAnd;
        for (int i = 0; i <= L; ++i) {
            bottom = comb(bottom, A[i][0]);
            top = comb(top, A[i][M]);
        }
        for (int i = 0; i <= L; ++i) {
            A[i][0] = bottom;
            A[i][M] = top;
        }
    } else if (CS.ScType == SCTYPE_TORUS) {
        for (int i = 0; i <= L; ++i) A[i][0] = A[i][M] = comb(A[i][M], A[i][0]);
    }
    if (CS.ScType == SCTYPE_SPHERE || CS.ScType == SCTYPE_TORUS || CS.ScType == SCTYPE_CYLINDER)
        for (int j = 0; j <= M; ++j) A[0][j] = A[L][j] = comb(A[L][j], A[0][j]);
}

// Poles are checked before rows, so a grid whose collapsed end rows also match each other counts
// as a sphere.
TScType TypeOfJoins(const Joins& t) {
    if (!t.columns) return SCTYPE_PLANE;
    if (t.poles) return SCTYPE_SPHERE;
    if (t.rows) return SCTYPE_TORUS;
    return SCTYPE_CYLINDER;
}

}  // namespace

void GridValuesSet(const TCS& CS) {
    CPHalfI = (CS.CPMaxI - 1) / 2;
    CPHalfJ = (CS.CPMaxJ - 1) / 2;
    // With CPMaxJ = 33, the value 16 - 2 = 14 clamps to 8, and PoleCapTopRow becomes 24.
    PoleCapRows = std::clamp((CS.CPMaxJ - 1) / 2 - 2, 1, 8);
    PoleCapTopRow = CS.CPMaxJ - 1 - PoleCapRows;
    // Integer division, so any remainder of 1024 over the segment count is dropped.
    MapSplitStep = 1024 / (Settings.DividedHorizontal ? CS.CPMaxI - 1 : CS.CPMaxJ - 1);
    TxWidth = 16 * (CS.CPMaxI - 1);
    TxHeight = 16 * (CS.CPMaxJ - 1);
}

void CSCPInit(TCS& CS) {
    switch (CS.ScType) {
        case SCTYPE_SPHERE:
            InitSphere(CS);
            break;
        case SCTYPE_TORUS:
            InitTorus(CS);
            break;
        case SCTYPE_PLANE:
            InitPlane(CS);
            break;
        case SCTYPE_CYLINDER:
            InitCylinder(CS);
            break;
    }
}

void CSInitGrid(TCS& CS, TScType ScType, int MaxI, int MaxJ) {
    CS.CPMaxI = MaxI;
    CS.CPMaxJ = MaxJ;
    CS.ScType = ScType;
    CS.Count = 0;
    for (auto& col : CS.SP) col.fill(0);
    for (auto& col : CS.RP) col.fill(0);
    for (auto& col : CS.GP) col.fill(-1);
    CSCPInit(CS);
    CSMarge(CS, 0);
    UVProfInit(CS.UVProf);
}

// Column i is the source of the pole points on a sphere. The torus row copy comes before the
// column-seam copy, so the corner points agree with both seams.
void CSMarge(TCS& CS, int i) {
    const int M = CS.CPMaxJ - 1;
    const int L = CS.CPMaxI - 1;
    if (CS.ScType == SCTYPE_SPHERE) {
        for (int c = 0; c <= L; ++c) {
            if (c == i) continue;
            CopyPoint(CS, c, 0, i, 0);
            CopyPoint(CS, c, M, i, M);
        }
    } else if (CS.ScType == SCTYPE_TORUS) {
        for (int c = 0; c <= L; ++c) CopyPoint(CS, c, M, c, 0);
    }
    if (CS.ScType == SCTYPE_SPHERE || CS.ScType == SCTYPE_TORUS || CS.ScType == SCTYPE_CYLINDER)
        for (int r = 0; r <= M; ++r) CopyPoint(CS, L, r, 0, r);
}

void CSGetCount(TCS& CS) {
    // The seams are made to agree first, so the count sees the same SP values at copied points.
    CSMarge(CS, 0);
    int32_t n = 0;
    ForEachDistinct(CS, [&](int i, int j) { n += CS.SP[i][j] != 0; });
    CS.Count = n;
}

void SPMargeOR(const TCS& CS, TASP256& A) { SPMarge(CS, A, false); }

void SPMargeAND(const TCS& CS, TASP256& A) { SPMarge(CS, A, true); }

TScType FSCType(TCS& CS, int Hint) {
    // A hint from 0 to 3 is taken as the type without looking at CP.
    if (Hint >= 0 && Hint <= 3) return static_cast<TScType>(Hint);
    return TypeOfJoins(DetectJoins(CS.CP, 0, 0, CS.CPMaxI, CS.CPMaxJ));
}

std::string FCPType(const TACP256& CP, int i0, int j0, int w, int h) {
    switch (TypeOfJoins(DetectJoins(CP, i0, j0, w, h))) {
        case SCTYPE_SPHERE:
            return "SPHERE";
        case SCTYPE_TORUS:
            return "TORUS";
        case SCTYPE_CYLINDER:
            return "CYLINDER";
        default:
            return "PLANE";
    }
}

void CSAxisRange(const TCS& CS, int k, double& Min, double& Max) {
    Min = Max = CS.CP[0][0][k];
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j) {
            Min = std::min(Min, CS.CP[i][j][k]);
            Max = std::max(Max, CS.CP[i][j][k]);
        }
}

void CSMaximize(TCS& CS) {
    const double R = PlaneSpan();
    for (int k = 0; k < 3; ++k) {
        double lo, hi;
        CSAxisRange(CS, k, lo, hi);
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j) {
                double& v = CS.CP[i][j][k];
                // Maps lo to SculptMin and hi to SculptMin + R. With lo = -0.75 and hi = 0.75, a
                // value of 0 becomes SculptMin + R/2. An axis with no extent is set to 0.
                v = hi == lo ? 0.0 : (v - lo) * R / (hi - lo) + SculptMin;
            }
    }
}

void UVProfInit(TUVProf& UV) { UV = {1.0, 1.0, 0.0, 0.0}; }

}  // namespace quorin
