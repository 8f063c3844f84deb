#include "uScBRELLOWIN.h"

#include "point_put.h"

namespace quorin {

namespace {

bool MeshUsable(const TCS& CS) {
    return CS.CPMaxI >= 2 && CS.CPMaxI <= CPGridMax && CS.CPMaxJ >= 2 && CS.CPMaxJ <= CPGridMax;
}

}  // namespace

void CSToWebMesh(const TCS& CS, TWebMesh& M) {
    if (!MeshUsable(CS)) return;
    const int N = CS.CPMaxI - 1, MJ = CS.CPMaxJ - 1, P = TScBRELLOWIN::CapRows(CS);
    for (int i = 0; i < N; ++i) {
        M.points[i][0] = {CS.CP[i][MJ][0], CS.CP[i][MJ][1]};
        M.points[i][P] = {CS.CP[i][MJ - P][0], CS.CP[i][MJ - P][1]};
        for (int L = 0; L <= P; ++L) M.fixed[i][L] = L == 0 || L == P;
    }
}

bool InterSection(const TDbl2D& P1, const TDbl2D& P2, const TDbl2D& P3, const TDbl2D& P4) {
    const double t1 = (P1[0] - P2[0]) * (P3[1] - P1[1]) + (P1[1] - P2[1]) * (P1[0] - P3[0]);
    const double t2 = (P1[0] - P2[0]) * (P4[1] - P1[1]) + (P1[1] - P2[1]) * (P1[0] - P4[0]);
    const double s1 = (P3[0] - P4[0]) * (P1[1] - P3[1]) + (P3[1] - P4[1]) * (P3[0] - P1[0]);
    const double s2 = (P3[0] - P4[0]) * (P2[1] - P3[1]) + (P3[1] - P4[1]) * (P3[0] - P2[0]);
    return t1 * t2 < 0 && s1 * s2 < 0;
}

bool MeshCheckL(const TWebMesh& M, int i, int L, int Count) {
    const int N = Count - 1;
    if (N < 1 || N >= CPGridMax || i < 0 || i >= N || L < 0 || L >= WebLevels) return false;
    const TDbl2D &O = M.points[0][0], &Q = M.points[i][L];
    for (int k = 0; k < N; ++k) {
        const int k1 = (k + 1) % N;
        // The edges that end in Q only touch the spoke; an edge whose other
        // end has no value yet is no part of the ring.
        if (k == i || k1 == i || !M.fixed[k][L] || !M.fixed[k1][L]) continue;
        if (InterSection(O, Q, M.points[k][L], M.points[k1][L])) return false;
    }
    return true;
}

void _MeshOpt(TWebMesh& M, int L, int Count) {
    const int N = Count - 1;
    if (N < 1 || N >= CPGridMax || L < 1 || L >= WebLevels) return;
    // The level below is complete by the time a level is worked on.
    const int below = L + 1 < WebLevels ? L + 1 : L;
    const auto value = [&](int c) { return M.fixed[c][L] ? M.points[c][L] : M.points[c][below]; };
    for (int i = 0; i < N; ++i) {
        if (!M.fixed[i][L]) {
            const TDbl2D a = value((i + N - 1) % N), b = value((i + 1) % N);
            M.points[i][L] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2};
            M.fixed[i][L] = true;
        }
        if (L - 1 > 0 && !M.fixed[i][L - 1] && MeshCheckL(M, i, L, Count)) {
            const TDbl2D &o = M.points[i][0], &q = M.points[i][L];
            for (int k = 1; k <= L - 1; ++k) {
                const double t = double(k) / L;
                M.points[i][k] = {(1 - t) * o[0] + t * q[0], (1 - t) * o[1] + t * q[1]};
                M.fixed[i][k] = true;
            }
        }
    }
    M.points[N][L] = M.points[0][L];
    M.fixed[N][L] = true;
}

// The seam copies column 0 as it now stands, which is the array's entry
// unless column 0 is locked; then the entry would part the seam from it.
void MeshToCS(const TWebMesh& M, TCS& CS) {
    if (!MeshUsable(CS)) return;
    const int N = CS.CPMaxI - 1, MJ = CS.CPMaxJ - 1, P = TScBRELLOWIN::CapRows(CS);
    for (int L = 0; L <= P; ++L) {
        const int j = MJ - L;
        for (int i = 0; i < N; ++i) CPPut(CS, i, j, {M.points[i][L][0], M.points[i][L][1], CS.CP[i][j][2]});
        CPPutAny(CS, N, j, {CS.CP[0][j][0], CS.CP[0][j][1], CS.CP[N][j][2]});
    }
}

// Works on the top band whatever row is edited; the after-edit step carries
// the change on like any edit of the band.
bool TScBRELLOWIN::EditOptimaize(TCS& CS) {
    if (MeshUsable(CS)) {
        TWebMesh M{};
        CSToWebMesh(CS, M);
        for (int L = CapRows(CS); L >= 1; --L) _MeshOpt(M, L, CS.CPMaxI);
        MeshToCS(M, CS);
    }
    CSEditAfter(CS, true);
    return true;
}

}  // namespace quorin
