// COLLADA documents and the companion OBJ: the exact text of small files, the
// names of the files of one export, failures, and every written document
// checked by outside tools (the COLLADA 1.4.1 schema through xmllint, loading
// through assimp).
#include <gtest/gtest.h>

#include <zlib.h>

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <clocale>
#include <csignal>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "ChildProcess.h"
#include "ColladaSupport.h"
#include "FileSizeLimit.h"
#include "ImageTestSupport.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "file_formats.h"
#include "grid.h"
#include "safe_write.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uFMXIODialog.h"
#include "uFileIO.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Builds grids with CSInit or test::Irregular and exports them through the fixture's Save, which
// hands CSSaveToDAE the file list that CSSaveToDAEFiles gives. It then checks the results three
// ways. ReadDae pulls ids, array counts, triangle counts and indices out with a streaming XML
// reader, and ExpectConsistent checks that they agree. Small files are compared as exact text with
// their dates replaced, and large ones by a CRC-32 with their dates zeroed. TTools runs xmllint
// and assimp when both programs and the schema are present. Settings, AuthorText, FileNameNewMsg,
// IODialogs and TxBmp are program-wide state, so each test sets what it relies on before saving.
// Bom is the byte-order mark that prim.dae starts with, which tests check and strip before
// comparing text.
constexpr std::string_view Bom = "\xEF\xBB\xBF";

// What the tests read back from a document.
struct TDae {
    // Also holds "cannot open" when the file could not be opened, or the reader's error text when
    // the XML was malformed; every other field is then partial.
    QString Error;  // empty when the document is well-formed
    // Every id attribute of any element, in document order, duplicates included, so that
    // ExpectConsistent can detect a repeat.
    std::vector<QString> Ids;
    std::map<QString, int> ArrayCount;              // float_array id -> count attribute
    std::map<QString, std::vector<double>> Values;  // float_array id -> values
    // Stays -1 when the document has no triangles element.
    int Triangles = -1;
    // The integers of every p element, appended in order, so a document with several p elements
    // yields one joined list.
    std::vector<int> P;
    // NodeId and Author keep the last element seen; ImageRef is the text of the first child
    // element of the image element.
    QString NodeId, ImageRef, Author;
    bool HasImages = false, HasBindVertexInput = false, HasTexcoordInput = false;
};

// Reads the whole file in one pass, filling only what the tests ask about; the parse stops early
// at the first XML error.
TDae ReadDae(const fs::path& File) {
    TDae d;
    QFile f(QString::fromStdString(File.string()));
    if (!f.open(QIODevice::ReadOnly)) {
        d.Error = QStringLiteral("cannot open");
        return d;
    }
    QXmlStreamReader x(&f);
    QString arrayId, parent;
    while (!x.atEnd()) {
        // readNext returns the token type, and NoToken (zero) is skipped as well as every token
        // that is not an opening tag.
        if (!x.readNext() || !x.isStartElement()) continue;
        const auto name = x.name();
        const auto attrs = x.attributes();
        if (attrs.hasAttribute(QLatin1String("id"))) d.Ids.push_back(attrs.value(QLatin1String("id")).toString());
        if (name == u"float_array") {
            const QString id = attrs.value(QLatin1String("id")).toString();
            d.ArrayCount[id] = attrs.value(QLatin1String("count")).toInt();
            auto& values = d.Values[id];
            // readElementText consumes up to the closing tag, so the loop resumes after the array;
            // for example, the text " 0.5 1" gives count-independent values {0.5, 1}.
            for (const QString& v : x.readElementText().split(u' ', Qt::SkipEmptyParts)) values.push_back(v.toDouble());
        } else if (name == u"triangles") {
            d.Triangles = attrs.value(QLatin1String("count")).toInt();
        } else if (name == u"p") {
            for (const QString& v : x.readElementText().split(u' ', Qt::SkipEmptyParts)) d.P.push_back(v.toInt());
        } else if (name == u"node") {
            d.NodeId = attrs.value(QLatin1String("id")).toString();
        } else if (name == u"library_images") {
            d.HasImages = true;
        } else if (name == u"image") {
            // Moves to the image's first child, init_from in these documents, so that its text is
            // the texture reference.
            x.readNextStartElement();
            d.ImageRef = x.readElementText();
        } else if (name == u"author") {
            d.Author = x.readElementText();
        } else if (name == u"bind_vertex_input") {
            d.HasBindVertexInput = true;
        } else if (name == u"input" && attrs.value(QLatin1String("semantic")) == u"TEXCOORD") {
            d.HasTexcoordInput = true;
        }
    }
    if (x.hasError()) d.Error = x.errorString();
    return d;
}

// The document's arrays, counts and indices agree with each other.
void ExpectConsistent(const TDae& d, const QString& MeshId) {
    // ASSERT returns from this helper only, so the caller continues with its own checks.
    ASSERT_TRUE(d.Error.isEmpty()) << d.Error.toStdString();
    // A set drops repeats, so its size equals the list size only when no id appears twice.
    EXPECT_EQ(std::set<QString>(d.Ids.begin(), d.Ids.end()).size(), d.Ids.size()) << "ids repeat";
    // The count attribute of each float_array must equal the number of values it holds.
    for (const auto& [id, values] : d.Values) EXPECT_EQ(d.ArrayCount.at(id), int(values.size())) << id.toStdString();
    // Positions and normals are three floats per entry and texture coordinates two; at() throws,
    // failing the test, when the array is missing.
    const int positions = d.ArrayCount.at(MeshId + QStringLiteral("-positions-array")) / 3;
    const int normals = d.ArrayCount.at(MeshId + QStringLiteral("-normals-array")) / 3;
    const int map = d.ArrayCount.at(MeshId + QStringLiteral("-map-array")) / 2;
    // Each triangle has three corners, each with a position, normal and texcoord index: the plane
    // document's two triangles give 18 indices.
    ASSERT_EQ(int(d.P.size()), 9 * d.Triangles);
    const int limit[3] = {positions, normals, map};
    // Indices interleave by offset 0, 1, 2, so k % 3 selects which array bounds index k: index 4
    // is the second corner's normal.
    for (size_t k = 0; k < d.P.size(); ++k) {
        EXPECT_GE(d.P[k], 0);
        EXPECT_LT(d.P[k], limit[k % 3]) << "index " << k;
    }
}

// Triangles in use of one level of the shape, built apart from the export.
int TrianglesOfLevel(const TCS& CS, int L) {
    // Builds the mesh of level L the same way apart from the export, so its triangle count is the
    // expected value for the document of that level.
    auto cc = std::make_unique<TCSCollada>();
    CSToCSColladaLOD(CS, *cc, L);
    TColladaMesh mesh;
    mesh.CS2Opt(*cc, Settings.HardAngle);
    return test::InUse(mesh).f;
}

