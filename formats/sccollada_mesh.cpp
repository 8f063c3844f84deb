// Mesh building: vertices and texture coordinates per grid point, two
// triangles per face of the face table, seam and pole merging, and one normal
// entry per triangle corner smoothed within the hard angle.
#include "uScCollada.h"

#include <cmath>
#include <new>
#include <numbers>
#include <numeric>
#include <type_traits>

#include "uDbl3D.h"

namespace quorin {

namespace {

using TSwaps = std::vector<std::array<int32_t, 2>>;

// Runs SwapArF(a, b) for every pair in order with one pass over the triangles.
// Walking the pairs backwards, remap[a] takes the final index of b: that is
// where a value a is carried by this swap and every later one.
void SwapArFAll(TArV& ArV, TArF& ArF, const TSwaps& swaps) {
    std::vector<int32_t> remap(ArV.size());
    std::iota(remap.begin(), remap.end(), 0);
    for (auto it = swaps.rbegin(); it != swaps.rend(); ++it) remap[(*it)[0]] = remap[(*it)[1]];
    for (TFRec& f : ArF)
        if (f.isUse)
            for (int32_t& v : f.vp) v = remap[v];
    for (const auto& s : swaps) ArV[s[0]].isUse = false;
}

void TakeOut(TFRec& f) {
    f.isUse = false;
    f.n = Dbl3DZero;
    f.area = 0;
}

bool HasSameIndex(const TFRec& f) { return f.vp[0] == f.vp[1] || f.vp[1] == f.vp[2] || f.vp[2] == f.vp[0]; }

// For every vertex, the triangles in use that hold it, in triangle order and
// once per corner: lists of `tri` from first[v] to first[v + 1].
struct TVertexTriangles {
    std::vector<int32_t> first;
    std::vector<int32_t> tri;

