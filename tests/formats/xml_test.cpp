#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"
#include "TestShape.h"
#include "file_bytes.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"
#include "uFileIO.h"
#include "uReg.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

constexpr double kSymmetry = 0.9921875;

std::string Doc(const std::string& Body, const std::string& Version = "PELMO PROJECT Object DATA Ver 2.0") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<document version=\"" + Version + "\">\n" + Body +
           "</document>\n";
}

// Points inside the clamp range, seams merged, some points locked and grouped.
void FillRandomRecord(TCS& CS, TScType Type, int W, int H, unsigned Seed) {
    CSInit(CS, Type, W, H);
    std::mt19937 rng(Seed);
    std::uniform_real_distribution<double> coord(-0.99, 0.99);
    std::uniform_int_distribution<int> pick(0, 9);
    const int32_t ids[] = {-1, 3, 7, 12, 40};
    for (int i = 0; i < W; ++i)
        for (int j = 0; j < H; ++j) {
            CS.CP[i][j] = {coord(rng), coord(rng), coord(rng)};
            CS.RP[i][j] = pick(rng) == 0;
            CS.GP[i][j] = ids[pick(rng) % 5];
        }
    CS.UVProf = {1.25, 0.5, -0.125, 0.75};
    CSMarge(CS, 0);
}

class XmlDocument : public ::testing::Test {
protected:
    void SetUp() override {
        Settings = TSettings{};
        FileIOMessage = [this](const std::string& m) { messages.push_back(m); };
    }
    void TearDown() override {
        Settings = TSettings{};
        FileIOMessage = nullptr;
        AuthorText.clear();
    }

    bool Load(const std::string& Text) {
        test::WriteFileText(file, Text);
        return CSLoadFromXML(*cs, file, true);
    }

    // What a failed read must leave: the default sphere, normalised.
    std::unique_ptr<TCS> DefaultShape() {
        auto d = test::NewGarbageCS();
        CSInit32(*d);
        UVProfInit(d->UVProf);
        CSOptimize(*d);
        return d;
    }

    void ExpectSameShape(const TCS& a, const TCS& b) {
        ASSERT_EQ(a.ScType, b.ScType);
        ASSERT_EQ(a.CPMaxI, b.CPMaxI);
        ASSERT_EQ(a.CPMaxJ, b.CPMaxJ);
        EXPECT_EQ(a.Count, b.Count);
        EXPECT_EQ(std::memcmp(&a.UVProf, &b.UVProf, sizeof(TUVProf)), 0);
        for (int i = 0; i < a.CPMaxI; ++i)
            for (int j = 0; j < a.CPMaxJ; ++j) ASSERT_TRUE(test::BitIdentical(a.CP[i][j], b.CP[i][j])) << i << "," << j;
    }

    test::TempDir dir;
    fs::path file = dir / "shape.xml";
    std::unique_ptr<TCS> cs = test::NewGarbageCS();
    std::vector<std::string> messages;
};