// Triangles in use of the physics box (fewer than 12 for a flat shape).
int TrianglesOfBox(const TCS& CS) {
    // The same count for the physics box, built from the shape apart from the export.
    TColladaMesh mesh;
    mesh.CSToPhisicsCube(CS);
    return test::InUse(mesh).f;
}

// Code stays -1 when the program timed out, crashed or could not be started.
struct TRun {
    int Code = -1;
    std::string Out;
};

TRun Run(const QString& Program, const QStringList& Args) {
    QProcess p;
    // Merges stderr into stdout so that xmllint's and assimp's messages appear in the failure
    // output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Program, Args);
    TRun r;
    // Waits at most 300000 ms, five minutes; on timeout, both Code and Out stay empty defaults.
    if (!p.waitForFinished(300000)) return r;
    r.Out = p.readAll().toStdString();
    // Only a normal exit yields an exit code; a crash leaves -1 even though Out is kept.
    if (p.exitStatus() == QProcess::NormalExit) r.Code = p.exitCode();
    return r;
}

// xmllint with the COLLADA 1.4.1 schema and assimp's command-line tool.
struct TTools {
    // Both are looked up on PATH once per fixture; an empty string means not found.
    QString Xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    QString Assimp = QStandardPaths::findExecutable(QStringLiteral("assimp"));
    // QUORIN_TESTDATA_DIR is a string literal joined with the rest of the path at compile time.
    QString Schema = QStringLiteral(QUORIN_TESTDATA_DIR "/collada/collada_schema_1_4_1.xsd");

    // All three are needed; tests either skip through REQUIRE_TOOLS or only run the tool checks
    // when this holds.
    bool Ready() const { return !Xmllint.isEmpty() && !Assimp.isEmpty() && QFileInfo::exists(Schema); }

    // One run for many documents: reading the schema takes most of a run. The
    // exit code is 0 only when every document validates; the output names each
    // one that does not.
    TRun Validate(const std::vector<fs::path>& Files) const {
        // --nonet stops xmllint from fetching imported schemas over the network; --huge lifts its
        // size limits for the large documents.
        QStringList args{QStringLiteral("--huge"), QStringLiteral("--noout"), QStringLiteral("--nonet"),
                         QStringLiteral("--schema"), Schema};
        for (const fs::path& f : Files) args << QString::fromStdString(f.string());
        return Run(Xmllint, args);
    }

    // Faces of the loaded scene, or -1 when assimp refused the file.
    int Faces(const fs::path& File, std::string* Out = nullptr) const {
        // assimp info loads the file and prints scene statistics, among them a line such as
        // "Faces: 12".
        const TRun r = Run(Assimp, {QStringLiteral("info"), QString::fromStdString(File.string())});
        if (Out) *Out = r.Out;
        const auto m = QRegularExpression(QStringLiteral("Faces:\\s+(\\d+)")).match(QString::fromStdString(r.Out));
        // Both a zero exit code and the Faces line are required; either missing gives -1, which
        // never equals a positive triangle count.
        return r.Code == 0 && m.hasMatch() ? m.captured(1).toInt() : -1;
    }
};

// Expands to an unbraced if, so it must stand as a whole statement at the start of a test body.
#define REQUIRE_TOOLS() \
    if (!tools.Ready()) \
    GTEST_SKIP() << "needs xmllint (libxml2-utils), assimp (assimp-utils) and " << QUORIN_TESTDATA_DIR << "/collada"

class ColladaWriter : public test::ColladaTest {
protected:
    // Routes questions to the scripted dialogs and empties the rename message and author text, so
    // that no test sees another's values.
    void SetUp() override {
        test::ColladaTest::SetUp();
        IODialogs = &dialogs;
        FileNameNewMsg.clear();
        AuthorText.clear();
    }
    void TearDown() override {
        // Puts back the dialogs that never open a window before the base fixture tears down.
        IODialogs = &NoWindowDialogs;
        FileNameNewMsg.clear();
        AuthorText.clear();
        test::ColladaTest::TearDown();
    }

    // Absolute path inside the temporary folder as a QString; Name may contain subfolders, such as
    // "doc/prim.dae".
    QString Q(const std::string& Name) const { return QString::fromStdString((dir / Name).string()); }

    // Names in the top folder only; files in subfolders are not listed.
    std::set<std::string> Files() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.Path())) names.insert(e.path().filename().string());
        return names;
    }

    TIOResult Save(const std::string& Name, const std::string& Tx) {
        // An empty texture name becomes a null QString, which is how a save without a texture is
        // requested.
        return CSSaveToDAE(*cs, Q(Name), Tx.empty() ? QString() : Q(Tx), CSSaveToDAEFiles(Q(Name), FileNameNew));
    }

    test::TempDir dir;
    test::TScriptedDialogs dialogs;
    TTools tools;
};

TEST(ColladaIds, FileNamesBecomeValidXmlIds) {
    // Cases show the rules: folders and the last extension go, dots, spaces and markup characters
    // become underscores, a name starting with a digit or hyphen gets a leading underscore, and so
    // does "Scene", which would clash with the visual scene's id; "scene" does not, since the
    // match is case-sensitive.
    const std::pair<const char*, const char*> cases[] = {
        {"/a/My Prim.v2.dae", "My_Prim_v2"},
        {"my prim.v1.dae", "my_prim_v1"},
        {"/d/prim-tx.png", "prim-tx"},
        {"/a.b/prim", "prim"},
        {"/d/1prim.dae", "_1prim"},
        {"-x.dae", "_-x"},
        {"Scene.dae", "_Scene"},
        {"scene.dae", "scene"},
        {"a&b<c>\"d#%:[x].dae", "a_b_c__d____x_"},
        {"\xC3\xA9t\xC3\xA9.dae", "_t_"},
        {"\xF0\x9F\x98\x80x.dae", "_x"},
        {"/d/.dae", "_"},
        {"", "_"},
    };
    // The name is printed when a case fails, so that one bad case does not hide among the others.
    for (const auto& [name, id] : cases) EXPECT_EQ(FileNameToDAEID(QString::fromUtf8(name)).toStdString(), id) << name;
}

