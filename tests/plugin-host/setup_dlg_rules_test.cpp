// The rules inside the generator dialogs: the coil's range and caption, the
// boxes' shared budget, the gear's tooth limit and big hole, the panels'
// row count, and the twisted ring's cross-section list, both as functions
// and as the controls follow them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "SetupDlgFixture.h"
#include "ini_file.h"
#include "uPlugSetupDlg03.h"
#include "uPlugSetupDlg04.h"
#include "uPlugSetupDlg06.h"
#include "uPlugSetupDlg07.h"
#include "uPlugSetupDlg09.h"

namespace quorin {
namespace {

using SetupDlgRulesTest = test::SetupDlgFixture;

// Each row gives size, arranged and cylinder with the range TrackRange must return; arranged gives
// 3 to 32 in whole steps in both arranged rows, whatever the size or cylinder, while otherwise the
// minimum is 1 with half steps and cylinder raises the maximum (size 0: 14 to 16, size 3: 1 to 2).
TEST(CoilRules, TrackRangeFollowsSizeCylinderAndArranged) {
    struct Case {
        int32_t size;
        bool arranged, cylinder;
        double min, max, step;
    };
    // Sizes 9 and -1 give the same range as size 0.
    const Case cases[] = {
        {0, false, false, 1, 14, 0.5}, {0, false, true, 1, 16, 0.5},   {3, false, false, 1, 1, 0.5},
        {3, false, true, 1, 2, 0.5},   {6, false, false, 1, 126, 0.5}, {5, false, false, 1, 62, 0.5},
        {9, false, false, 1, 14, 0.5}, {-1, false, true, 1, 16, 0.5},  {3, true, false, 3, 32, 1},
        {6, true, true, 3, 32, 1},
    };
    for (const Case& c : cases) {
        const auto r = TPlugSetupDlg03::TrackRange(c.size, c.arranged, c.cylinder);
        EXPECT_EQ(r.Min, c.min) << c.size << c.arranged << c.cylinder;
        EXPECT_EQ(r.Max, c.max) << c.size << c.arranged << c.cylinder;
        EXPECT_EQ(r.Step, c.step) << c.size << c.arranged << c.cylinder;
    }
    EXPECT_EQ(TPlugSetupDlg03::ARSet(4).I, 17);
    EXPECT_EQ(TPlugSetupDlg03::ARSet(4).J, 65);
    EXPECT_EQ(TPlugSetupDlg03::ARSet(7).I, 33);
}

TEST_F(SetupDlgRulesTest, CoilControlsFollowTheirRules) {
    // TotalCoils holds tenths of a coil: 95 shows as 9.5 and the label prints one decimal.
    Write("[Setup]\nTotalCoils=95\nShapeNum=0\nShapeRotated=1\n");
    TPlugSetupDlg03 dlg(&main);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.TrackValue(), 9.5);
        EXPECT_EQ(dlg.Label1->text(), "Total Coils: 9.5");
        EXPECT_FALSE(dlg.CheckBox1->isEnabled());  // a circle is never rotated
        // Disabling keeps the stored check, so ShapeRotated=1 survives a shape that cannot use it.
        EXPECT_TRUE(dlg.CheckBox1->isChecked());
        // Shape index 3 enables both the rotation and the crystal boxes.
        dlg.ComboBox2->setCurrentIndex(3);
        EXPECT_TRUE(dlg.CheckBox1->isEnabled() && dlg.CheckBox2->isEnabled());
        EXPECT_EQ(dlg.ComboBox3->currentText(), "Clockwize");
        EXPECT_EQ(dlg.ComboBox3->itemText(1), "anticlockwize");

