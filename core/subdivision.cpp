#include "subdivision.h"

#include <algorithm>
#include <cstring>

#include "point_flags.h"
#include "point_put.h"
#include "rounding.h"
#include "settings.h"
#include "shape_ops.h"

namespace quorin {

namespace {

// The refined block covers offsets up to 3 from the net's centre.
constexpr int BlockReach = 3;

TDbl3D Mean4(const TDbl3D& a, const TDbl3D& b, const TDbl3D& c, const TDbl3D& d) {
    return {(a[0] + b[0] + c[0] + d[0]) / 4, (a[1] + b[1] + c[1] + d[1]) / 4, (a[2] + b[2] + c[2] + d[2]) / 4};
}

// Valence-4 vertex point of c from its four edge neighbours and four face points.
TDbl3D VertexPoint(const TDbl3D& c, const TDbl3D& n0, const TDbl3D& n1, const TDbl3D& n2, const TDbl3D& n3,
                   const TDbl3D& f0, const TDbl3D& f1, const TDbl3D& f2, const TDbl3D& f3) {
    TDbl3D r;
    for (int k = 0; k < 3; ++k) {
        const double edges = (4 * c[k] + n0[k] + n1[k] + n2[k] + n3[k]) / 8;
        const double faces = (f0[k] + f1[k] + f2[k] + f3[k]) / 4;
        r[k] = c[k] / 4 + edges / 2 + faces / 4;
    }
    return r;
}

TDbl3D Mid(const TDbl3D& a, const TDbl3D& b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}; }

// v mod n for n > 0; runs per refined point, so the division is skipped
// when v is already in range.
int Wrap(int v, int n) { return v >= 0 && v < n ? v : static_cast<int>(PosMod(v, n)); }

bool GridUsable(const TCS& CS) {
    return CS.CPMaxI >= 2 && CS.CPMaxI <= CPGridMax && CS.CPMaxJ >= 2 && CS.CPMaxJ <= CPGridMax;
}

// Refines the net of lattice point (L·a, L·b) into R7.
void RefineAt(const TCS& CS, int L, int a, int b, TCCBlock& R7) {
    TCCNet P;
    for (int da = -1; da <= 1; ++da)
        for (int db = -1; db <= 1; ++db) P[da + 1][db + 1] = CCSDDPGet(CS, L * (a + da), L * (b + db));
    if (L == 2)
        CatmullClarkSubDiv2(P, R7);
    else
        CatmullClarkSubDiv4(P, R7);
}

}  // namespace

void CatmullClarkSubDiv(const TCCNet& P, TCCNet& R) {
    TCCNet Q;
    Q[0][0] = Mean4(P[0][0], P[0][1], P[1][0], P[1][1]);
    Q[0][2] = Mean4(P[0][1], P[0][2], P[1][1], P[1][2]);
    Q[2][0] = Mean4(P[1][0], P[1][1], P[2][0], P[2][1]);
    Q[2][2] = Mean4(P[1][1], P[1][2], P[2][1], P[2][2]);
    Q[1][0] = Mean4(P[1][0], P[1][1], Q[0][0], Q[2][0]);
    Q[0][1] = Mean4(P[0][1], P[1][1], Q[0][0], Q[0][2]);
    Q[2][1] = Mean4(P[2][1], P[1][1], Q[2][0], Q[2][2]);
    Q[1][2] = Mean4(P[1][2], P[1][1], Q[0][2], Q[2][2]);
    Q[1][1] = VertexPoint(P[1][1], P[1][0], P[0][1], P[2][1], P[1][2], Q[0][0], Q[0][2], Q[2][0], Q[2][2]);
    R = Q;
}

void CatmullClarkSubDiv2(const TCCNet& P, TCCBlock& R7) {
    TCCNet R;
    CatmullClarkSubDiv(P, R);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) R7[2 + a][2 + b] = R[a][b];
}