TEST(ColladaNumbers, FivePlacesAndAPointInAnyLocale) {
    // Copied to a string, because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    // If the locale is not installed, the call fails and the test runs in the current locale.
    std::setlocale(LC_ALL, "de_DE.UTF-8");  // checked under a comma locale where it exists
    std::string s;
    // Each number gets a leading space and five places: 1e-7 becomes 0.00000, and 0.123456 rounds
    // to 0.12346.
    F3D(s, {1.5, -0.25, 1e-7});
    F2D(s, {0.123456, 1.0});
    s += '|';
    // 128/255 = 0.5019607..., printed three times as 0.50196; 64 times that is 32.12549.
    F3Scale(s, 1.0 * 128 / 255);
    s += '|';
    F3Scale(s, 64.0 * 128 / 255);
    s += '|';
    // Reads the nine values column-wise: 0, 3, 6, then 1, 4, 7, then 2, 5, 8.
    CToStr9(s, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    s += '|';
    // Corner k takes elements k, k+6 and k+3: the first corner prints 1/27/14.
    CToStr9Obj(s, {1, 2, 3, 14, 15, 16, 27, 28, 29});
    // Restored before the check, so that a failure does not leave the comma locale for later
    // tests.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(s,
              " 1.50000 -0.25000 0.00000 0.12346 1.00000|0.50196 0.50196 0.50196|32.12549 32.12549 32.12549|"
              " 0 3 6 1 4 7 2 5 8|f 1/27/14 2/28/15 3/29/16");
}

// The dates of the document, replaced so that the text can be compared.
std::string WithoutDates(std::string Text) {
    // Matches the 19-character date-and-time form, for example 2000-01-01T00:00:00, so that
    // PlaneDae can hold NOW in place of each date.
    static const QRegularExpression date(QStringLiteral("\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d"));
    return QString::fromStdString(Text).replace(date, QStringLiteral("NOW")).toStdString();
}

// The exact document for a 2 x 2 plane without levels or physics box: the escaped author shows
// that XML special characters are written as entities. There are six normals, one per triangle
// corner, and the scale reads 0.50196, the same text F3Scale gives for 128/255.
constexpr char PlaneDae[] = R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA  xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.0">
<asset>
  <contributor>
    <author>A &amp; &lt;B&gt; &quot;C&quot;</author>
    <authoring_tool>PELMO PROJECT QUORIN</authoring_tool>
  </contributor>
  <created>NOW</created>
  <modified>NOW</modified>
  <up_axis>Z_UP</up_axis>
</asset>
<library_effects>
  <effect id="prim-Material-fx">
    <profile_COMMON>
      <newparam sid="prim-tx-surface">
        <surface type="2D">
          <init_from>prim-tx-img</init_from>
          <format>A8R8G8B8</format>
        </surface>
      </newparam>
      <newparam sid="prim-tx-sampler">
        <sampler2D>
          <source>prim-tx-surface</source>
          <minfilter>LINEAR_MIPMAP_LINEAR</minfilter>
          <magfilter>LINEAR</magfilter>
        </sampler2D>
      </newparam>
      <technique sid="PELMO_PROJECT">
        <phong>
          <emission><color>0.0 0.0 0.0 1.0</color></emission>
          <ambient><color>1.0 1.0 1.0 1.0</color></ambient>
          <diffuse>
             <texture texcoord="prim-tx-ch" texture="prim-tx-sampler"/>
          </diffuse>
          <specular><color>1.0 1.0 1.0 1.0</color></specular>
          <shininess><float>1.0</float></shininess>
        </phong>
      </technique>
    </profile_COMMON>
  </effect>
</library_effects>
<library_images>
  <image id="prim-tx-img" name="prim-tx-img">
    <init_from>prim-tx.png</init_from>
  </image>
</library_images>
<library_materials>
  <material id="prim-Material">
    <instance_effect url="#prim-Material-fx"/>
  </material>
</library_materials>
<library_geometries>
  <geometry id="prim-Mesh">
    <mesh>
      <source id="prim-Mesh-positions">
        <float_array id="prim-Mesh-positions-array" count="12"> -0.99219 0.00000 -0.99219 0.99219 0.00000 -0.99219 -0.99219 0.00000 0.99219 0.99219 0.00000 0.99219</float_array>
        <technique_common>
          <accessor count="4" source="#prim-Mesh-positions-array" stride="3">
            <param name="X" type="float"/>
            <param name="Y" type="float"/>
            <param name="Z" type="float"/>
          </accessor>
        </technique_common>
      </source>
      <source id="prim-Mesh-normals">
        <float_array id="prim-Mesh-normals-array" count="18"> 0.00000 -1.00000 0.00000 0.00000 -1.00000 0.00000 0.00000 -1.00000 0.00000 -0.00000 -1.00000 0.00000 0.00000 -1.00000 0.00000 0.00000 -1.00000 0.00000</float_array>
        <technique_common>
          <accessor count="6" source="#prim-Mesh-normals-array" stride="3">
            <param name="X" type="float"/>
            <param name="Y" type="float"/>
            <param name="Z" type="float"/>
          </accessor>
        </technique_common>
      </source>
      <source id="prim-Mesh-map">
        <float_array id="prim-Mesh-map-array" count="8"> 0.00000 0.00000 1.00000 0.00000 0.00000 1.00000 1.00000 1.00000</float_array>
        <technique_common>
          <accessor count="4" source="#prim-Mesh-map-array" stride="2">
            <param name="U" type="float"/>
            <param name="V" type="float"/>
          </accessor>
        </technique_common>
      </source>
      <vertices id="prim-Mesh-vertices">
        <input semantic="POSITION" source="#prim-Mesh-positions"/>
      </vertices>
      <triangles count="2" material="prim-Material">
        <input offset="0" semantic="VERTEX" source="#prim-Mesh-vertices"/>
        <input offset="1" semantic="NORMAL" source="#prim-Mesh-normals"/>
        <input offset="2" semantic="TEXCOORD" source="#prim-Mesh-map"/>
        <p> 0 0 0 1 2 1 3 4 3 3 5 3 2 3 2 0 1 0</p>
      </triangles>
    </mesh>
  </geometry>
</library_geometries>
<library_visual_scenes>
  <visual_scene id="Scene">
    <node id="prim">
      <scale>0.50196 0.50196 0.50196</scale>
      <instance_geometry url="#prim-Mesh">
        <bind_material>
          <technique_common>
            <instance_material symbol="prim-Material" target="#prim-Material">
              <bind_vertex_input input_semantic="TEXCOORD" input_set="1" semantic="prim-tx-ch"/>
            </instance_material>
          </technique_common>
        </bind_material>
      </instance_geometry>
    </node>
  </visual_scene>
</library_visual_scenes>
<scene>
  <instance_visual_scene url="#Scene"/>
</scene>
</COLLADA>
)";

