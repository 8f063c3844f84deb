/*
 * Smooths the shape's control points by one step of Catmull-Clark subdivision around chosen
 * lattice points. CCSDBackup first copies the grid into CPWork, and every 3 x 3 net is read from
 * that copy through CCSDDPGet, which wraps or clamps indices by stitching type. Because of this,
 * points rewritten earlier never feed later nets. RefineAt turns a net into the block R7 centred
 * on its lattice point. The two callers then write the block's cells back through CPPut, and
 * CCSDSet drops any cell that falls past a clamped edge.
 */
#include "uSubDiv.h"

#include <algorithm>
#include <cstring>

#include "uCPPut.h"
#include "uFlags.h"
#include "uNum.h"
#include "uSettings.h"
#include "uShapeOps.h"

namespace quorin {

namespace {

// The refined block covers offsets up to 3 from the net's centre.
constexpr int BlockReach = 3;

TDbl3D Mean4(const TDbl3D& a, const TDbl3D& b, const TDbl3D& c, const TDbl3D& d) {
    return {(a[0] + b[0] + c[0] + d[0]) / 4, (a[1] + b[1] + c[1] + d[1]) / 4, (a[2] + b[2] + c[2] + d[2]) / 4};
}

TDbl3D Mid(const TDbl3D& a, const TDbl3D& b) { return {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2}; }

bool GridUsable(const TCS& CS) {
    // Both directions need 2 .. CPGridMax points; otherwise the backup and both refiners do
    // nothing.
    return CS.CPMaxI >= 2 && CS.CPMaxI <= CPGridMax && CS.CPMaxJ >= 2 && CS.CPMaxJ <= CPGridMax;
}

// Refines the net of lattice point (L·a, L·b) into R7.
void RefineAt(const TCS& CS, int L, int a, int b, TCCBlock& R7) {
    TCCNet P;
    for (int da = -1; da <= 1; ++da)
        for (int db = -1; db <= 1; ++db) P[da + 1][db + 1] = CCSDDPGet(CS, L * (a + da), L * (b + db));
    // Any L other than 2 takes the two-step refinement.
    if (L == 2)
        CatmullClarkSubDiv2(P, R7);
    else
        CatmullClarkSubDiv4(P, R7);
}

}  // namespace

// Face points go to Q's corners, edge points to the middles of its sides and the new vertex to its
// centre, all at half the net's spacing. The vertex is c/4 + edges/2 + faces/4, where edges
// averages the midpoints of c and its four neighbours, that is (4c + neighbours) / 8. Q is
// complete before R is assigned, so R may be the same net as P.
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
    for (int k = 0; k < 3; ++k) {
        const double c = P[1][1][k];
        const double edges = (4 * c + P[1][0][k] + P[0][1][k] + P[2][1][k] + P[1][2][k]) / 8;
        const double faces = (Q[0][0][k] + Q[0][2][k] + Q[2][0][k] + Q[2][2][k]) / 4;
        Q[1][1][k] = c / 4 + edges / 2 + faces / 4;
    }
    R = Q;
}

void CatmullClarkSubDiv2(const TCCNet& P, TCCBlock& R7) {
    TCCNet R;
    CatmullClarkSubDiv(P, R);
    // At L = 2 half the net's spacing is one grid step, so the result fills only R7's centre 3 x 3
    // (indices 2 .. 4); the rest of R7 is not written.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) R7[2 + a][2 + b] = R[a][b];
}

// The net is first filled in linearly to a 5 x 5 grid G at half spacing. Each of G's nine 3 x 3
// windows is then subdivided, which halves the spacing again down to one grid step.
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
    // Window (u, v) is centred on G[2 + u][2 + v] and fills R7 indices 2 + 2u .. 4 + 2u each way.
    // Neighbouring windows share a row or column, which the later window in loop order overwrites;
    // together the windows cover indices 0 .. 6.
    for (int u = -1; u <= 1; ++u)
        for (int v = -1; v <= 1; ++v) {
            TCCNet W, R;
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) W[a][b] = G[1 + u + a][1 + v + b];
            CatmullClarkSubDiv(W, R);
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) R7[3 + 2 * u + a - 1][3 + 2 * v + b - 1] = R[a][b];
        }
}

void CCSDBackup(const TCS& CS) {
    if (!GridUsable(CS)) return;
    for (int i = 0; i < CS.CPMaxI; ++i) std::memcpy(&CPWork[i][0], &CS.CP[i][0], sizeof(TDbl3D) * CS.CPMaxJ);
}

TDbl3D CCSDDPGet(const TCS& CS, int i, int j) {
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    // A plane clamps i to 0 .. N, and the other types wrap it with period N; j wraps with period M
    // only on a torus and is clamped otherwise.
    i = CS.ScType == SCTYPE_PLANE ? std::clamp(i, 0, N) : static_cast<int>(PosMod(i, N));
    j = CS.ScType == SCTYPE_TORUS ? static_cast<int>(PosMod(j, M)) : std::clamp(j, 0, M);
    return CPWork[i][j];
}

// Maps indices as CCSDDPGet does, but an index past a clamped edge becomes -1, so the caller skips
// it instead of writing onto the border point.
void CCSDSet(const TCS& CS, int& i, int& j) {
    const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
    if (CS.ScType == SCTYPE_PLANE)
        i = i < 0 || i > N ? -1 : i;
    else
        i = static_cast<int>(PosMod(i, N));
    if (CS.ScType == SCTYPE_TORUS)
        j = static_cast<int>(PosMod(j, M));
    else
        j = j < 0 || j > M ? -1 : j;
}

void PALVENModSubDiv(TCS& CS) {
    const int L = Settings.EditLevel;
    if (L < 2 || !GridUsable(CS)) return;
    CCSDBackup(CS);
    // L = 2 gives reach 1, a 3 x 3 block of written points; L = 4 gives reach 3, the full 7 x 7
    // block.
    const int reach = std::min(L - 1, BlockReach);
    TCCBlock R7;
    for (int a = 0; a <= (CS.CPMaxI - 1) / L; ++a)
        for (int b = 0; b <= (CS.CPMaxJ - 1) / L; ++b) {
            // Only selected lattice points are refined.
            if (!CS.SP[L * a][L * b]) continue;
            RefineAt(CS, L, a, b, R7);
            for (int di = -reach; di <= reach; ++di)
                for (int dj = -reach; dj <= reach; ++dj) {
                    int i = L * a + di, j = L * b + dj;
                    CCSDSet(CS, i, j);
                    if (i >= 0 && j >= 0) CPPut(CS, i, j, R7[3 + di][3 + dj]);
                }
        }
}

void BRELLOWINModSubDiv(TCS& CS, int Lv, int j) {
    const int L = Lv;
    if (L < 2 || !GridUsable(CS) || j < 0 || j >= CS.CPMaxJ) return;
    const int b = j / L;
    // A ring off the lattice takes the refinement row of its own offset from
    // the lattice row below it, not that row's values.
    const int dj = j - L * b;
    // Example: L = 4 and j = 6 give b = 1 and dj = 2, so each ring point takes R7 column 5; an
    // offset above 3 lies outside R7.
    if (dj > BlockReach) return;
    CCSDBackup(CS);
    const int reach = std::min(L - 1, BlockReach);
    TCCBlock R7;
    for (int a = 0; a < (CS.CPMaxI - 1) / L; ++a) {
        // Here CSisMove chooses the lattice points, not the selection, and a stays below (CPMaxI -
        // 1) / L.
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