// The nine overlapping window refinements of the 5 x 5 net agree on every
// shared position (the same sums in the same order), so each refined point is
// computed once: position g of the 5 x 5 net (halves included) is R7[2g - 1].
void CatmullClarkSubDiv4(const TCCNet& P, TCCBlock& R7) {
    TDbl3D G[5][5];
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) G[2 * a][2 * b] = P[a][b];
    // Border: midpoints of neighbouring border points.
    for (int e : {0, 4})
        for (int m : {1, 3}) {
            G[m][e] = Mid(G[m - 1][e], G[m + 1][e]);
            G[e][m] = Mid(G[e][m - 1], G[e][m + 1]);
        }
    // Inside: midway between the centre and the outer point in the same direction.
    for (int u = 1; u <= 3; ++u)
        for (int v = 1; v <= 3; ++v)
            if (u != 2 || v != 2) G[u][v] = Mid(G[2][2], G[2 + 2 * (u - 2)][2 + 2 * (v - 2)]);
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) R7[2 * x][2 * y] = Mean4(G[x][y], G[x][y + 1], G[x + 1][y], G[x + 1][y + 1]);
    auto F = [&](int x, int y) -> const TDbl3D& { return R7[2 * x][2 * y]; };
    for (int x = 0; x < 4; ++x)
        for (int y = 1; y < 4; ++y) R7[2 * x][2 * y - 1] = Mean4(G[x][y], G[x + 1][y], F(x, y - 1), F(x, y));
    for (int x = 1; x < 4; ++x)
        for (int y = 0; y < 4; ++y) R7[2 * x - 1][2 * y] = Mean4(G[x][y], G[x][y + 1], F(x - 1, y), F(x, y));
    for (int x = 1; x < 4; ++x)
        for (int y = 1; y < 4; ++y)
            R7[2 * x - 1][2 * y - 1] = VertexPoint(G[x][y], G[x][y - 1], G[x - 1][y], G[x + 1][y], G[x][y + 1],
                                                   F(x - 1, y - 1), F(x - 1, y), F(x, y - 1), F(x, y));
}

void CCSDBackup(const TCS& CS) {
    if (!GridUsable(CS)) return;
    for (int i = 0; i < CS.CPMaxI; ++i) std::memcpy(&CPWork[i][0], &CS.CP[i][0], sizeof(TDbl3D) * CS.CPMaxJ);
}

TDbl3D CCSDDPGet(const TCS& CS, int i, int j) {
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    i = CS.ScType == SCTYPE_PLANE ? std::clamp(i, 0, N) : Wrap(i, N);
    j = CS.ScType == SCTYPE_TORUS ? Wrap(j, M) : std::clamp(j, 0, M);
    return CPWork[i][j];
}

void CCSDSet(const TCS& CS, int& i, int& j) {
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    if (CS.ScType == SCTYPE_PLANE)
        i = i < 0 || i > N ? -1 : i;
    else
        i = Wrap(i, N);
    if (CS.ScType == SCTYPE_TORUS)
        j = Wrap(j, M);
    else
        j = j < 0 || j > M ? -1 : j;
}

void PALVENModSubDiv(TCS& CS) {
    const int L = Settings.EditLevel;
    if (L < 2 || !GridUsable(CS)) return;
    CCSDBackup(CS);
    const int reach = std::min(L - 1, BlockReach);
    TCCBlock R7;
    for (int a = 0; a <= (CS.CPMaxI - 1) / L; ++a)
        for (int b = 0; b <= (CS.CPMaxJ - 1) / L; ++b) {
            if (!CS.SP[L * a][L * b]) continue;
            RefineAt(CS, L, a, b, R7);
            // CCSDSet maps the two indices independently: map each offset once.
            int ti[2 * BlockReach + 1], tj[2 * BlockReach + 1];
            for (int d = -reach; d <= reach; ++d) {
                int i = L * a + d, j = L * b + d;
                CCSDSet(CS, i, j);
                ti[3 + d] = i;
                tj[3 + d] = j;
            }
            for (int di = -reach; di <= reach; ++di) {
                if (ti[3 + di] < 0) continue;
                for (int dj = -reach; dj <= reach; ++dj)
                    if (tj[3 + dj] >= 0) CPPut(CS, ti[3 + di], tj[3 + dj], R7[3 + di][3 + dj]);
            }
        }
}

void BRELLOWINModSubDiv(TCS& CS, int Lv, int j, bool OthersAtPress) {
    const int L = Lv;
    if (L < 2 || !GridUsable(CS) || j < 0 || j >= CS.CPMaxJ) return;
    const int b = j / L;
    // A ring off the lattice takes the refinement row of its own offset from
    // the lattice row below it, not that row's values.
    const int dj = j - L * b;
    if (dj > BlockReach) return;
    // That lattice row is another ring, which has not moved since the press.
    if (OthersAtPress && dj != 0) return;
    CCSDBackup(CS);
    if (OthersAtPress) {
        const int M = CS.CPMaxJ - 1;
        for (int db : {-1, 1}) {
            const int r = CS.ScType == SCTYPE_TORUS ? Wrap(L * (b + db), M) : std::clamp(L * (b + db), 0, M);
            if (r == j) continue;
            for (int i = 0; i < CS.CPMaxI; ++i) CPWork[i][r] = CS.DP[i][r];
        }
    }
    const int reach = std::min(L - 1, BlockReach);
    TCCBlock R7;
    for (int a = 0; a < (CS.CPMaxI - 1) / L; ++a) {
        if (!CSisMove(CS, L * a, L * b)) continue;
        RefineAt(CS, L, a, b, R7);
        for (int di = -reach; di <= reach; ++di) {
            int i = L * a + di, jj = j;
            CCSDSet(CS, i, jj);
            if (i >= 0 && jj >= 0) CPPut(CS, i, jj, R7[3 + di][3 + dj]);
        }
    }
}

}  // namespace quorin