// The same plane as OBJ. Its indices are 1-based and in v/vt/vn order, so the DAE corner (1 2 1)
// becomes 2/2/3.
constexpr char PlaneObj[] = R"(# Exported from QUORIN
mtllib prim-Collada.mtl
o QUORIN_PELMO
#4 vertices, 2 faces
v  -0.99219 0.00000 -0.99219
v  0.99219 0.00000 -0.99219
v  -0.99219 0.00000 0.99219
v  0.99219 0.00000 0.99219
vt  0.00000 0.00000
vt  1.00000 0.00000
vt  0.00000 1.00000
vt  1.00000 1.00000
vn  0.00000 -1.00000 0.00000
vn  0.00000 -1.00000 0.00000
vn  0.00000 -1.00000 0.00000
vn  -0.00000 -1.00000 0.00000
vn  0.00000 -1.00000 0.00000
vn  0.00000 -1.00000 0.00000
f 1/1/1 2/2/3 4/4/5
f 4/4/6 3/3/4 1/1/2
)";

TEST_F(ColladaWriter, SmallPlaneDocumentAndObjAreExact) {
    // A 2 x 2 grid, so every byte of the expected text can be checked by hand.
    CSInit(*cs, SCTYPE_PLANE, 2, 2);
    Settings.SaveLOD = false;
    Settings.SaveCubePhisics = false;
    Settings.SaveOBJ2 = true;
    AuthorText = "A & <B> \"C\"";
    ASSERT_TRUE(Save("prim.dae", "prim-tx.png").Ok());
    // With levels and physics box off, only the one document and the OBJ pair are written.
    EXPECT_EQ(Files(), (std::set<std::string>{"prim.dae", "prim-Collada.obj", "prim-Collada.mtl"}));

    const std::string dae = test::ReadFileText(dir / "prim.dae");
    // The BOM is checked here and cut off below, since PlaneDae begins at the XML declaration.
    ASSERT_TRUE(dae.starts_with(Bom));
    EXPECT_EQ(WithoutDates(dae.substr(Bom.size())), PlaneDae);
    const auto created = dae.find("<created>"), modified = dae.find("<modified>");
    // The offsets 9 and 10 are the lengths of the two tags; the created and modified dates must be
    // the same 19 characters.
    EXPECT_EQ(dae.substr(created + 9, 19), dae.substr(modified + 10, 19));

    // The OBJ and its material file are plain text without a byte-order mark.
    EXPECT_EQ(test::ReadFileText(dir / "prim-Collada.obj"), PlaneObj);
    // The material file names one material and points map_Kd at the texture name given to the
    // save.
    EXPECT_EQ(test::ReadFileText(dir / "prim-Collada.mtl"), "newmtl vesko\nmap_Kd prim-tx.png\n");
}

// Grids one column wide, or a torus one row high, hold faces whose corners
// meet; the mesh OBJ has none of them, and its count comment says how many
// faces it holds.
TEST_F(ColladaWriter, MeshObjHasNoFaceWithoutThreeDistinctVertices) {
    // Only the mesh OBJ is of interest, so levels and the physics box are switched off.
    Settings.SaveLOD = false;
    Settings.SaveCubePhisics = false;
    Settings.SaveOBJ2 = true;
    const std::tuple<TScType, int, int> shapes[] = {
        {SCTYPE_TORUS, 2, 2},  {SCTYPE_TORUS, 2, 9}, {SCTYPE_TORUS, 9, 2}, {SCTYPE_CYLINDER, 2, 9},
        {SCTYPE_SPHERE, 2, 9}, {SCTYPE_PLANE, 2, 9}, {SCTYPE_SPHERE, 9, 9}};
    for (const auto& [type, w, h] : shapes) {
        SCOPED_TRACE(testing::Message() << int(type) << " " << w << "x" << h);
        CSInit(*cs, type, w, h);
        // Empties the folder for each shape, so that an earlier shape's files cannot force renamed
        // outputs.
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove(e.path());
        ASSERT_TRUE(Save("prim.dae", "prim-tx.png").Ok());
        std::istringstream obj(test::ReadFileText(dir / "prim-Collada.obj"));
        int faces = 0, counted = -1;
        for (std::string line; std::getline(obj, line);) {
            if (line.starts_with("#") && line.ends_with(" faces"))
                counted = std::stoi(line.substr(line.find(", ") + 2));
            if (!line.starts_with("f ")) continue;
            ++faces;
            std::istringstream corners(line.substr(2));
            std::set<int> vertices;
            // stoi stops at the first slash, so "4/4/6" gives vertex 4; a set of fewer than three
            // means corners share a vertex.
            for (std::string corner; corners >> corner;) vertices.insert(std::stoi(corner));
            EXPECT_EQ(vertices.size(), 3u) << line;
        }
        // Stays -1 if the header line is missing, which fails here.
        EXPECT_EQ(counted, faces);
    }
}

// The CRC-32 of a written file, its dates blanked: large exports are compared
// with what the plain way of building and printing them wrote, byte for byte.
uint32_t CrcWithoutDates(const fs::path& File) {
    // Only the first created and modified tags are blanked, each over the 19 date characters, so
    // files differing only in export time give the same CRC.
    std::string text = test::ReadFileText(File);
    for (const std::string_view tag : {"<created>", "<modified>"})
        if (const size_t at = text.find(tag); at != std::string::npos) text.replace(at + tag.size(), 19, 19, '0');
    // zlib's crc32 starting from 0; the size cast limits files to what uInt holds.
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(text.data()), uInt(text.size())));
}

TEST_F(ColladaWriter, LargeExportsKeepEveryByte) {
    // Crc maps each file the case must write to its CRC-32 with dates zeroed; files not named are
    // not checked.
    struct Case {
        TScType Type;
        int W, H;
        bool Levels;
        int Optimize;
        double HardAngle;
        std::map<std::string, uint32_t> Crc;
    };
    const Case cases[] = {
        {SCTYPE_SPHERE,
         257,
         257,
         true,
         1,
         75,
         {{"prim-lowest.dae", 3858205345u},
          {"prim-low.dae", 2238526615u},
          {"prim-medium.dae", 106788290u},
          {"prim-high.dae", 851352140u},
          {"prim-phisics.dae", 2068352988u},
          {"prim-Collada.obj", 1627754725u}}},
        {SCTYPE_TORUS, 257, 257, false, 2, 30, {{"prim.dae", 1683324466u}}},
        {SCTYPE_CYLINDER, 200, 257, false, 0, 180, {{"prim.dae", 1429993687u}}},
        {SCTYPE_PLANE, 257, 131, false, 1, 0, {{"prim.dae", 3452664177u}}},
    };
    // One generator for all cases: each shape depends on the numbers drawn by the cases before it,
    // so reordering or adding a case changes the expected CRCs that follow it.
    test::Lcg rnd{4321};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.Type) << " " << c.W << "x" << c.H);
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove(e.path());
        test::Irregular(*cs, c.Type, c.W, c.H, rnd, true);
        // Levels, physics box and OBJ go on and off together; without them the single document is
        // named prim.dae.
        Settings.SaveLOD = c.Levels;
        Settings.SaveCubePhisics = c.Levels;
        Settings.SaveOBJ2 = c.Levels;
        Settings.OptimizeMesh = c.Optimize;
        Settings.HardAngle = c.HardAngle;
        ASSERT_TRUE(Save("prim.dae", "prim-tx.png").Ok());
        for (const auto& [name, crc] : c.Crc) EXPECT_EQ(CrcWithoutDates(dir / name), crc) << name;
    }
}