// Coordinates are written with eight decimals: each reads back within half a
// unit of the last one.
TEST_F(XmlDocument, RoundTripKeepsEveryPointToEightDecimals) {
    Settings.MaximizeWithSymmetry = false;
    struct Size {
        int W, H;
    };
    const Size sizes[] = {{2, 2}, {5, 3}, {33, 33}, {257, 9}, {9, 257}};
    unsigned seed = 1;
    for (int t = 0; t < 4; ++t)
        for (const Size& s : sizes) {
            const TScType type = static_cast<TScType>(t);
            SCOPED_TRACE(testing::Message() << ScTypeStr(type) << " " << s.W << "x" << s.H);
            auto src = test::NewGarbageCS();
            FillRandomRecord(*src, type, s.W, s.H, seed++);
            ASSERT_TRUE(CSSaveToXML(*src, ToQString(file)).Ok());
            // Reading only adds locks and groups, so start from a shape without any
            // (the grid alone: sizing the texture bitmaps for 257x257 only costs time).
            cs = test::NewGarbageCS();
            CSInitGrid(*cs, SCTYPE_PLANE, 257, 257);
            ASSERT_TRUE(CSLoadFromXML(*cs, file, true));
            ASSERT_EQ(cs->ScType, type);
            ASSERT_EQ(cs->CPMaxI, s.W);
            ASSERT_EQ(cs->CPMaxJ, s.H);
            EXPECT_EQ(std::memcmp(&cs->UVProf, &src->UVProf, sizeof(TUVProf)), 0);
            // Group numbers are renumbered on reading; membership must survive.
            std::map<int32_t, int32_t> toRead, fromRead;
            for (int i = 0; i < s.W; ++i)
                for (int j = 0; j < s.H; ++j) {
                    for (int k = 0; k < 3; ++k) ASSERT_NEAR(cs->CP[i][j][k], src->CP[i][j][k], 5e-9) << i << "," << j;
                    ASSERT_EQ(cs->RP[i][j], src->RP[i][j]) << i << "," << j;
                    const int32_t a = src->GP[i][j], b = cs->GP[i][j];
                    ASSERT_EQ(a == -1, b == -1) << i << "," << j;
                    ASSERT_EQ(toRead.try_emplace(a, b).first->second, b);
                    ASSERT_EQ(fromRead.try_emplace(b, a).first->second, a);
                }
        }
    EXPECT_TRUE(messages.empty());
}

// A document linked in from elsewhere stays linked; the file it points to
// receives the shape.
TEST_F(XmlDocument, ALinkedDocumentIsWrittenThroughTheLink) {
    fs::create_directory(dir / "shared");
    test::WriteFileText(dir / "shared/shape.xml", "old");
    fs::create_symlink("shared/shape.xml", file);
    CSInit(*cs, SCTYPE_TORUS, 9, 5);
    ASSERT_TRUE(CSSaveToXML(*cs, ToQString(file)).Ok());
    EXPECT_TRUE(fs::is_symlink(file));
    auto back = test::NewGarbageCS();
    ASSERT_TRUE(CSLoadFromXML(*back, dir / "shared/shape.xml", true));
    EXPECT_EQ(back->ScType, SCTYPE_TORUS);
    EXPECT_EQ(back->CPMaxI, 9);
}

TEST_F(XmlDocument, RoundTripOfTheFullGridScalesBySymmetryFactor) {
    // With MaximizeWithSymmetry (the default) every read scales by 127/128.
    auto src = test::NewGarbageCS();
    FillRandomRecord(*src, SCTYPE_SPHERE, 257, 257, 99);
    Settings.XYZSize = {2.5, 0.5, 64};
    BEXYZSet();
    ASSERT_TRUE(CSSaveToXML(*src, ToQString(file)).Ok());
    Settings.XYZSize = {1, 1, 1};
    ASSERT_TRUE(CSLoadFromXML(*cs, file, true));
    EXPECT_EQ(Settings.XYZSize, (TDbl3D{2.5, 0.5, 64}));
    ASSERT_EQ(cs->CPMaxI, 257);
    for (int i = 0; i < 257; ++i)
        for (int j = 0; j < 257; ++j)
            for (int k = 0; k < 3; ++k)
                ASSERT_NEAR(cs->CP[i][j][k], src->CP[i][j][k] * kSymmetry, 5e-9) << i << "," << j;
}

TEST_F(XmlDocument, ObjectSizeSurvivesAllThreeDecimals) {
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    Settings.XYZSize = {0.25, 2.125, 0.001};
    BEXYZSet();
    ASSERT_TRUE(CSSaveToXML(*cs, ToQString(file)).Ok());
    Settings.XYZSize = {1, 1, 1};
    ASSERT_TRUE(CSLoadFromXML(*cs, file, true));
    EXPECT_EQ(Settings.XYZSize, (TDbl3D{0.25, 2.125, 0.01}));  // 0.001 is below the size range
}

