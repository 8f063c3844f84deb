/*
 * Tests the settings file. LoadReg reads an INI-style file into the global Settings, checking each
 * value as it goes, and SaveReg writes every key back in a fixed order while keeping lines it does
 * not know. The Reg fixture points XDG_CONFIG_HOME at a fresh temporary folder, so the file lands
 * in a known subfolder, and it resets Settings before and after each test. Further tests cover how
 * failures are reported, permissions, linked files, a comma-decimal locale, how the settings
 * folder is found without home variables, and the helpers that derive values from settings.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <numbers>
#include <string>

#include "ChildProcess.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "settings.h"
#include "uFMXUtils.h"
#include "uReg.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

class Reg : public ::testing::Test {
protected:
    // Settings is global, so it is reset on both sides of every test; otherwise values loaded in
    // one test would reach the next.
    void SetUp() override { Settings = TSettings{}; }
    void TearDown() override { Settings = TSettings{}; }

    // The folder is created first, so the file lands where LoadReg looks for it.
    void WriteSetup(const std::string& Text) const {
        fs::create_directories(folder);
        test::WriteFileText(file, Text);
    }
    std::string ReadSetup() const { return test::ReadFileText(file); }

    test::TempDir dir;
    // Declared after dir, so the variable points at a folder that already exists, and it is
    // restored before dir is destroyed.
    test::ScopedEnv xdg{"XDG_CONFIG_HOME", dir.Path().c_str()};
    // The folder and file that LoadReg and SaveReg use under the redirected config home.
    fs::path folder = dir / "PELMO PROJECT/QUORIN7";
    fs::path file = folder / "Setup.ini";
};

// The whole file SaveReg writes for the initial settings with the window maximised.
const char* const kInitialFile =
    "[Setup]\nView Level=1\nZoomBitmap=2\nPointer Size=3\nGrid=0\nMaximized Window=1\nFile OverWrite=1\n"
    "PreViewZoom=1.02\nRotateDegreeF=30\nTwistDegreeF=60\nTgaSize=64\nOutline Adjustment=0\nPalvenMode=0\n"
    "SculptTransparent=0\nFixed To axis=1\nGaussRadius=1.5\nRearrangeType=1\nGridRad=36\nDivided Horizontal=1\n"
    "3 Panes Display=0\nCube of preview=1\nPALVEN Background=0\nAuto Split BkImage=1\nEdit Level=1\n"
    "Auto Maximize=1\nOutput text for NUVET=1\nSimplified display=0\nuseDirect2D=1\nMaximizeWithSymmetry=1\n"
    "Crystallized=0\nMesh Size Type=0\nEditAreaWide=0\nControllerPosition=0\nPALVEN Surface=1\nPALVEN Line=0\n\n"
    "[TxDraw]\nPenWdith=3\nEraseWidth=10\nPenColor=$000000\nPenColors0=$000000\nPenColors1=$FF0000\n"
    "PenColors2=$0000FF\nPenColors3=$FFFFFF\n\n"
    "[Objects]\nSize=1\nDetail=1\nCrystallized=0\nCylinder=1\n\n"
    "[Sp3D]\nFocalLength=1\nAroundTargetX=3\nAroundTargetY=4\n\n"
    "[OldFile]\nSclpFile=\nTxtrFile=\nBkgdFile=\nFilterIndex=3\n\n"
    "[Collada]\nHard Angle=75\nScale=1\nOptimize Mesh=0\nSave OBJ2=0\nSave LOD=1\nSave Cube Phisics=1\n\n";

// With neither folder nor file, LoadReg succeeds, keeps the defaults, and leaves behind the folder
// and an empty file.
TEST_F(Reg, FirstStartCreatesTheFolderAndAnEmptyFile) {
    ASSERT_FALSE(fs::exists(dir / "PELMO PROJECT"));
    EXPECT_TRUE(LoadReg());
    EXPECT_TRUE(Settings == TSettings{});
    ASSERT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(ReadSetup(), "");
}

TEST_F(Reg, SaveWritesEveryKeyInOrder) {
    // SaveReg(true) writes Maximized Window=1 into the file but leaves Settings.MaximizedWindow
    // false.
    EXPECT_TRUE(SaveReg(true));
    EXPECT_EQ(ReadSetup(), kInitialFile);
    EXPECT_FALSE(Settings.MaximizedWindow);
}

// One load check: the file text, a getter, and the value the field must hold afterwards. Every
// field is read as a double, so a single table covers ints, floats and bools.
struct LoadCase {
    const char* text;  // the whole settings file
    std::function<double(const TSettings&)> get;
    double expected;
};

double ViewLevel(const TSettings& s) { return s.ViewLevel; }
double RotateDegree(const TSettings& s) { return s.RotateDegreeF; }
double GridRad(const TSettings& s) { return s.GridRad; }

// Each row loads into fresh defaults. Out-of-range numbers clamp to the nearest end (Pointer Size
// 21 gives 20, RotateDegreeF 500 gives 180). Text, empty values, nan, infinities and overflow keep
// the default, such as RotateDegreeF 30, and TgaSize 256 or GridRad 0 fall back to 64 and 36.
// GridRadStep is 2π/GridRad, so 72 gives π/36. A comma reads as a decimal point. A key counts only
// in its own section and under the spelling the file uses, so PenWidth is not PenWdith.
const LoadCase kLoadCases[] = {
    {"[Setup]\nView Level=3\n", ViewLevel, 2},
    {"[Setup]\nView Level=0\n", ViewLevel, 1},
    {"[Setup]\nView Level=-5\n", ViewLevel, 1},
    {"[Setup]\nView Level=9\n", ViewLevel, 4},
    {"[Setup]\nView Level=4\n", ViewLevel, 4},
    {"[Setup]\nView Level=2\n", ViewLevel, 2},
    {"[Setup]\nView Level=two\n", ViewLevel, 1},
    {"[Setup]\nZoomBitmap=1\n", [](const TSettings& s) { return s.ZoomBitmap; }, 2},
    {"[Setup]\nZoomBitmap=9\n", [](const TSettings& s) { return s.ZoomBitmap; }, 8},
    {"[Setup]\nPointer Size=0\n", [](const TSettings& s) { return s.PointerSize; }, 1},
    {"[Setup]\nPointer Size=21\n", [](const TSettings& s) { return s.PointerSize; }, 20},
    {"[Setup]\nGrid=-1\n", [](const TSettings& s) { return s.Grid; }, 0},
    {"[Setup]\nGrid=0x9\n", [](const TSettings& s) { return s.Grid; }, 8},
    {"[Setup]\nRotateDegreeF=0.1\n", RotateDegree, 0.125},
    {"[Setup]\nRotateDegreeF=500\n", RotateDegree, 180},
    {"[Setup]\nRotateDegreeF=0.125\n", RotateDegree, 0.125},
    {"[Setup]\nRotateDegreeF=12,5\n", RotateDegree, 12.5},
    {"[Setup]\nRotateDegreeF=nan\n", RotateDegree, 30},
    {"[Setup]\nRotateDegreeF=-inf\n", RotateDegree, 30},
    {"[Setup]\nRotateDegreeF=1e999\n", RotateDegree, 30},
    {"[Setup]\nRotateDegreeF=\n", RotateDegree, 30},
    {"[Setup]\nTwistDegreeF=0\n", [](const TSettings& s) { return s.TwistDegreeF; }, 0.125},
    {"[Setup]\nTwistDegreeF=181\n", [](const TSettings& s) { return s.TwistDegreeF; }, 180},
    {"[Setup]\nTgaSize=256\n", [](const TSettings& s) { return s.TgaSize; }, 64},
    {"[Setup]\nTgaSize=128\n", [](const TSettings& s) { return s.TgaSize; }, 128},
    {"[Setup]\nGaussRadius=-1\n", [](const TSettings& s) { return s.GaussRadius; }, 0},
    {"[Setup]\nGaussRadius=3\n", [](const TSettings& s) { return s.GaussRadius; }, 2.5},
    {"[Setup]\nPalvenMode=6\n", [](const TSettings& s) { return s.PalvenMode; }, 5},
    {"[Setup]\nRearrangeType=7\n", [](const TSettings& s) { return s.RearrangeType; }, 0},
    {"[Setup]\nRearrangeType=-2\n", [](const TSettings& s) { return s.RearrangeType; }, 0},
    {"[Setup]\nRearrangeType=3\n", [](const TSettings& s) { return s.RearrangeType; }, 3},
    {"[Setup]\nGridRad=0\n", GridRad, 36},
    {"[Setup]\nGridRad=-4\n", GridRad, 36},
    {"[Setup]\nGridRad=1\n", GridRad, 1},
    {"[Setup]\nGridRad=72\n", [](const TSettings& s) { return s.GridRadStep; }, std::numbers::pi / 36},
    {"[Setup]\nGridRad=0\n", [](const TSettings& s) { return s.GridRadStep; }, std::numbers::pi / 18},
    {"[Setup]\nEdit Level=3\n", [](const TSettings& s) { return s.EditLevel; }, 1},
    {"[Setup]\nEdit Level=4\n", [](const TSettings& s) { return s.EditLevel; }, 4},
    {"[Setup]\nMesh Size Type=3\n", [](const TSettings& s) { return s.MeshSizeType; }, 2},
    {"[Setup]\nOutline Adjustment=1\n", [](const TSettings& s) { return s.OutlineAdjustment; }, 0},
    {"[Setup]\nFile OverWrite=0\n", [](const TSettings& s) { return s.FileOverWrite; }, 0},
    {"[Setup]\nCube of preview=2\n", [](const TSettings& s) { return s.CubeOfPreview; }, 1},
    {"[Setup]\nDivided Horizontal=no\n", [](const TSettings& s) { return s.DividedHorizontal; }, 1},
    {"[Setup]\n3 Panes Display=1\n", [](const TSettings& s) { return s.ThreePanesDisplay; }, 1},
    {"[Setup]\n3 Panes Display=1\n", [](const TSettings& s) { return s.ThreePanesDisplayNext; }, 1},
    {"[Setup]\nPALVEN Line=1\n", [](const TSettings& s) { return s.PalvenLine; }, 1},
    {"[Setup]\nPreViewZoom=2.5\n", [](const TSettings& s) { return s.PreViewZoom; }, 2.5},
    {"[TxDraw]\nPenWdith=0.5\n", [](const TSettings& s) { return s.PenWidth; }, 1},
    {"[TxDraw]\nPenWdith=150\n", [](const TSettings& s) { return s.PenWidth; }, 100},
    {"[TxDraw]\nPenWidth=7\n", [](const TSettings& s) { return s.PenWidth; }, 3},
    {"[TxDraw]\nEraseWidth=200\n", [](const TSettings& s) { return s.EraseWidth; }, 100},
    {"[TxDraw]\nEraseWidth=12.5\n", [](const TSettings& s) { return s.EraseWidth; }, 12.5},
    {"[Objects]\nSize=5\n", [](const TSettings& s) { return s.ObjectsSize; }, 5},
    {"[Objects]\nDetail=-3\n", [](const TSettings& s) { return s.ObjectsDetail; }, -3},
    {"[Objects]\nCrystallized=1\n", [](const TSettings& s) { return s.ObjectsCrystallized; }, 1},
    {"[Setup]\nCrystallized=1\n", [](const TSettings& s) { return s.ObjectsCrystallized; }, 0},
    {"[Sp3D]\nFocalLength=9\n", [](const TSettings& s) { return s.FocalLength; }, 5},
    {"[Sp3D]\nAroundTargetX=-1\n", [](const TSettings& s) { return s.AroundTargetX; }, 0},
    {"[Sp3D]\nAroundTargetY=2\n", [](const TSettings& s) { return s.AroundTargetY; }, 2},
    {"[OldFile]\nFilterIndex=7\n", [](const TSettings& s) { return s.FilterIndex; }, 7},
    {"[Collada]\nHard Angle=-5\n", [](const TSettings& s) { return s.HardAngle; }, 0},
    {"[Collada]\nHard Angle=200\n", [](const TSettings& s) { return s.HardAngle; }, 180},
    {"[Collada]\nScale=0.5\n", [](const TSettings& s) { return s.ColladaScale; }, 1},
    {"[Collada]\nScale=100\n", [](const TSettings& s) { return s.ColladaScale; }, 64},
    {"[Collada]\nOptimize Mesh=3\n", [](const TSettings& s) { return s.OptimizeMesh; }, 2},
    {"[Collada]\nSave LOD=0\n", [](const TSettings& s) { return s.SaveLOD; }, 0},
    {"[Setup]\nSave LOD=0\n", [](const TSettings& s) { return s.SaveLOD; }, 1},
};

TEST_F(Reg, LoadChecksEveryValue) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.text);
        // Reset for each row, so a value left from the previous row cannot pass a check.
        Settings = TSettings{};
        WriteSetup(c.text);
        ASSERT_TRUE(LoadReg());
        EXPECT_EQ(c.get(Settings), c.expected);
    }
}

// Colours are $RRGGBB, read in either case and made opaque with alpha FF. An unreadable entry
// gives opaque black, a missing one keeps its default (PenColors3 white), and PenColor takes
// PenColors0 rather than its own key.
TEST_F(Reg, PenColorsAreOpaqueAndThePenStartsWithTheFirst) {
    WriteSetup("[TxDraw]\nPenColor=$123456\nPenColors0=$abcdef\nPenColors1=$00FF00\nPenColors2=word\n");
    ASSERT_TRUE(LoadReg());
    EXPECT_EQ(Settings.PenColors[0], 0xFFABCDEFu);
    EXPECT_EQ(Settings.PenColors[1], 0xFF00FF00u);
    EXPECT_EQ(Settings.PenColors[2], 0xFF000000u);
    EXPECT_EQ(Settings.PenColors[3], 0xFFFFFFFFu);
    EXPECT_EQ(Settings.PenColor, 0xFFABCDEFu);
}

TEST_F(Reg, BackgroundFileDefaultsToTheTextureFile) {
    const std::string texture = (dir / "texture.png").string();
    test::WriteFileText(texture, "png");
    // SclpFile is kept even though no file by that name exists. TxtrFile is kept here because it
    // exists, and with no BkgdFile key the background takes the texture's path.
    WriteSetup("[OldFile]\nTxtrFile=" + texture + "\nSclpFile=/nowhere/shape.tga\n");
    ASSERT_TRUE(LoadReg());
    EXPECT_EQ(Settings.TxtrFile, texture);
    EXPECT_EQ(Settings.BkgdFile, texture);
    EXPECT_EQ(Settings.SclpFile, "/nowhere/shape.tga");

    // A deleted texture is forgotten, but the background dialog still starts there.
    fs::remove(texture);
    Settings = TSettings{};
    ASSERT_TRUE(LoadReg());
    EXPECT_EQ(Settings.TxtrFile, "");
    EXPECT_EQ(Settings.BkgdFile, texture);

    // An explicit BkgdFile wins over the texture's path.
    WriteSetup("[OldFile]\nTxtrFile=" + texture + "\nBkgdFile=/pictures/back.jpg\n");
    Settings = TSettings{};
    ASSERT_TRUE(LoadReg());
    EXPECT_EQ(Settings.BkgdFile, "/pictures/back.jpg");
}

TEST_F(Reg, UnknownKeysAndSectionsStayInPlace) {
    // Comments, foreign sections and unknown keys must survive a load and save where they stand.
    WriteSetup("; my notes\n[Mine]\nA=b\n[Setup]\nUnknown=1\nGrid=4\n[Collada]\nScale=2\nLater=x\n");
    ASSERT_TRUE(LoadReg());
    EXPECT_EQ(Settings.Grid, 4);
    Settings.Grid = 6;
    ASSERT_TRUE(SaveReg(false));
    const std::string text = ReadSetup();
    // SaveReg puts a blank line before each section header, updates Grid in place, and appends the
    // Setup keys the file lacks after the lines already there.
    EXPECT_EQ(text.rfind("; my notes\n\n[Mine]\nA=b\n\n[Setup]\nUnknown=1\nGrid=6\nView Level=1\n", 0), 0u) << text;
    EXPECT_NE(text.find("[Collada]\nScale=2\nLater=x\nHard Angle=75\n"), std::string::npos) << text;
    // Sections new to the file follow the ones it had, in the order they are written.
    const auto at = [&](const char* s) { return text.find(s); };
    // Appended keys keep their write order, and the missing sections follow Collada as TxDraw,
    // Objects, Sp3D, OldFile.
    EXPECT_LT(at("ControllerPosition="), at("PALVEN Surface="));
    EXPECT_LT(at("PALVEN Line="), at("[Collada]"));
    EXPECT_LT(at("Save Cube Phisics="), at("[TxDraw]"));
    EXPECT_LT(at("[TxDraw]"), at("[Objects]"));
    EXPECT_LT(at("[Objects]"), at("[Sp3D]"));
    EXPECT_LT(at("[Sp3D]"), at("[OldFile]"));
}

// SaveReg writes 3 Panes Display from ThreePanesDisplayNext, leaving the current ThreePanesDisplay
// alone, and writes Maximized Window from its argument (false here), not from Settings.
TEST_F(Reg, SavedWindowStateAndLayoutAreForTheNextStart) {
    WriteSetup("[Setup]\nMaximized Window=1\n3 Panes Display=0\n");
    ASSERT_TRUE(LoadReg());
    EXPECT_TRUE(Settings.MaximizedWindow);
    Settings.ThreePanesDisplayNext = true;
    ASSERT_TRUE(SaveReg(false));
    EXPECT_FALSE(Settings.ThreePanesDisplay);
    const std::string text = ReadSetup();
    EXPECT_NE(text.find("Maximized Window=0\n"), std::string::npos);
    EXPECT_NE(text.find("3 Panes Display=1\n"), std::string::npos);
}

TEST_F(Reg, EverySettingSurvivesSaveAndLoad) {
    // TxtrFile survives a load only if the file exists, so the texture is created first.
    const std::string texture = (dir / "t.png").string();
    test::WriteFileText(texture, "png");
    TSettings& s = Settings;
    // Every field is moved off its default, with values that expose rounding (1/3, 179.9, 3.3f)
    // and paths that contain spaces and '='.
    s.ViewLevel = 4, s.ZoomBitmap = 5, s.PointerSize = 7, s.Grid = 3, s.FileOverWrite = false;
    s.PreViewZoom = 0.1, s.RotateDegreeF = 1.0 / 3, s.TwistDegreeF = 179.9, s.TgaSize = 128, s.PalvenMode = 4;
    s.SculptTransparent = true, s.FixedToAxis = false, s.GaussRadius = 2.25, s.RearrangeType = 2, s.GridRad = 7;
    s.DividedHorizontal = false, s.ThreePanesDisplay = s.ThreePanesDisplayNext = true, s.CubeOfPreview = false;
    s.PalvenBackground = true, s.AutoSplitBkImage = false, s.EditLevel = 2, s.AutoMaximize = false;
    s.OutputTextNUVET = false, s.SimplifiedDisplay = true, s.useDirect2D = false, s.MaximizeWithSymmetry = false;
    s.Crystallized = true, s.MeshSizeType = 2, s.EditAreaWide = true, s.ControllerPosition = true;
    s.PalvenSurface = false, s.PalvenLine = true, s.PenWidth = 3.3f, s.EraseWidth = 99.9f;
    s.PenColors = {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}, s.PenColor = s.PenColors[0];
    s.ObjectsSize = 3, s.ObjectsDetail = 2, s.ObjectsCrystallized = true, s.ObjectsCylinder = 0;
    s.FocalLength = 5, s.AroundTargetX = 0, s.AroundTargetY = 2, s.SclpFile = "/a b/shape=1.xml";
    s.TxtrFile = texture, s.BkgdFile = "/c/back.png", s.FilterIndex = 1, s.HardAngle = 12.75;
    s.ColladaScale = 63.5, s.OptimizeMesh = 1, s.SaveOBJ2 = true, s.SaveLOD = false, s.SaveCubePhisics = false;
    // Derives GridRadStep now, so the saved copy holds the value LoadReg will derive.
    GridRadSet();
    const TSettings saved = Settings;
    ASSERT_TRUE(SaveReg(true));
    Settings = TSettings{};
    ASSERT_TRUE(LoadReg());
    // SaveReg(true) wrote the window as maximised while saved holds false, so the loaded flag is
    // cleared before comparing.
    Settings.MaximizedWindow = false;
    EXPECT_TRUE(Settings == saved);
}

// Under a locale whose decimal separator is a comma, numbers must still be written and read with a
// point. The locale is restored before any assertion, so a failed check cannot leave it set for
// later tests.
TEST_F(Reg, NumbersUsePointsUnderACommaLocale) {
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "locale de_DE.UTF-8 not installed";
    Settings.RotateDegreeF = 12.5;
    Settings.PenWidth = 2.5f;
    const bool saved = SaveReg(false);
    Settings = TSettings{};
    const bool loaded = LoadReg();
    std::setlocale(LC_NUMERIC, old.c_str());
    ASSERT_TRUE(saved && loaded);
    const std::string text = ReadSetup();
    EXPECT_NE(text.find("RotateDegreeF=12.5\n"), std::string::npos);
    EXPECT_NE(text.find("PenWdith=2.5\n"), std::string::npos);
    EXPECT_NE(text.find("PreViewZoom=1.02\n"), std::string::npos);
    EXPECT_EQ(Settings.RotateDegreeF, 12.5);
    EXPECT_EQ(Settings.PenWidth, 2.5f);
}

// A read-only file still loads, but SaveReg fails and leaves its bytes as they were.
TEST_F(Reg, ReadOnlyFileIsLoadedAndLeftAsItIs) {
    const std::string original = "[Setup]\nGrid=5\nUnknown=1\n";
    WriteSetup(original);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(LoadReg());
    EXPECT_EQ(Settings.Grid, 5);
    EXPECT_FALSE(SaveReg(true));
    EXPECT_EQ(ReadSetup(), original);
}

// With a folder where the file belongs, LoadReg fails and keeps the defaults, and SaveReg refuses
// to write.
TEST_F(Reg, UnreadablePathKeepsTheDefaultsAndIsNeverWritten) {
    fs::create_directories(file);  // a folder where the file should be: nobody can read it
    EXPECT_FALSE(LoadReg());
    EXPECT_TRUE(Settings == TSettings{});
    EXPECT_FALSE(SaveReg(false));
    EXPECT_TRUE(fs::is_directory(file));
}

// A write-only file. AsOrdinaryUser runs the checks as a user the permission binds, and the assert
// stops the test where it does not. Afterwards read permission is restored so the test can confirm
// the content is unchanged.
TEST_F(Reg, FileWithoutReadPermissionKeepsTheDefaultsAndIsNeverWritten) {
    const std::string original = "[Setup]\nGrid=5\nUnknown=1\n";
    WriteSetup(original);
    fs::permissions(file, fs::perms::owner_write);
    test::AsOrdinaryUser(dir.Path(), [&] {
        ASSERT_FALSE(std::ifstream(file).good()) << "permissions do not stop this user";
        EXPECT_FALSE(LoadReg());
        EXPECT_TRUE(Settings == TSettings{});
        EXPECT_FALSE(SaveReg(false));
    });
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadSetup(), original);
}

// A settings file kept elsewhere and linked in stays linked after a save.
TEST_F(Reg, ALinkedSettingsFileIsWrittenThroughTheLink) {
    // SaveReg must write into the link's target instead of replacing the link with a plain file.
    fs::create_directories(folder);
    test::WriteFileText(dir / "dotfiles-Setup.ini", "[Setup]\nGrid=5\n");
    fs::create_symlink(dir / "dotfiles-Setup.ini", file);
    ASSERT_TRUE(LoadReg());
    EXPECT_EQ(Settings.Grid, 5);
    Settings.Grid = 7;
    ASSERT_TRUE(SaveReg(false));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_NE(test::ReadFileText(dir / "dotfiles-Setup.ini").find("\nGrid=7\n"), std::string::npos);
}

TEST_F(Reg, UnusableSettingsFolderIsReportedNotACrash) {
    // A plain file stands where the settings subfolder belongs: loading still succeeds with
    // defaults, and saving fails.
    test::WriteFileText(dir / "PELMO PROJECT", "a file, not a folder");
    EXPECT_TRUE(LoadReg());
    EXPECT_TRUE(Settings == TSettings{});
    EXPECT_FALSE(SaveReg(false));
}

// A settings file that cannot be written is reported with the file's name and
// the reason, as the document writers report theirs.
TEST_F(Reg, AFailedSaveSaysWhichFileAndWhy) {
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        std::string Why;
    };
    const Case cases[] = {
        {"read-only file",
         [&] {
             WriteSetup("[Setup]\nGrid=5\n");
             fs::permissions(file, fs::perms::owner_read);
         },
         "Cannot write " + file.string() + ": the file is read-only"},
        {"a folder in its place", [&] { fs::create_directories(file); },
         "Cannot write " + file.string() + ": the file could not be read, so it is kept as it is"},
    };
    // Each case starts by removing the settings folder, and SaveReg's second argument receives the
    // file name and the reason.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        fs::remove_all(folder);
        c.Prepare();
        std::string why;
        EXPECT_FALSE(SaveReg(false, &why));
        EXPECT_EQ(why, c.Why);
    }
}

// Without either variable the settings live under the home folder of the
// user's password entry.
TEST(SettingsFolder, WithoutHomeVariablesComesFromThePasswordEntry) {
    // The expected value is the password entry's home with trailing slashes removed (a lone '/' is
    // kept), plus /.config.
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr) << "this user has no password entry";
    std::string home = pw->pw_dir;
    while (home.size() > 1 && home.back() == '/') home.pop_back();
    // Variables are unset in a child process so this process keeps them; the exit code carries the
    // result back.
    EXPECT_EQ(test::InChildProcess([&] {
                  unsetenv("XDG_CONFIG_HOME");
                  unsetenv("HOME");
                  return GetApplicationDirectry() == home + "/.config" ? 0 : 1;
              }),
              0);
}

// A user without a password entry and without the variables has no settings
// folder: the settings keep their defaults and nothing is written anywhere,
// neither at the file-system root nor in the working folder.
TEST(SettingsFolder, WithoutAnyHomeTheSettingsAreNeverWritten) {
    // Only root can switch to a user id without a password entry.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become a user without a password entry";
    test::TempDir work;
    // The working folder must be writable by that user, so finding it empty afterwards shows
    // nothing was written there.
    fs::permissions(work.Path(), fs::perms::all);
    // The check at the file-system root runs only if the folder was absent before, so a folder
    // left there by something else cannot fail the test.
    const bool rootHadFolder = fs::exists("/PELMO PROJECT");
    const int code = test::InChildProcess(
        [&] {
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("HOME");
            // Distinct exit codes name the step that failed.
            if (chdir(work.Path().c_str()) != 0) return 10;
            if (!GetApplicationDirectry().empty()) return 11;
            if (!GetApplicationPath().empty()) return 12;
            Settings = TSettings{};
            Settings.Grid = 5;
            // With no settings folder, LoadReg still succeeds and leaves the Grid set before it
            // untouched.
            if (!LoadReg() || Settings.Grid != 5) return 13;
            if (SaveReg(false)) return 14;
            return fs::is_empty(work.Path()) ? 0 : 15;
        },
        test::UserWithoutPasswordEntry());
    EXPECT_EQ(code, 0);
    if (!rootHadFolder) {
        EXPECT_FALSE(fs::exists("/PELMO PROJECT"));
    }
}

TEST_F(Reg, DerivedValues) {
    Settings.GridRad = 36;
    // 36 divisions of a full turn give a step of π/18.
    GridRadSet();
    EXPECT_DOUBLE_EQ(Settings.GridRadStep, std::numbers::pi / 18);

    // Sp3DCheck clamps into 0 to 5.
    for (auto [in, out] : {std::pair{-1, 0}, {0, 0}, {3, 3}, {5, 5}, {6, 5}}) {
        int32_t v = in;
        Sp3DCheck(v);
        EXPECT_EQ(v, out) << in;
    }

    // XYZScale is each size divided by the largest: {2, 1, 1} gives {1, 0.5, 0.5}.
    Settings.XYZSize = {2, 1, 1};
    BEXYZSet();
    EXPECT_EQ(Settings.XYZScale, (TDbl3D{1, 0.5, 0.5}));
    EXPECT_EQ(Settings.XYZViewScale, (TDbl3D{2, 1, 1}));
    EXPECT_EQ(Settings.XYZViewScaleMax, 2);

    // Sizes clamp into 0.01 to 64, so 100 becomes 64 and 0.001 becomes 0.01; the scales are then
    // 0.01/64 = 0.00015625 and 1/64.
    Settings.XYZSize = {100, 0.001, 1};
    BEXYZSet();
    EXPECT_EQ(Settings.XYZSize, (TDbl3D{64, 0.01, 1}));
    EXPECT_DOUBLE_EQ(Settings.XYZScale[0], 1);
    EXPECT_DOUBLE_EQ(Settings.XYZScale[1], 0.00015625);
    EXPECT_DOUBLE_EQ(Settings.XYZScale[2], 0.015625);
    EXPECT_EQ(Settings.XYZViewScale, (TDbl3D{3, 1, 3}));
    EXPECT_EQ(Settings.XYZViewScaleMax, 3);
}

}  // namespace
}  // namespace quorin
