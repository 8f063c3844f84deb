// The target loader against models written by other exporters, by our own
// COLLADA writer and by hand, and against files it must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "ColladaSupport.h"
#include "TempDir.h"
#include "grid.h"
#include "settings.h"
#include "shape_size.h"
#include "target_model.h"
#include "uScCollada.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Normalizing the path removes dot segments without touching the disk, so the path stays printable
// in the skip message even when the data folder is absent.
fs::path TestData() { return fs::path(QUORIN_TESTDATA_DIR).lexically_normal(); }

// The macro expands to a bare if statement, so it must stand as its own statement. It skips the
// test rather than failing it when the data root has no obj folder. Tests that only read files
// they write themselves do not use it.
#define REQUIRE_TEST_DATA() \
    if (!fs::is_directory(TestData() / "obj")) GTEST_SKIP() << "no test data at " << TestData()

// A quad of two triangles in a Z-up ASE file, its corners at x 0..1, y 0..2, z 0..3.
const char* const QuadAse = R"(*3DSMAX_ASCIIEXPORT	200
*COMMENT "two triangles"
*SCENE {
	*SCENE_FILENAME ""
	*SCENE_FIRSTFRAME 0
	*SCENE_LASTFRAME 100
	*SCENE_FRAMESPEED 30
	*SCENE_TICKSPERFRAME 160
}
*GEOMOBJECT {
	*NODE_NAME "Quad"
	*NODE_TM {
		*NODE_NAME "Quad"
		*TM_ROW0 1.0 0.0 0.0
		*TM_ROW1 0.0 1.0 0.0
		*TM_ROW2 0.0 0.0 1.0
		*TM_ROW3 0.0 0.0 0.0
	}
	*MESH {
		*TIMEVALUE 0
		*MESH_NUMVERTEX 4
		*MESH_NUMFACES 2
		*MESH_VERTEX_LIST {
			*MESH_VERTEX 0 0.0 0.0 0.0
			*MESH_VERTEX 1 1.0 0.0 0.0
			*MESH_VERTEX 2 1.0 2.0 3.0
			*MESH_VERTEX 3 0.0 2.0 3.0
		}
		*MESH_FACE_LIST {
			*MESH_FACE 0: A: 0 B: 1 C: 2 AB: 1 BC: 1 CA: 0 *MESH_SMOOTHING 1 *MESH_MTLID 0
			*MESH_FACE 1: A: 0 B: 2 C: 3 AB: 1 BC: 1 CA: 0 *MESH_SMOOTHING 1 *MESH_MTLID 0
		}
	}
}
)";

// One triangle placed twice by nodes that move and scale it.
const char* const TwoInstancesDae = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit name="meter" meter="1"/><up_axis>Y_UP</up_axis></asset>
  <library_geometries>
    <geometry id="tri"><mesh>
      <source id="tri-p"><float_array id="tri-pa" count="9">0 0 0 1 0 0 0 1 0</float_array>
        <technique_common><accessor source="#tri-pa" count="3" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common></source>
      <vertices id="tri-v"><input semantic="POSITION" source="#tri-p"/></vertices>
      <triangles count="1"><input semantic="VERTEX" source="#tri-v" offset="0"/><p>0 1 2</p></triangles>
    </mesh></geometry>
  </library_geometries>
  <library_visual_scenes>
    <visual_scene id="Scene">
      <node id="a"><instance_geometry url="#tri"/></node>
      <node id="b"><translate>10 0 0</translate><scale>2 2 2</scale><instance_geometry url="#tri"/></node>
    </visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#Scene"/></scene>
</COLLADA>
)";

class TargetModel : public test::ColladaTest {
protected:
    // Loads a file that must read; the model it gave.
    TTargetModel Load(const fs::path& File) {
        // The model is returned even when loading failed, so the caller's own checks still run and
        // report alongside the failure.
        TTargetModel m;
        std::string why;
        EXPECT_TRUE(TargetModelLoad(File, m, why)) << File << ": " << why;
        // Positions come in whole triangles of three corners each, and normals are either absent
        // or one per position. Every test that loads through this helper checks both rules.
        EXPECT_EQ(m.Positions.size() % 3, 0u);
        EXPECT_TRUE(m.Normals.empty() || m.Normals.size() == m.Positions.size());
        return m;
    }