// The default 33 x 33 sphere's document, line by line: every coordinate with
// eight fixed decimals as C's "%1.8f" prints it (a tiny negative value keeps
// its sign, "-0.00000000"), with "." whatever the locale.
TEST_F(XmlDocument, DefaultDocumentIsByteExactUnderAnyLocale) {
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    std::string want =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<document version=\"PELMO PROJECT Object DATA Ver 2.0\">\n"
        "<author></author>\n"
        "  <object stitching_type=\"Sphere\" width=\"33\" height=\"33\" />\n"
        "  <xyz_size x=\"1.0\" y=\"1.0\" z=\"1.0\" />\n"
        "    <uv_prof sx=\"1.00000000\" sy=\"1.00000000\" ox=\"0.00000000\" oy=\"0.00000000\" />\n"
        "  <vertex>\n";
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_TRUE(std::setlocale(LC_ALL, "C"));
    for (int j = 0; j < 33; ++j)
        for (int i = 0; i < 33; ++i) {
            const TDbl3D& p = cs->CP[i][j];
            char line[160];
            std::snprintf(line, sizeof line, "    <value left=\"%d\" top=\"%d\">%1.8f %1.8f %1.8f</value>\n", i, j,
                          p[0], p[1], p[2]);
            want += line;
        }
    want +=
        "  </vertex>\n"
        "  <vertex_locked>\n"
        "  </vertex_locked>\n"
        "</document>\n";
    // Lines worked from the sphere's rows: the bottom pole, the first row of the
    // side wall (radius 0.75 at z = -0.75), the middle row at 45 degrees
    // (0.75 cos 45 = 0.530330085...), and the disc of radius 0.375 at 90
    // degrees, where x is a tiny negative product: 2 pi held in extended
    // precision lies just above 2 pi, so its quarter's cosine is below zero.
    for (const char* line : {"<value left=\"0\" top=\"0\">0.00000000 0.00000000 -0.75000000</value>\n",
                             "<value left=\"0\" top=\"8\">0.75000000 0.00000000 -0.75000000</value>\n",
                             "<value left=\"4\" top=\"16\">0.53033009 0.53033009 0.00000000</value>\n",
                             "<value left=\"8\" top=\"4\">-0.00000000 0.37500000 -0.75000000</value>\n",
                             "<value left=\"32\" top=\"32\">0.00000000 0.00000000 0.75000000</value>\n"})
        EXPECT_NE(want.find(std::string("\n    ") + line), std::string::npos) << line;

    for (const char* locale : {"C", "de_DE.UTF-8"}) {
        SCOPED_TRACE(locale);
        if (!std::setlocale(LC_ALL, locale)) {
            std::printf("locale %s not installed; that case is skipped\n", locale);
            continue;
        }
        const bool written = CSSaveToXML(*cs, ToQString(file)).Ok();
        std::setlocale(LC_ALL, saved.c_str());
        ASSERT_TRUE(written);
        EXPECT_EQ(test::ReadFileText(file), want);
    }
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(XmlDocument, LockedPointsAndGroupsAreWrittenInTheirOrder) {
    CSInit(*cs, SCTYPE_PLANE, 3, 2);
    cs->RP[2][0] = cs->RP[0][1] = 1;
    // Group 5 occurs first column by column (at 0,1), then group 2 (at 1,0).
    cs->GP[0][1] = 5;
    cs->GP[1][0] = 2;
    cs->GP[2][0] = 5;
    ASSERT_TRUE(CSSaveToXML(*cs, ToQString(file)).Ok());
    const std::string text = test::ReadFileText(file);
    const std::string expected =
        "  <vertex_locked>\n"
        "    <value left=\"2\" top=\"0\" />\n"
        "    <value left=\"0\" top=\"1\" />\n"
        "  </vertex_locked>\n"
        "  <vertex_group id=\"5\">\n"
        "    <value left=\"2\" top=\"0\" />\n"
        "    <value left=\"0\" top=\"1\" />\n"
        "  </vertex_group>\n"
        "  <vertex_group id=\"2\">\n"
        "    <value left=\"1\" top=\"0\" />\n"
        "  </vertex_group>\n"
        "</document>\n";
    ASSERT_GE(text.size(), expected.size());
    EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
}

TEST_F(XmlDocument, AuthorTextIsEscapedAndReadsBack) {
    AuthorText = "A&B <C> \"q\"\r\nnext line";
    CSInit(*cs, SCTYPE_TORUS, 5, 5);
    ASSERT_TRUE(CSSaveToXML(*cs, ToQString(file)).Ok());
    const std::string text = test::ReadFileText(file);
    EXPECT_NE(text.find("\n<author>A&amp;B &lt;C&gt; \"q\"&#13;&#10;next line</author>\n"), std::string::npos);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    EXPECT_EQ(std::string(doc.child("document").child_value("author")), AuthorText);
    EXPECT_TRUE(CSLoadFromXML(*cs, file, true));
    EXPECT_EQ(cs->ScType, SCTYPE_TORUS);
}

TEST_F(XmlDocument, MalformedDocumentsGiveTheDefaultShapeAndAMessage) {
    auto plane = test::NewGarbageCS();
    CSInit(*plane, SCTYPE_PLANE, 9, 9);
    ASSERT_TRUE(CSSaveToXML(*plane, ToQString(file)).Ok());
    const std::string good = test::ReadFileText(file);
    const std::string vertexFirst = "  <vertex>\n    <value left=\"0\" top=\"0\">0.5 0.5 0.5</value>\n  </vertex>\n";
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // part of the reason; empty for the parser's own wording
    };
    const char* kRange = "grid size out of range";
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), ""},
        {"empty", "", ""},
        {"not xml", "just text", ""},
        {"wrong root", "<doc version=\"PELMO PROJECT Object DATA Ver 2.0\"></doc>", "document not found."},
        {"missing header", "<document><object stitching_type=\"Plane\" width=\"9\" height=\"9\" /></document>",
         "PELMO header not found."},
        {"other version", Doc("", "PELMO PROJECT Object DATA Ver 3.0"), "PELMO header not found."},
        {"width 0", Doc("  <object stitching_type=\"Plane\" width=\"0\" height=\"9\" />\n"), kRange},
        {"width 1", Doc("  <object stitching_type=\"Plane\" width=\"1\" height=\"9\" />\n"), kRange},
        {"height 258", Doc("  <object stitching_type=\"Plane\" width=\"9\" height=\"258\" />\n"), kRange},
        {"huge", Doc("  <object stitching_type=\"Plane\" width=\"2000000000\" height=\"9\" />\n"), kRange},
        {"negative", Doc("  <object stitching_type=\"Plane\" width=\"-5\" height=\"9\" />\n"), kRange},
        {"bad size after points",
         Doc(vertexFirst + "  <object stitching_type=\"Plane\" width=\"9\" height=\"300\" />\n"), kRange},
    };
    const auto expected = DefaultShape();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        cs = test::NewGarbageCS();
        EXPECT_FALSE(Load(c.text));
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages[0].starts_with("XML Read Error: ") && messages[0].size() > 16) << messages[0];
        EXPECT_NE(messages[0].find(c.reason), std::string::npos) << messages[0];
        ExpectSameShape(*cs, *expected);
        for (int j = 0; j < 33; ++j) EXPECT_EQ(cs->CP[32][j], cs->CP[0][j]);
        for (int i = 1; i < 33; ++i) EXPECT_EQ(cs->CP[i][32], cs->CP[0][32]);
    }

    messages.clear();
    cs = test::NewGarbageCS();
    EXPECT_FALSE(CSLoadFromXML(*cs, dir / "missing.xml", true));
    EXPECT_EQ(messages.size(), 1u);
    ExpectSameShape(*cs, *expected);
}