// Grids whose every level already has triangles keep every byte of every level.
TEST_F(ColladaWriter, LevelsWithTrianglesKeepTheirBytes) {
    // Each case seeds its own generator with its grid size, so cases do not depend on one another.
    struct Case {
        TScType Type;
        int Size;
        uint32_t Lowest, Low, Medium, High;
    };
    const Case cases[] = {
        {SCTYPE_SPHERE, 33, 4091994896u, 3874181050u, 2532817815u, 3753401374u},
        {SCTYPE_TORUS, 33, 3325435962u, 1658267993u, 3644083045u, 2441766618u},
        {SCTYPE_PLANE, 33, 2013399789u, 2148083281u, 84266631u, 1283995394u},
        {SCTYPE_CYLINDER, 33, 1117093277u, 1839333426u, 3961190454u, 3115474072u},
        {SCTYPE_SPHERE, 65, 2938795495u, 989616371u, 1519487998u, 3572414292u},
        {SCTYPE_TORUS, 65, 2891911472u, 4175579039u, 864694885u, 1424864670u},
        {SCTYPE_PLANE, 65, 4027138430u, 922787584u, 2806549359u, 1722902332u},
        {SCTYPE_CYLINDER, 65, 663268284u, 27514966u, 2985976982u, 3505323981u},
    };
    // Set once for all cases; other settings keep the values the fixture starts with.
    Settings.SaveLOD = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.Type) << " " << c.Size << "x" << c.Size);
        for (const auto& e : fs::directory_iterator(dir.Path())) fs::remove(e.path());
        test::Lcg rnd{uint32_t(c.Size)};
        test::Irregular(*cs, c.Type, c.Size, c.Size, rnd, true);
        ASSERT_TRUE(Save("prim.dae", "prim-tx.png").Ok());
        EXPECT_EQ(CrcWithoutDates(dir / "prim-lowest.dae"), c.Lowest);
        EXPECT_EQ(CrcWithoutDates(dir / "prim-low.dae"), c.Low);
        EXPECT_EQ(CrcWithoutDates(dir / "prim-medium.dae"), c.Medium);
        EXPECT_EQ(CrcWithoutDates(dir / "prim-high.dae"), c.High);
    }
}

TEST_F(ColladaWriter, WithoutTextureNoImageButTheTextureCoordinatesStay) {
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    Settings.SaveLOD = false;
    Settings.SaveOBJ2 = true;
    // An empty texture name requests a save without an image.
    ASSERT_TRUE(Save("prim.dae", "").Ok());
    for (const char* name : {"prim.dae", "prim-phisics.dae"}) {
        SCOPED_TRACE(name);
        const TDae d = ReadDae(dir / name);
        ExpectConsistent(d, QStringLiteral("prim-Mesh"));
        // Without an image there is no image library and no texture binding, yet the mesh keeps
        // its TEXCOORD input and a non-empty map array.
        EXPECT_FALSE(d.HasImages);
        EXPECT_FALSE(d.HasBindVertexInput);
        EXPECT_TRUE(d.HasTexcoordInput);
        EXPECT_GT(d.ArrayCount.at(QStringLiteral("prim-Mesh-map-array")), 0);
        // The diffuse channel falls back to a plain white colour in place of the sampler.
        EXPECT_NE(test::ReadFileText(dir / name).find("<diffuse><color>1.0 1.0 1.0 1.0</color></diffuse>"),
                  std::string::npos);
    }
    // The material file then has no map_Kd line.
    EXPECT_EQ(test::ReadFileText(dir / "prim-Collada.mtl"), "newmtl vesko\n");
}

TEST_F(ColladaWriter, DefaultExportWritesTheLevelsAndThePhysicsBoxWithSharedIds) {
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    // Checked again after the save: the export must leave this setting as it found it.
    Settings.HardAngle = 42;
    ASSERT_TRUE(Save("prim.dae", "prim-tx.png").Ok());
    // Without OBJ2, the default export writes four levels and the physics box, and no single
    // prim.dae.
    EXPECT_EQ(Files(), (std::set<std::string>{"prim-lowest.dae", "prim-low.dae", "prim-medium.dae", "prim-high.dae",
                                              "prim-phisics.dae"}));
    EXPECT_EQ(Settings.HardAngle, 42);

    // Level 0 is the finest (high) and level 3 the coarsest (lowest).
    const std::pair<const char*, int> levels[] = {
        {"prim-lowest.dae", 3}, {"prim-low.dae", 2}, {"prim-medium.dae", 1}, {"prim-high.dae", 0}};
    for (const auto& [name, L] : levels) {
        SCOPED_TRACE(name);
        const TDae d = ReadDae(dir / name);
        ExpectConsistent(d, QStringLiteral("prim-Mesh"));
        EXPECT_EQ(d.NodeId, QStringLiteral("prim"));
        EXPECT_EQ(d.ImageRef, QStringLiteral("prim-tx.png"));
        const std::set<QString> ids(d.Ids.begin(), d.Ids.end());
        // Material and image ids are the same in every level, derived from the file and texture
        // names.
        EXPECT_TRUE(ids.count(QStringLiteral("prim-Material")) && ids.count(QStringLiteral("prim-tx-img")));
        EXPECT_EQ(d.Triangles, TrianglesOfLevel(*cs, L));
    }

    const TDae box = ReadDae(dir / "prim-phisics.dae");
    ExpectConsistent(box, QStringLiteral("prim-Mesh"));
    EXPECT_EQ(box.NodeId, QStringLiteral("prim"));
    // A box: 12 triangles, 8 corners, and 36 normals, one per triangle corner; its 8 texture
    // coordinates are all zero.
    EXPECT_EQ(box.Triangles, 12);
    EXPECT_EQ(box.ArrayCount.at(QStringLiteral("prim-Mesh-positions-array")), 8 * 3);
    EXPECT_EQ(box.ArrayCount.at(QStringLiteral("prim-Mesh-normals-array")), 36 * 3);
    const auto& map = box.Values.at(QStringLiteral("prim-Mesh-map-array"));
    EXPECT_EQ(map, std::vector<double>(16, 0.0));
    // Every corner lies at the shape's least or greatest value on each axis.
    TDbl3D lo{1, 1, 1}, hi{-1, -1, -1};
    for (int i = 0; i < cs->CPMaxI; ++i)
        for (int j = 0; j < cs->CPMaxJ; ++j)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], cs->CP[i][j][k]);
                hi[k] = std::max(hi[k], cs->CP[i][j][k]);
            }
    const auto& corners = box.Values.at(QStringLiteral("prim-Mesh-positions-array"));
    for (size_t c = 0; c < corners.size(); ++c) {
        const double x = corners[c];
        // Entry c is on axis c % 3: entry 4 is the second corner's y.
        EXPECT_TRUE(std::fabs(x - lo[c % 3]) < 1e-5 || std::fabs(x - hi[c % 3]) < 1e-5) << c;
    }
}

