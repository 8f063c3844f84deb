/*
 * Tests CSLoadFromTXT and CSLoadFromRTMP. CSLoadFromTXT reads the last "--TORVEL DATA Vn" block of
 * a text file as a lathe profile of radius and height bytes and rebuilds the shape as a
 * sphere-type grid; CSLoadFromRTMP builds a grid from a profile array. Each test starts from a 9×9
 * torus, so a refused file is checked by comparing every control point bit for bit with a second
 * torus made the same way. TextBlock writes the blocks, and its numbers let each row be traced to
 * the line it came from. Settings are reset around each test, since FixedToAxis moves the poles.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <string>

#include "TempDir.h"
#include "TestShape.h"
#include "grid.h"
#include "settings.h"
#include "shape_size.h"
#include "uFileIO.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Data line k of a block: radius byte 32 + k, height byte 100 + k, so every
// point lies well inside the clamp range and is told apart from the others.
std::string TextBlock(const std::string& Start, const std::string& End, int Lines, const std::string& Eol = "\n") {
    // Writes the start marker, then Lines data lines, then the end marker, each ended by Eol.
    std::string s = Start + Eol;
    for (int k = 0; k < Lines; ++k) s += std::to_string(32 + k) + "\t" + std::to_string(100 + k) + Eol;
    return s + End + Eol;
}

// Both markers name the same version.
std::string TextBlock(int Version, int Lines) {
    const std::string v = std::to_string(Version);
    return TextBlock("--TORVEL DATA V" + v, "--END OF TORVEL DATA V" + v, Lines);
}

class LatheText : public ::testing::Test {
protected:
    // Starts from the default settings with MaximizeWithSymmetry and FixedToAxis off, and a 9×9
    // torus for ExpectUnchanged to compare against.
    void SetUp() override {
        Settings = TSettings{};
        Settings.MaximizeWithSymmetry = false;
        Settings.FixedToAxis = false;
        CSInit(*cs, SCTYPE_TORUS, 9, 9);
    }
    void TearDown() override { Settings = TSettings{}; }

    void Load(const std::string& Text) {
        test::WriteFileText(file, Text);
        CSLoadFromTXT(*cs, file);
    }

    // Compares every control point bit for bit with the untouched torus, after checking the type
    // and size, so a load that changed anything fails.
    void ExpectUnchanged() {
        ASSERT_EQ(cs->ScType, SCTYPE_TORUS);
        ASSERT_EQ(cs->CPMaxI, 9);
        ASSERT_EQ(cs->CPMaxJ, 9);
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) ASSERT_TRUE(test::BitIdentical(cs->CP[i][j], torus->CP[i][j]));
    }

    // A row between the poles: column 0 carries (r, 0, h), the quarter column
    // (about 0, r, h), and the seam column repeats column 0.
    // A pole row: every column holds column 0's point (r, 0, h).
    void ExpectPole(int j, double r, double h) {
        for (int i = 0; i < cs->CPMaxI; ++i) EXPECT_EQ(cs->CP[i][j], (TDbl3D{r, 0, h})) << i << "," << j;
    }

    void ExpectRow(int j, double r, double h) {
        // With 65 columns, q is 16, a quarter of the 64 steps around, so its y equals r exactly;
        // its x need only lie within 1e-15 of 0.
        const int q = (cs->CPMaxI - 1) / 4;
        EXPECT_EQ(cs->CP[0][j], (TDbl3D{r, 0, h})) << "row " << j;
        EXPECT_EQ(cs->CP[q][j][1], r) << "row " << j;
        EXPECT_NEAR(cs->CP[q][j][0], 0, 1e-15) << "row " << j;
        EXPECT_EQ(cs->CP[cs->CPMaxI - 1][j], cs->CP[0][j]) << "row " << j;
    }

    test::TempDir dir;
    fs::path file = dir / "profile.txt";
    std::unique_ptr<TCS> cs = test::NewGarbageCS();
    // Built the same way as cs in SetUp but never loaded into, so it serves as the reference.
    std::unique_ptr<TCS> torus = [] {
        auto t = test::NewGarbageCS();
        CSInit(*t, SCTYPE_TORUS, 9, 9);
        return t;
    }();
};

TEST_F(LatheText, BlocksOfEachVersionAndLength) {
    struct Case {
        int version, lines, columns, rows;
    };
    // In every case (columns - 1) × (rows - 1) is 1024, e.g. 64 × 16 for 17 rows. V3 blocks give
    // one line per row; V1 and V2 blocks give one line fewer.
    const Case cases[] = {
        {1, 16, 65, 17}, {1, 32, 33, 33}, {1, 64, 17, 65}, {2, 16, 65, 17},
        {2, 32, 33, 33}, {3, 17, 65, 17}, {3, 33, 33, 33}, {3, 65, 17, 65},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "V" << c.version << " " << c.lines);
        CSInit(*cs, SCTYPE_TORUS, 9, 9);
        // Text outside the markers is ignored.
        Load("text before\n" + TextBlock(c.version, c.lines) + "text after\n");
        ASSERT_EQ(cs->ScType, SCTYPE_SPHERE);
        ASSERT_EQ(cs->CPMaxI, c.columns);
        ASSERT_EQ(cs->CPMaxJ, c.rows);
        // V1 and V2 repeat their last line as the top row.
        auto line = [&](int j) { return std::min(j, c.lines - 1); };
        for (int j = 1; j < c.rows - 1; ++j) ExpectRow(j, (32 + line(j)) / 128.0, (100 + line(j) - 127) / 128.0);
        ExpectPole(0, 32 / 128.0, (100 - 127) / 128.0);
        const int top = line(c.rows - 1);
        ExpectPole(c.rows - 1, (32 + top) / 128.0, (100 + top - 127) / 128.0);
    }
}

TEST_F(LatheText, MalformedBlocksLeaveTheShapeUnchanged) {
    const std::string v3 = "--TORVEL DATA V3", e3 = "--END OF TORVEL DATA V3";
    struct Case {
        const char* name;
        std::string text;
    };
    // Two V3 blocks of a valid 33 lines, each with one data line broken: the first line loses its
    // height, and the second is emptied.
    std::string oneNumber = TextBlock(3, 33), emptyLine = TextBlock(3, 33);
    oneNumber.replace(oneNumber.find("32\t100"), 6, "32");
    emptyLine.replace(emptyLine.find("33\t101"), 6, "");
    // 32 lines for V3 and 33 for V1 are each valid for another version. The marker cases show that
    // the version, order and case of the markers must match.
    const Case cases[] = {
        {"V3 with 32 lines", TextBlock(3, 32)},
        {"V1 with 33 lines", TextBlock(1, 33)},
        {"V1 closed by V2", TextBlock("--TORVEL DATA V1", "--END OF TORVEL DATA V2", 32)},
        {"no end marker", v3 + "\n1\t2\n"},
        {"no start marker", "1\t2\n" + e3 + "\n"},
        {"end before start", e3 + "\n" + TextBlock(3, 33).substr(v3.size() + 1) + v3 + "\n"},
        {"line of one number", oneNumber},
        {"empty line in block", emptyLine},
        {"markers in other case", TextBlock("--torvel data V3", "--END OF TORVEL DATA V3", 33)},
        {"empty file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.text);
        ExpectUnchanged();
    }
    // A file that cannot be opened is refused the same way.
    CSLoadFromTXT(*cs, dir / "missing.txt");
    ExpectUnchanged();
}

TEST_F(LatheText, HostileTextIsReadWithoutHarm) {
    // Byte-order mark and CR LF line ends: the markers are still found.
    Load("\xEF\xBB\xBF" + TextBlock("--TORVEL DATA V3", "--END OF TORVEL DATA V3", 17, "\r\n"));
    ASSERT_EQ(cs->CPMaxJ, 17);
    ExpectRow(5, 37 / 128.0, (105 - 127) / 128.0);

    // Numbers that are not finite count as 127: radius 127/128 at height 0.
    std::string block = "--TORVEL DATA V3\n";
    const char* bad[] = {"nan", "inf", "1e400", "-inf", "x"};
    // Line k pairs bad[k % 5] with bad[(k + 1) % 5], so each word is tried as both radius and
    // height; 1e400 overflows a double.
    for (int k = 0; k < 17; ++k) block += std::string(bad[k % 5]) + "\t" + bad[(k + 1) % 5] + "\n";
    Load(block + "--END OF TORVEL DATA V3\n");
    ASSERT_EQ(cs->CPMaxJ, 17);
    for (int i = 0; i < cs->CPMaxI; ++i)
        for (int j = 0; j < cs->CPMaxJ; ++j)
            for (double v : cs->CP[i][j]) ASSERT_TRUE(std::isfinite(v));
    ExpectRow(3, 127 / 128.0, 0);
}

TEST_F(LatheText, TheLastBlockCounts) {
    // 17 rows show that the V1 block of 16 lines, written after a 65-line V3 block, is the one
    // loaded.
    Load(TextBlock(3, 65) + TextBlock(1, 16));
    EXPECT_EQ(cs->CPMaxJ, 17);
    ExpectRow(1, 33 / 128.0, (101 - 127) / 128.0);
}

TEST_F(LatheText, ProfileBytesMapToRadiusAndHeight) {
    std::string block = "--TORVEL DATA V3\n";
    for (int k = 0; k < 17; ++k) block += k == 8 ? "0\t127\n" : k == 9 ? "128\t255\n" : "32\t127\n";
    Load(block + "--END OF TORVEL DATA V3\n");
    // Bytes 0 and 127 put the point on the axis at height 0.
    ExpectRow(8, 0, 0);
    // Radius 1 reaches x = -1 on the far side, so x and y shrink by 127/128.
    EXPECT_EQ(cs->CP[0][9], (TDbl3D{0.9921875, 0, 1}));
}

TEST_F(LatheText, FixedToAxisPutsThePolesOnTheAxis) {
    // The poles get radius 0, while the rows between them keep their radius.
    Settings.FixedToAxis = true;
    Load(TextBlock(3, 33));
    ExpectPole(0, 0, (100 - 127) / 128.0);
    ExpectPole(32, 0, (132 - 127) / 128.0);
    ExpectRow(1, 33 / 128.0, (101 - 127) / 128.0);
}

TEST_F(LatheText, NumbersUseTheLocaleSeparator) {
    std::string block = "--TORVEL DATA V3\n";
    for (int k = 0; k < 17; ++k) block += "64,5\t127.5\n";
    block += "--END OF TORVEL DATA V3\n";
    Load(block);  // "C" locale: "64,5" is no number
    // In the C locale, "64,5" counts as 127, while "127.5" gives height 0.5/128.
    ExpectRow(3, 127 / 128.0, 0.5 / 128);

    // setlocale's answer may be overwritten by its next call, so it is copied before switching.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 not installed";
    Load(block);
    // Restored right after the load, so that later tests read numbers in the locale they started
    // with.
    std::setlocale(LC_NUMERIC, saved.c_str());
    // With a comma separator, "64,5" reads as 64.5, and "127.5" gives height 0.
    ExpectRow(3, 64.5 / 128, 0);
}

TEST(CSLoadFromRTMP, RefusesProfilesTheGridCannotHold) {
    auto cs = test::NewGarbageCS();
    CSInit(*cs, SCTYPE_PLANE, 4, 4);
    // Profiles of 0, 1, 4 and 258 points are refused and leave the grid at 4 columns.
    for (size_t n : {0u, 1u, 4u, 258u}) {
        TDbl2DAry profile(n, TDbl2D{0.5, 0});
        EXPECT_FALSE(CSLoadFromRTMP(*cs, profile)) << n;
        EXPECT_EQ(cs->CPMaxI, 4);
    }
    TDbl2DAry profile(5, TDbl2D{0.5, 0});
    // Five points give 5 rows of 257 columns.
    EXPECT_TRUE(CSLoadFromRTMP(*cs, profile));
    EXPECT_EQ(cs->CPMaxI, 257);
    EXPECT_EQ(cs->CPMaxJ, 5);
}

}  // namespace
}  // namespace quorin
