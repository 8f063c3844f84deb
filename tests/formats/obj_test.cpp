/*
 * Tests for saving a control-point shape (TCS) as an OBJ file with its material and texture files,
 * and for loading OBJ files back into a grid. A fixture resets the shared globals Settings,
 * IODialogs, FileNameNewMsg and TxBmp around every test, sends any question to scripted dialogs,
 * and gives each test its own temporary folder. Grids are made with CSInit or FillRandom, written
 * with test::SaveOBJ, and then either inspected as text with Lines and CountPrefix or read back
 * with CSLoadFromOBJ and compared with ExpectNear and ExpectMerged. Import tests also check that
 * every failed load leaves exactly the default sphere. The last tests check the export against the
 * assimp command-line tool when it is installed.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "FileWriters.h"
#include "PathText.h"
#include "ScriptedDialogs.h"
#include "TempDir.h"
#include "TestShape.h"
#include "file_formats.h"
#include "grid.h"
#include "settings.h"
#include "shape_size.h"
#include "texture_bitmaps.h"
#include "uFMXIODialog.h"
#include "uFileIO.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Indexed by a stitching type's value in the traces, so its order must follow TScType from sphere
// to cylinder, the same order the loops over 0..3 rely on.
const char* const TypeNames[] = {"sphere", "torus", "plane", "cylinder"};

// std::getline splits on '\n' only, so a CR stays at the end of its line, and a final line end
// adds no empty line.
std::vector<std::string> Lines(const std::string& Text) {
    std::vector<std::string> lines;
    std::istringstream in(Text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Prefixes include the blank, so "v " counts vertex lines without also counting "vt " texture
// lines.
int CountPrefix(const std::vector<std::string>& Lines, const std::string& Prefix) {
    return int(std::count_if(Lines.begin(), Lines.end(), [&](const std::string& l) { return l.starts_with(Prefix); }));
}

// Every line gets a '\n', the last one included, which is the layout the exporter writes.
std::string Join(const std::vector<std::string>& Lines) {
    std::string s;
    for (const std::string& l : Lines) s += l + "\n";
    return s;
}

// Points inside the clamp range with seams and poles merged.
void FillRandom(TCS& CS, TScType Type, int W, int H, unsigned Seed) {
    // Sizes the grid first, so CP can take W x H points before the loops fill them.
    CSInit(CS, Type, W, H);
    // The fixed seed makes each case's grid reproducible, which the digest test depends on.
    std::mt19937 rng(Seed);
    std::uniform_real_distribution<double> coord(-0.99, 0.99);
    for (int i = 0; i < W; ++i)
        for (int j = 0; j < H; ++j) CS.CP[i][j] = {coord(rng), coord(rng), coord(rng)};
    // Merging afterwards makes the random points follow the seam and pole rules that ExpectMerged
    // checks after a load.
    CSMarge(CS, 0);
}

// Only the used CPMaxI x CPMaxJ part of CP is checked; any NaN or infinity fails.
bool AllFinite(const TCS& CS) {
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            for (double v : CS.CP[i][j])
                if (!std::isfinite(v)) return false;
    return true;
}

// Seams and poles joined as the stitching type says.
void ExpectMerged(const TCS& CS) {
    // a and b are the last column and row indices, for example 32 and 32 for a 33 x 33 grid.
    const int a = CS.CPMaxI - 1, b = CS.CPMaxJ - 1;
    // A plane has no seam or poles, so nothing has to match.
    if (CS.ScType == SCTYPE_PLANE) return;
    // Every other type closes in i, so column a must equal column 0 row by row.
    for (int j = 0; j <= b; ++j) ASSERT_EQ(CS.CP[a][j], CS.CP[0][j]) << "seam row " << j;
    for (int i = 0; i <= a; ++i) {
        // A sphere collapses each end row to one pole, so every point of row 0 equals CP[0][0] and
        // every point of row b equals CP[0][b].
        if (CS.ScType == SCTYPE_SPHERE) {
            ASSERT_EQ(CS.CP[i][0], CS.CP[0][0]) << "bottom pole " << i;
            ASSERT_EQ(CS.CP[i][b], CS.CP[0][b]) << "top pole " << i;
        }
        // A torus also closes in j, so its last row repeats its first; a cylinder stays open at
        // the ends.
        if (CS.ScType == SCTYPE_TORUS) {
            ASSERT_EQ(CS.CP[i][b], CS.CP[i][0]) << "last row " << i;
        }
    }
}

// An ASSERT failure here ends only this helper, so the calling test goes on, and the size checks
// keep the loops inside both grids.
void ExpectNear(const TCS& Got, const TCS& Want, double Tolerance) {
    ASSERT_EQ(Got.CPMaxI, Want.CPMaxI);
    ASSERT_EQ(Got.CPMaxJ, Want.CPMaxJ);
    for (int i = 0; i < Want.CPMaxI; ++i)
        for (int j = 0; j < Want.CPMaxJ; ++j)
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(Got.CP[i][j][k], Want.CP[i][j][k], Tolerance) << i << "," << j << " axis " << k;
}

class ObjFile : public ::testing::Test {
protected:
    // Dialogs point at the scripted ones so any question is recorded in dialogs.Questions instead
    // of being shown; the rename messages start empty.
    void SetUp() override {
        Settings = TSettings{};
        IODialogs = &dialogs;
        FileNameNewMsg.clear();
    }
    // Restores the window-less dialogs and clears the working texture so no test sees state left
    // by the one before.
    void TearDown() override {
        Settings = TSettings{};
        IODialogs = &NoWindowDialogs;
        FileNameNewMsg.clear();
        TxBmp = QImage();  // the next ARSet makes a fresh one
    }

    // Exports CS under "name" in the test folder and answers the OBJ's text.
    std::string Export(const TCS& CS, bool Triangles, const std::string& Name = "shape.obj") {
        // The name is taken relative to the test folder, and the .mtl and .png go beside it under
        // the same stem.
        fs::path file = dir / Name;
        // EXPECT rather than ASSERT, so the file is still read and a failed save shows up in the
        // text checks as well.
        EXPECT_TRUE(test::SaveOBJ(CS, file, Triangles).Ok());
        return test::ReadFileText(file);
    }

    // Writes Text to in.obj and returns CSLoadFromOBJ's result, 0 on success and -1 on failure in
    // these tests; a TypeHint of -1 lets the file decide the type, and the material path is
    // dropped.
    int Import(const std::string& Text, int TypeHint = -1) {
        const fs::path file = dir / "in.obj";
        test::WriteFileText(file, Text);
        fs::path mtl;
        return CSLoadFromOBJ(*cs, file, mtl, TypeHint);
    }

    // What a failed import must leave: the default sphere, merged and normalised.
    void ExpectDefaultShape(const TCS& CS) {
        // CSInit32 followed by CSOptimize builds the reference sphere that a failed import must
        // match exactly, with a tolerance of 0.
        auto d = test::NewGarbageCS();
        CSInit32(*d);
        CSOptimize(*d);
        ASSERT_EQ(CS.ScType, SCTYPE_SPHERE);
        ExpectNear(CS, *d, 0.0);
        ExpectMerged(CS);
    }

    test::TempDir dir;
    test::TScriptedDialogs dialogs;
    // Tests replace cs with a new object before most imports, so each load starts from a grid that
    // no earlier load has touched.
    std::unique_ptr<TCS> cs = test::NewGarbageCS();
};

TEST_F(ObjFile, ExportWritesTheLayoutOfEachStitchingType) {
    // Expected numbers of v, vt and f lines, the count comment and the first face line for one
    // type and face kind.
    struct Case {
        TScType type;
        bool triangles;
        int v, vt, f;
        const char* comment;
        const char* firstFace;
    };
    // A 33 x 33 grid: a = b = 32.
    const Case cases[] = {
        {SCTYPE_SPHERE, true, 994, 1087, 1984, "# 994 vertices, 1984 faces", "f 1/1/ 3/34/ 2/33/"},
        {SCTYPE_SPHERE, false, 996, 1089, 1024, "# 994 vertices, 1024 faces", "f 1/1/ 2/2/ 4/35/ 3/34/"},
        {SCTYPE_TORUS, true, 1024, 1089, 2048, "#1024 vertices, 2048 faces", "f 1/1/ 2/2/ 34/35/"},
        {SCTYPE_TORUS, false, 1024, 1089, 1024, "#1024 vertices, 2048 faces", "f 1/1/ 2/2/ 34/35/ 33/34/"},
        {SCTYPE_PLANE, true, 1089, 1089, 2048, "#1089 vertices, 2048 faces", "f 1/1/ 2/2/ 35/35/"},
        {SCTYPE_PLANE, false, 1089, 1089, 1024, "#1089 vertices, 2048 faces", "f 1/1/ 2/2/ 35/35/ 34/34/"},
        {SCTYPE_CYLINDER, true, 1056, 1089, 2048, "#1056 vertices, 2048 faces", "f 1/1/ 2/2/ 34/35/"},
        {SCTYPE_CYLINDER, false, 1056, 1089, 1024, "#1056 vertices, 2048 faces", "f 1/1/ 2/2/ 34/35/ 33/34/"},
    };
    // The C locale is saved and restored at the end, so later tests do not run under the German
    // locale.
    const std::string savedLocale = std::setlocale(LC_ALL, nullptr);
    // Under de_DE.UTF-8 printf-style formatting writes decimal commas, so setting that locale
    // checks that the exporter formats numbers without depending on it.
    const bool comma = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    if (!comma) std::printf("locale de_DE.UTF-8 not installed; files are written under the C locale only\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << TypeNames[c.type] << (c.triangles ? " triangles" : " quadrangles"));
        CSInit(*cs, c.type, 33, 33);
        const std::string text = Export(*cs, c.triangles);
        // The file starts with the three-byte UTF-8 byte-order mark, then the header comment, with
        // LF line ends only.
        ASSERT_TRUE(text.starts_with("\xEF\xBB\xBF# Exported from TORVEL Series\n"));
        EXPECT_TRUE(text.ends_with('\n'));
        EXPECT_EQ(text.find('\r'), std::string::npos);
        // substr(3) skips the byte-order mark before splitting, so the first line compares as
        // plain text.
        const std::vector<std::string> lines = Lines(text.substr(3));
        ASSERT_GT(lines.size(), 6u);
        const std::vector<std::string> head(lines.begin(), lines.begin() + 6);
        // The head is fixed at six lines: header comment, mtllib with the file's stem, object,
        // count comment, group and usemtl. Sphere count comments have a blank after '#'; the
        // others do not. For torus, plane and cylinder the comment gives the triangle count even
        // when quadrangles are written.
        EXPECT_EQ(head, (std::vector<std::string>{"# Exported from TORVEL Series", "mtllib shape.mtl", "o VESKO_PELMO",
                                                  c.comment, "g VESKO_default", "usemtl vesko"}));
        for (const std::string& l : lines)
            if (l.starts_with("v")) {
                // Covers both "v" and "vt" lines: no decimal comma, whatever the locale.
                ASSERT_EQ(l.find(','), std::string::npos) << l;
            }
        // Torus 32 x 32 = 1024 vertices with its seam and end rows shared; cylinder 32 x 33 =
        // 1056; plane 33 x 33 = 1089. A triangle sphere has 32 x 31 + 2 = 994, and its quadrangle
        // file holds two more v lines than its comment counts.
        EXPECT_EQ(CountPrefix(lines, "v "), c.v);
        EXPECT_EQ(CountPrefix(lines, "vt "), c.vt);
        EXPECT_EQ(CountPrefix(lines, "f "), c.f);
        // The line total leaves room for nothing else, so there are no normals, blank lines or
        // extra comments.
        EXPECT_EQ(int(lines.size()), 6 + c.v + c.vt + c.f);
        // Face lines come after all v and vt lines, so every line from the first face on is
        // checked as a face.
        const auto face = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l[0] == 'f'; });
        ASSERT_NE(face, lines.end());
        EXPECT_EQ(*face, c.firstFace);
        // Every corner names a vertex and a texture line that exist.
        for (auto it = face; it != lines.end(); ++it) {
            // substr(2) drops the "f " keyword, leaving only the blank-separated corners.
            std::istringstream corners(it->substr(2));
            int n = 0;
            for (std::string corner; corners >> corner; ++n) {
                int v = 0, t = 0;
                // Each corner is "v/t/" with an empty normal slot, so sscanf must read exactly two
                // numbers.
                ASSERT_EQ(std::sscanf(corner.c_str(), "%d/%d/", &v, &t), 2) << *it;
                // Indices are 1-based and must lie within the counts of v and vt lines.
                ASSERT_TRUE(v >= 1 && v <= c.v && t >= 1 && t <= c.vt) << *it;
                ASSERT_TRUE(corner.ends_with('/')) << *it;
            }
            // Triangles have three corners and quadrangles four; no face of another size is
            // written.
            ASSERT_EQ(n, c.triangles ? 3 : 4) << *it;
        }
    }
    std::setlocale(LC_ALL, savedLocale.c_str());
}

// A grid one column wide, or a torus one row high, gives faces whose corners
// name fewer than three vertices; they are left out and the count comment
// follows. A sphere's doubled poles are distinct vertices, so its pole
// quadrangles stay.
TEST_F(ObjFile, ExportLeavesOutFacesWithoutThreeDistinctVertices) {
    // faces is the number of f lines expected; comment is the exact count line written at line
    // index 3.
    struct Case {
        TScType type;
        int w, h;
        bool triangles;
        const char* comment;
        int faces;
    };
    const Case cases[] = {
        {SCTYPE_TORUS, 2, 2, true, "#1 vertices, 0 faces", 0},
        {SCTYPE_TORUS, 2, 2, false, "#1 vertices, 0 faces", 0},
        {SCTYPE_TORUS, 2, 9, true, "#8 vertices, 0 faces", 0},
        {SCTYPE_TORUS, 9, 2, false, "#8 vertices, 0 faces", 0},
        {SCTYPE_CYLINDER, 2, 9, true, "#9 vertices, 0 faces", 0},
        {SCTYPE_CYLINDER, 2, 9, false, "#9 vertices, 0 faces", 0},
        {SCTYPE_SPHERE, 2, 9, true, "# 9 vertices, 0 faces", 0},
        {SCTYPE_SPHERE, 2, 9, false, "# 9 vertices, 2 faces", 2},
        // Narrow but whole: every face stays.
        {SCTYPE_TORUS, 3, 3, false, "#4 vertices, 8 faces", 4},
        {SCTYPE_CYLINDER, 3, 2, true, "#4 vertices, 4 faces", 4},
        {SCTYPE_PLANE, 2, 2, true, "#4 vertices, 2 faces", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << TypeNames[c.type] << " " << c.w << "x" << c.h
                                        << (c.triangles ? " triangles" : " quadrangles"));
        // With w = 2 there is one column before the seam (a = 1), so a merged torus or cylinder's
        // faces fold onto two distinct vertices. Example: a 2 x 9 cylinder keeps 1 x 9 = 9
        // vertices and no faces.
        CSInit(*cs, c.type, c.w, c.h);
        // Counts are taken after the byte-order mark is skipped, so the count comment stays at
        // index 3.
        const std::vector<std::string> lines = Lines(Export(*cs, c.triangles).substr(3));
        ASSERT_GT(lines.size(), 6u);
        EXPECT_EQ(lines[3], c.comment);
        EXPECT_EQ(CountPrefix(lines, "f "), c.faces);
        for (const std::string& l : lines) {
            if (!l.starts_with("f ")) continue;
            std::istringstream corners(l.substr(2));
            std::vector<int> vertices;
            // std::stoi reads each corner's vertex number and stops at its first '/'.
            for (std::string corner; corners >> corner;) vertices.push_back(std::stoi(corner));
            std::sort(vertices.begin(), vertices.end());
            // After sorting, std::unique leaves one copy of each number, so this is the count of
            // distinct vertices in the face.
            EXPECT_GE(std::unique(vertices.begin(), vertices.end()) - vertices.begin(), 3) << l;
        }
    }
}

TEST_F(ObjFile, ExportScalesVerticesForSymmetryAndWritesMaterialAndTexture) {
    // A 9 x 17 sphere: a = 8 and b = 16, so 8 x 15 + 2 = 122 vertices and 9 x 17 - 2 = 151 texture
    // lines for triangles.
    CSInit(*cs, SCTYPE_SPHERE, 9, 17);
    TxBmp.fill(QColor(10, 200, 30));
    TxBmp.setPixelColor(3, 5, QColor(250, 1, 2, 128));
    std::vector<std::string> lines = Lines(Export(*cs, true));
    // The first vertex is the bottom pole, scaled by 128/127 while symmetry maximising is on:
    // -0.75 x 128/127 = -0.75590551 to eight decimals.
    EXPECT_EQ(lines[6], "v 0.00000000 0.00000000 -0.75590551");  // -0.75 x 128/127
    EXPECT_EQ(lines.back(), "f 121/142/ 114/143/ 122/151/") << "top fan of the last column";

    Settings.MaximizeWithSymmetry = false;
    lines = Lines(Export(*cs, true));
    // With MaximizeWithSymmetry off, the same point is written unscaled.
    EXPECT_EQ(lines[6], "v 0.00000000 0.00000000 -0.75000000");
    // The texture coordinates of the first side-wall row: j = 1 of 16.
    EXPECT_EQ(lines[6 + 122 + 8], "vt 0.00000000 0.06250000");

    // The material file holds only the material name and a map_Kd naming the PNG beside it.
    EXPECT_EQ(test::ReadFileText(dir / "shape.mtl"), "newmtl vesko\nmap_Kd shape.png\n");
    QImage texture;
    ASSERT_TRUE(texture.load(QString::fromStdString((dir / "shape.png").string()), "PNG"));
    // The texture is written at the working size, TxWidth x TxHeight, which the next line pins to
    // 128 x 256.
    EXPECT_EQ(texture.size(), QSize(TxWidth, TxHeight));
    EXPECT_EQ(texture.size(), QSize(8 * 16, 16 * 16));
    // The working texture as it is, alpha included.
    EXPECT_EQ(texture.pixelColor(0, 0), QColor(10, 200, 30));
    EXPECT_EQ(texture.pixelColor(3, 5), QColor(250, 1, 2, 128));
}

// The written text of every stitching type and face kind pinned by its
// digest, and the texture file decoding to the working texture's pixels, so
// that a faster export writes the same.
TEST_F(ObjFile, ExportKeepsItsTextAndTexturePixels) {
    // One MD5 digest per stitching type, written as lowercase hex: column 0 for triangles, column
    // 1 for quadrangles.
    const char* const digests[4][2] = {{"eccdba683c377d411f4ec94191e5c56b", "1276baaf1937a1d29767440b1b3dd840"},
                                       {"bf85d143937ab2c3bfb5669f04ceb428", "6923fa9e158225e5ecab385bdfd388d1"},
                                       {"84ad15f1d03ac49bb227486a845ef367", "2087bbc6c7b2fc2cf06895597658692b"},
                                       {"cfc990174a1f7591cb308dbf9ac637a7", "191fa0db87b77749d50e2b3979ed4edf"}};
    for (int type = SCTYPE_SPHERE; type <= SCTYPE_CYLINDER; ++type) {
        // A fixed seed per type, so each grid, and with it each digest, stays the same from run to
        // run.
        FillRandom(*cs, TScType(type), 17, 9, unsigned(type + 3));
        // A fresh ARGB32 image filled with raw random words, alpha included, so every channel must
        // survive the PNG.
        TxBmp = QImage(TxWidth, TxHeight, QImage::Format_ARGB32);
        std::mt19937 rng(static_cast<unsigned>(type));
        for (int y = 0; y < TxBmp.height(); ++y)
            for (int x = 0; x < TxBmp.width(); ++x) TxBmp.setPixel(x, y, rng());
        for (const bool triangles : {true, false}) {
            SCOPED_TRACE(testing::Message() << TypeNames[type] << (triangles ? " triangles" : " quadrangles"));
            const std::string text = Export(*cs, triangles);
            EXPECT_EQ(QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Md5)
                          .toHex()
                          .toStdString(),
                      digests[type][triangles ? 0 : 1]);
            QImage texture;
            ASSERT_TRUE(texture.load(QString::fromStdString((dir / "shape.png").string()), "PNG"));
            // The loaded PNG is converted to ARGB32 first, since loading may give another format;
            // then every pixel must equal the working texture.
            EXPECT_EQ(texture.convertToFormat(QImage::Format_ARGB32), TxBmp);
        }
    }
}

TEST_F(ObjFile, UnknownStitchingTypeWritesOnlyTheHeader) {
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    // Seven is no stitching type the exporter knows.
    cs->ScType = TScType(7);
    // Only the first three header lines are written, with no count comment, material line or
    // geometry.
    EXPECT_EQ(Export(*cs, false), "\xEF\xBB\xBF# Exported from TORVEL Series\nmtllib shape.mtl\no VESKO_PELMO\n");
}

// The save command asks before replacing what CSSaveToOBJFiles names, so the
// names are exactly the files written, and the export replaces them without
// a question of its own. A name with dots keeps them.
TEST_F(ObjFile, ExportReplacesTheFilesItNamesWithoutAsking) {
    CSInit(*cs, SCTYPE_TORUS, 5, 5);
    const std::vector<std::string> names = {"my.shape.png", "my.shape.mtl", "my.shape.obj"};
    QStringList expected;
    for (const std::string& n : names) expected << ToQString(dir / n);
    // The names come back as PNG, material file and OBJ, in that order, under the full stem
    // "my.shape".
    EXPECT_EQ(CSSaveToOBJFiles(ToQString(dir / "my.shape.obj")), expected);
    // Any extension is swapped for .obj, so an .xml name gives the same three files.
    EXPECT_EQ(CSSaveToOBJFiles(ToQString(dir / "my.shape.xml")), expected);

    for (const std::string& n : names) test::WriteFileText(dir / n, "old " + n);
    Export(*cs, true, "my.shape.obj");
    // No question was asked, even though all three files already existed.
    EXPECT_TRUE(dialogs.Questions.empty());
    for (const std::string& n : names) EXPECT_NE(test::ReadFileText(dir / n), "old " + n) << n;
    EXPECT_EQ(test::ReadFileText(dir / "my.shape.mtl"), "newmtl vesko\nmap_Kd my.shape.png\n");
    // Exactly three entries remain, so no temporary file is left and no .xml file was made.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3);
}

// The texture, material file and OBJ are one set: when the OBJ cannot be
// replaced, the texture and material file beside it stay byte for byte.
TEST_F(ObjFile, AFailedExportKeepsTheWholeOldSet) {
    CSInit(*cs, SCTYPE_TORUS, 5, 5);
    // ARSet gives TxBmp its image before it is filled with one colour.
    ARSet(*cs);
    TxBmp.fill(0xFF804020u);
    const std::vector<std::string> names = {"shape.obj", "shape.mtl", "shape.png"};
    for (const std::string& n : names) test::WriteFileText(dir / n, "old " + n);
    // Making the OBJ read-only makes its replacement fail after the texture and material could
    // already have been made.
    fs::permissions(dir / "shape.obj", fs::perms::owner_read);
    // Any question would be answered yes, so the failure can only come from the write itself.
    dialogs.Yes = true;
    fs::path file = dir / "shape.obj";
    const TIOResult r = test::SaveOBJ(*cs, file, true);
    EXPECT_EQ(r.Status, TIOStatus::Failed);
    EXPECT_TRUE(r.Message.contains(QStringLiteral("shape.obj"))) << r.Message.toStdString();
    for (const std::string& n : names) EXPECT_EQ(test::ReadFileText(dir / n), "old " + n);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3) << "a temporary was left";

    // With write permission back the same save succeeds and replaces all three files, and the PNG
    // holds the fill colour.
    fs::permissions(dir / "shape.obj", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(test::SaveOBJ(*cs, file, true).Ok());
    for (const std::string& n : names) EXPECT_NE(test::ReadFileText(dir / n), "old " + n);
    QImage texture;
    ASSERT_TRUE(texture.load(QString::fromStdString((dir / "shape.png").string()), "PNG"));
    EXPECT_EQ(texture.pixel(0, 0), 0xFF804020u);
}

TEST_F(ObjFile, ExportWithoutOverwritingTakesFreeNamesThatReferToEachOther) {
    // With FileOverWrite off the export must not touch the existing files and picks new names
    // instead.
    Settings.FileOverWrite = false;
    CSInit(*cs, SCTYPE_CYLINDER, 5, 5);
    for (const char* name : {"shape.obj", "shape.mtl", "shape.png"}) test::WriteFileText(dir / name, "old");
    fs::path file = dir / "shape.obj";
    ASSERT_TRUE(test::SaveOBJ(*cs, file, false).Ok());
    EXPECT_TRUE(dialogs.Questions.empty());
    // SaveOBJ takes the path by reference and writes the chosen name back into it.
    EXPECT_EQ(file, dir / "shape_001.obj");
    // The new OBJ's mtllib and the new material's map_Kd name the renamed files, so the set still
    // refers to itself.
    EXPECT_TRUE(test::ReadFileText(file).find("\nmtllib shape_001.mtl\n") != std::string::npos);
    EXPECT_EQ(test::ReadFileText(dir / "shape_001.mtl"), "newmtl vesko\nmap_Kd shape_001.png\n");
    EXPECT_TRUE(fs::exists(dir / "shape_001.png"));
    for (const char* name : {"shape.obj", "shape.mtl", "shape.png"}) EXPECT_EQ(test::ReadFileText(dir / name), "old");
    // One rename message is recorded for each of the three files.
    EXPECT_EQ(FileNameNewMsg.count(QStringLiteral("File name was renamed")), 3);
}

TEST_F(ObjFile, NameWithDotsKeepsThemInEveryFile) {
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    fs::path file = dir / "my.shape.v2.obj";
    ASSERT_TRUE(test::SaveOBJ(*cs, file, true).Ok());
    // The path is not changed, and every extension swap keeps the dots inside the stem.
    EXPECT_EQ(file, dir / "my.shape.v2.obj");
    EXPECT_NE(test::ReadFileText(file).find("\nmtllib my.shape.v2.mtl\n"), std::string::npos);
    EXPECT_EQ(test::ReadFileText(dir / "my.shape.v2.mtl"), "newmtl vesko\nmap_Kd my.shape.v2.png\n");
    EXPECT_TRUE(fs::exists(dir / "my.shape.v2.png"));
}

TEST_F(ObjFile, ExportFailureReportsAndKeepsTheOldFile) {
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    fs::path missing = dir / "no-such-folder" / "shape.obj";
    // A save into a folder that does not exist fails without creating that folder.
    EXPECT_FALSE(test::SaveOBJ(*cs, missing, true).Ok());
    EXPECT_FALSE(fs::exists(dir / "no-such-folder"));

    const fs::path file = dir / "shape.obj";
    test::WriteFileText(file, "old");
    fs::permissions(file, fs::perms::owner_read);
    fs::path name = file;
    // A read-only old file makes the save fail and keeps the file's text.
    EXPECT_FALSE(test::SaveOBJ(*cs, name, true).Ok());
    EXPECT_EQ(test::ReadFileText(file), "old");
}

TEST_F(ObjFile, RoundTripGivesTheSameGrid) {
    struct Size {
        int W, H;
    };
    // Every width and height is one more than a power of two, the grid sizes the import can
    // recognise.
    const Size sizes[] = {{33, 33}, {65, 17}, {5, 257}, {257, 9}};
    unsigned seed = 1;
    // 2 x 4 x 2 x 4 = 64 cases; seed rises by one each time, so every case has its own grid.
    for (const bool symmetry : {true, false})
        for (int t = 0; t < 4; ++t)
            for (const bool triangles : {true, false})
                for (const Size& s : sizes) {
                    SCOPED_TRACE(testing::Message() << TypeNames[t] << (triangles ? " triangles " : " quadrangles ")
                                                    << s.W << "x" << s.H << (symmetry ? " symmetric" : ""));
                    Settings.MaximizeWithSymmetry = symmetry;
                    auto src = test::NewGarbageCS();
                    FillRandom(*src, TScType(t), s.W, s.H, seed++);
                    fs::path file = dir / "shape.obj";
                    ASSERT_TRUE(test::SaveOBJ(*src, file, triangles).Ok());
                    // A new target each time, so the load cannot pass on points left from the
                    // previous case.
                    cs = test::NewGarbageCS();
                    fs::path mtl;
                    // The load reports the material file named by the export, as an absolute path
                    // beside the OBJ.
                    ASSERT_EQ(CSLoadFromOBJ(*cs, file, mtl, -1), 0);
                    EXPECT_EQ(mtl, dir / "shape.mtl");
                    EXPECT_EQ(cs->ScType, TScType(t));
                    // Eight decimals in the file; the 128/127 of the export and
                    // the 127/128 of the load cancel.
                    ExpectNear(*cs, *src, 1e-8);
                    ExpectMerged(*cs);
                }
}

TEST_F(ObjFile, RoundTripOfTheLargestGrid) {
    for (const bool triangles : {true, false}) {
        auto src = test::NewGarbageCS();
        // The two face kinds use different seeds, so each reads back a different grid.
        FillRandom(*src, SCTYPE_SPHERE, 257, 257, triangles ? 5 : 6);
        fs::path file = dir / "shape.obj";
        ASSERT_TRUE(test::SaveOBJ(*src, file, triangles).Ok());
        fs::path mtl;
        ASSERT_EQ(CSLoadFromOBJ(*cs, file, mtl, -1), 0);
        EXPECT_EQ(cs->ScType, SCTYPE_SPHERE);
        ExpectNear(*cs, *src, 1e-8);
        ExpectMerged(*cs);
    }
}

// Files that say the same as the exporter's in other words read the same.
TEST_F(ObjFile, OtherSpellingsOfTheSameMeshReadTheSame) {
    Settings.MaximizeWithSymmetry = false;
    auto src = test::NewGarbageCS();
    FillRandom(*src, SCTYPE_TORUS, 17, 9, 42);
    // Without symmetry scaling the export's text is the grid's values to eight decimals.
    const std::string plain = Export(*src, false);
    ASSERT_EQ(Import(plain), 0);
    // The import of the unchanged export is the reference, so each rewritten file must load to
    // exactly the same values, with a tolerance of 0.
    auto expected = test::NewGarbageCS();
    *expected = *cs;
    const std::vector<std::string> lines = Lines(plain);
    // Needed to turn absolute indices into relative ones; a 17 x 9 torus has 16 x 8 = 128
    // vertices.
    const int nv = CountPrefix(lines, "v "), nvt = CountPrefix(lines, "vt ");

    // Each rewrites one line at a time; empty results drop the line.
    using TRewrite = std::function<std::vector<std::string>(const std::string&)>;
    // The search goes on after the inserted text, so a replacement that contains the searched
    // character is not found again.
    const auto replaceAll = [](std::string s, char from, const std::string& to) {
        for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, 1, to);
        return s;
    };
    // With all vertices written before the faces, index k becomes k - n - 1 among n entries; for
    // 128 vertices, vertex 1 becomes -128, the first one.
    const auto relative = [&](const std::string& l) -> std::vector<std::string> {
        if (!l.starts_with("f ")) return {l};
        std::istringstream corners(l.substr(2));
        std::string out = "f";
        for (std::string c; corners >> c;) {
            int v = 0, t = 0;
            std::sscanf(c.c_str(), "%d/%d/", &v, &t);
            out += " " + std::to_string(v - nv - 1) + "/" + std::to_string(t - nvt - 1) + "/";
        }
        return {out};
    };
    const std::map<std::string, TRewrite> rewrites{
        {"decimal commas",
         [&](const std::string& l) -> std::vector<std::string> {
             // Applies to v and vt lines alike, so both coordinate kinds must accept decimal
             // commas.
             return {l.starts_with("v") ? replaceAll(l, '.', ",") : l};
         }},
        {"normals between vertices",
         [&](const std::string& l) -> std::vector<std::string> {
             // A normal line after each vertex must not shift the vertex numbering.
             if (l.starts_with("v ")) return {l, "vn 0 0 1"};
             return {l};
         }},
        {"normal index in every corner",
         [&](const std::string& l) -> std::vector<std::string> {
             if (!l.starts_with("f ")) return {l};
             std::string s = l;
             // Searching again from p finds the next "/ ", since "/1 " no longer contains one at
             // p.
             for (size_t p = s.find("/ "); p != std::string::npos; p = s.find("/ ", p)) s.replace(p, 2, "/1 ");
             // The last corner has no blank after it, so its normal index is appended; a normal
             // line then follows each face.
             return {s.back() == '/' ? s + "1" : s, "vn 0 1 0"};
         }},
        {"vertex colours and a w coordinate",
         [&](const std::string& l) -> std::vector<std::string> {
             // Extra numbers after x y z, and a third texture number, must be ignored.
             if (l.starts_with("v ")) return {l + " 1.0 0.5 0.25"};
             return {l.starts_with("vt ") ? l + " 0" : l};
         }},
        {"tabs, CR LF and blanks around",
         [&](const std::string& l) -> std::vector<std::string> { return {"  " + replaceAll(l, ' ', "\t") + " \r"}; }},
        {"relative indices", relative},
    };
    for (const auto& [name, rewrite] : rewrites) {
        SCOPED_TRACE(name);
        std::string text;
        for (const std::string& l : lines)
            for (const std::string& out : rewrite(l)) text += out + "\n";
        cs = test::NewGarbageCS();
        ASSERT_EQ(Import(text), 0);
        EXPECT_EQ(cs->ScType, SCTYPE_TORUS);
        ExpectNear(*cs, *expected, 0.0);
    }

    // No byte-order mark and no final line end.
    std::string bare = plain.substr(3);
    bare.pop_back();
    cs = test::NewGarbageCS();
    ASSERT_EQ(Import(bare), 0);
    ExpectNear(*cs, *expected, 0.0);

    // Lines of old exporters end with CR alone; some files mix all three ends.
    const std::string ends[] = {"\r", "\r\n", "\n"};
    std::string crOnly, mixed;
    for (size_t k = 0; k < lines.size(); ++k) {
        crOnly += lines[k] + "\r";
        // k % 3 cycles the lines through CR, CR LF and LF.
        mixed += lines[k] + ends[k % 3];
    }
    for (const std::string& text : {crOnly, mixed}) {
        cs = test::NewGarbageCS();
        ASSERT_EQ(Import(text), 0);
        EXPECT_EQ(cs->ScType, SCTYPE_TORUS);
        ExpectNear(*cs, *expected, 0.0);
    }
}

TEST_F(ObjFile, FaceNumbersThatReachNothingDropTheirFace) {
    Settings.MaximizeWithSymmetry = false;
    // A 5 x 5 plane: 25 vertices, 25 texture lines and 16 quadrangles.
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    const std::string plain = Export(*cs, false);
    ASSERT_EQ(Import(plain), 0);
    auto expected = test::NewGarbageCS();
    *expected = *cs;
    // The first face is the only one that reaches grid point (0, 0).
    const std::string first = "f 1/1/ 2/2/ 7/7/ 6/6/\n";
    // The replacement below needs this exact face text in the export.
    ASSERT_NE(plain.find(first), std::string::npos);
    struct Case {
        const char* face;
        bool reaches;
    };
    const Case cases[] = {
        {"f 0/1/ 2/2/ 7/7/ 6/6/", false},
        {"f 26/1/ 2/2/ 7/7/ 6/6/", false},
        {"f -26/1/ 2/2/ 7/7/ 6/6/", false},
        {"f 99999999999/1/ 2/2/ 7/7/ 6/6/", false},
        {"f -99999999999/1/ 2/2/ 7/7/ 6/6/", false},
        {"f 1/0/ 2/2/ 7/7/ 6/6/", false},
        {"f 1/26/ 2/2/ 7/7/ 6/6/", false},
        {"f 1/-26/ 2/2/ 7/7/ 6/6/", false},
        {"f 1/2147483648/ 2/2/ 7/7/ 6/6/", false},
        {"f 1/1/ 2/2/ 7/7/ 6/6/ 5/5/", false},  // five corners: not a face we read
        {"f 1/1/ 2/2/", false},
        {"f -25/-25/ 2/2/ 7/7/ 6/6/", true},     // relative: the first of all 25
        {"f 1/1/7 2/2/999 7/7/-5 6/6/x", true},  // normal numbers are not looked at
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        std::string text = plain;
        // Swaps only that first face, so grid point (0, 0) is reached by the new face or by none.
        text.replace(text.find(first), first.size(), std::string(c.face) + "\n");
        cs = test::NewGarbageCS();
        ASSERT_EQ(Import(text), 0);
        for (int i = 0; i < 5; ++i)
            for (int j = 0; j < 5; ++j) {
                // A grid point that no readable face reaches stays at (0, 0, 0), and every other
                // point keeps its value.
                const bool lost = !c.reaches && i == 0 && j == 0;
                ASSERT_EQ(cs->CP[i][j], lost ? TDbl3D({0, 0, 0}) : expected->CP[i][j]) << i << "," << j;
            }
    }
}

TEST_F(ObjFile, VertexLinesWithoutThreeNumbers) {
    // Symmetry scaling off, so the parsed numbers land in the grid unscaled.
    Settings.MaximizeWithSymmetry = false;
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    std::vector<std::string> lines = Lines(Export(*cs, true));
    // Vertex lines start at line 6; vertex k is grid point (k mod 5, k div 5).
    lines[6 + 1] = "v 0.5 0.25";
    lines[6 + 2] = "v 0.5 abc 0.25";
    lines[6 + 3] = "v nan inf 1e400";
    lines[6 + 4] = "v 0,5 0,25 -0,125 9 9 9";
    ASSERT_EQ(Import(Join(lines)), 0);
    // Fewer than three numbers leaves the point at zero.
    EXPECT_EQ(cs->CP[1][0], (TDbl3D{0, 0, 0}));
    // A word that is not a number reads as zero, so the line keeps its other two values.
    EXPECT_EQ(cs->CP[2][0], (TDbl3D{0.5, 0, 0.25}));
    // NaN, infinity and an out-of-range exponent give zero rather than a non-finite point.
    EXPECT_EQ(cs->CP[3][0], (TDbl3D{0, 0, 0}));
    // Commas read as decimal points, and numbers after the third are ignored.
    EXPECT_EQ(cs->CP[4][0], (TDbl3D{0.5, 0.25, -0.125}));
    EXPECT_TRUE(AllFinite(*cs));
}

TEST_F(ObjFile, TypeHintForcesTheStitchingType) {
    Settings.MaximizeWithSymmetry = false;
    auto src = test::NewGarbageCS();
    FillRandom(*src, SCTYPE_PLANE, 9, 9, 3);
    const std::string text = Export(*src, true);
    for (int hint = 0; hint < 4; ++hint) {
        // A hint from 0 to 3 overrides the type found in the file, and the loaded grid is merged
        // by the hinted type's rules.
        ASSERT_EQ(Import(text, hint), 0);
        EXPECT_EQ(cs->ScType, TScType(hint));
        ExpectMerged(*cs);
    }
}

TEST_F(ObjFile, SphereVertexListWithoutTextureGrid) {
    Settings.MaximizeWithSymmetry = false;
    struct Size {
        int W, H;
    };
    // Every grid the vertex count can name.
    for (const Size& s :
         {Size{33, 33}, Size{65, 17}, Size{129, 9}, Size{257, 5}, Size{17, 65}, Size{9, 129}, Size{5, 257}}) {
        SCOPED_TRACE(testing::Message() << s.W << "x" << s.H);
        auto src = test::NewGarbageCS();
        FillRandom(*src, SCTYPE_SPHERE, s.W, s.H, 11);
        std::vector<std::string> vertices;
        for (const std::string& l : Lines(Export(*src, true)))
            if (l.starts_with("v ")) vertices.push_back(l);
        // Only v lines are kept, so there is no texture grid and no face to go by.
        std::string crOnly = Join(vertices);
        std::replace(crOnly.begin(), crOnly.end(), '\n', '\r');
        for (const std::string& text : {Join(vertices), crOnly}) {
            cs = test::NewGarbageCS();
            // Even with hint 2 the result is a sphere, and the tolerance 5e-9 is half a unit in
            // the eighth decimal written.
            ASSERT_EQ(Import(text, 2), 0);
            EXPECT_EQ(cs->ScType, SCTYPE_SPHERE);
            ExpectNear(*cs, *src, 5e-9);
            ExpectMerged(*cs);
        }
    }

    std::vector<std::string> vertices;
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    for (const std::string& l : Lines(Export(*cs, true)))
        if (l.starts_with("v ")) vertices.push_back(l);
    // Entry 500 is an inside vertex of the 994.
    vertices[500] += " 0.5";  // a fourth number is not an error
    cs = test::NewGarbageCS();
    EXPECT_EQ(Import(Join(vertices)), 0);

    vertices[500] = "v 0.1 0.2";
    cs = test::NewGarbageCS();
    // A vertex line with only two numbers makes the whole vertex-only load fail.
    EXPECT_EQ(Import(Join(vertices)), -1);
    ExpectDefaultShape(*cs);

    vertices[500] = "v 0.1 0.2 0.3";
    // 995 vertices names no grid, so the load fails and leaves the default shape.
    vertices.push_back("v 0 0 0");
    cs = test::NewGarbageCS();
    EXPECT_EQ(Import(Join(vertices)), -1);
    ExpectDefaultShape(*cs);
}

TEST_F(ObjFile, TextureGridOfOtherThanPowersOfTwoIsNotAGrid) {
    std::string text;
    // The texture coordinates form a 49 x 9 grid; 48 columns is not a power of two, so the file is
    // refused.
    for (int j = 0; j <= 8; ++j)
        for (int i = 0; i <= 48; ++i)
            text += "v 0 0 0\nvt " + std::to_string(i / 48.0) + " " + std::to_string(j / 8.0) + "\n";
    text += "f 1/1/ 2/2/ 51/51/\n";
    EXPECT_EQ(Import(text), -1);
    ExpectDefaultShape(*cs);
}

TEST_F(ObjFile, HostileFilesGiveTheFailureResultAndTheDefaultShape) {
    std::mt19937 rng(5);
    std::string junk(1 << 16, '\0');
    for (char& c : junk) c = char(rng());
    std::string manyLines;
    // 200000 faces whose corners name vertices and texture lines that do not exist.
    for (int k = 0; k < 200000; ++k) manyLines += "f 1/1/ 2/2/ 3/3/\n";
    std::string manyVertices;
    for (int k = 0; k < 1000000; ++k) manyVertices += "v 0 0 0\n";
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"empty", ""},
        {"only blanks and line ends", "  \n\n\r\n\t\n"},
        {"binary junk", junk},
        {"non-numbers", "v a b c\nvt x y\nvt 0.25 q\nf a/b/ c/d/ e/f/\n"},
        {"texture numbers too small for a grid", "vt 1e-300 1e-300\nvt 5e-324 0.25\nv 0 0 0\nf 1/1/ 1/1/ 1/2/\n"},
        {"texture numbers too large", "vt 1e308 1e308\nvt -1e308 0.5\nv 1 1 1\nf 1/1/ 1/1/ 1/1/\n"},
        {"faces only", manyLines},
        {"a million vertices and no faces", manyVertices},
        {"keyword without values", "v\nvt\nf\nmtllib\nv \n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cs = test::NewGarbageCS();
        // Each case fails and leaves the default sphere, whatever the target held before.
        EXPECT_EQ(Import(c.text), -1);
        ExpectDefaultShape(*cs);
    }

    fs::path mtl = "stale";
    cs = test::NewGarbageCS();
    // A missing file clears the material path instead of keeping the stale value.
    EXPECT_EQ(CSLoadFromOBJ(*cs, dir / "missing.obj", mtl, -1), -1);
    EXPECT_TRUE(mtl.empty());
    ExpectDefaultShape(*cs);
    cs = test::NewGarbageCS();
    // A folder in place of a file fails the same way.
    EXPECT_EQ(CSLoadFromOBJ(*cs, dir.Path(), mtl, -1), -1);
    ExpectDefaultShape(*cs);
}

TEST_F(ObjFile, HugeIndicesInAGridFileReachNothing) {
    // Texture coordinates at 0 and 0.25 give steps of a quarter, so a 5 x 5 grid.
    std::string text = "vt 0 0\nvt 0.25 0\nvt 0 0.25\nvt 0.25 0.25\n";
    for (int k = 0; k < 4; ++k) text += "v 0.5 0.5 0.5\n";
    // Every face has an index far past the four vertices and texture lines, including values
    // beyond the 32-bit and 64-bit ranges and a large negative relative index.
    text += "f 4294967297/1/ 2/2/ 3/3/\nf 1/1/ 2/18446744073709551617/ 3/3/\nf -2147483648/1/ 1/-2147483648/ 1/1/\n";
    // Such faces are dropped, yet the load succeeds with the grid sized but every point at zero.
    EXPECT_EQ(Import(text), 0);
    EXPECT_EQ(cs->CPMaxI, 5);
    EXPECT_EQ(cs->CPMaxJ, 5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) ASSERT_EQ(cs->CP[i][j], (TDbl3D{0, 0, 0}));
}

TEST_F(ObjFile, MaterialAndTextureNamesAreMadeAbsolute) {
    fs::create_directories(dir / "sub" / "tex");
    test::WriteFileText(dir / "sub" / "tex" / "last.png", "");
    test::WriteFileText(dir / "sub" / "a.mtl",
                        "newmtl x\nmap_Kd first.png\nmap_Kd\n\tmap_Kd   tex/last.png  extra\nmap_Ks other.png\n");
    // old.mtl does not exist; the second line's first word names an existing file; the last mtllib
    // is empty.
    test::WriteFileText(dir / "in.obj", "mtllib old.mtl\nmtllib sub/a.mtl more.mtl\nmtllib\nv 0 0 0\n");
    fs::path mtl, tex;
    // A single vertex with no faces fails, but the material path is still reported.
    EXPECT_EQ(CSLoadFromOBJ(*cs, dir / "in.obj", mtl, -1), -1);
    EXPECT_EQ(mtl, dir / "sub" / "a.mtl");
    GetTxFileFromMTL(mtl, tex);
    // The texture name is taken relative to the material file's folder.
    EXPECT_EQ(tex, dir / "sub" / "tex" / "last.png");

    test::WriteFileText(dir / "none.mtl", "newmtl x\nKd 1 1 1\n");
    tex = "stale";
    // Without a map_Kd the file is read, true comes back, and the texture path is emptied.
    EXPECT_TRUE(GetTxFileFromMTL(dir / "none.mtl", tex));
    EXPECT_TRUE(tex.empty());
    tex = "stale";
    // A missing material file gives false and also empties the texture path.
    EXPECT_FALSE(GetTxFileFromMTL(dir / "missing.mtl", tex));
    EXPECT_TRUE(tex.empty());
}

// Options other tools put before the texture's name are passed over, and the
// name is the rest of the line, blanks and commas inside kept.
TEST_F(ObjFile, ATextureNameFollowsTheOptionsOfItsLine) {
    test::WriteFileText(dir / "a.mtl",
                        "newmtl x\nmap_Kd -s 1 1 1 -o 0,5 0 -bm 0.5 -clamp on -blendu off -mm 0 1 -texres 512 "
                        "-imfchan l -type sphere  old  wood, 2.png \r\n");
    fs::path tex;
    EXPECT_TRUE(GetTxFileFromMTL(dir / "a.mtl", tex));
    // The options and their values are passed over; the name keeps its inner blanks and comma, and
    // the blank and CR at the end are dropped.
    EXPECT_EQ(tex, dir / "old  wood, 2.png");
}

// A line may list several files or end in a comment, and a name the editor
// wrote may begin with a blank or with an option's word: each line gives the
// first of its readings that is a file, else its whole name for the message.
TEST_F(ObjFile, EachLineNamesTheFirstOfItsReadingsThatIsAFile) {
    using namespace std::string_view_literals;
    // Files with blanks, tabs and option words in their names, so each reading of a line can be
    // told apart.
    for (const char* f :
         {"shape.mtl", "other.mtl", " lead.mtl", "vase two.mtl", "a\tb.mtl", "a b.mtl", "shape.png", "other.png",
          "-bm y.png", "-clamp on z.png", " lead.png", "my\tphoto.png", "my photo.png", "old shape.png"})
        test::WriteFileText(dir / f, "");
    fs::create_directory(dir / "sub");
    // File is the name expected in the test folder; an empty File means the line gives no name.
    struct Case {
        std::string_view Line;
        std::string_view File;  // in the test folder; empty: the line names none
    };
    // A later word of a missing name may be another model's file, so only the
    // first word counts; a folder, or text cut short at a NUL, is never a file.
    // A tab inside a name is part of it, so a blank namesake is never taken;
    // between words it separates as a blank does.
    const Case cases[] = {
        {"mtllib shape.mtl other.mtl", "shape.mtl"},
        {"mtllib gone.mtl other.mtl shape.mtl", "gone.mtl other.mtl shape.mtl"},
        {"mtllib shape.mtl # written by a tool", "shape.mtl"},
        {"mtllib  lead.mtl", " lead.mtl"},
        {"mtllib vase two.mtl  ", "vase two.mtl"},
        {"mtllib gone.mtl  more.mtl ", "gone.mtl  more.mtl"},
        {"mtllib my shape.mtl", "my shape.mtl"},
        {"mtllib sub shape.mtl", "sub shape.mtl"},
        {"mtllib shape.mtl\0x"sv, "shape.mtl\0x"sv},
        {"mtllib a\tb.mtl", "a\tb.mtl"},
        {"mtllib vase\ttwo.mtl", "vase\ttwo.mtl"},
        {"mtllib\tshape.mtl", "shape.mtl"},
        {"mtllib shape.mtl\tother.mtl", "shape.mtl"},
        {"map_Kd shape.png # diffuse", "shape.png"},
        {"map_Kd -bm y.png", "-bm y.png"},
        {"map_Kd -clamp on z.png", "-clamp on z.png"},
        {"map_Kd -s 1 1 1 -clamp on gone.png other.png", "gone.png other.png"},
        {"map_Kd  lead.png", " lead.png"},
        {"map_Kd -bm 0.5 gone.png # diffuse", "gone.png # diffuse"},
        {"map_Kd old shape.png", "old shape.png"},
        {"map_Kd .. shape.png", ".. shape.png"},
        {"map_Kd -bm y.png\0 other.png"sv, "other.png"},
        {"map_Kd shape.png\0x"sv, "shape.png\0x"sv},
        {"map_Kd -bm 0.5 -clamp on", ""},
        {"map_Kd my\tphoto.png", "my\tphoto.png"},
        {"map_Kd old\tshape.png", "old\tshape.png"},
        {"map_Kd -s 1 1 1\tshape.png", "shape.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const std::string line(c.Line);
        fs::path file;
        // mtllib lines go through the OBJ loader, map_Kd lines through the material reader; the
        // loader's result does not matter here, only the path it reports.
        if (line.starts_with("mtllib")) {
            test::WriteFileText(dir / "in.obj", line + "\nv 0 0 0\n");
            CSLoadFromOBJ(*cs, dir / "in.obj", file, -1);
        } else {
            test::WriteFileText(dir / "in.mtl", "newmtl x\n" + line + "\n");
            EXPECT_TRUE(GetTxFileFromMTL(dir / "in.mtl", file));
        }
        // The expected path is absolute in the test folder, or empty when the line names nothing.
        EXPECT_EQ(file, c.File.empty() ? fs::path() : dir / fs::path(c.File));
        // Only names with a NUL go on to the full read through the format's reader.
        if (c.File.find('\0') == std::string_view::npos) continue;
        // Read up to its NUL, such a name would open another file: the OBJ
        // opens without a texture, and a message names the file.
        std::string obj = Export(*cs, true, "whole.obj");
        // For an mtllib case the exported material line is replaced; for a map_Kd case the
        // export's own material file is overwritten.
        const std::string own = "mtllib whole.mtl";
        if (line.starts_with("mtllib"))
            test::WriteFileText(dir / "whole.obj", obj.replace(obj.find(own), own.size(), line));
        else
            test::WriteFileText(dir / "whole.mtl", "newmtl x\n" + line + "\n");
        QString texture;
        // Reads through the format chosen for the name, as opening a file would.
        const TIOResult r =
            ReadFormatOf(QStringLiteral("whole.obj")).Read(*cs, test::Q(dir / "whole.obj"), -1, texture);
        // The read still succeeds, with a message that the named file cannot be found and with no
        // texture.
        EXPECT_TRUE(r.Ok());
        EXPECT_TRUE(r.Message.contains(QStringLiteral("can't be found"))) << r.Message.toStdString();
        EXPECT_TRUE(texture.isEmpty()) << texture.toStdString();
    }
}

// QUORIN_TESTDATA_DIR comes from the build; lexically_normal makes the parent-path comparisons
// below match.
fs::path ObjTestData() { return (fs::path(QUORIN_TESTDATA_DIR) / "obj").lexically_normal(); }

TEST_F(ObjFile, FilesFromOtherExportersImportOrFailCleanly) {
    if (!fs::is_directory(ObjTestData())) GTEST_SKIP() << "no test data at " << ObjTestData();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(ObjTestData())) {
        const fs::path& file = entry.path();
        // Every texture a material file names must be in that file's own folder, or there is none.
        if (file.extension() == ".mtl") {
            fs::path tex;
            GetTxFileFromMTL(file, tex);
            EXPECT_TRUE(tex.empty() || tex.parent_path() == file.parent_path()) << file << " " << tex;
            continue;
        }
        if (file.extension() != ".obj") continue;
        SCOPED_TRACE(file.string());
        ++files;
        cs = test::NewGarbageCS();
        fs::path mtl;
        // None of them lays its texture coordinates on a grid or is a sphere
        // of single pole vertices.
        EXPECT_EQ(CSLoadFromOBJ(*cs, file, mtl, -1), -1);
        ExpectDefaultShape(*cs);
        // A reported material file must sit beside its OBJ and have the .mtl extension.
        EXPECT_TRUE(mtl.empty() || (mtl.parent_path() == file.parent_path() && mtl.extension() == ".mtl")) << mtl;
    }
    // At least one OBJ must have been read, so an empty data folder does not pass.
    EXPECT_GT(files, 0);
}

// The output of an outside tool, or an empty text when it cannot be run.
std::string RunTool(const QString& Program, const QStringList& Arguments) {
    // Waits up to 120000 ms, two minutes; a timeout, crash or nonzero exit gives the empty text
    // that callers assert against.
    QProcess p;
    p.start(Program, Arguments);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
    return p.readAllStandardOutput().toStdString();
}

long StatLine(const std::string& Info, const std::string& Name) {
    // Looks for "Name:" at the start of a line and returns -1 when it is missing.
    const size_t p = Info.find("\n" + Name + ":");
    // The offset skips the '\n', the name and the colon; std::stol skips the blanks before the
    // number.
    return p == std::string::npos ? -1 : std::stol(Info.substr(p + Name.size() + 2));
}

TEST_F(ObjFile, AssimpReadsOurExport) {
    const QString assimp = QStandardPaths::findExecutable(QStringLiteral("assimp"));
    if (assimp.isEmpty()) GTEST_SKIP() << "assimp (package assimp-utils) is not installed";
    for (int t = 0; t < 4; ++t)
        for (const bool triangles : {true, false}) {
            SCOPED_TRACE(testing::Message() << TypeNames[t] << (triangles ? " triangles" : " quadrangles"));
            CSInit(*cs, TScType(t), 17, 9);
            // a and b are the last indices of the 17 x 9 grid.
            const int a = 16, b = 8;
            const bool sphere = t == SCTYPE_SPHERE;
            // Example: a triangle sphere has 2 x 16 x 7 = 224 faces, the other triangle files 2 x
            // 16 x 8 = 256, and quadrangles 16 x 8 = 128.
            const long faces = sphere && triangles ? 2 * a * (b - 1) : triangles ? 2 * a * b : a * b;
            // Triangle spheres write 17 x 9 - 2 = 151 texture lines, the others 153.
            const long textureLines = sphere && triangles ? (a + 1) * (b + 1) - 2 : (a + 1) * (b + 1);
            Export(*cs, triangles);
            const QString file = QString::fromStdString((dir / "shape.obj").string());
            // As written: every face, every corner its own vertex.
            const std::string raw = RunTool(assimp, {QStringLiteral("info"), file, QStringLiteral("-r")});
            ASSERT_FALSE(raw.empty());
            EXPECT_EQ(StatLine(raw, "Faces"), faces);
            EXPECT_EQ(StatLine(raw, "Vertices"), faces * (triangles ? 3 : 4));
            // Only triangle files are checked joined.
            if (!triangles) continue;
            // Joined: one vertex per texture line, since each pairs with one position.
            const std::string joined = RunTool(assimp, {QStringLiteral("info"), file});
            EXPECT_EQ(StatLine(joined, "Faces"), faces);
            EXPECT_EQ(StatLine(joined, "Vertices"), textureLines);
        }
}

TEST_F(ObjFile, ObjRewrittenByAssimpReadsBack) {
    const QString assimp = QStandardPaths::findExecutable(QStringLiteral("assimp"));
    if (assimp.isEmpty()) GTEST_SKIP() << "assimp (package assimp-utils) is not installed";
    Settings.MaximizeWithSymmetry = false;
    for (int t = 0; t < 4; ++t)
        for (const bool triangles : {true, false}) {
            SCOPED_TRACE(testing::Message() << TypeNames[t] << (triangles ? " triangles" : " quadrangles"));
            auto src = test::NewGarbageCS();
            // A 33 x 17 grid per type, with its own seed, exported without symmetry scaling.
            FillRandom(*src, TScType(t), 33, 17, 20 + t);
            Export(*src, triangles);
            const fs::path rewritten = dir / "assimp.obj";
            const std::string out =
                RunTool(assimp, {QStringLiteral("export"), QString::fromStdString((dir / "shape.obj").string()),
                                 QString::fromStdString(rewritten.string())});
            // The export command's output is shown when the rewritten file is missing.
            ASSERT_TRUE(fs::exists(rewritten)) << out;
            // Its own numbering, normals and number format.
            const std::string text = test::ReadFileText(rewritten);
            // The rewritten file carries normals, so the load must read past them.
            EXPECT_NE(text.find("\nvn "), std::string::npos);
            fs::path mtl;
            cs = test::NewGarbageCS();
            ASSERT_EQ(CSLoadFromOBJ(*cs, rewritten, mtl, -1), 0);
            EXPECT_EQ(cs->ScType, TScType(t));
            // assimp keeps single precision, hence the looser tolerance, 1e-6.
            ExpectNear(*cs, *src, 1e-6);  // assimp keeps single precision
            ExpectMerged(*cs);
        }
}

}  // namespace
}  // namespace quorin