TEST_F(ColladaWriter, DottedAndOddNamesKeepTheirFilesApartAndGiveValidIds) {
    CSInit(*cs, SCTYPE_TORUS, 33, 33);
    // Holds the texture of the third case, whose path contains a space.
    fs::create_directory(dir / "tx dir");
    struct Case {
        std::string Name, Tx;
        QString Id, ImageRef;
    };
    // ImageRef is the texture path made relative and percent-encoded: space becomes %20, & %26, #
    // %23, % %25 and brackets %5B and %5D, while the folder slash stays.
    const Case cases[] = {
        {"my prim.v1.dae", "my prim.v1-tx.png", QStringLiteral("my_prim_v1"), QStringLiteral("my%20prim.v1-tx.png")},
        {"Scene.dae", "", QStringLiteral("_Scene"), {}},
        {"1 a&b<c>\"d#%[x].dae", "tx dir/1 a&b#%[x]-tx.png", QStringLiteral("_1_a_b_c__d___x_"),
         QStringLiteral("tx%20dir/1%20a%26b%23%25%5Bx%5D-tx.png")},
    };
    std::vector<fs::path> documents;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Save(c.Name, c.Tx).Ok());
        // Cuts ".dae", the last four characters, so "my prim.v1" keeps its inner dot in every file
        // name.
        const std::string base = c.Name.substr(0, c.Name.size() - 4);
        for (const char* suffix : {"-lowest", "-low", "-medium", "-high", "-phisics"}) {
            const fs::path file = dir / (base + suffix + ".dae");
            ASSERT_TRUE(fs::exists(file)) << file;
            const TDae d = ReadDae(file);
            ExpectConsistent(d, c.Id + QStringLiteral("-Mesh"));
            EXPECT_EQ(d.NodeId, c.Id);
            EXPECT_EQ(d.ImageRef, c.ImageRef);
            // Without the tools, only the reader's own checks run; documents are gathered for one
            // schema run at the end.
            if (tools.Ready()) {
                documents.push_back(file);
                EXPECT_EQ(tools.Faces(file), d.Triangles);
            }
        }
    }
    // Stays empty when the tools are missing, and xmllint is then not called.
    if (!documents.empty()) {
        const TRun v = tools.Validate(documents);
        EXPECT_EQ(v.Code, 0) << v.Out;
    }
}

TEST_F(ColladaWriter, TextureInAnotherFolderIsReferencedRelatively) {
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    Settings.SaveLOD = false;
    Settings.SaveOBJ2 = true;
    fs::create_directories(dir / "doc");
    fs::create_directories(dir / "tx");
    // Document and texture lie in sibling folders, so the reference must climb out of doc.
    ASSERT_TRUE(Save("doc/prim.dae", "tx/prim-tx.png").Ok());
    EXPECT_EQ(ReadDae(dir / "doc/prim.dae").ImageRef, QStringLiteral("../tx/prim-tx.png"));
    EXPECT_EQ(test::ReadFileText(dir / "doc/prim-Collada.mtl"), "newmtl vesko\nmap_Kd ../tx/prim-tx.png\n");
}

TEST_F(ColladaWriter, EveryDocumentValidatesAndLoadsInAssimp) {
    REQUIRE_TOOLS();
    Settings.SaveOBJ2 = true;
    std::vector<fs::path> documents;
    // Four shapes, each with and without levels, in folders of their own so that no save finds
    // earlier files under the same names.
    for (const TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER}) {
        for (const bool lod : {true, false}) {
            SCOPED_TRACE(testing::Message() << "type " << int(type) << (lod ? " with levels" : " one level"));
            CSInit(*cs, type, 33, 33);
            Settings.SaveLOD = lod;
            const std::string folder = std::to_string(int(type)) + (lod ? "lod" : "one");
            fs::create_directory(dir / folder);
            ASSERT_TRUE(Save(folder + "/prim.dae", folder + "/prim-tx.png").Ok());

            // The physics box is written in both modes; its triangle count comes from the box
            // built apart.
            std::vector<std::pair<std::string, int>> expected = {{"prim-phisics.dae", TrianglesOfBox(*cs)}};
            if (lod) {
                const char* suffixes[] = {"high", "medium", "low", "lowest"};
                for (int L = 0; L < 4; ++L)
                    expected.emplace_back(std::string("prim-") + suffixes[L] + ".dae", TrianglesOfLevel(*cs, L));
            } else {
                expected.emplace_back("prim.dae", TrianglesOfLevel(*cs, 0));
            }
            for (const auto& [name, triangles] : expected) {
                SCOPED_TRACE(name);
                const fs::path file = dir / folder / name;
                // A zero count would let an empty document pass, so each expected count must be
                // positive.
                ASSERT_GT(triangles, 0);
                EXPECT_EQ(ReadDae(file).Triangles, triangles);
                documents.push_back(file);
                std::string out;
                EXPECT_EQ(tools.Faces(file, &out), triangles) << out;
            }
            // The OBJ is built from level 0, so assimp must load as many faces as the finest level
            // has.
            EXPECT_EQ(tools.Faces(dir / folder / "prim-Collada.obj"), TrianglesOfLevel(*cs, 0));
        }
    }
    // One xmllint run for all 40 documents, since loading the schema takes most of a run.
    const TRun v = tools.Validate(documents);
    EXPECT_EQ(v.Code, 0) << v.Out;
}

