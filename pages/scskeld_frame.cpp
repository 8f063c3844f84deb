#include "uScSKELD.h"

#include <cmath>

#include "vector_ops.h"

namespace quorin {

namespace {

// Lengths at or below this count as zero when a frame is turned.
constexpr double FrameEps = 0.001;

// A turn about the frame's z axis: [[c, s, 0], [-s, c, 0], [0, 0, 1]].
TMat3x3 TurnZ(double c, double s) { return {{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}}; }

// (x / len, y / len), or (1, 0) when len is about zero.
void CosSin(double x, double y, double len, double& c, double& s) {
    if (std::fabs(len) <= FrameEps) {
        c = 1;
        s = 0;
    } else {
        c = x / len;
        s = y / len;
    }
}

TDbl3D Sub(const TDbl3D& a, const TDbl3D& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

}  // namespace

TMat3x3 FA3x3(const TMat3x3& A, const TMat3x3& B) {
    TMat3x3 r{};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) r[i][k] = B[i][0] * A[0][k] + B[i][1] * A[1][k] + B[i][2] * A[2][k];
    return r;
}

TDbl3D FA3x1(const TMat3x3& M, const TDbl3D& v) {
    TDbl3D r;
    for (int i = 0; i < 3; ++i) r[i] = M[i][0] * v[0] + M[i][1] * v[1] + M[i][2] * v[2];
    return r;
}

TMat3x3 ITurnSet(const TMat3x3& M) {
    TMat3x3 r;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) r[i][k] = M[k][i];
    return r;
}

TDbl3D A4ToCenter(std::span<const TDbl3D> P) {
    TDbl3D c{0, 0, 0};
    if (P.empty()) return c;
    for (const TDbl3D& q : P)
        for (int k = 0; k < 3; ++k) c[k] += q[k];
    for (double& v : c) v /= double(P.size());
    return c;
}

double A4ToAvg(const TDbl3D& c, std::span<const TDbl3D> P) {
    if (P.empty()) return 0;
    double sum = 0;
    for (const TDbl3D& q : P) sum += Dbl3DAbsolute(Sub(q, c));
    return sum / double(P.size());
}

TDbl3D A4ToNormal(const TDbl3D& s0, const TDbl3D& s1, const TDbl3D& s2, const TDbl3D& s3) {
    TDbl3D a, b, n;
    VectorN(s0, s1, s3, a);
    VectorE(a, a);
    VectorN(s3, s1, s2, b);
    VectorE(b, b);
    VectorE({a[0] + b[0], a[1] + b[1], a[2] + b[2]}, n);
    return n;
}

TDbl2D WD3ToD2B(const TDbl3D& P, const TWPrm& W) {
    const TDbl3D v = FA3x1(W.br, Sub(P, W.p));
    return {v[0] - W.bz[0], v[1] - W.bz[1]};
}

TDbl3D WD2ToD3B(const TDbl2D& q, const TWPrm& W) {
    const TDbl3D v = FA3x1(W.bi, {q[0] + W.bz[0], q[1] + W.bz[1], 0});
    return {v[0] + W.p[0], v[1] + W.p[1], v[2] + W.p[2]};
}

TDbl2D WD3ToD2C(const TDbl3D& P, const TWPrm& W) {
    const TDbl3D v = FA3x1(W.cr, Sub(P, W.p));
    return {v[0] - W.cz[0], v[1] - W.cz[1]};
}

TDbl3D WD2ToD3C(const TDbl2D& q, const TWPrm& W) {
    const TDbl3D v = FA3x1(W.ci, {q[0] + W.cz[0], q[1] + W.cz[1], 0});
    return {v[0] + W.p[0], v[1] + W.p[1], v[2] + W.p[2]};
}

TDbl2D WD3ToD2BR(const TDbl3D& v, const TWPrm& W) {
    const TDbl3D r = FA3x1(W.br, v);
    return {r[0], r[1]};
}

TDbl2D WD3ToD2CR(const TDbl3D& P, const TWPrm& W) {
    const TDbl3D r = FA3x1(W.cr, Sub(P, W.p));
    return {r[0], r[1]};
}

void WPrmSet(const TCS& CS, int j, TWPrm& W) {
    const bool plane = CS.ScType == SCTYPE_PLANE;
    const int n = plane ? 3 : 4;
    std::array<TDbl3D, 4> s{};
    if (j >= 0 && j < CS.CPMaxJ && j < CPGridMax && CS.CPMaxI >= 1 && CS.CPMaxI <= CPGridMax) {
        const int step = (CS.CPMaxI - 1) / (plane ? 2 : 4);
        for (int k = 0; k < n; ++k) s[k] = CS.DP[k * step][j];
    }
    const std::span<const TDbl3D> samples(s.data(), n);
    W.p = A4ToCenter(samples);
    W.r = A4ToAvg(W.p, samples);

    TDbl3D N;
    if (plane) {
        TDbl3D v;
        VectorN(s[0], s[1], s[2], v);
        VectorE(v, N);
    } else {
        N = A4ToNormal(s[0], s[1], s[2], s[3]);
    }

    // Two turns bring the normal onto +z: about z into the x-z plane, then about y.
    double c1, s1, c2, s2;
    CosSin(N[0], N[1], std::hypot(N[0], N[1]), c1, s1);
    const TMat3x3 R1 = TurnZ(c1, s1);
    const TDbl3D N1 = FA3x1(R1, N);
    CosSin(N1[2], N1[0], std::hypot(N1[0], N1[2]), c2, s2);
    const TMat3x3 R2{{{c2, 0, -s2}, {0, 1, 0}, {s2, 0, c2}}};
    const TMat3x3 M = FA3x3(R1, R2);

    // The view frame turns the world z axis, or for a level ring the world -y
    // axis, as seen in the plane, so that up is up on the screen.
    TDbl2D u{M[0][2], M[1][2]};
    if (std::hypot(u[0], u[1]) <= FrameEps) u = {-M[0][1], -M[1][1]};
    double c3, s3;
    CosSin(u[1], u[0], std::hypot(u[0], u[1]), c3, s3);
    W.br = FA3x3(M, TurnZ(c3, s3));
    W.bz = {0, 0};
    W.bi = ITurnSet(W.br);

    // The carrying frame turns the ring's first point onto +y.
    const TDbl3D f = FA3x1(M, Sub(s[0], W.p));
    double c4, s4;
    CosSin(f[1], -f[0], std::hypot(f[0], f[1]), c4, s4);
    W.cr = FA3x3(M, TurnZ(c4, s4));
    W.ci = ITurnSet(W.cr);
    const TDbl3D cp = FA3x1(W.cr, W.p);
    W.cz = {-cp[0], -cp[1]};
}

}  // namespace quorin
