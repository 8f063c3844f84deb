/*
 * Checks CSToMesh, which turns a shape grid into a preview mesh. ViewLevel sets how many grid
 * lines become vertices, and the last line is always included. Vertex rows run from the last grid
 * row down to row 0, with UVs from 0 to 1. Preview axes map (x, y, z) to (x, -z, y) scaled by
 * Settings.XYZScale. Points are quantised to a 1/128 lattice, or per block through FDbl once a
 * grid has more than 1024 quads.
 */
#include <gtest/gtest.h>

#include "TestShape.h"
#include "grid.h"
#include "preview_mesh.h"
#include "settings.h"
#include "shape_size.h"

namespace quorin {
namespace {

class Mesh : public ::testing::Test {
protected:
    void SetUp() override { Settings = TSettings{}; }
    void TearDown() override { Settings = TSettings{}; }

    // Expected preview position of a (quantised) shape point.
    static TDbl3D OnLattice(const TDbl3D& p) {
        // nearbyint uses the current rounding mode, by default to nearest with halves to even,
        // which is the rounding the mesh must match.
        return {std::nearbyint(p[0] * 128) / 128, std::nearbyint(p[1] * 128) / 128, std::nearbyint(p[2] * 128) / 128};
    }

    // Mesh y is the negated shape z and mesh z is the shape y, each scaled by its own XYZScale
    // entry.
    static void ExpectAt(const TMeshVertex& v, const TDbl3D& q) {
        const TDbl3D& S = Settings.XYZScale;
        EXPECT_FLOAT_EQ(v.x, static_cast<float>(q[0] * S[0]));
        EXPECT_FLOAT_EQ(v.y, static_cast<float>(-q[2] * S[2]));
        EXPECT_FLOAT_EQ(v.z, static_cast<float>(q[1] * S[1]));
    }