// Small shapes keep enough points around a seam (and from pole to pole) that
// every level holds triangles: assimp reads each document whole, and every
// document is valid. The coarsest levels of a 9 x 9 grid are 3 x 5 points
// (2 x 5 for the plane, whose two columns do not meet).
TEST_F(ColladaWriter, SmallShapesHaveTrianglesAtEveryLevel) {
    // Marks cases where the coarsest levels are only required to have some triangles.
    constexpr int Some = -1;
    struct Case {
        TScType Type;
        int W, H, Coarsest;
    };
    // A 2 x 5-point plane has 1 x 4 cells of 2 triangles each, the 8 expected for the 9 x 9 plane.
    const Case cases[] = {
        {SCTYPE_SPHERE, 9, 9, 12},     {SCTYPE_TORUS, 9, 9, 16},    {SCTYPE_CYLINDER, 9, 9, 16},
        {SCTYPE_PLANE, 9, 9, 8},       {SCTYPE_SPHERE, 8, 8, Some}, {SCTYPE_TORUS, 8, 8, Some},
        {SCTYPE_CYLINDER, 8, 8, Some}, {SCTYPE_SPHERE, 3, 3, Some}, {SCTYPE_CYLINDER, 65, 2, Some},
    };
    std::vector<fs::path> documents;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.Type) << " " << c.W << "x" << c.H);
        CSInit(*cs, c.Type, c.W, c.H);
        const std::string folder = std::to_string(int(c.Type)) + "-" + std::to_string(c.W) + "x" + std::to_string(c.H);
        fs::create_directory(dir / folder);
        ASSERT_TRUE(Save(folder + "/prim.dae", folder + "/prim-tx.png").Ok());
        for (const char* name : {"prim-lowest.dae", "prim-low.dae", "prim-medium.dae", "prim-high.dae"}) {
            SCOPED_TRACE(name);
            const fs::path file = dir / folder / name;
            const TDae d = ReadDae(file);
            ExpectConsistent(d, QStringLiteral("prim-Mesh"));
            // The prefix matches both prim-lowest and prim-low, the two coarsest levels.
            const bool coarsest = std::string_view(name).starts_with("prim-low");
            if (coarsest && c.Coarsest != Some)
                EXPECT_EQ(d.Triangles, c.Coarsest);
            else
                EXPECT_GT(d.Triangles, 0);
            if (!tools.Ready()) continue;
            documents.push_back(file);
            std::string out;
            EXPECT_EQ(tools.Faces(file, &out), d.Triangles) << out;
        }
    }
    if (!documents.empty()) {
        const TRun v = tools.Validate(documents);
        EXPECT_EQ(v.Code, 0) << v.Out;
    }
}