    // Each axis is compared within 1e-5 to allow for float rounding after node transforms and axis
    // turns. A failure names the axis, from 0 to 2.
    static void ExpectBox(const TTargetModel& M, TTargetVec Min, TTargetVec Max) {
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(M.Box.Min[a], Min[a], 1e-5) << "axis " << a;
            EXPECT_NEAR(M.Box.Max[a], Max[a], 1e-5) << "axis " << a;
        }
    }

    // This temporary folder holds the files the tests write before loading them.
    test::TempDir dir;
};

TEST_F(TargetModel, ObjFilesOfOtherExportersGiveTheirTriangles) {
    REQUIRE_TEST_DATA();
    // Triangles as a fan per face (a face of n corners gives n - 2).
    struct Case {
        const char* File;
        size_t Triangles;
        bool Normals;
    };
    // Each count follows the fan rule, so a quad gives 4 - 2 = 2 triangles. The flag records
    // whether the file carries normals.
    const Case cases[] = {
        {"obj/assimp/box.obj", 12, false},
        {"obj/assimp/cube_usemtl.obj", 12, true},
        {"obj/assimp/concave_polygon.obj", 64, true},
        {"obj/tinyobjloader/cornell_box.obj", 36, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        const TTargetModel m = Load(TestData() / c.File);
        EXPECT_EQ(m.TriangleCount(), c.Triangles);
        // Normals are present exactly when the file has them, and never made up for files without
        // them.
        EXPECT_EQ(m.Normals.empty(), !c.Normals);
        for (const TTargetVec& n : m.Normals) {
            // The length is summed in double so that float rounding does not push a unit normal
            // past the 1e-5 tolerance. A zero-length normal is accepted as well.
            const double l = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2]);
            ASSERT_TRUE(l < 1e-6 || std::fabs(l - 1) < 1e-5) << l;
        }
    }
    // An OBJ file gets no axis turn: the box is read as written, centred on the origin.
    ExpectBox(Load(TestData() / "obj/assimp/box.obj"), {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f});
}

TEST_F(TargetModel, ColladaCountsEveryPlacedGeometry) {
    REQUIRE_TEST_DATA();
    // Ten geometries placed once each; their polylists make 2648 triangles.
    EXPECT_EQ(Load(TestData() / "collada/samples/check_schema.dae").TriangleCount(), 2648u);

    // A geometry placed twice counts twice, each time where its node puts it.
    const fs::path two = dir / "two.dae";
    test::WriteFileText(two, TwoInstancesDae);
    // Node a places the triangle (0,0,0), (1,0,0), (0,1,0) unchanged. Node b scales it by 2 and
    // then moves it 10 along x, giving (10,0,0), (12,0,0), (10,2,0). Together they span 0..12 in x
    // and 0..2 in y. The file is Y-up, so no axes turn, and it has no normals.
    const TTargetModel m = Load(two);
    ASSERT_EQ(m.TriangleCount(), 2u);
    EXPECT_TRUE(m.Normals.empty());
    ExpectBox(m, {0, 0, 0}, {12, 2, 0});
}

TEST_F(TargetModel, ADocumentOfOurOwnWriterReadsWithEveryTriangle) {
    // Extra outputs are switched off so that the written document can be compared with the single
    // mesh built below.
    Settings.SaveLOD = false;
    Settings.SaveCubePhisics = false;
    Settings.SaveOBJ2 = false;
    CSInit(*cs, SCTYPE_SPHERE, 17, 9);
    // The triangles of the full-detail mesh, built apart from the file.
    Build(0);
    const size_t triangles = size_t(test::InUse(M).f);
    ASSERT_GT(triangles, 0u);

    const fs::path file = dir / "prim.dae";
    // The model is written through the program's own COLLADA writer, which takes the file name and
    // the list of files derived from it.
    ASSERT_TRUE(CSSaveToDAE(*cs, QString::fromStdString(file.string()), QString(),
                            CSSaveToDAEFiles(QString::fromStdString(file.string())))
                    .Ok());
    const TTargetModel m = Load(file);
    EXPECT_EQ(m.TriangleCount(), triangles);
    // The writer's document carries one normal per corner. A sphere's box has depth on every axis,
    // so Min is strictly below Max on all three.
    EXPECT_EQ(m.Normals.size(), m.Positions.size());
    for (int a = 0; a < 3; ++a) EXPECT_LT(m.Box.Min[a], m.Box.Max[a]);
}