    TVertexTriangles(const TArV& ArV, const TArF& ArF) : first(ArV.size() + 1, 0) {
        for (const TFRec& f : ArF)
            if (f.isUse)
                for (int32_t v : f.vp) ++first[v + 1];
        std::partial_sum(first.begin(), first.end(), first.begin());
        tri.resize(first.back());
        std::vector<int32_t> next(first.begin(), first.end() - 1);
        for (int32_t t = 0; t < static_cast<int32_t>(ArF.size()); ++t)
            if (ArF[t].isUse)
                for (int32_t v : ArF[t].vp) tri[next[v]++] = t;
    }
};

// Marks which entries the triangles in use reference through the given index field.
template <typename Field>
std::vector<bool> Referenced(const TArF& ArF, size_t count, Field field) {
    std::vector<bool> used(count, false);
    for (const TFRec& f : ArF)
        if (f.isUse)
            for (int32_t k : f.*field) used[k] = true;
    return used;
}

template <typename Entries, typename Field>
void RetireUnreferenced(const TArF& ArF, Entries& entries, Field field) {
    const std::vector<bool> used = Referenced(ArF, entries.size(), field);
    for (size_t k = 0; k < entries.size(); ++k)
        if (!used[k]) entries[k].isUse = false;
}

}  // namespace

namespace {

// The face table in large pages, its cells not yet set: a pass writes every
// cell of its grid right away.
TOptFP* NewOptFP() {
    static_assert(std::is_trivially_destructible_v<TOptFP>);
    void* block = AllocateLargePages(sizeof(TOptFP));
    if (!block) throw std::bad_alloc();
    return new (block) TOptFP;
}

}  // namespace

TColladaMesh::TColladaMesh() : FOptFP(NewOptFP()), OptFP(*FOptFP) {}

double Dbl3DArea(TDbl3D a, TDbl3D b, TDbl3D c) {
    const TDbl3D u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const TDbl3D v{c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    TDbl3D r;
    Dbl3DCross(u, v, r);
    const double area = 0.5 * Dbl3DAbsolute(r);
    return std::isfinite(area) ? area : 0.0;
}

void TColladaMesh::ArFNSet(TFRec& F) {
    F.tp = F.vp;
    const TDbl3D& a = ArV[F.vp[0]].v;
    const TDbl3D& b = ArV[F.vp[1]].v;
    const TDbl3D& c = ArV[F.vp[2]].v;
    if (Dbl3DisSame(a, b) || Dbl3DisSame(b, c) || Dbl3DisSame(c, a)) {
        TakeOut(F);
        return;
    }
    F.isUse = true;
    Dbl3DNormal(a, b, c, F.n);
    F.area = Dbl3DArea(a, b, c);
}

void TColladaMesh::SwapArF(int32_t a, int32_t b) { SwapArFAll(ArV, ArF, {{a, b}}); }

void TColladaMesh::ArFSetSphere(int W, int H) {
    TSwaps s;
    for (int k = 1; k <= W - 1; ++k) {
        s.push_back({ArVFromIJ(k, 0, W), ArVFromIJ(0, 0, W)});
        s.push_back({ArVFromIJ(k, H - 1, W), ArVFromIJ(0, H - 1, W)});
    }
    for (int m = 1; m <= H - 2; ++m) s.push_back({ArVFromIJ(W - 1, m, W), ArVFromIJ(0, m, W)});
    SwapArFAll(ArV, ArF, s);
}

void TColladaMesh::ArFSetTorus(int W, int H) {
    TSwaps s;
    for (int m = 0; m <= H - 2; ++m) s.push_back({ArVFromIJ(W - 1, m, W), ArVFromIJ(0, m, W)});
    for (int k = 0; k <= W - 2; ++k) s.push_back({ArVFromIJ(k, H - 1, W), ArVFromIJ(k, 0, W)});
    s.push_back({ArVFromIJ(W - 1, H - 1, W), ArVFromIJ(0, 0, W)});
    SwapArFAll(ArV, ArF, s);
}

void TColladaMesh::ArFSetPlane(int, int) {}

void TColladaMesh::ArFSetCylinder(int W, int H) {
    TSwaps s;
    for (int m = 0; m <= H - 1; ++m) s.push_back({ArVFromIJ(W - 1, m, W), ArVFromIJ(0, m, W)});
    SwapArFAll(ArV, ArF, s);
}

void TColladaMesh::ArFCheck() {
    for (TFRec& f : ArF)
        if (f.isUse && HasSameIndex(f)) TakeOut(f);
}

void TColladaMesh::ArVCheck() { RetireUnreferenced(ArF, ArV, &TFRec::vp); }

void TColladaMesh::ArTCheck() { RetireUnreferenced(ArF, ArT, &TFRec::tp); }

int FindFromArV(int32_t v, const TFRec& F) {
    for (int k = 0; k < 3; ++k)
        if (F.vp[k] == v) return k;
    return -1;
}

void TColladaMesh::CSToAVF2(const TCSCollada& CC) {
    const int W = CC.CPMaxI, H = CC.CPMaxJ;
    ArV.assign(static_cast<size_t>(W) * H, TVRec{});
    ArT.assign(static_cast<size_t>(W) * H, TTRec{});
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
            const int32_t k = ArVFromIJ(i, j, W);
            ArV[k] = {true, CC.CP[i][j], 0};
            ArT[k] = {true, {static_cast<double>(i) / (W - 1), static_cast<double>(j) / (H - 1)}, 0};
        }

    ArF.assign(2 * static_cast<size_t>(W - 1) * (H - 1), TFRec{});
    for (int j = 0; j <= H - 2; ++j)
        for (int i = 0; i <= W - 2; ++i) {
            const TOptFPRec& c = OptFP[i][j];
            const int i1 = c.ie + 1, j1 = c.je + 1;
            const size_t f = 2 * (static_cast<size_t>(j) * (W - 1) + i);
            TFRec& A = ArF[f];
            A.isUse = c.isA;
            if (A.isUse) {
                A.vp = {ArVFromIJ(i, j, W), ArVFromIJ(i1, j, W), ArVFromIJ(i1, j1, W)};
                ArFNSet(A);
            }
            TFRec& B = ArF[f + 1];
            B.isUse = c.isB;
            if (B.isUse) {
                B.vp = {ArVFromIJ(i1, j1, W), ArVFromIJ(i, j1, W), ArVFromIJ(i, j, W)};
                ArFNSet(B);
            }
        }

    switch (CC.ScType) {
        case SCTYPE_SPHERE:
            ArFSetSphere(W, H);
            break;
        case SCTYPE_TORUS:
            ArFSetTorus(W, H);
            break;
        case SCTYPE_PLANE:
            ArFSetPlane(W, H);
            break;
        case SCTYPE_CYLINDER:
            ArFSetCylinder(W, H);
            break;
    }
    ArFCheck();
}

void TColladaMesh::ArVNSet(double HardAngle) {
    const double c = std::cos(HardAngle * std::numbers::pi / 180);
    const TVertexTriangles index(ArV, ArF);
    ArN.clear();
    ArN.reserve(index.tri.size());
    // The lengths of the normals around one vertex, each taken once instead of
    // at every comparison.
    std::vector<Ext> length;
    for (int32_t v = 0; v < static_cast<int32_t>(ArV.size()); ++v) {
        if (!ArV[v].isUse) continue;
        const int32_t* L = index.tri.data() + index.first[v];
        const int32_t len = index.first[v + 1] - index.first[v];
        if (len == 0) {
            ArV[v].isUse = false;
            continue;
        }
        length.resize(size_t(len));
        for (int32_t k = 0; k < len; ++k) length[size_t(k)] = Dbl3DLengthExt(ArF[L[k]].n);
        for (int32_t k = 0; k < len; ++k) {
            TFRec& f = ArF[L[k]];
            const int s = FindFromArV(v, f);
            if (s < 0) continue;
            TDbl3D sum = f.n;
            for (int32_t m = 0; m < len; ++m)
                if (m != k && Dbl3DTheta(f.n, length[size_t(k)], ArF[L[m]].n, length[size_t(m)]) >= c)
                    Dbl3DAdd2(sum, ArF[L[m]].n);
            TNRec e{true, {}, 0};
            Dbl3DNormalize(sum, e.n);
            f.np[s] = static_cast<int32_t>(ArN.size());
            ArN.push_back(e);
        }
    }
}

void TColladaMesh::ArVNFFree() noexcept {
    TArV().swap(ArV);
    TArT().swap(ArT);
    TArN().swap(ArN);
    TArF().swap(ArF);
}

}  // namespace quorin
