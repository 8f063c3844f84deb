#include "uScBRELLOWIN.h"

#include <algorithm>
#include <cmath>

#include "inbetween.h"
#include "mode_helpers.h"
#include "point_flags.h"
#include "point_put.h"
#include "rounding.h"
#include "settings.h"
#include "subdivision.h"

namespace quorin {

namespace {

TDbl2D XY(const TDbl3D& p) { return {p[0], p[1]}; }

// x and y of an unlocked point; its height stays.
void PutXY(TCS& CS, int i, int j, const TDbl2D& q) { CPPut(CS, i, j, {q[0], q[1], CS.CP[i][j][2]}); }

// A symmetry partner of column i: column (Sign·i + Halves·(N div 2) +
// Quarters·(N div 4)) mod N, placed at view position (U·(u, v), V·(u, v)).
struct TPartner {
    int Sign, Halves, Quarters;
    int U[2], V[2];
};
struct TPartners {
    int n;
    TPartner p[3];
};
constexpr TPartners Partners[] = {
    {0, {}},
    {1, {{-1, 0, 0, {-1, 0}, {0, 1}}}},
    {1, {{1, 1, 0, {-1, 0}, {0, -1}}}},
    {3, {{1, 1, 0, {-1, 0}, {0, -1}}, {-1, 1, 0, {1, 0}, {0, -1}}, {-1, 0, 0, {-1, 0}, {0, 1}}}},
    {3, {{1, 0, 1, {0, 1}, {-1, 0}}, {1, 0, 2, {-1, 0}, {0, -1}}, {1, 0, 3, {0, -1}, {1, 0}}}},
};

}  // namespace

void TScBRELLOWIN::CSGridMod(TCS& CS) {
    if (Settings.Grid <= 0) return;
    const double g = Settings.Grid / 128.0;
    ForBandMovable(CS, [&](int i, int j) {
        for (double& v : CS.CP[i][j]) v = static_cast<double>(Round(v / g)) * g;
    });
}

void TScBRELLOWIN::CSMod(TCS& CS) {
    if (!BandOnGrid(CS)) return;
    if (isWeb && CrSideEnd == CS.CPMaxJ - 1)
        CSModWeb(CS);
    else
        CSModRing(CS);
    // The in-between rows, by the rule of the whole grid.
    PalvenModV(CS);
}

// The bottom pole band follows the top band row by row, and the side wall the
// top cap's first row, each turned and scaled about the bottom pole point.
void TScBRELLOWIN::CSModWeb(TCS& CS) {
    const int M = CS.CPMaxJ - 1, T = CrSide, P = M - T;
    if (Settings.EditLevel > 1) {
        switch (Settings.RearrangeType) {
            case 1:
                BRELLOWINModLinerM(CS);
                break;
            case 2:
                BRELLOWINModParentM(CS);
                break;
            case 3:
                BRELLOWINModSubDivM(CS, Settings.EditLevel);
                break;
            default:
                break;
        }
    }
    const TDbl2D a = XY(CS.CP[0][0]);
    for (int i = 0; i < CS.CPMaxI; ++i) {
        for (int k = 0; k <= P; ++k) {
            if (BRELLOWINCrs[k] != crSelected || CS.RP[i][k] || !CSisMove(CS, i, M - k)) continue;
            PutXY(CS, i, k,
                  BrellowinApply(BrellowinTurn(a, XY(CS.DP[i][M - k]), XY(CS.CP[i][M - k])), XY(CS.DP[i][k])));
        }
        if (!CSisMove(CS, i, T)) continue;
        const TBrellowinTurn t = BrellowinTurn(a, XY(CS.DP[i][T]), XY(CS.CP[i][T]));
        for (int j = P + 1; j <= M - P - 1; ++j)
            if (BRELLOWINCrs[j] == crSelected && !CS.RP[i][j]) PutXY(CS, i, j, BrellowinApply(t, XY(CS.DP[i][j])));
    }
}

// Every following row takes, column by column, the turn and scale about the
// centre of row 0 that took the ring point from its old place to its new one.
void TScBRELLOWIN::CSModRing(TCS& CS) {
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1, c = CrSide;
    // A sphere's pole row has no ring to turn and scale by: nothing follows,
    // and the other pole keeps its place.
    if (CS.ScType == SCTYPE_SPHERE && (c == 0 || c == M)) return;
    RearrangeRing(CS, c);
    double sx = 0, sy = 0;
    for (int i = 0; i < N; ++i) {
        sx += CS.DP[i][0][0];
        sy += CS.DP[i][0][1];
    }
    const TDbl2D C{sx / N, sy / N};
    for (int i = 0; i <= N; ++i) {
        // A selected point is carried even when it is back where it started,
        // so its followers come back too.
        if (!CS.SP[i][c] && !CSisMove(CS, i, c)) continue;
        const TBrellowinTurn t = BrellowinTurn(C, XY(CS.DP[i][c]), XY(CS.CP[i][c]));
        for (int j = 0; j <= M; ++j)
            if (j != c && BRELLOWINCrs[j] == crSelected && !CS.RP[i][j])
                PutXY(CS, i, j, BrellowinApply(t, XY(CS.DP[i][j])));
    }
}

void TScBRELLOWIN::BRELLOWINModLinerM(TCS& CS) { ModBandM(CS, false); }
void TScBRELLOWIN::BRELLOWINModParentM(TCS& CS) { ModBandM(CS, true); }

// The editable rows of the top band are every s-th row down from the top.
void TScBRELLOWIN::ModBandM(TCS& CS, bool parent) {
    if (!BandOnGrid(CS)) return;
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1, P = M - CrSide;
    const int s = LvIJGet(Settings.EditLevel, CS.CPMaxJ);
    for (int k = 0; k <= P / s; ++k) {
        if (parent)
            BRELLOWINModParent(CS, M - k * s);
        else
            BRELLOWINModLiner(CS, M - k * s);
    }
    for (int k = 0; k < P / s; ++k) {
        const int r1 = M - k * s, r0 = r1 - s;
        for (int i = 0; i < N; ++i)
            if (CSisMove(CS, i, r0) || CSisMove(CS, i, r1)) CPRegenRun(CS, i, r0, 0, 1, s, parent);
    }
}

void TScBRELLOWIN::BRELLOWINModSubDivM(TCS& CS, int L) {
    if (L < 2 || !BandOnGrid(CS)) return;
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1, T = CrSide, P = M - T;
    // The refined block reaches three points from its centre.
    const int reach = std::min(L - 1, 3);
    CCSDBackup(CS);
    TCCNet S;
    TCCBlock R7{};
    for (int c = 0; c <= N / L; ++c)
        for (int k = 0; k <= P / L; ++k) {
            const int r = (M - k * L) / L;
            if (!CS.SP[c * L][r * L]) continue;
            for (int a = -1; a <= 1; ++a)
                for (int b = -1; b <= 1; ++b) S[a + 1][b + 1] = CCSDDPGet(CS, (c + a) * L, (r + b) * L);
            if (L == 2)
                CatmullClarkSubDiv2(S, R7);
            else
                CatmullClarkSubDiv4(S, R7);
            for (int da = -reach; da <= reach; ++da)
                for (int db = -reach; db <= reach; ++db) {
                    int i = c * L + da, j = r * L + db;
                    CCSDSet(CS, i, j);
                    if (i >= 0 && j >= T) PutXY(CS, i, j, XY(R7[3 + da][3 + db]));
                }
        }
}

void TScBRELLOWIN::CSModScType(TCS& CS) {
    if (!BandOnGrid(CS)) return;
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    const auto seam = [&](int j) {
        CS.SP[N][j] = CS.SP[0][j];
        CS.RP[N][j] = CS.RP[0][j];
    };
    switch (CS.ScType) {
        case SCTYPE_SPHERE:
            for (int j = CrSide; j <= CrSideEnd; ++j) seam(j);
            if (Settings.FixedToAxis)
                for (int j : {0, M})
                    if (CS.SP[0][j] && !CS.RP[0][j]) CS.CP[0][j][0] = CS.CP[0][j][1] = 0;
            break;
        case SCTYPE_TORUS:
            seam(CrSide);
            for (int i = 0; i <= N; ++i) {
                CS.SP[i][M] = CS.SP[i][0];
                CS.RP[i][M] = CS.RP[i][0];
            }
            break;
        case SCTYPE_CYLINDER:
            seam(CrSide);
            break;
        default:
            break;
    }
}

void TScBRELLOWIN::CSSymmetry(TCS& CS, int i, int j) {
    const int mode = Settings.SymmetryMode;
    const int N = CS.CPMaxI - 1;
    if (mode <= 0 || mode >= int(std::size(Partners)) || N < 1 || N >= CPGridMax || j < 0 || j >= CS.CPMaxJ) return;
    const TDbl2D d = D3ToD2(CS.CP[i][j]);
    const TPartners& ps = Partners[mode];
    for (int k = 0; k < ps.n; ++k) {
        const TPartner& p = ps.p[k];
        const int c = int(PosMod(int64_t(p.Sign) * i + p.Halves * (N / 2) + p.Quarters * (N / 4), N));
        if (CS.SP[c][j] || CS.RP[c][j]) continue;
        const TDbl2D e{p.U[0] * d[0] + p.U[1] * d[1], p.V[0] * d[0] + p.V[1] * d[1]};
        PutView(CS, c, j, e);
    }
}

}  // namespace quorin