// The save command asks about what CSSaveToDAEFiles names before the export,
// so under every setting the names are the files written, in order.
TEST_F(ColladaWriter, TheFilesNamedAreTheFilesWritten) {
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    struct Case {
        bool LOD, OBJ2, Physics;
        std::vector<std::string> Files;
    };
    // Suffixes starting with a dot join the base directly and the rest after a hyphen; the order
    // listed is the order CSSaveToDAEFiles must return.
    const Case cases[] = {
        {true, false, true, {"lowest.dae", "low.dae", "medium.dae", "high.dae", "phisics.dae"}},
        {false, true, false, {".dae", "Collada.mtl", "Collada.obj"}},
        {true,
         true,
         true,
         {"lowest.dae", "low.dae", "medium.dae", "high.dae", "Collada.mtl", "Collada.obj", "phisics.dae"}},
        {false, false, false, {".dae"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        Settings.SaveLOD = c.LOD;
        Settings.SaveOBJ2 = c.OBJ2;
        Settings.SaveCubePhisics = c.Physics;
        // A name of its own per case, with a dot inside that the names keep.
        const std::string base = "p" + std::to_string(++n) + ".v1";
        SCOPED_TRACE(base);
        QStringList expected;
        std::set<std::string> files;
        for (const std::string& f : c.Files) {
            // For base "p2.v1", ".dae" gives "p2.v1.dae" and "Collada.mtl" gives
            // "p2.v1-Collada.mtl".
            const std::string name = f.starts_with('.') ? base + f : base + '-' + f;
            expected << Q(name);
            files.insert(name);
        }
        // QStringList equality also compares order.
        EXPECT_EQ(CSSaveToDAEFiles(Q(base + ".dae")), expected);
        const std::set<std::string> before = Files();
        // Compared as the files this save added, since the folder holds earlier cases' output.
        ASSERT_TRUE(Save(base + ".dae", "").Ok());
        std::set<std::string> added;
        for (const std::string& f : Files())
            if (!before.contains(f)) added.insert(f);
        EXPECT_EQ(added, files);
    }
}

TEST_F(ColladaWriter, OverwriteOnReplacesFilesWithoutAskingAgain) {
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    // With overwriting on, the old content is replaced under the same name.
    Settings.FileOverWrite = true;
    test::WriteFileText(dir / "prim-low.dae", "old");
    ASSERT_TRUE(Save("prim.dae", "").Ok());
    // The file written over now starts with the BOM, so it holds a new document and not the old
    // text.
    EXPECT_TRUE(test::ReadFileText(dir / "prim-low.dae").starts_with(Bom));
    // Four levels and the physics box: the replaced file was not written a second time under
    // another name.
    EXPECT_EQ(Files().size(), 5u);
    EXPECT_TRUE(dialogs.Questions.empty());  // the save command asked before the export
    EXPECT_TRUE(FileNameNewMsg.isEmpty());
}

TEST_F(ColladaWriter, OverwriteOffWritesFreeNamesAndReportsThem) {
    CSInit(*cs, SCTYPE_SPHERE, 9, 9);
    Settings.FileOverWrite = false;
    Settings.SaveOBJ2 = true;
    // Existing files under two of the names the export would use.
    test::WriteFileText(dir / "prim-low.dae", "old");
    test::WriteFileText(dir / "prim-Collada.mtl", "old");
    ASSERT_TRUE(Save("prim.dae", "").Ok());
    EXPECT_EQ(test::ReadFileText(dir / "prim-low.dae"), "old");
    EXPECT_EQ(test::ReadFileText(dir / "prim-Collada.mtl"), "old");
    // Only the two names in use get the _001 suffix; the others keep their plain names.
    EXPECT_EQ(Files(), (std::set<std::string>{"prim-lowest.dae", "prim-low.dae", "prim-low_001.dae", "prim-medium.dae",
                                              "prim-high.dae", "prim-phisics.dae", "prim-Collada.obj",
                                              "prim-Collada.mtl", "prim-Collada_001.mtl"}));
    // The OBJ must refer to the material file under the name actually written.
    EXPECT_TRUE(test::ReadFileText(dir / "prim-Collada.obj")
                    .starts_with("# Exported from QUORIN\nmtllib "
                                 "prim-Collada_001.mtl\n"));
    // One line per renamed file, in write order, joined by CRLF.
    EXPECT_EQ(FileNameNewMsg, QStringLiteral("File name was renamed to \"prim-low_001.dae\".\r\n"
                                             "File name was renamed to \"prim-Collada_001.mtl\"."));
    EXPECT_TRUE(dialogs.Questions.empty());
}

// A file that cannot be written fails the export before any file is
// created, and the hard-angle setting is as before.
TEST_F(ColladaWriter, AFailedWriteCreatesNoFileAndRestoresTheState) {
    CSInit(*cs, SCTYPE_CYLINDER, 17, 9);
    Settings.SaveOBJ2 = true;
    struct Case {
        std::string Name, Blocked, Failing;
        std::set<std::string> Written;  // the blocking folder only
    };
    // Failing is the file the error message must name; Written is what the folder holds
    // afterwards.
    const Case cases[] = {
        {"missing/prim.dae", "", "prim-lowest.dae", {}},
        {"a/prim.dae", "a/prim-Collada.mtl", "prim-Collada.mtl", {"prim-Collada.mtl"}},
        {"b/prim.dae", "b/prim-phisics.dae", "prim-phisics.dae", {"prim-phisics.dae"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A folder in place of a file: the file can be neither created nor replaced.
        if (!c.Blocked.empty()) fs::create_directories(dir / c.Blocked);
        // Set before each save, so a change made by the failing export would be seen.
        Settings.HardAngle = 42;
        const TIOResult r = Save(c.Name, "");
        EXPECT_FALSE(r.Ok());
        EXPECT_TRUE(r.Message.contains(QString::fromStdString(c.Failing))) << r.Message.toStdString();
        EXPECT_EQ(Settings.HardAngle, 42);
        const fs::path folder = (dir / c.Name).parent_path();
        std::set<std::string> written;
        // The missing folder is never created, so it has nothing to list.
        if (fs::exists(folder))
            for (const auto& e : fs::directory_iterator(folder)) written.insert(e.path().filename().string());
        EXPECT_EQ(written, c.Written);
    }
}

// The texture, the levels, the companion OBJ with its material and the
// physics box are one set: a save that fails part-way (the disk full at the
// largest document) or is killed while its files are written replaces and
// creates none of them, and says which file failed and why; the next save
// puts the whole new set in place and removes what the killed ones left.
TEST_F(ColladaWriter, ASaveThatFailsOrIsKilledPartWayLeavesTheOldSet) {
    Settings.SaveLOD = true;
    Settings.SaveOBJ2 = true;
    Settings.SaveCubePhisics = true;
    Settings.FileOverWrite = true;
    // The working texture is the program's own: put back whatever happens here.
    const struct TKeepTexture {
        // Copies the program-wide texture now; the destructor copies it back when the test ends,
        // even after a failed ASSERT.
        QImage Saved = TxBmp;
        ~TKeepTexture() { TxBmp = Saved; }
    } keep;
    test::Lcg rnd{99};
    test::Irregular(*cs, SCTYPE_SPHERE, 33, 33, rnd, true);
    TxBmp = QImage(64, 64, QImage::Format_ARGB32);
    TxBmp.fill(0xFF204060u);
    const QString folder = QString::fromStdString(dir.Path().string());
    QString name = Q("prim.dae");
    ASSERT_TRUE(SaveShape(SaveFormat(sfCollada), *cs, name).Ok());
    const std::map<QString, QByteArray> before = test::FolderFiles(folder);
    // Texture, four levels, OBJ, material file and physics box make eight files.
    ASSERT_EQ(before.size(), 8u);

    // A new shape and texture colour, so the new set differs from the old one.
    test::Irregular(*cs, SCTYPE_SPHERE, 33, 33, rnd, true);
    TxBmp.fill(0xFF806040u);
    // The set is written in the order texture, lowest, low, medium, high: a
    // limit under the high document's size lets the files before it through.
    const size_t limit = size_t(before.at(QStringLiteral("prim-high.dae")).size()) / 2;
    for (const char* earlier : {"prim-tx.png", "prim-lowest.dae", "prim-low.dae", "prim-medium.dae"})
        ASSERT_LT(size_t(before.at(QString::fromLatin1(earlier)).size()) * 3 / 2, limit) << earlier;
    TIOResult r;
    {
        // The limit applies only inside this block; the next saves run without it.
        const test::ScopedFileSizeLimit full(limit);
        r = SaveShape(SaveFormat(sfCollada), *cs, name);
    }
    EXPECT_EQ(r.Status, TIOStatus::Failed);
    EXPECT_TRUE(r.Message.startsWith(QStringLiteral("Cannot write ") + Q("prim-high.dae") + QStringLiteral(": ")))
        << r.Message.toStdString();
    // The message ends with the system's error text for the size limit.
    EXPECT_TRUE(r.Message.contains(QLatin1String("File too large"))) << r.Message.toStdString();
    // Compares names and bytes: nothing replaced, added or left behind, temporary files included.
    EXPECT_TRUE(test::FolderFiles(folder) == before) << "a file was replaced, added or left behind";

    // A kill after each file's new content is complete, before any rename.
    static int written, killAt;
    for (killAt = 1; killAt <= int(before.size()); ++killAt) {
        SCOPED_TRACE(testing::Message() << "killed after " << killAt << " files");
        written = 0;
        // The save runs in a child so that SIGKILL ends the child and not the test; the hook is
        // set there and never in the parent.
        const int code = test::InChildProcess([&] {
            SafeWriteStepHook = [](TSafeWriteStep Step, const fs::path&) {
                if (Step == TSafeWriteStep::Written && ++written == killAt) std::raise(SIGKILL);
            };
            SaveShape(SaveFormat(sfCollada), *cs, name);
            return 0;
        });
        // -1 is expected only when the child was killed; a 0 means the save ran to the end.
        ASSERT_EQ(code, -1) << "the save was not killed";
        std::map<QString, QByteArray> after = test::FolderFiles(folder);
        // Killed saves may leave .tmp files; only the real names must be as before.
        std::erase_if(after, [](const auto& F) { return F.first.endsWith(QLatin1String(".tmp")); });
        EXPECT_TRUE(after == before) << "the killed save replaced or added a file";
    }

    // A save with nothing in the way must succeed and tidy up.
    ASSERT_TRUE(SaveShape(SaveFormat(sfCollada), *cs, name).Ok());
    const std::map<QString, QByteArray> after = test::FolderFiles(folder);
    std::set<std::string> names, changed;
    for (const auto& [file, bytes] : after) {
        names.insert(file.toStdString());
        // Files with new bytes; the three checked below are among those rewritten.
        if (before.count(file) && before.at(file) != bytes) changed.insert(file.toStdString());
    }
    std::set<std::string> expected;
    for (const auto& [file, bytes] : before) expected.insert(file.toStdString());
    // No .tmp files from the killed saves remain; the names are exactly the old set.
    EXPECT_EQ(names, expected) << "the killed saves left files behind";
    EXPECT_TRUE(changed.count("prim-tx.png") && changed.count("prim-high.dae") && changed.count("prim-Collada.obj"));
}

}  // namespace
}  // namespace quorin