TEST_F(TargetModel, AnAseFileIsReadWithItsAxesTurnedToYUp) {
    const fs::path file = dir / "QUAD.ASE";
    test::WriteFileText(file, QuadAse);
    // File corners x 0..1, y 0..2, z 0..3 become model x 0..1, y 0..3 (the file's z) and z -2..0
    // (minus the file's y).
    const TTargetModel m = Load(file);
    EXPECT_EQ(m.TriangleCount(), 2u);
    // Z up in the file: its z is the model's y, its y the model's -z.
    ExpectBox(m, {0, 0, -2}, {1, 3, 0});
}

TEST_F(TargetModel, FilesThatCannotBeReadLeaveTheModelAsItWas) {
    TTargetModel kept;
    // The kept model has recognizable contents, so any write by a failed load shows up in the
    // comparisons below.
    kept.Positions = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    kept.Box = {{1, 2, 3}, {7, 8, 9}};

    // Our own document cut short.
    Settings.SaveLOD = Settings.SaveCubePhisics = false;
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    const fs::path whole = dir / "whole.dae";
    ASSERT_TRUE(CSSaveToDAE(*cs, QString::fromStdString(whole.string()), QString(),
                            CSSaveToDAEFiles(QString::fromStdString(whole.string())))
                    .Ok());
    const std::string text = test::ReadFileText(whole);
    // Half of the text cuts the XML part-way through the document.
    test::WriteFileText(dir / "cut.dae", text.substr(0, text.size() / 2));
    // Each file fails in its own way. The first has no OBJ statements, the next has points and a
    // line but no face, then an empty ASE and an extension the loader does not serve. The file
    // missing.obj is never written.
    test::WriteFileText(dir / "words.obj", "this is no model\n");
    test::WriteFileText(dir / "points.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nl 1 2\n");
    test::WriteFileText(dir / "empty.ase", "");
    test::WriteFileText(dir / "model.stl", "solid x\nendsolid x\n");

    for (const char* name : {"cut.dae", "words.obj", "points.obj", "empty.ase", "model.stl", "missing.obj"}) {
        SCOPED_TRACE(name);
        TTargetModel m = kept;
        std::string why;
        EXPECT_FALSE(TargetModelLoad(dir / name, m, why));
        // rfind at position 0 tests for a prefix: the reason must start with the file name.
        EXPECT_EQ(why.rfind(name, 0), 0u) << why;
        // More than the name and two further characters is required, so an actual reason follows
        // the name.
        EXPECT_GT(why.size(), std::string(name).size() + 2) << why;
        EXPECT_EQ(m.Positions, kept.Positions);
        EXPECT_EQ(m.Box.Max, kept.Box.Max);
    }
    // This case runs only when the collada data folder is present. Only a non-empty reason is
    // required of it, with no particular prefix.
    if (fs::is_directory(TestData() / "collada")) {
        // A document of another writer that points at data it does not hold.
        TTargetModel m = kept;
        std::string why;
        EXPECT_FALSE(TargetModelLoad(TestData() / "collada/samples/file.dae", m, why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(m.Positions, kept.Positions);
    }
}

TEST(TargetModelExt, OnlyTheThreeFormatsInAnyCase) {
    // The extension is matched without regard to case, after any folder part. A bare "obj" with no
    // dot, a last extension other than the three, and an empty name are all refused.
    for (const char* name : {"a.ase", "a.DAE", "/d/x.Obj"}) EXPECT_TRUE(TargetModelExt(name)) << name;
    for (const char* name : {"a.stl", "a.fbx", "obj", "a.obj.txt", ""}) EXPECT_FALSE(TargetModelExt(name)) << name;
}

}  // namespace
}  // namespace quorin