        dlg.CheckBox3->setChecked(true);  // arranged: 3 to 32 per polygon
        EXPECT_EQ(dlg.Label1->text(), "Coil/Poly: 9.5");
        // Arranged counts whole coils, so the slider, which works in tenths, steps by 10.
        EXPECT_EQ(dlg.TrackBar1->singleStep(), 10);
        dlg.CheckBox3->setChecked(false);
        dlg.ComboBox1->setCurrentIndex(3);  // 256x4 takes one coil
        // The smaller range clamps the value to its maximum of 1 coil.
        EXPECT_EQ(dlg.TrackValue(), 1.0);
        EXPECT_EQ(dlg.Label1->text(), "Total Coils: 1.0");
        dlg.CheckBox4->setChecked(true);
        // The cylinder raises this size's maximum to 2 coils, 20 in slider tenths.
        EXPECT_EQ(dlg.TrackBar1->maximum(), 20);
        // A drag lands on the half coils.
        dlg.TrackBar1->sliderMoved(17);
        EXPECT_EQ(dlg.TrackValue(), 1.5);
        dlg.ComboBox3->setCurrentIndex(1);
        dlg.ButtonOK->click();
    });
    EXPECT_TRUE(dlg.Execute(file.string()));
    const TMemIniFile ini(file, TIniAccess::ReadOnly);
    // CoilAR 3 is the ComboBox1 index and Clockwize -1 comes from ComboBox3 index 1.
    EXPECT_EQ(ini.ReadInteger("Setup", "TotalCoils", 0), 15);
    EXPECT_EQ(ini.ReadInteger("Setup", "ShapeNum", 0), 3);
    EXPECT_EQ(ini.ReadInteger("Setup", "Clockwize", 0), -1);
    EXPECT_EQ(ini.ReadInteger("Setup", "CoilAR", 0), 3);
    EXPECT_TRUE(ini.ReadBool("Setup", "isCylinder", false));
}

// Budget takes size, level and four counts and returns them clamped, with each kind's maximum and
// an enabled flag that holds exactly when that maximum is above zero.
TEST(BoxesRules, CountsShareTheBudget) {
    struct Case {
        int32_t size, level;
        std::array<int32_t, 4> counts;
        int32_t wantSize, wantLevel;
        std::array<int32_t, 4> wantCounts, wantMaxima;
    };
    // In the second row five of the first kind use 120 of 256 rows at 24 each, leaving 136, room
    // for 34 of the fourth kind at 4 rows each. The fifth row clamps size 7 to 0, level -3 to 0
    // and count -2 to 0 while 64 of the fourth kind stays; level 9 becomes 2.
    const Case cases[] = {
        // 128 rows at scale 1: six of the first kind (144) reset every count.
        {1, 0, {6, 0, 0, 0}, 1, 0, {0, 0, 0, 0}, {5, 6, 8, 32}},
        {0, 0, {5, 0, 0, 0}, 0, 0, {5, 0, 0, 0}, {10, 6, 8, 34}},
        {0, 1, {1, 1, 1, 1}, 0, 1, {1, 1, 1, 1}, {3, 4, 5, 17}},
        {1, 2, {0, 0, 0, 0}, 1, 2, {0, 0, 0, 0}, {1, 1, 2, 8}},
        {7, -3, {-2, 0, 0, 64}, 0, 0, {0, 0, 0, 64}, {0, 0, 0, 64}},
        {0, 9, {0, 0, 4, 0}, 0, 2, {0, 0, 4, 0}, {0, 0, 4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.level << " " << c.counts[0]);
        const auto b = TPlugSetupDlg04::Budget(c.size, c.level, c.counts);
        EXPECT_EQ(b.Size, c.wantSize);
        EXPECT_EQ(b.Level, c.wantLevel);
        EXPECT_EQ(b.Counts, c.wantCounts);
        EXPECT_EQ(b.Maxima, c.wantMaxima);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(b.Enabled[k], c.wantMaxima[k] > 0);
    }
}

TEST_F(SetupDlgRulesTest, BoxesControlsKeepTheBudget) {
    // Six of the first kind need 144 of 128 rows, so the dialog opens with every count reset to
    // zero.
    Write("[Setup]\nSize=1\nLevel=0\nBoxes0Count=6\n");
    TPlugSetupDlg04 dlg(&main);
    test::WhenShown(dlg, [&] {
        const std::array<QSpinBox*, 4> boxes = {dlg.SpinBox1, dlg.SpinBox2, dlg.SpinBox3, dlg.SpinBox4};
        const std::array<int, 4> maxima = {5, 6, 8, 32};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(boxes[k]->value(), 0);
            EXPECT_EQ(boxes[k]->maximum(), maxima[k]);
            EXPECT_TRUE(boxes[k]->isEnabled());
            // Each kind's picture is shown at 64 by 64.
            EXPECT_EQ(dlg.Pictures[k]->pixmap().size(), QSize(64, 64));
        }
        dlg.SpinBox4->setValue(30);  // 120 of 128 rows: 8 left
        // With 8 rows left the first and third kinds cannot fit even one, while the fourth kind's
        // maximum counts its own 30, so it stays 32.
        EXPECT_EQ(dlg.SpinBox1->maximum(), 0);
        EXPECT_FALSE(dlg.SpinBox1->isEnabled());
        EXPECT_EQ(dlg.SpinBox3->maximum(), 0);
        EXPECT_EQ(dlg.SpinBox4->maximum(), 32);
        dlg.ComboBox1->setCurrentIndex(0);  // 256 rows
        // 256 minus 120 leaves 136 rows, room for five of the first kind at 24 each; the count of
        // 30 is kept.
        EXPECT_EQ(dlg.SpinBox1->maximum(), 5);
        EXPECT_EQ(dlg.SpinBox4->value(), 30);
        dlg.ComboBox2->setCurrentIndex(2);  // scale 4: 480 rows are too many
        // An over-budget count is reset to 0 rather than trimmed, and the fourth kind's maximum
        // drops to 16, that is 256 rows at 16 each (480 over 30).
        EXPECT_EQ(dlg.SpinBox4->value(), 0);
        EXPECT_EQ(dlg.SpinBox4->maximum(), 16);
        dlg.ButtonOK->click();
    });
    EXPECT_TRUE(dlg.Execute(file.string()));
    const TMemIniFile ini(file, TIniAccess::ReadOnly);
    // ComboBox1 index 0 and ComboBox2 index 2 come out as Size 0 and Level 2.
    EXPECT_EQ(ini.ReadInteger("Setup", "Size", -1), 0);
    EXPECT_EQ(ini.ReadInteger("Setup", "Level", -1), 2);
    EXPECT_EQ(ini.ReadInteger("Setup", "Boxes3Count", -1), 0);
}

