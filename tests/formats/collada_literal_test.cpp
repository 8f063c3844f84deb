// The mesh builder uses a vertex-to-triangle index and one remap table for the
// seams; this compares it with a plain version that scans every triangle for
// every vertex and every swap, on irregular grids of every stitching type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "ColladaSupport.h"
#include "grid.h"
#include "shape_size.h"
#include "uDbl3D.h"

namespace quorin {
namespace {

namespace plain {

// Points every corner of an in-use triangle that names vertex a at b instead, then marks a unused.
// Disabled triangles keep their indices. Each call scans all triangles, so Merge makes one full
// scan per merged point.
void SwapArF(TColladaMesh& M, int32_t a, int32_t b) {
    TArV& ArV = M.ArV;
    TArF& ArF = M.ArF;
    for (TFRec& f : ArF)
        if (f.isUse)
            for (int32_t& v : f.vp)
                if (v == a) v = b;
    ArV[a].isUse = false;
}

// P maps grid point (i, j) to the row-major index i + j * W. For a sphere, each pole row collapses
// onto its column-0 point and the last column folds onto column 0 for the rows between the poles.
// For a torus, the last column and the last row fold onto the first. For a cylinder, only the last
// column folds onto the first.
void Merge(TColladaMesh& M, TScType type, int W, int H) {
    const auto P = [W](int i, int j) { return i + j * W; };
    if (type == SCTYPE_SPHERE) {
        for (int k = 1; k <= W - 1; ++k) {
            SwapArF(M, P(k, 0), P(0, 0));
            SwapArF(M, P(k, H - 1), P(0, H - 1));
        }
        for (int m = 1; m <= H - 2; ++m) SwapArF(M, P(W - 1, m), P(0, m));
    } else if (type == SCTYPE_TORUS) {
        for (int m = 0; m <= H - 2; ++m) SwapArF(M, P(W - 1, m), P(0, m));
        for (int k = 0; k <= W - 2; ++k) SwapArF(M, P(k, H - 1), P(k, 0));
        // Neither loop reaches the corner (W - 1, H - 1): m stops at H - 2 and k stops at W - 2.
        // The corner is therefore merged straight onto (0, 0).
        SwapArF(M, P(W - 1, H - 1), P(0, 0));
    } else if (type == SCTYPE_CYLINDER) {
        for (int m = 0; m <= H - 1; ++m) SwapArF(M, P(W - 1, m), P(0, m));
    }
}

// Fills one vertex entry and one texture entry per grid point, and two triangle slots per cell at
// index 2 * (j * (W - 1) + i). The cell records in OptFP decide which halves exist and how far a
// merged face reaches. After the seams merge, any triangle left with a repeated vertex is
// disabled, and its normal and area are zeroed.
void CSToAVF2(TColladaMesh& M, const TCSCollada& CC) {
    TArV& ArV = M.ArV;
    TArT& ArT = M.ArT;
    TArF& ArF = M.ArF;
    const TOptFP& OptFP = M.OptFP;
    const int W = CC.CPMaxI, H = CC.CPMaxJ;
    ArV.assign(W * H, TVRec{});
    ArT.assign(W * H, TTRec{});
    for (int j = 0; j < H; ++j)
        for (int i = 0; i < W; ++i) {
            ArV[i + j * W] = {true, CC.CP[i][j], 0};
            // Texture coordinates run from 0 to 1 in steps of 1 / (W - 1); for W = 5 they are 0,
            // 0.25, 0.5, 0.75 and 1. The division needs at least two points per side.
            ArT[i + j * W] = {true, {double(i) / (W - 1), double(j) / (H - 1)}, 0};
        }
    ArF.assign(2 * (W - 1) * (H - 1), TFRec{});
    for (int j = 0; j <= H - 2; ++j)
        for (int i = 0; i <= W - 2; ++i) {
            const TOptFPRec& c = OptFP[i][j];
            // ie and je are the last cell a face covers, so the face's far corner is (ie + 1, je +
            // 1). For an unmerged cell, ie = i and i1 is simply i + 1.
            const int i1 = c.ie + 1, j1 = c.je + 1, f = 2 * (j * (W - 1) + i);
            ArF[f].isUse = c.isA;
            if (c.isA) {
                // The two halves share the diagonal from (i, j) to (i1, j1): A takes the
                // lower-right corner (i1, j) and B the upper-left corner (i, j1).
                ArF[f].vp = {i + j * W, i1 + j * W, i1 + j1 * W};
                M.ArFNSet(ArF[f]);
            }
            ArF[f + 1].isUse = c.isB;
            if (c.isB) {
                ArF[f + 1].vp = {i1 + j1 * W, i + j1 * W, i + j * W};
                M.ArFNSet(ArF[f + 1]);
            }
        }
    plain::Merge(M, CC.ScType, W, H);
    for (TFRec& f : ArF)
        if (f.isUse && (f.vp[0] == f.vp[1] || f.vp[1] == f.vp[2] || f.vp[2] == f.vp[0])) {
            f.isUse = false;
            f.n = Dbl3DZero;
            f.area = 0;
        }
}

bool Holds(const std::array<int32_t, 3>& idx, int32_t k) { return idx[0] == k || idx[1] == k || idx[2] == k; }

// Clears isUse on every vertex that no in-use triangle names, by scanning all triangles for each
// vertex.
void ArVCheck(TColladaMesh& M) {
    TArV& ArV = M.ArV;
    TArF& ArF = M.ArF;
    for (int32_t v = 0; v < int32_t(ArV.size()); ++v) {
        if (!ArV[v].isUse) continue;
        bool used = false;
        for (const TFRec& f : ArF) used = used || (f.isUse && Holds(f.vp, v));
        ArV[v].isUse = used;
    }
}

// Does the same for texture entries, through the triangles' tp indices.
void ArTCheck(TColladaMesh& M) {
    TArT& ArT = M.ArT;
    TArF& ArF = M.ArF;
    for (int32_t t = 0; t < int32_t(ArT.size()); ++t) {
        if (!ArT[t].isUse) continue;
        bool used = false;
        for (const TFRec& f : ArF) used = used || (f.isUse && Holds(f.tp, t));
        ArT[t].isUse = used;
    }
}

// For each used vertex, this collects its in-use triangles in L. Each corner then gets a new
// normal entry: the sum of its own triangle's normal and those of the other triangles in L whose
// Dbl3DTheta with it is at least c, normalised. Since c is cos(HardAngle), 180 gives c = -1 and 0
// gives c = 1.
void ArVNSet(TColladaMesh& M) {
    TArV& ArV = M.ArV;
    TArN& ArN = M.ArN;
    TArF& ArF = M.ArF;
    const double c = std::cos(Settings.HardAngle * std::numbers::pi / 180);
    // ArN grows in blocks of 1000 and is trimmed to count at the end. Entries are numbered by
    // vertex in index order, then by triangle order within a vertex.
    ArN.assign(1000, TNRec{});
    size_t count = 0;
    for (int32_t v = 0; v < int32_t(ArV.size()); ++v) {
        if (!ArV[v].isUse) continue;
        std::vector<int32_t> L;
        for (int32_t t = 0; t < int32_t(ArF.size()); ++t)
            if (ArF[t].isUse)
                for (int32_t x : ArF[t].vp)
                    if (x == v) L.push_back(t);
        // A vertex still marked in use but named by no triangle is dropped here as well.
        if (L.empty()) {
            ArV[v].isUse = false;
            continue;
        }
        for (size_t k = 0; k < L.size(); ++k) {
            const int s = FindFromArV(v, ArF[L[k]]);
            if (s == -1) continue;
            TDbl3D sum = ArF[L[k]].n;
            for (size_t m = 0; m < L.size(); ++m)
                if (m != k && Dbl3DTheta(ArF[L[k]].n, ArF[L[m]].n) >= c) Dbl3DAdd2(sum, ArF[L[m]].n);
            if (count == ArN.size()) ArN.resize(ArN.size() + 1000, TNRec{});
            ArN[count].isUse = true;
            Dbl3DNormalize(sum, ArN[count].n);
            ArF[L[k]].np[s] = int32_t(count);
            ++count;
        }
    }
    ArN.resize(count);
}

// The grid of cell records must exist before triangles are built from it. The vertex check runs
// before normals, so dropped vertices get no entries; the texture check runs last.
void CS2Opt(TColladaMesh& M, const TCSCollada& CC) {
    M.OptCreate(CC, Settings.HardAngle);
    plain::CSToAVF2(M, CC);
    plain::ArVCheck(M);
    plain::ArVNSet(M);
    plain::ArTCheck(M);
}

}  // namespace plain

// Each field is compared with ==, doubles included, so the two builders must agree exactly, not
// just closely.
bool Same(const TVRec& a, const TVRec& b) { return a.isUse == b.isUse && a.v == b.v && a.p == b.p; }
bool Same(const TTRec& a, const TTRec& b) { return a.isUse == b.isUse && a.t == b.t && a.p == b.p; }
bool Same(const TNRec& a, const TNRec& b) { return a.isUse == b.isUse && a.n == b.n && a.p == b.p; }
bool Same(const TFRec& a, const TFRec& b) {
    return a.isUse == b.isUse && a.vp == b.vp && a.np == b.np && a.tp == b.tp && a.n == b.n && a.area == b.area;
}

template <typename A>
void ExpectSameArray(const A& got, const A& want, const char* name) {
    ASSERT_EQ(got.size(), want.size()) << name;
    for (size_t k = 0; k < got.size(); ++k) ASSERT_TRUE(Same(got[k], want[k])) << name << " entry " << k;
}

class ColladaLiteral : public test::ColladaTest {};

// Covers 4 types, 6 sizes and 3 variants, 72 runs in all. The run counter cycles HardAngle through
// the four angles and OptimizeMesh through 0, 1 and 2, so many pairs of settings meet. Variant 2
// exports at level 1 when the grid is wider than 4.
TEST_F(ColladaLiteral, IndexedBuildEqualsThePlainScans) {
    const int sizes[][2] = {{2, 2}, {3, 3}, {5, 4}, {4, 7}, {9, 9}, {12, 6}};
    const double angles[] = {0, 30, 75, 180};
    test::Lcg rnd{12345};
    int run = 0;
    for (TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER})
        for (const auto& s : sizes)
            for (int variant = 0; variant < 3; ++variant, ++run) {
                SCOPED_TRACE(testing::Message()
                             << "type " << int(type) << " " << s[0] << "x" << s[1] << " variant " << variant);
                test::Irregular(*cs, type, s[0], s[1], rnd, variant != 1);
                Settings.HardAngle = angles[run % 4];
                Settings.OptimizeMesh = run % 3;
                CSToCSColladaLOD(*cs, *cc, variant == 2 && s[0] > 4 ? 1 : 0);

                // The indexed build runs first, and its four arrays are copied before the plain
                // build rewrites the same mesh.
                M.CS2Opt(*cc, Settings.HardAngle);
                const TArV v = ArV;
                const TArT t = ArT;
                const TArN n = ArN;
                const TArF f = ArF;
                plain::CS2Opt(M, *cc);
                ExpectSameArray(v, ArV, "vertex");
                ExpectSameArray(t, ArT, "texture");
                ExpectSameArray(n, ArN, "normal");
                ExpectSameArray(f, ArF, "triangle");
            }
}

}  // namespace
}  // namespace quorin
