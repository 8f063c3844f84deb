// Shared fixture and mesh checks of the COLLADA mesh tests.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <set>

#include "TestShape.h"
#include "grid.h"
#include "settings.h"
#include "shape_size.h"
#include "uScCollada.h"

namespace quorin::test {

struct MeshCounts {
    int v = 0, t = 0, n = 0, f = 0;
    bool operator==(const MeshCounts&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const MeshCounts& c) {
    return os << "v " << c.v << " t " << c.t << " n " << c.n << " f " << c.f;
}

inline MeshCounts InUse(const TColladaMesh& M) {
    MeshCounts c;
    for (const TVRec& e : M.ArV) c.v += e.isUse;
    for (const TTRec& e : M.ArT) c.t += e.isUse;
    for (const TNRec& e : M.ArN) c.n += e.isUse;
    for (const TFRec& e : M.ArF) c.f += e.isUse;
    return c;
}

// What every writer relies on: triangles in use have three distinct vertices
// in use, every entry in use is referenced, and every corner has its own normal.
inline void ExpectMeshInvariants(const TColladaMesh& M) {
    const TArV& ArV = M.ArV;
    const TArT& ArT = M.ArT;
    const TArN& ArN = M.ArN;
    const TArF& ArF = M.ArF;
    std::set<int32_t> usedV, usedT, normals;
    for (const TFRec& f : ArF) {
        if (!f.isUse) continue;
        EXPECT_TRUE(f.vp[0] != f.vp[1] && f.vp[1] != f.vp[2] && f.vp[2] != f.vp[0]);
        for (int k = 0; k < 3; ++k) {
            ASSERT_TRUE(f.vp[k] >= 0 && f.vp[k] < static_cast<int32_t>(ArV.size()));
            ASSERT_TRUE(f.tp[k] >= 0 && f.tp[k] < static_cast<int32_t>(ArT.size()));
            ASSERT_TRUE(f.np[k] >= 0 && f.np[k] < static_cast<int32_t>(ArN.size()));
            EXPECT_TRUE(ArV[f.vp[k]].isUse);
            EXPECT_TRUE(ArT[f.tp[k]].isUse);
            EXPECT_TRUE(normals.insert(f.np[k]).second) << "normal entry shared: " << f.np[k];
            usedV.insert(f.vp[k]);
            usedT.insert(f.tp[k]);
        }
    }
    for (size_t k = 0; k < ArV.size(); ++k) EXPECT_EQ(ArV[k].isUse, usedV.count(k) == 1) << "vertex " << k;
    for (size_t k = 0; k < ArT.size(); ++k) EXPECT_EQ(ArT[k].isUse, usedT.count(k) == 1) << "texture " << k;
    EXPECT_EQ(normals.size(), ArN.size());
    for (const TNRec& e : ArN) {
        EXPECT_TRUE(e.isUse);
        for (double x : e.n) EXPECT_TRUE(std::isfinite(x));
    }
    for (const TVRec& e : ArV)
        for (double x : e.v) EXPECT_TRUE(std::isfinite(x));
}

// Garbage beyond the used grid shows that nothing reads there.
inline std::unique_ptr<TCSCollada> NewGarbageCollada() {
    auto cc = std::make_unique<TCSCollada>();
    std::memset(static_cast<void*>(cc.get()), 0xA5, sizeof(TCSCollada));
    return cc;
}

// Deterministic pseudo-random numbers (a 32-bit LCG).
struct Lcg {
    uint32_t s;
    uint32_t Next() { return s = s * 1664525u + 1013904223u; }
    double Unit() { return (Next() >> 8) / double(1 << 24); }
};

// A default shape with some points jittered and some copied from a neighbour,
// so that coincident corners, collapsed cells and flat runs all occur.
inline void Irregular(TCS& cs, TScType type, int W, int H, Lcg& rnd, bool remerge) {
    CSInit(cs, type, W, H);
    for (int i = 0; i < W; ++i)
        for (int j = 0; j < H; ++j) {
            const uint32_t r = rnd.Next() % 8;
            if (r == 0 && i > 0)
                cs.CP[i][j] = cs.CP[i - 1][j];
            else if (r == 1 && j > 0)
                cs.CP[i][j] = cs.CP[i][j - 1];
            else if (r == 2)
                for (double& x : cs.CP[i][j]) x += 0.2 * (rnd.Unit() - 0.5);
        }
    if (remerge) CSMarge(cs, 0);
}

class ColladaTest : public ::testing::Test {
protected:
    void SetUp() override { Settings = TSettings{}; }
    void TearDown() override { Settings = TSettings{}; }

    // Builds the mesh arrays of level L of the shape with the set hard angle.
    void Build(int L = 0) {
        CSToCSColladaLOD(*cs, *cc, L);
        M.CS2Opt(*cc, Settings.HardAngle);
    }

    std::unique_ptr<TCS> cs = NewGarbageCS();
    std::unique_ptr<TCSCollada> cc = NewGarbageCollada();
    // The scratch of the passes under test, and its tables by their names.
    std::unique_ptr<TColladaMesh> mesh = std::make_unique<TColladaMesh>();
    TColladaMesh& M = *mesh;
    TOptFP& OptFP = M.OptFP;
    TArV& ArV = M.ArV;
    TArT& ArT = M.ArT;
    TArN& ArN = M.ArN;
    TArF& ArF = M.ArF;
};

}  // namespace quorin::test