// CountLimit takes the size and the crystal flag; crystal halves the limit at both sizes.
// BigHoleApplies is given item texts exactly as listed, trailing space included, and the bare word
// "Hole" does not qualify.
TEST(GearRules, TeethLimitAndBigHole) {
    EXPECT_EQ(TPlugSetupDlg06::CountLimit(0, false), 16);
    EXPECT_EQ(TPlugSetupDlg06::CountLimit(0, true), 8);
    EXPECT_EQ(TPlugSetupDlg06::CountLimit(1, false), 32);
    EXPECT_EQ(TPlugSetupDlg06::CountLimit(1, true), 16);
    EXPECT_TRUE(TPlugSetupDlg06::BigHoleApplies("Hole Double Helical Gear"));
    EXPECT_FALSE(TPlugSetupDlg06::BigHoleApplies("Circular Torus Gear "));
    EXPECT_FALSE(TPlugSetupDlg06::BigHoleApplies("Hole"));
}

TEST_F(SetupDlgRulesTest, GearControlsFollowSizeCrystalAndKind) {
    // Count 32 is the limit for AspectRate 1 without crystal, so it loads unchanged.
    Write("[Setup]\nAspectRate=1\nCount=32\nType=4\nBigHole=1\n");
    TPlugSetupDlg06 dlg(&main);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.SpinBox1->value(), 32);
        EXPECT_EQ(dlg.SpinBox1->minimum(), 6);
        EXPECT_TRUE(dlg.CheckBox2->isEnabled());
        EXPECT_EQ(dlg.ComboBox2->itemText(7), "Circular Torus Gear ");
        EXPECT_EQ(dlg.SpinBox2->decimals(), 1);
        dlg.CheckBox1->setChecked(true);  // flat faces halve the teeth
        EXPECT_EQ(dlg.SpinBox1->maximum(), 16);
        // Lowering the maximum clamps the value to 16.
        EXPECT_EQ(dlg.SpinBox1->value(), 16);
        // Size 0 with crystal gives 8, the lowest limit in GearRules.
        dlg.ComboBox1->setCurrentIndex(0);
        EXPECT_EQ(dlg.SpinBox1->maximum(), 8);
        dlg.ComboBox2->setCurrentIndex(6);  // no hole: the box is off but keeps its value
        EXPECT_FALSE(dlg.CheckBox2->isEnabled());
        EXPECT_TRUE(dlg.CheckBox2->isChecked());
        dlg.ButtonOK->click();
    });
    EXPECT_TRUE(dlg.Execute(file.string()));
    const TMemIniFile ini(file, TIniAccess::ReadOnly);
    // Count carries the clamped 8, and BigHole is still written from the disabled but checked box.
    EXPECT_EQ(ini.ReadInteger("Setup", "Count", 0), 8);
    EXPECT_TRUE(ini.ReadBool("Setup", "BigHole", false));
    EXPECT_TRUE(ini.ReadBool("Setup", "Crystal", false));
    EXPECT_EQ(ini.ReadInteger("Setup", "Type", 0), 6);
}