// A caller that shows the message itself (with the file's name) asks for it:
// then it goes there and nowhere else.
TEST_F(XmlDocument, TheMessageGoesToTheCallerWhenAskedFor) {
    struct Case {
        const char* name;
        std::string text;
        std::string why;
    };
    const Case cases[] = {
        {"mismatched tags", Doc("  <object stitching_type=\"Plane\" width=\"9\" height=\"9\">\n  </vertex>\n"),
         "XML Read Error: Start-end tags mismatch"},
        {"wrong root", "<doc version=\"PELMO PROJECT Object DATA Ver 2.0\"></doc>",
         "XML Read Error: document not found."},
        {"readable", Doc("  <object stitching_type=\"Plane\" width=\"9\" height=\"9\" />\n"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        test::WriteFileText(file, c.text);
        std::string why;
        EXPECT_EQ(CSLoadFromXML(*cs, file, true, &why), c.why.empty());
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(messages.empty()) << messages.front();
    }
}

TEST_F(XmlDocument, FailureWithoutResetKeepsTheShape) {
    Settings.MaximizeWithSymmetry = false;
    CSInit(*cs, SCTYPE_CYLINDER, 17, 9);
    auto before = test::NewGarbageCS();
    *before = *cs;
    test::WriteFileText(file, Doc("  <object stitching_type=\"Plane\" width=\"258\" height=\"9\" />\n"));
    EXPECT_FALSE(CSLoadFromXML(*cs, file, false));
    ExpectSameShape(*cs, *before);
}

TEST_F(XmlDocument, NonNumbersKeepOrZeroTheirValues) {
    Settings.MaximizeWithSymmetry = false;
    const std::string body =
        "  <object stitching_type=\"Plane\" width=\"3\" height=\"3\" />\n"
        "  <object stitching_type=\"Plane\" width=\"4294967298\" height=\"99999999999\" />\n"
        "  <xyz_size x=\"nan\" y=\"inf\" z=\"2\" />\n"
        "    <uv_prof sx=\"100\" sy=\"0\" ox=\"-5\" oy=\"1e400\" />\n"
        "  <vertex>\n"
        "    <value left=\"0\" top=\"0\">nan 0.5 0.25</value>\n"
        "    <value left=\"1\" top=\"0\">0.5 inf -0.25</value>\n"
        "    <value left=\"2\" top=\"0\">0.5 0.5 1e400</value>\n"
        "    <value left=\"0\" top=\"1\">  0.125 \t 0.25\n   -0.5  </value>\n"
        "    <value left=\"1\" top=\"1\">0.5 0.5</value>\n"
        "    <value left=\"2\" top=\"1\">0.5 0.5 0.5 0.5</value>\n"
        "    <value left=\"0\" top=\"2\">0.5 abc 0.5</value>\n"
        "    <value left=\"3\" top=\"2\">0.9 0.9 0.9</value>\n"
        "    <value left=\"x\" top=\"2\">0.9 0.9 0.9</value>\n"
        "    <value left=\"-1\" top=\"2\">0.9 0.9 0.9</value>\n"
        "    <value left=\"4294967297\" top=\"2\">0.9 0.9 0.9</value>\n"
        "  </vertex>\n";
    ASSERT_TRUE(Load(Doc(body)));
    EXPECT_TRUE(messages.empty());
    // The second object's sizes overflow: the first object's size stands.
    EXPECT_EQ(cs->ScType, SCTYPE_PLANE);
    ASSERT_EQ(cs->CPMaxI, 3);
    ASSERT_EQ(cs->CPMaxJ, 3);
    EXPECT_EQ(Settings.XYZSize, (TDbl3D{1, 1, 2}));
    EXPECT_EQ(cs->UVProf.ScaleX, 32);
    EXPECT_EQ(cs->UVProf.ScaleY, 0.1);
    EXPECT_EQ(cs->UVProf.OffsetX, -1);
    EXPECT_EQ(cs->UVProf.OffsetY, 0);
    EXPECT_EQ(cs->CP[0][0], (TDbl3D{0, 0.5, 0.25}));
    EXPECT_EQ(cs->CP[1][0], (TDbl3D{0.5, 0, -0.25}));
    EXPECT_EQ(cs->CP[2][0], (TDbl3D{0.5, 0.5, 0}));
    EXPECT_EQ(cs->CP[0][1], (TDbl3D{0.125, 0.25, -0.5}));
    EXPECT_EQ(cs->CP[1][1], (TDbl3D{0, 0, 0}));
    EXPECT_EQ(cs->CP[2][1], (TDbl3D{0, 0, 0}));
    EXPECT_EQ(cs->CP[0][2], (TDbl3D{0.5, 0, 0.5}));
    // Values whose indices lie outside the grid or do not read are skipped.
    const TDbl3D skipped{0.9, 0.9, 0.9};
    for (int i = 0; i < 4; ++i) EXPECT_NE(cs->CP[i][2], skipped) << i;
}

TEST_F(XmlDocument, VersionOneAndMissingObjectAreRead) {
    ASSERT_TRUE(Load(Doc("  <vertex_locked>\n    <value left=\"3\" top=\"4\" />\n  </vertex_locked>\n",
                         "PELMO PROJECT Object DATA Ver1.0")));
    EXPECT_EQ(cs->CPMaxI, 33);
    EXPECT_EQ(cs->CPMaxJ, 33);
    EXPECT_EQ(cs->RP[3][4], 1);
}

TEST_F(XmlDocument, TooFewVerticesKeepTheOtherPoints) {
    Settings.MaximizeWithSymmetry = false;
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    const TDbl3D kept = cs->CP[3][3];
    test::WriteFileText(file, Doc("  <object stitching_type=\"Plane\" width=\"4\" height=\"4\" />\n"
                                  "  <vertex>\n    <value left=\"1\" top=\"2\">0.5 -0.5 0.25</value>\n  </vertex>\n"));
    ASSERT_TRUE(CSLoadFromXML(*cs, file, true));
    EXPECT_EQ(cs->ScType, SCTYPE_PLANE);
    EXPECT_EQ(cs->CP[1][2], (TDbl3D{0.5, -0.5, 0.25}));
    EXPECT_EQ(cs->CP[3][3], kept);
}

TEST_F(XmlDocument, GroupsAreRenumberedToFreeNumbers) {
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    test::WriteFileText(file, Doc("  <object stitching_type=\"Plane\" width=\"5\" height=\"5\" />\n"
                                  "  <vertex_group id=\"7\">\n    <value left=\"1\" top=\"1\" />\n  </vertex_group>\n"
                                  "  <vertex_group id=\"9\">\n    <value left=\"2\" top=\"1\" />\n"
                                  "    <value left=\"1\" top=\"1\" />\n  </vertex_group>\n"
                                  "  <vertex_group id=\"11\">\n    <value left=\"4\" top=\"4\" />\n  </vertex_group>\n"
                                  "  <vertex_group id=\"12\">\n  </vertex_group>\n"));
    ASSERT_TRUE(CSLoadFromXML(*cs, file, false));
    // The second block takes point (1,1) away from the first, which frees 0 again.
    EXPECT_EQ(cs->GP[1][1], 1);
    EXPECT_EQ(cs->GP[2][1], 1);
    EXPECT_EQ(cs->GP[4][4], 0);
    EXPECT_EQ(cs->GP[0][0], -1);
}

TEST_F(XmlDocument, NonUtf8BytesDoNotStopTheReader) {
    Settings.MaximizeWithSymmetry = false;
    ASSERT_TRUE(
        Load(Doc("<author>M\xFCller \xFF\xFE</author>\n"
                 "  <object stitching_type=\"Cylinder\" width=\"5\" height=\"3\" />\n"
                 "  <vertex>\n    <value left=\"1\" top=\"1\">0.5 \xE9 0.25</value>\n  </vertex>\n")));
    EXPECT_EQ(cs->ScType, SCTYPE_CYLINDER);
    EXPECT_EQ(cs->CP[1][1], (TDbl3D{0.5, 0, 0.25}));
}

TEST_F(XmlDocument, WriterFailureLeavesTheOldFile) {
    CSInit(*cs, SCTYPE_SPHERE, 5, 5);
    EXPECT_FALSE(CSSaveToXML(*cs, ToQString(dir / "no-such-folder" / "shape.xml")).Ok());
    EXPECT_FALSE(CSSaveToXML(*cs, ToQString(dir.Path())).Ok());

    test::WriteFileText(file, "old");
    fs::permissions(file, fs::perms::owner_read);
    EXPECT_FALSE(CSSaveToXML(*cs, ToQString(file)).Ok());
    EXPECT_EQ(test::ReadFileText(file), "old");

    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    if (!test::CanCreateIn(locked)) {
        EXPECT_FALSE(CSSaveToXML(*cs, ToQString(locked / "shape.xml")).Ok());
    }
    // No temporary file is left behind by any of the failures.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.Path())) ++entries;
    EXPECT_EQ(entries, 2);
}

// A shape shrunk to fit lies inside the range exactly, so a saved document
// reads back unchanged: load, save, load, save gives the same bytes.
TEST_F(XmlDocument, ShrunkShapeSavesTheSameAfterTheNextLoad) {
    struct Case {
        bool Symmetry;
        TDbl3D Far;  // one point far outside the range
    };
    for (const Case& c : {Case{false, {7, 3, -13}}, Case{false, {2, -3.25, 0.5}}, Case{false, {-1.9, 1.5, 0.25}},
                          Case{true, {7, 3, -13}}}) {
        SCOPED_TRACE(testing::Message() << c.Symmetry << ": " << c.Far[0] << ", " << c.Far[1] << ", " << c.Far[2]);
        Settings.MaximizeWithSymmetry = c.Symmetry;
        CSInit(*cs, SCTYPE_PLANE, 9, 9);
        cs->CP[3][4] = c.Far;
        ASSERT_TRUE(CSSaveToXML(*cs, ToQString(file)).Ok());
        ASSERT_TRUE(CSLoadFromXML(*cs, file, true));
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j)
                for (double v : cs->CP[i][j]) ASSERT_TRUE(v >= -0.9921875 && v <= 1) << i << "," << j << ": " << v;
        if (c.Symmetry) continue;  // every load scales by 127/128 then
        ASSERT_TRUE(CSSaveToXML(*cs, ToQString(file)).Ok());
        const std::string first = test::ReadFileText(file);
        ASSERT_TRUE(CSLoadFromXML(*cs, file, true));
        ASSERT_TRUE(CSSaveToXML(*cs, ToQString(file)).Ok());
        EXPECT_EQ(test::ReadFileText(file), first);
    }
    EXPECT_TRUE(messages.empty());
}

TEST(CSOptimize, ShrinksOversizedAxesAndAppliesTheSymmetryFactor) {
    struct Case {
        bool symmetry;
        TDbl3D lo, hi;          // the two points of a 2 x 1 grid
        TDbl3D loWant, hiWant;  // after the normalisation
    };
    const Case cases[] = {
        {false, {-0.9921875, -0.5, 0}, {1, 0.5, 0.25}, {-0.9921875, -0.5, 0}, {1, 0.5, 0.25}},
        {false, {-2, -0.5, 0}, {2, 4, 0}, {-0.9921875, -0.125, 0}, {0.9921875, 1, 0}},
        {true, {-1, -0.5, 0}, {1, 0.5, 0.25}, {-0.9921875, -0.49609375, 0}, {0.9921875, 0.49609375, 0.248046875}},
        {true, {-1, 0, 0}, {3, 0, 0}, {-1.0 / 3, 0, 0}, {1, 0, 0}},
    };
    auto cs = test::NewGarbageCS();
    const TSettings saved = Settings;
    for (const Case& c : cases) {
        Settings.MaximizeWithSymmetry = c.symmetry;
        cs->CPMaxI = 2, cs->CPMaxJ = 1;
        cs->CP[0][0] = c.lo;
        cs->CP[1][0] = c.hi;
        CSOptimize(*cs);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(cs->CP[0][0][k], c.loWant[k]) << k;
            EXPECT_DOUBLE_EQ(cs->CP[1][0][k], c.hiWant[k]) << k;
        }
    }
    Settings = saved;
}

}  // namespace
}  // namespace quorin
