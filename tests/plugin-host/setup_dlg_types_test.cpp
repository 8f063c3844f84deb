// What each parameter dialog of types 3 to 10 and 51 to 53 writes on OK:
// every key with its default when there is no file, and stored values outside
// their lists and ranges as the dialog shows them. The keys, their spelling
// and their order are what the plug-ins read.
#include <gtest/gtest.h>

#include <QPushButton>
#include <string>
#include <vector>

#include "SetupDlgFixture.h"
#include "ini_file.h"
#include "plug_setup_base.h"
#include "plugin_dialog.h"

namespace quorin {
namespace {

// Ends each key with a newline, so an empty list gives an empty string.
std::string Lines(const std::vector<std::string>& Keys) {
    std::string text;
    for (const std::string& k : Keys) text += k + "\n";
    return text;
}

// The type-53 dialog writes its 256 height rows last; without a picture every level is 0.
std::vector<std::string> WithBlackRows(std::vector<std::string> Keys) {
    // 256 zeros separated by commas, one per grid column.
    std::string zeros = "0";
    for (int x = 1; x < 256; ++x) zeros += ",0";
    // Height0 to Height255 are appended after the given keys.
    for (int y = 0; y < 256; ++y) Keys.push_back("Height" + std::to_string(y) + "=" + zeros);
    return Keys;
}

// Written: the whole file in order when nothing or every key was stored,
// else the keys that matter of it.
struct TFileCase {
    // The plug-in type handed to PlugSetupDlgOfType.
    int32_t Type;
    // Lines written under a [Setup] header before the dialog opens.
    std::vector<std::string> Stored;  // empty: no file
    // The expected lines. When Whole is true they are in file order; otherwise they are only the
    // keys to look up.
    std::vector<std::string> Written;
    // True: the file text must match exactly. False: only each listed key's value is checked.
    bool Whole = true;
};

const std::vector<TFileCase>& FileCases() {
    // Each type has one case without a file, which gives every key's default in the dialog's write
    // order. The other cases show clamping: for type 8, Type=40 becomes 22 and Size=11 becomes 10.
    // For type 10, RoughPers=2 becomes 0.9. For type 53, ClothK0=0.001 rises to the minimum 0.01
    // and SheetScaleW=0.1 rises to 0.2. When only some keys are stored, they keep their places,
    // and the missing ones follow with their defaults.
    static const std::vector<TFileCase> cases = {
        {3,
         {},
         {"TotalCoils=40", "WidthTop=20", "WidthBtm=20", "ZPosTop=0", "ZPosBtm=255", "DemtTop=234", "DemtBtm=234",
          "Clockwize=1", "CoilAR=0", "ShapeNum=0", "ShapeRotated=0", "ShapeCrystallized=0", "ShapeArranged=0",
          "isCylinder=0"}},
        // 14 coils are the most a 32x32 coil takes: the range is set before the value.
        {3,
         {"TotalCoils=140", "WidthTop=200", "WidthBtm=-4", "ZPosTop=300", "ZPosBtm=-1", "DemtTop=999", "DemtBtm=12",
          "Clockwize=7", "CoilAR=9", "ShapeNum=12", "ShapeRotated=1", "ShapeCrystallized=1", "ShapeArranged=0",
          "isCylinder=0"},
         {"TotalCoils=140", "WidthTop=127", "WidthBtm=0", "ZPosTop=255", "ZPosBtm=0", "DemtTop=255", "DemtBtm=12",
          "Clockwize=-1", "CoilAR=0", "ShapeNum=0", "ShapeRotated=1", "ShapeCrystallized=1", "ShapeArranged=0",
          "isCylinder=0"}},
        // "256x4" takes one coil; "Arranged" 3 to 32 per polygon.
        {3, {"TotalCoils=95", "CoilAR=3"}, {"TotalCoils=10", "CoilAR=3"}, false},
        {3, {"TotalCoils=400", "ShapeArranged=1"}, {"TotalCoils=320", "ShapeArranged=1"}, false},
        {3,
         {"TotalCoils=5", "ShapeArranged=1", "Clockwize=-1"},
         {"TotalCoils=30", "ShapeArranged=1", "Clockwize=-1"},
         false},
        // Odd tenths keep their value (4.7 is 4.6999998 as a 32-bit float).
        {3, {"TotalCoils=47", "CoilAR=6"}, {"TotalCoils=47", "CoilAR=6"}, false},
        {4,
         {},
         {"Boxes0Count=0", "Boxes1Count=0", "Boxes2Count=0", "Boxes3Count=0", "Level=2", "Crystallized=0", "Size=1"}},
        {4,
         {"Boxes0Count=2", "Boxes1Count=1", "Boxes2Count=3", "Boxes3Count=9", "Level=0", "Crystallized=1", "Size=0"},
         {"Boxes0Count=2", "Boxes1Count=1", "Boxes2Count=3", "Boxes3Count=9", "Level=0", "Crystallized=1", "Size=0"}},
        // Over the budget of 128 rows: every count back to 0.
        {4,
         {"Boxes0Count=6", "Level=0", "Size=1"},
         {"Boxes0Count=0", "Level=0", "Size=1", "Boxes1Count=0", "Boxes2Count=0", "Boxes3Count=0", "Crystallized=0"}},
        {4,
         {"Boxes3Count=-5", "Level=7", "Size=4"},
         {"Boxes3Count=0", "Level=2", "Size=0", "Boxes0Count=0", "Boxes1Count=0", "Boxes2Count=0", "Crystallized=0"}},
        {5, {}, {"Aspect rate=0", "Type=0", "Count=1", "Depth=20", "Crystallized=1"}},
        {5,
         {"Type=7", "Aspect rate=-1", "Count=40", "Depth=500.5", "Crystallized=0"},
         {"Type=0", "Aspect rate=0", "Count=12", "Depth=120", "Crystallized=0"}},
        {5,
         {"Type=3", "Aspect rate=2", "Count=0", "Depth=12.25"},
         {"Type=3", "Aspect rate=2", "Count=1", "Depth=12.25", "Crystallized=1"}},
        // 32 teeth fit "128x8": the range is set before the count.
        {6, {}, {"AspectRate=0", "Type=0", "Count=16", "Depth=20", "Crystal=0", "BigHole=0"}},
        {6,
         {"AspectRate=1", "Type=-2", "Count=32", "Depth=99", "Crystal=0", "BigHole=1"},
         {"AspectRate=1", "Type=0", "Count=32", "Depth=70", "Crystal=0", "BigHole=1"}},
        {6,
         {"AspectRate=5", "Type=12", "Count=2", "Depth=-1", "Crystal=1", "BigHole=0"},
         {"AspectRate=1", "Type=7", "Count=6", "Depth=0", "Crystal=1", "BigHole=0"}},
        {6,
         {"AspectRate=1", "Count=30", "Crystal=1"},
         {"AspectRate=1", "Count=16", "Crystal=1", "Type=0", "Depth=20", "BigHole=0"}},
        {7, {}, {"PanelType=0", "PanelDimension=1", "PanelCount=8", "PanelHeight=2", "PanelTwisted=0"}},
        {7,
         {"PanelType=9", "PanelDimension=5", "PanelCount=-1", "PanelHeight=4", "PanelTwisted=1"},
         {"PanelType=0", "PanelDimension=3", "PanelCount=0", "PanelHeight=4", "PanelTwisted=1"}},
        {8, {}, {"Type=0", "Size=10"}},
        {8, {"Type=22", "Size=0"}, {"Type=22", "Size=1"}},
        {8, {"Type=40", "Size=11"}, {"Type=22", "Size=10"}},
        {9, {}, {"Type=0", "Aspect rate=0", "Count=2", "R1=20", "R2=10", "Columns=0", "Twsit=0", "Crystallized=1"}},
        {9,
         {"Type=4", "Aspect rate=3", "Count=0", "R1=-3", "R2=64.5", "Columns=1", "Twsit=20", "Crystallized=0"},
         {"Type=0", "Aspect rate=0", "Count=1", "R1=0", "R2=64", "Columns=0", "Twsit=16", "Crystallized=0"}},
        {9,
         {"Columns=5", "Twsit=-3", "R1=12.5"},
         {"Columns=5", "Twsit=-3", "R1=12.5", "Type=0", "Aspect rate=0", "Count=2", "R2=10", "Crystallized=1"}},
        {9,
         {"Columns=9"},
         {"Columns=0", "Type=0", "Aspect rate=0", "Count=2", "R1=20", "R2=10", "Twsit=0", "Crystallized=1"}},
        {10, {}, {"RoughHeight=2", "RoughOffset=0", "RoughScale=2", "RoughPers=0.65"}},
        {10,
         {"RoughHeight=0", "RoughOffset=-500", "RoughScale=99", "RoughPers=0.05"},
         {"RoughHeight=1", "RoughOffset=-128", "RoughScale=20", "RoughPers=0.1"}},
        {10,
         {"RoughHeight=300", "RoughOffset=77", "RoughScale=0", "RoughPers=2"},
         {"RoughHeight=128", "RoughOffset=77", "RoughScale=1", "RoughPers=0.9"}},
        {51, {}, {"ClothK0=0.15", "ClothK1=0.25", "ClothC=5", "ClothT0=2000", "ClothMethod=0"}},
        {51,
         {"ClothK0=0.05", "ClothK1=45", "ClothC=0", "ClothT0=0", "ClothMethod=3"},
         {"ClothK0=0.1", "ClothK1=30", "ClothC=0.01", "ClothT0=1", "ClothMethod=0"}},
        {51,
         {"ClothK0=2.5", "ClothK1=0.75", "ClothC=9.99", "ClothT0=10001", "ClothMethod=2"},
         {"ClothK0=2.5", "ClothK1=0.75", "ClothC=9.99", "ClothT0=10000", "ClothMethod=2"}},
        {52, {}, {"ClothP=0.5", "ClothK0=0.15", "ClothK1=0.25", "ClothC=5", "ClothT0=2000", "ClothMethod=0"}},
        {52,
         {"ClothP=-2", "ClothK0=31", "ClothK1=0.01", "ClothC=11", "ClothT0=-7", "ClothMethod=-1"},
         {"ClothP=-1", "ClothK0=30", "ClothK1=0.1", "ClothC=10", "ClothT0=1", "ClothMethod=0"}},
        {53,
         {},
         WithBlackRows({"ClothK0=0.15", "ClothK1=0.25", "ClothC=5", "ClothT0=2000", "ClothMethod=0", "SheetType=0",
                        "SheetScaleW=1", "SheetScaleH=1", "SheetOffsetX=0", "SheetOffsetY=0", "SheetTouchLock=1",
                        "SheetHeightFile="})},
        {53,
         {"ClothK0=0.001", "ClothK1=0.05", "ClothC=5", "ClothT0=2000", "ClothMethod=1", "SheetType=3",
          "SheetScaleW=0.1", "SheetScaleH=2.5", "SheetOffsetX=-1.5", "SheetOffsetY=0.25", "SheetTouchLock=0",
          "SheetHeightFile=/no/such/picture.png"},
         WithBlackRows({"ClothK0=0.01", "ClothK1=0.05", "ClothC=5", "ClothT0=2000", "ClothMethod=1", "SheetType=0",
                        "SheetScaleW=0.2", "SheetScaleH=2", "SheetOffsetX=-1", "SheetOffsetY=0.25", "SheetTouchLock=0",
                        "SheetHeightFile=/no/such/picture.png"})},
    };
    // The table is built once on first call and handed out by reference.
    return cases;
}

using SetupDlgTypesTest = test::SetupDlgFixture;

TEST_F(SetupDlgTypesTest, OKWritesEveryKeyAsShown) {
    for (const TFileCase& c : FileCases()) {
        SCOPED_TRACE(std::to_string(c.Type) + ": " + Lines(c.Stored));
        // The file is removed first, so no-file cases really start without one and no earlier
        // case's output is carried over.
        std::filesystem::remove(file);
        if (!c.Stored.empty()) Write("[Setup]\n" + Lines(c.Stored));
        const std::unique_ptr<TPlugSetupBase> dlg = PlugSetupDlgOfType(c.Type, &main);
        // Stops the test if a listed type has no dialog, before the null pointer would be used.
        ASSERT_NE(dlg, nullptr);
        test::WhenShown(*dlg, [&] {
            test::ExpectCentredOn(*dlg, main);
            dlg->ButtonOK->click();
        });
        // OK was clicked, so Execute must report true for every case.
        ASSERT_TRUE(dlg->Execute(file.string()));
        if (c.Whole) {
            // Header, each line, then the blank line that closes the section.
            EXPECT_EQ(test::ReadFileText(file), "[Setup]\n" + Lines(c.Written) + "\n");
            continue;
        }
        // Read-only: reading the keys back leaves the file as the dialog wrote it.
        const TMemIniFile ini(file, TIniAccess::ReadOnly);
        for (const std::string& line : c.Written) {
            const std::size_t eq = line.find('=');
            // The key is the text before '='. The default "(missing)" makes an absent key fail
            // with its name visible in the message.
            EXPECT_EQ(line.substr(0, eq) + "=" + ini.ReadString("Setup", line.substr(0, eq), "(missing)"), line);
        }
    }
}

TEST_F(SetupDlgTypesTest, Captions) {
    const std::pair<int32_t, const char*> captions[] = {
        {3, "Coil Plug-in Dialog"}, {4, "Boxes Plug-in"},     {5, "Cams Plug-in"},          {6, "Gear Plug-in"},
        {7, "Panels Plug-in"},      {8, "Plyhedron Plug-in"}, {9, "Twisted Ring Plug-in"},  {10, "Rough Plug-in"},
        {51, "Cloth Plug-in"},      {52, "Balloon Plug-in"},  {53, "Height Cloth Plug-in"},
    };
    // Each dialog is built only to read its title and is destroyed at the end of the statement.
    for (const auto& [type, caption] : captions) EXPECT_EQ(PlugSetupDlgOfType(type, &main)->windowTitle(), caption);
}

}  // namespace
}  // namespace quorin