// Each row checks MofuCount1, RowsNeeded and Fits on the same inputs, type going only to the last
// two. Twisting the second row's panels raises the count from 49 to 97 and the rows from 145 to
// 289, which no longer fit. A zero dimension or count at height 2 or 4 gives a count of 1 and 0
// rows.
TEST(PanelRules, RowsNeeded) {
    struct Case {
        int32_t type, d, c, h;
        bool twisted;
        int32_t count, rows;
        bool fits;
    };
    const Case cases[] = {
        {0, 1, 8, 2, false, 65, 63, true},   // the defaults: eight panels, each with its own normal
        {3, 3, 4, 2, false, 49, 145, true},  // six normals: the three axes share the others
        {3, 3, 4, 2, true, 97, 289, false},  // twisted panels share none
        {6, 3, 8, 4, false, 289, 1152, false}, {2, 0, 8, 2, false, 1, 0, true},
        {5, 2, 0, 4, false, 1, 0, true},       {0, 0, 0, 3, false, 1, -2, false},  // the height 3 never fits
        {0, 1, 1, 3, false, 13, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.d << " " << c.c << " " << c.h << " " << c.twisted);
        EXPECT_EQ(TPlugSetupDlg07::MofuCount1(c.d, c.c, c.h, c.twisted), c.count);
        EXPECT_EQ(TPlugSetupDlg07::RowsNeeded(c.type, c.d, c.c, c.h, c.twisted), c.rows);
        EXPECT_EQ(TPlugSetupDlg07::Fits(c.type, c.d, c.c, c.h, c.twisted), c.fits);
    }
}

TEST_F(SetupDlgRulesTest, PanelsOKOnlyWhenThePanelsFit) {
    // The labels show the dialog opening on dimension 1, eight panels and height 2, where OK is
    // enabled.
    TPlugSetupDlg07 dlg(&main);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.Label1->text(), "Dimension: 1");
        EXPECT_EQ(dlg.Label2->text(), "Count/Dims: 8");
        EXPECT_EQ(dlg.Label3->text(), "UV map Height: 2");
        EXPECT_TRUE(dlg.ButtonOK->isEnabled());
        // Height 3 never fits, so OK turns off while the label still follows the slider.
        dlg.TrackBar3->setValue(3);
        EXPECT_FALSE(dlg.ButtonOK->isEnabled());
        EXPECT_EQ(dlg.Label3->text(), "UV map Height: 3");
        dlg.TrackBar3->setValue(2);
        // Type 3, dimension 3, four panels at height 2 is the 145-row case, which fits.
        dlg.ComboBox1->setCurrentIndex(3);
        dlg.TrackBar1->setValue(3);
        dlg.TrackBar2->setValue(4);
        EXPECT_TRUE(dlg.ButtonOK->isEnabled());
        // Twisting makes the panels need more rows than the grid has.
        dlg.CheckBox1->setChecked(true);
        EXPECT_FALSE(dlg.ButtonOK->isEnabled());
        dlg.CheckBox1->setChecked(false);
        dlg.ButtonOK->click();
    });
    EXPECT_TRUE(dlg.Execute(file.string()));
    // Only the final settings are written, with the twist unchecked again.
    EXPECT_EQ(test::ReadFileText(file),
              "[Setup]\nPanelType=3\nPanelDimension=3\nPanelCount=4\nPanelHeight=2\nPanelTwisted=0\n\n");
}

// ItemColumns maps a list item to a column count and ColumnsItem maps it back; each of the seven
// items must round-trip.
TEST(RingRules, CrossSectionList) {
    for (int item = 0; item < 7; ++item)
        EXPECT_EQ(TPlugSetupDlg09::ColumnsItem(TPlugSetupDlg09::ItemColumns(item)), item);
    EXPECT_EQ(TPlugSetupDlg09::ItemColumns(0), 0);
    EXPECT_EQ(TPlugSetupDlg09::ItemColumns(1), 3);  // "Prism"
    EXPECT_EQ(TPlugSetupDlg09::ItemColumns(6), 8);  // "Octagon"
}

}  // namespace
}  // namespace quorin
