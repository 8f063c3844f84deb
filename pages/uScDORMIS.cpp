#include "uScDORMIS.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

namespace quorin {

namespace {

constexpr int Square = 2, Round = 3, RoundSquare1 = 4, RoundSquare2 = 5, Blade = 6, Fin = 7;

// Whether N - 1 is a power of two of at least 4: the sizes the construction
// below writes completely.
bool Direct(int N) {
    const int64_t n = int64_t(N) - 1;
    return n >= 4 && (n & (n - 1)) == 0;
}

TDbl2D EllipsePoint(int i, int N) {
    const double t = 2 * std::numbers::pi * i / (N - 1);
    return {0.5 - 0.5 * std::cos(t), -std::sin(t)};
}

// Ar[a + 1 .. a + n - 1] evenly on the straight line from Ar[a] to Ar[a + n].
void Edge(TDbl2DAry& Ar, int a, int n) {
    const TDbl2D A = Ar[a], B = Ar[a + n];
    for (int i = 1; i < n; ++i) Ar[a + i] = {(i * B[0] + (n - i) * A[0]) / n, (i * B[1] + (n - i) * A[1]) / n};
}

// The profile for N - 1 a power of two of at least 4.
void Build(int Type, int N, TDbl2DAry& Ar) {
    Ar.assign(N, {0, 0});
    const int q = (N - 1) / 4;
    Ar[0] = {0, 0};
    Ar[q] = {0.5, -1};
    Ar[2 * q] = {1, 0};
    Ar[3 * q] = {0.5, 1};
    Ar[4 * q] = Ar[0];
    if (q <= 1) return;
    if (Type == Round || Type == Fin) {
        for (int i = 1; i <= N - 2; ++i) Ar[i] = EllipsePoint(i, N);
    } else {
        const int h = q / 2;
        Ar[h] = {0, -1};
        Ar[3 * h] = {1, -1};
        Ar[5 * h] = {1, 1};
        Ar[7 * h] = {0, 1};
        for (int k = 0; k < 8; ++k) Edge(Ar, k * h, h);
    }
    switch (Type) {
        case RoundSquare1:
            for (int i = 1; i <= 2 * q - 1; ++i) Ar[i] = EllipsePoint(i, N);
            break;
        case RoundSquare2:
            for (int i = 1; i <= q - 1; ++i) Ar[i] = EllipsePoint(i, N);
            for (int i = 3 * q + 1; i <= 4 * q - 1; ++i) Ar[i] = EllipsePoint(i, N);
            break;
        case Blade:
        case Fin:
            Edge(Ar, q, q);
            Edge(Ar, 2 * q, q);
            break;
        default:
            break;
    }
}

double Dist(const TDbl2D& a, const TDbl2D& b) { return std::hypot(b[0] - a[0], b[1] - a[1]); }

// Out[0 .. n] := n + 1 points evenly along the polyline Src by its length,
// its ends kept.
void Resample(std::span<const TDbl2D> Src, int n, std::span<TDbl2D> Out) {
    double total = 0;
    for (size_t k = 1; k < Src.size(); ++k) total += Dist(Src[k - 1], Src[k]);
    size_t seg = 1;
    double before = 0;  // the length of the polyline up to point seg - 1
    Out[0] = Src.front();
    for (int k = 1; k < n; ++k) {
        const double at = total * k / n;
        while (seg + 1 < Src.size() && before + Dist(Src[seg - 1], Src[seg]) < at) {
            before += Dist(Src[seg - 1], Src[seg]);
            ++seg;
        }
        const TDbl2D &a = Src[seg - 1], &b = Src[seg];
        const double len = Dist(a, b), t = len > 0 ? std::clamp((at - before) / len, 0.0, 1.0) : 0.0;
        Out[k] = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
    }
    if (n > 0) Out[n] = Src.back();
}

}  // namespace

void DormisArGetA(int Type, int N, TDbl2DAry& Ar) {
    if (N < 1) {
        Ar.clear();
        return;
    }
    if (Direct(N)) {
        Build(Type, N, Ar);
        return;
    }
    int64_t M = 5;
    while (M < N) M = 2 * (M - 1) + 1;
    TDbl2DAry src;
    Build(Type, int(M), src);
    Ar.assign(N, {0, 0});
    if (N == 1) return;
    // Each half on its own, so the profile's middle point stays at (1, 0);
    // with a single point per half (N = 2) the first one wins.
    const int h = (N - 1) / 2;
    const std::span<const TDbl2D> s(src);
    const size_t mid = size_t(M - 1) / 2;
    Resample(s.subspan(mid), N - 1 - h, std::span(Ar).subspan(h));
    Resample(s.subspan(0, mid + 1), h, std::span(Ar).subspan(0, h + 1));
}

void DormisArGet(int N, TDbl2DAry& Ar) { DormisArGetA(VrenType, N, Ar); }

void CGet(const TDbl3D& A, const TDbl3D& B, TDbl3D& C) {
    for (int k = 0; k < 3; ++k) C[k] = (A[k] + B[k]) / 2;
}

double RGet(const TDbl3D& A, const TDbl3D& B) {
    const double dx = A[0] - B[0], dy = A[1] - B[1], dz = A[2] - B[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

}  // namespace quorin
