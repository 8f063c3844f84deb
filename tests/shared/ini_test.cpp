/*
 * Tests TMemIniFile, a store that loads an INI file into memory when it is built and writes it
 * back on UpdateFile or when it is released. Each test prepares a file in a fresh temporary
 * folder, builds a store over it, reads and writes typed values, and then checks the file text,
 * its mode or the folder's contents. Releasing a store writes the file even with no edits, except
 * after an UpdateFile with no later change or when the store was opened ReadOnly. Permission tests
 * run their body through test::AsOrdinaryUser so that mode bits actually apply.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

#include "ChildProcess.h"
#include "TempDir.h"
#include "ini_file.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Members are initialized in declaration order, so dir must stay above file, whose initializer
// uses it; file is only a path and is not created here.
class IniFile : public ::testing::Test {
protected:
    test::TempDir dir;
    fs::path file = dir / "Setup.ini";

    // Counts every entry in the folder, subfolders included; tests expect 1 to show that no
    // temporary file is left beside the target.
    int FilesInFolder() const { return int(std::distance(fs::directory_iterator(dir.Path()), {})); }
};

// A missing file counts as readable with no keys; the file appears only when the store is
// released, not while it is open.
TEST_F(IniFile, MissingFileReadsAsEmptyAndReleaseCreatesItEmpty) {
    {
        TMemIniFile ini(file);
        EXPECT_TRUE(ini.Readable());
        EXPECT_EQ(ini.ReadInteger("Setup", "Grid", 7), 7);
        EXPECT_EQ(ini.ReadString("Setup", "Name", "none"), "none");
        EXPECT_FALSE(fs::exists(file));
    }
    ASSERT_TRUE(fs::exists(file));
    EXPECT_EQ(test::ReadFileText(file), "");
}

// One row of kValues: a value text and what each typed reader should return for it with the
// defaults named in the field comments.
struct ValueCase {
    const char* text;
    int32_t integer;  // expected with default 77
    double number;    // expected with default 0.5
    uint32_t color;   // expected with default $FF123456
};

// One value text read by every typed reader; defaults show where a text does not convert.
const ValueCase kValues[] = {
    {"12", 12, 12, 0xFF00000C},
    {"-5", -5, -5, 0xFFFFFFFB},
    {" 7 ", 7, 7, 0xFF000007},
    {"+3", 3, 3, 0xFF000003},
    {"0x1F", 31, 0.5, 0xFF00001F},
    {"$1f", 31, 0.5, 0xFF00001F},
    {"$00FF00", 0xFF00, 0.5, 0xFF00FF00},
    {"$80FF0000", int32_t(0x80FF0000u), 0.5, 0xFFFF0000},
    {"$FFFFFFFF", -1, 0.5, 0xFFFFFFFF},
    {"-2147483648", INT32_MIN, -2147483648.0, 0xFF000000},
    {"2147483648", 77, 2147483648.0, 0xFF000000},
    {"1.5", 77, 1.5, 0xFF000000},
    {"1,5", 77, 1.5, 0xFF000000},
    {"-0.25", 77, -0.25, 0xFF000000},
    {"1e3", 77, 1000, 0xFF000000},
    {"12abc", 77, 0.5, 0xFF000000},
    {"word", 77, 0.5, 0xFF000000},
    {"", 77, 0.5, 0xFF000000},
    {"0x", 77, 0.5, 0xFF000000},
    {"$", 77, 0.5, 0xFF000000},
    {"--4", 77, 0.5, 0xFF000000},
    {"+-4", 77, 0.5, 0xFF000000},
    {"1,000.5", 77, 0.5, 0xFF000000},
    {"inf", 77, 0.5, 0xFF000000},
    {"nan", 77, 0.5, 0xFF000000},
    {"1e999", 77, 0.5, 0xFF000000},
};

// Worked rows: "2147483648" is beyond int32, so ReadInteger keeps 77 while ReadFloat reads it;
// "$80FF0000" is read as the negative int32 with that bit pattern; colors get their top byte
// forced to FF, so "-5" gives 0xFFFFFFFB and "$80FF0000" gives 0xFFFF0000, and a present key that
// does not convert expects 0xFF000000 rather than the default.
TEST_F(IniFile, TypedReadersConvertOrKeepTheDefault) {
    std::string text = "[S]\n";
    // Key Kk holds row k's text, so the row index alone ties each key to its expectations.
    for (size_t k = 0; k < std::size(kValues); ++k) text += "K" + std::to_string(k) + "=" + kValues[k].text + "\n";
    test::WriteFileText(file, text);
    TMemIniFile ini(file);
    for (size_t k = 0; k < std::size(kValues); ++k) {
        const ValueCase& c = kValues[k];
        const std::string key = "K" + std::to_string(k);
        SCOPED_TRACE(std::string("value \"") + c.text + "\"");
        EXPECT_EQ(ini.ReadInteger("S", key, 77), c.integer);
        // ReadBool is expected to follow ReadInteger: nonzero is true, and a text that does not
        // convert gives the default, which here is true, matching 77 != 0.
        EXPECT_EQ(ini.ReadBool("S", key, true), c.integer != 0);
        // 77 serves as the marker for "did not convert", so with default false those rows expect
        // false; this only works because no row converts to 77.
        EXPECT_EQ(ini.ReadBool("S", key, false), c.integer == 77 ? false : c.integer != 0);
        // Exact comparison; "1,5" is expected to read as 1.5, so a comma is taken as a decimal
        // separator, while "inf", "nan" and the overflowing "1e999" keep the default.
        EXPECT_EQ(ini.ReadFloat("S", key, 0.5), c.number);
        EXPECT_EQ(ini.ReadColor("S", key, 0xFF123456u), c.color);
    }
    // A missing key returns the default with its top byte forced too: 0x00123456 comes back as
    // 0xFF123456.
    EXPECT_EQ(ini.ReadColor("S", "Missing", 0x00123456u), 0xFF123456u);
    // ReadString trims the spaces around " 7 ".
    EXPECT_EQ(ini.ReadString("S", "K2", "-"), "7");
}

// The float overload parses to float: "1e39" exceeds the largest float, about 3.4e38, so it keeps
// the default.
TEST_F(IniFile, SinglePrecisionReadsTheNearestFloat) {
    test::WriteFileText(file, "[S]\nA=3.1\nB=1e39\nC=0,1\n");
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadFloat("S", "A", 9.0f), 3.1f);
    EXPECT_EQ(ini.ReadFloat("S", "B", 9.0f), 9.0f);
    EXPECT_EQ(ini.ReadFloat("S", "C", 9.0f), 0.1f);
}

// Names match without regard to case: "Other" is found under "Setup" although it sits in [SETUP],
// and of the two "View Level" keys only the first is read and rewritten.
TEST_F(IniFile, NamesMatchWithoutCaseAndTheFirstKeyWins) {
    test::WriteFileText(file, "[Setup]\nView Level=2\nview level=3\n[SETUP]\nOther=5\n");
    TMemIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("setup", "VIEW LEVEL", 0), 2);
    EXPECT_EQ(ini.ReadInteger("Setup", "Other", 0), 5);
    ini.WriteInteger("SeTuP", "View level", 4);
    ini.WriteInteger("Setup", "Other", 6);
    ASSERT_TRUE(ini.UpdateFile());
    // A save keeps each key's spelling from the file and ends every section with an empty line.
    EXPECT_EQ(test::ReadFileText(file), "[Setup]\nView Level=4\nview level=3\n\n[SETUP]\nOther=6\n\n");
}

// The input mixes a byte-order mark, a line before any section, CR LF endings, a comment, spaces
// around a key and its value, a line without '=' and a blank line.
TEST_F(IniFile, UnknownContentKeepsItsPlaceAndNewKeysGoToTheEnd) {
    test::WriteFileText(file,
                        "\xEF\xBB\xBF"
                        "top line\r\n"
                        "[First]\r\n"
                        "; a comment\r\n"
                        "  Alpha =  1  \r\n"
                        "no equals sign\r\n"
                        "Beta=two words\r\n"
                        "\r\n"
                        "[Unknown]\r\n"
                        "X=$ABCDEF\r\n");
    {
        TMemIniFile ini(file);
        EXPECT_EQ(ini.ReadInteger("First", "Alpha", 0), 1);
        EXPECT_EQ(ini.ReadString("First", "Beta", ""), "two words");
        // Replaces the value in place, so Beta keeps its position among the lines it had.
        ini.WriteString("First", "Beta", "changed");
        // A new key goes after the last line of its section.
        ini.WriteInteger("First", "Gamma", 3);
        // A new section goes after all existing ones; bools are written as 1 and 0.
        ini.WriteBool("Last", "On", true);
        ini.WriteBool("Last", "Off", false);
    }
    // Expected: the mark dropped, LF endings, "Alpha=1" rewritten without spaces though unchanged,
    // the section's trailing blank line replaced by the usual separator, and unknown lines and
    // sections left in place.
    EXPECT_EQ(test::ReadFileText(file),
              "top line\n\n"
              "[First]\n; a comment\nAlpha=1\nno equals sign\nBeta=changed\nGamma=3\n\n"
              "[Unknown]\nX=$ABCDEF\n\n"
              "[Last]\nOn=1\nOff=0\n\n");
}

// A byte-order mark is skipped only as the file's very first bytes. A mark
// anywhere else belongs to its line, and a save keeps it there, so a file
// means the same before and after a save that adds one key, and after a
// save of the unedited file.
TEST_F(IniFile, AByteOrderMarkCountsOnlyAtTheStart) {
    struct Case {
        const char* Name;
        std::string Text;
        int32_t Level;  // "View Level" as read, with default 1
    };
    const std::string bom = "\xEF\xBB\xBF";
    // When the mark is not first, the "[Setup]" line starts with it and is not taken as a header,
    // so View Level reads the default 1 and the write of Grid creates a new [Setup] at the end.
    const Case cases[] = {
        {"mark at the start", bom + "[Setup]\nView Level=2\n", 2},
        {"mark after a blank first line", "\n" + bom + "[Setup]\nView Level=2\n", 1},
        {"mark after blank lines and a CR LF", "\r\n  \r\n" + bom + "[Setup]\r\nView Level=2\r\n", 1},
        {"second mark", bom + bom + "[Setup]\nView Level=2\n", 1},
        {"mark before the header of a later section", "[Other]\nA=1\n" + bom + "[Setup]\nView Level=2\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        test::WriteFileText(file, c.Text);
        {
            // The first store adds Grid and saves explicitly.
            TMemIniFile ini(file);
            EXPECT_EQ(ini.ReadInteger("Setup", "View Level", 1), c.Level);
            ini.WriteInteger("Setup", "Grid", 4);
            ASSERT_TRUE(ini.UpdateFile());
        }
        // Two more opens with no edits; each release saves again, so the reads check that the
        // meaning survives a second and a third save.
        for (int save = 0; save < 2; ++save) {
            TMemIniFile ini(file);
            EXPECT_EQ(ini.ReadInteger("Setup", "View Level", 1), c.Level) << "after save " << save + 1;
            EXPECT_EQ(ini.ReadInteger("Setup", "Grid", 0), 4) << "after save " << save + 1;
            // Only the case that starts with "[Other]" has that section; in the others A reads as
            // the default 0.
            EXPECT_EQ(ini.ReadInteger("Other", "A", 0), c.Text.starts_with("[Other]") ? 1 : 0);
        }  // releasing the unedited store saves it again
    }
}

TEST_F(IniFile, WritersUseShortestTextsThatReadBack) {
    // -0.0 must keep its sign ("-0"), 1e22 is expected as "1e+22", and 5e-324 and the largest
    // double test the ends of the range.
    const double doubles[] = {1.02, 0.1, 1.0 / 3, -0.0, 1e22, 5e-324, std::numeric_limits<double>::max(), 30};
    // Floats are written at float precision, so 0.1f is expected as "0.1" rather than its longer
    // double expansion.
    const float floats[] = {3.0f, 0.1f, 1.0f / 3, std::numeric_limits<float>::denorm_min()};
    {
        TMemIniFile ini(file);
        for (size_t k = 0; k < std::size(doubles); ++k) ini.WriteFloat("D", "d" + std::to_string(k), doubles[k]);
        for (size_t k = 0; k < std::size(floats); ++k) ini.WriteFloat("F", "f" + std::to_string(k), floats[k]);
        ini.WriteInteger("I", "neg", -7);
        ini.WriteColor("I", "col", 0x8012AB34u);
        // Only the absence of "nan" and "inf" in the file is checked for these two writes.
        ini.WriteFloat("I", "nan", std::nan(""));
        ini.WriteFloat("I", "inf", std::numeric_limits<float>::infinity());
    }
    const std::string text = test::ReadFileText(file);
    for (const char* line : {"d0=1.02\n", "d1=0.1\n", "d3=-0\n", "d4=1e+22\n", "d7=30\n", "f0=3\n", "f1=0.1\n",
                             "neg=-7\n", "col=$12AB34\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);

    TMemIniFile ini(file);
    for (size_t k = 0; k < std::size(doubles); ++k) {
        const double v = ini.ReadFloat("D", "d" + std::to_string(k), 99.0);
        // Compares bits because EXPECT_EQ treats -0.0 and 0.0 as equal; memcmp tells them apart.
        EXPECT_EQ(std::memcmp(&v, &doubles[k], sizeof v), 0) << k;
    }
    for (size_t k = 0; k < std::size(floats); ++k)
        EXPECT_EQ(ini.ReadFloat("F", "f" + std::to_string(k), 99.0f), floats[k]);
}

TEST_F(IniFile, NumbersIgnoreACommaLocale) {
    // Copied into a string because the pointer setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 not installed";
    {
        TMemIniFile ini(file);
        ini.WriteFloat("S", "A", 1.5);
        ini.WriteFloat("S", "B", 2.25f);
        // Stored verbatim; the reader still parses the comma as in "1,5" above.
        ini.WriteString("S", "C", "0,75");
        ASSERT_TRUE(ini.UpdateFile());
        EXPECT_EQ(ini.ReadFloat("S", "A", 0.0), 1.5);
        EXPECT_EQ(ini.ReadFloat("S", "C", 0.0), 0.75);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
    // Written numbers use a dot even though LC_NUMERIC used a comma when they were written.
    EXPECT_EQ(test::ReadFileText(file), "[S]\nA=1.5\nB=2.25\nC=0,75\n\n");
}

// After an explicit save with no later change, the release writes nothing, so another writer's
// content survives.
TEST_F(IniFile, ExplicitSaveIsNotRepeatedOnRelease) {
    {
        TMemIniFile ini(file);
        ini.WriteInteger("S", "A", 1);
        ASSERT_TRUE(ini.UpdateFile());
        // Someone else writes the file in between; a store with nothing new keeps out of the way.
        test::WriteFileText(file, "[S]\nA=2\n");
    }
    EXPECT_EQ(test::ReadFileText(file), "[S]\nA=2\n");
}

TEST_F(IniFile, ReplacingKeepsTheFileModeAndLeavesNoTemporaryFile) {
    test::WriteFileText(file, "[S]\nA=1\n");
    // Mode 0600, which the replacement must carry over.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    {
        TMemIniFile ini(file);
        ini.WriteInteger("S", "A", 2);
        EXPECT_TRUE(ini.UpdateFile());
    }
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::ReadFileText(file), "[S]\nA=2\n\n");
    // One entry shows that the replacement left no temporary file behind.
    EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(IniFile, ReadOnlyFileIsReadButNeverReplaced) {
    const std::string original = "[S]\nA=1\nKeep=me\n";
    test::WriteFileText(file, original);
    // No write bit for anyone; the store still reads it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    {
        TMemIniFile ini(file);
        EXPECT_TRUE(ini.Readable());
        EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
        ini.WriteInteger("S", "A", 2);
        // Refused, and the release afterwards does not write either.
        EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_EQ(test::ReadFileText(file), original);
    EXPECT_EQ(FilesInFolder(), 1);
}

// A ReadOnly store applies writes in memory only, as the read after the write shows.
TEST_F(IniFile, ReadOnlyStoreNeverTouchesTheFile) {
    const std::string original = "[S]\nA=1\n";
    test::WriteFileText(file, original);
    const auto written = fs::last_write_time(file);
    {
        TMemIniFile ini(file, TIniAccess::ReadOnly);
        EXPECT_EQ(ini.ReadInteger("S", "A", 0), 1);
        ini.WriteInteger("S", "A", 2);
        EXPECT_EQ(ini.ReadInteger("S", "A", 0), 2);
        EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_EQ(test::ReadFileText(file), original);
    // An unchanged write time shows that the file was not even rewritten with its old text.
    EXPECT_EQ(fs::last_write_time(file), written);
    EXPECT_EQ(FilesInFolder(), 1);

    // A missing file stays missing.
    const fs::path none = dir / "none.ini";
    { TMemIniFile ini(none, TIniAccess::ReadOnly); }
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(IniFile, UnreadablePathGivesDefaultsAndIsNeverWritten) {
    // A folder sits at the file's path, so reading fails and the store must not replace it.
    fs::create_directory(file);
    {
        TMemIniFile ini(file);
        EXPECT_FALSE(ini.Readable());
        EXPECT_EQ(ini.ReadInteger("S", "A", 4), 4);
        ini.WriteInteger("S", "A", 2);
        EXPECT_FALSE(ini.UpdateFile());
    }
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(IniFile, FileWithoutReadPermissionIsNeverWritten) {
    const std::string original = "[S]\nA=1\n";
    test::WriteFileText(file, original);
    fs::permissions(file, fs::perms::owner_write);
    // Root ignores mode bits, so the body runs as an ordinary user; an ASSERT inside the lambda
    // returns only from the lambda.
    test::AsOrdinaryUser(dir.Path(), [&] {
        ASSERT_FALSE(std::ifstream(file).good()) << "permissions do not stop this user";
        TMemIniFile ini(file);
        EXPECT_FALSE(ini.Readable());
        EXPECT_EQ(ini.ReadInteger("S", "A", 9), 9);
        // No UpdateFile here; the check is that the release at the end of the lambda leaves the
        // file alone.
        ini.WriteInteger("S", "A", 2);
    });
    // Restores read permission so the check below can read the file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(test::ReadFileText(file), original);
}

TEST_F(IniFile, FailedWriteReportsAndKeepsTheOldFile) {
    const std::string original = "[S]\nA=1\n";
    test::WriteFileText(file, original);
    // Read and search only: the file can still be opened, but no new entry can be created in the
    // folder.
    fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
    test::AsOrdinaryUser(dir.Path(), [&] {
        ASSERT_FALSE(test::CanCreateIn(dir.Path())) << "permissions do not stop this user";
        TMemIniFile ini(file);
        ini.WriteInteger("S", "A", 2);
        EXPECT_FALSE(ini.UpdateFile());
    });
    EXPECT_EQ(test::ReadFileText(file), original);
}

// A path through missing folders reads as an empty, readable store; only the save fails.
TEST_F(IniFile, MissingFolderIsAFailedWriteNotACrash) {
    TMemIniFile ini(dir / "no/such/folder/Setup.ini");
    EXPECT_TRUE(ini.Readable());
    ini.WriteInteger("S", "A", 1);
    EXPECT_FALSE(ini.UpdateFile());
}

// A write that fails says why, as the document writers do, so that the
// program can tell the user what kept the settings from being saved.
TEST_F(IniFile, AFailedUpdateSaysWhy) {
    struct Case {
        const char* Name;
        std::function<fs::path()> Prepare;  // answers the file to open
        TIniAccess Access;
        std::string Why;
    };
    // Each case uses its own name in the folder, so an earlier case's leftovers do not disturb a
    // later one.
    const Case cases[] = {
        {"read-only file",
         [&] {
             test::WriteFileText(file, "[S]\nA=1\n");
             fs::permissions(file, fs::perms::owner_read);
             return file;
         },
         TIniAccess::ReadWrite, "the file is read-only"},
        {"a folder in its place",
         [&] {
             fs::create_directory(dir / "folder.ini");
             return dir / "folder.ini";
         },
         TIniAccess::ReadWrite, "the file could not be read, so it is kept as it is"},
        {"missing folder", [&] { return dir / "no/such/Setup.ini"; }, TIniAccess::ReadWrite,
         "cannot create a file in its folder: No such file or directory"},
        {"store for reading only",
         [&] {
             test::WriteFileText(dir / "plugin.ini", "[S]\nA=1\n");
             return dir / "plugin.ini";
         },
         TIniAccess::ReadOnly, "the file was opened for reading only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Prepare runs before the store is built, so the file or folder exists when the store
        // loads.
        TMemIniFile ini(c.Prepare(), c.Access);
        ini.WriteInteger("S", "A", 2);
        std::string why;
        // This overload fills why with the reason when the save fails.
        EXPECT_FALSE(ini.UpdateFile(why));
        EXPECT_EQ(why, c.Why);
    }
}

}  // namespace
}  // namespace quorin