    std::unique_ptr<TCS> cs = test::NewGarbageCS();
    TMesh mesh;
};

TEST_F(Mesh, CountsPerViewLevel) {
    struct Case {
        int i, j, level;
        size_t vertices;
    };
    // At level 2 a 33x33 grid keeps every second line (17 * 17 = 289), and at level 4 every fourth
    // line (9 * 9 = 81). Sizes like 20x20 still end on their last line.
    const Case cases[] = {{33, 33, 1, 1089}, {33, 33, 2, 289},    {33, 33, 4, 81}, {9, 9, 4, 25},
                          {2, 2, 1, 25},     {257, 5, 4, 65 * 5}, {20, 20, 4, 25}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.i << "x" << c.j << " level " << c.level);
        Settings.ViewLevel = c.level;
        CSInit(*cs, SCTYPE_PLANE, c.i, c.j);
        CSToMesh(*cs, mesh);
        ASSERT_EQ(mesh.Vertices.size(), c.vertices);
        for (uint32_t idx : mesh.Indices) ASSERT_LT(idx, mesh.Vertices.size());
        for (const auto& v : mesh.Vertices) ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    Settings.ViewLevel = 1;
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    CSToMesh(*cs, mesh);
    // 32 * 32 quads, 2 triangles each, 3 indexes per triangle: 6144. The first quad uses vertex
    // rows of 33.
    EXPECT_EQ(mesh.Indices.size(), 6144u);
    const std::vector<uint32_t> first{0, 1, 33, 1, 34, 33};
    EXPECT_EQ(std::vector<uint32_t>(mesh.Indices.begin(), mesh.Indices.begin() + 6), first);
}

TEST_F(Mesh, VertexOrderTextureCoordinatesAndAxisMapping) {
    Settings.XYZScale = {1, 0.5, 0.25};
    CSInit(*cs, SCTYPE_PLANE, 9, 5);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 5; ++j) cs->CP[i][j] = {i / 16.0, j / 32.0, -(i + j) / 64.0};
    CSToMesh(*cs, mesh);
    // Vertex row 0 is the last grid row, at the top of the texture (v = 0).
    ExpectAt(mesh.Vertices[0], cs->CP[0][4]);
    EXPECT_FLOAT_EQ(mesh.Vertices[0].u, 0);
    EXPECT_FLOAT_EQ(mesh.Vertices[0].v, 0);
    // Vertex 8 ends the first vertex row, at u = 1.
    ExpectAt(mesh.Vertices[8], cs->CP[8][4]);
    EXPECT_FLOAT_EQ(mesh.Vertices[8].u, 1);
    // Vertex row 4 is grid row 0, at the bottom of the texture (v = 1); column 3 of 8 gives u =
    // 3/8.
    ExpectAt(mesh.Vertices[9 * 4 + 3], cs->CP[3][0]);
    EXPECT_FLOAT_EQ(mesh.Vertices[9 * 4 + 3].u, 3 / 8.0f);
    EXPECT_FLOAT_EQ(mesh.Vertices[9 * 4 + 3].v, 1);
}

TEST_F(Mesh, PlainPathQuantisesToTheSculptLatticeWithHalvesToEven) {
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    // 0.3 * 128 = 38.4 rounds to 38 (0.296875), 0.5 rounds to 0 and 1.5 rounds to 2.
    cs->CP[0][4] = {0.3, 0.5 / 128, 1.5 / 128};
    CSToMesh(*cs, mesh);
    ExpectAt(mesh.Vertices[0], {0.296875, 0, 2 / 128.0});
}

TEST_F(Mesh, CoarseLevelsReachTheLastLineOfAnyGridSize) {
    Settings.ViewLevel = 4;
    CSInit(*cs, SCTYPE_PLANE, 20, 11);  // 19 and 10 are not multiples of the step
    CSToMesh(*cs, mesh);
    // Level 4 on 20 columns gives 5 vertices per row.
    const int nI = 5;
    ExpectAt(mesh.Vertices[0], OnLattice(cs->CP[0][10]));
    ExpectAt(mesh.Vertices[nI - 1], OnLattice(cs->CP[19][10]));
    ExpectAt(mesh.Vertices[mesh.Vertices.size() - 1], OnLattice(cs->CP[19][0]));
    ExpectAt(mesh.Vertices[1], OnLattice(cs->CP[4][10]));  // step 19 div 4
}

TEST_F(Mesh, FDblQuantisesWithinARange) {
    // Arguments are value, range and minimum. A zero range returns the minimum. 0.5 in range 1
    // becomes 127.5 steps of 1/255, which rounds to 128; both ends stay exact.
    EXPECT_EQ(FDbl(0.5, 0, 0.2), 0.2);
    EXPECT_DOUBLE_EQ(FDbl(0.5, 1, 0), 128 / 255.0);
    EXPECT_DOUBLE_EQ(FDbl(-0.25, 1, -0.25), -0.25);
    EXPECT_DOUBLE_EQ(FDbl(0.75, 1, -0.25), 0.75);
}

TEST_F(Mesh, BlockPathUsesEachBlocksOwnRange) {
    // 129 x 9 is exactly 1024 quads: still the plain path.
    CSInit(*cs, SCTYPE_PLANE, 129, 9);
    cs->CP[0][8] = {0.3, 0, 0};
    CSToMesh(*cs, mesh);
    EXPECT_FLOAT_EQ(mesh.Vertices[0].x, 0.296875f);

    // 9 x 257 split into column blocks of 4 cells; column 8 falls in block 1.
    Settings.DividedHorizontal = false;
    // 8 * 256 = 2048 quads, above 1024, so this grid takes the block path.
    CSInit(*cs, SCTYPE_PLANE, 9, 257);
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 257; ++j) cs->CP[i][j] = {i < 4 ? 0.1 * i : 0.5 + 0.01 * i, 0.001 * j, 0};
    CSToMesh(*cs, mesh);
    // Block 1 spans columns 4..8: x from 0.54 to 0.58, so column 8 stays exact
    // and column 6 is quantised inside that small range.
    EXPECT_FLOAT_EQ(mesh.Vertices[8].x, 0.58f);
    EXPECT_FLOAT_EQ(mesh.Vertices[6].x, static_cast<float>(FDbl(0.56, 0.04, 0.54)));
    // Block 0 spans columns 0..4 and keeps its own minimum exactly.
    EXPECT_FLOAT_EQ(mesh.Vertices[0].x, 0.0f);
    // The block path still gives one vertex per grid point.
    EXPECT_EQ(mesh.Vertices.size(), 9u * 257u);
}

}  // namespace
}  // namespace quorin
