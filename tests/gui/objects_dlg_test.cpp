/*
 * Tests the objects dialog, which keeps a list of primitive objects, shows on a status line how
 * many rows of the grid they leave free, and on OK builds them into a shape. The fixture sets the
 * build flags to known values, sends warnings into a list instead of a message box, and starts
 * each test from a 33 by 33 sphere. Each test fills `Prims` or `Settings` first, then drives the
 * controls from inside the modal loop through `Run`. Afterwards it checks what `Execute` returned
 * and what it left in `Prims`, the shape, the settings and the flags.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStringList>
#include <cstring>
#include <memory>

#include "DialogTest.h"
#include "TestShape.h"
#include "grid.h"
#include "message_boxes.h"
#include "shape_size.h"
#include "uObjectsDlg.h"

namespace quorin {
namespace {

using test::Items;

// Collects the text of every row in list order, so a whole list can be compared in one check; an
// empty list gives an empty QStringList.
QStringList Entries(const QListWidget& List) {
    QStringList items;
    for (int i = 0; i < List.count(); ++i) items << List.item(i)->text();
    return items;
}

class ObjectsDlgTest : public test::SettingsTest {
protected:
    // The dialog reads and writes the global build flags, so each test starts them from fixed
    // values. Warnings go into `Warnings`, so a test can count and read them without a modal box
    // stopping it.
    void SetUp() override {
        SettingsTest::SetUp();
        main.setGeometry(100, 80, 901, 701);
        BuildCrystallized = false;
        BuildCylinder = 1;
        WarningDlg = [this](QWidget*, const QString& Text) { Warnings << Text; };
        CSInit(*shape, SCTYPE_SPHERE, 33, 33);
    }
    // The platform warning hook and the flags are put back before the base class tears down, so
    // later tests see neither the collector nor a changed flag.
    void TearDown() override {
        WarningDlg = PlatformWarningDlg;
        BuildCrystallized = false;
        BuildCylinder = 1;
        SettingsTest::TearDown();
    }

    // Runs Execute on the shape with Act inside the dialog's modal loop.
    bool Run(std::function<void()> Act) {
        // The action is registered before `Execute` because `Execute` only returns once the dialog
        // closes, so it must run from inside the dialog's modal loop.
        test::WhenShown(dlg, std::move(Act));
        return dlg.Execute(*shape);
    }

    QMainWindow main;
    // Members are built in declaration order, so `main` exists before the dialog that takes it as
    // parent, and it is destroyed after that dialog.
    TObjectsDlg dlg{&main};
    std::unique_ptr<TCS> shape = test::NewGarbageCS();
    QStringList Warnings;
};

TEST_F(ObjectsDlgTest, TheFormHoldsItsControls) {
    EXPECT_EQ(dlg.windowTitle(), "Objects");
    EXPECT_EQ(dlg.size(), QSize(700, 384));
    // Equal minimum and maximum sizes mean the dialog cannot be resized.
    EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
    EXPECT_EQ(Items(*dlg.ComboBox1), (QStringList{"Box", "Cylinder", "Prism", "Sphere", "Torus"}));
    EXPECT_EQ(Items(*dlg.ComboBox2), (QStringList{"32x32", "16x64", "8x128", "4x256"}));
    EXPECT_EQ(Items(*dlg.ComboBox3), (QStringList{"1", "2", "4"}));
    EXPECT_EQ(Items(*dlg.ComboBox4), (QStringList{"PLANE", "CYLINDER"}));
    EXPECT_EQ(dlg.GroupBox1->title(), "Object");
    EXPECT_EQ(dlg.CheckBox1->text(), "Crystallized");
    EXPECT_EQ(dlg.Label16->text(), "Status Message");
    EXPECT_EQ(dlg.Button1->text(), "+");
    EXPECT_EQ(dlg.Button2->text(), "-");
    EXPECT_EQ(dlg.Button3->text(), "Cancel");
    EXPECT_EQ(dlg.Button4->text(), "OK");
    const QDoubleSpinBox* boxes[] = {dlg.SpinBox1, dlg.SpinBox2, dlg.SpinBox3, dlg.SpinBox4, dlg.SpinBox5,
                                     dlg.SpinBox6, dlg.SpinBox7, dlg.SpinBox8, dlg.SpinBox9};
    // These are the bounds of the nine spin boxes in order. SpinBox3 stops at 0.8. SpinBox8 and
    // SpinBox9 reach down to -1; SpinBox8 sets the first shear value, shown as S:-0.500 in a later
    // test.
    const double lows[] = {0, 0, 0, 0, 0, 0, 0, -1, -1}, highs[] = {1, 1, 0.8, 1, 1, 1, 1, 1, 1};
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(boxes[k]->decimals(), 3) << k;
        EXPECT_DOUBLE_EQ(boxes[k]->singleStep(), 0.05) << k;
        EXPECT_DOUBLE_EQ(boxes[k]->minimum(), lows[k]) << k;
        EXPECT_DOUBLE_EQ(boxes[k]->maximum(), highs[k]) << k;
    }
    // A new dialog shows the default object.
    EXPECT_EQ(dlg.SpinBox2->value(), 1);
    EXPECT_EQ(dlg.ComboBox1->currentIndex(), 0);

    // Cancel makes `Execute` return false, and the status line is still blank when the dialog
    // opens.
    EXPECT_FALSE(Run([&] {
        test::ExpectCentredOn(dlg, main);
        EXPECT_EQ(dlg.Label16->text(), "");
        dlg.Button3->click();
    }));
}

// While the list is empty, the controls edit the template `DPrim`, and + appends a copy of it.
// From then on the controls edit the list entry, so `DPrim.ShearX` stays 0.
TEST_F(ObjectsDlgTest, AnEmptyListEditsTheTemplateAndPlusAddsIt) {
    EXPECT_TRUE(Run([&] {
        dlg.ComboBox1->setCurrentIndex(3);
        dlg.SpinBox1->setValue(0.25);
        dlg.SpinBox3->setValue(0.5);
        EXPECT_EQ(dlg.ListBox1->count(), 0);
        EXPECT_EQ(dlg.DPrim.Shape, 3);
        EXPECT_EQ(dlg.DPrim.PathB, 0.25f);
        dlg.Button1->click();
        EXPECT_EQ(Entries(*dlg.ListBox1), QStringList{"Sphere P:0.250-1.000 H:0.500"});
        // 16x64 at detail 2: 2 D + S + 1 = 13 of 64 rows.
        EXPECT_EQ(dlg.Label16->text(), "Remainder: 51/64");
        // Now the controls edit the object in the list.
        dlg.SpinBox8->setValue(-0.5);
        EXPECT_EQ(Entries(*dlg.ListBox1), QStringList{"Sphere P:0.250-1.000 H:0.500 S:-0.500,0.000"});
        EXPECT_EQ(dlg.DPrim.ShearX, 0);
        dlg.Button4->click();
    }));
    ASSERT_EQ(dlg.Prims.size(), 1u);
    EXPECT_EQ(dlg.Prims[0].ShearX, -0.5f);
    EXPECT_EQ(shape->ScType, SCTYPE_CYLINDER);
    // Seventeen by sixty-five points is one more than the 16x64 faces on each side.
    EXPECT_EQ(shape->CPMaxI, 17);
    EXPECT_EQ(shape->CPMaxJ, 65);
    EXPECT_TRUE(Warnings.isEmpty());
}

// The list holds at most 20 objects. A 21st + only sets the status message and changes neither the
// list nor `Prims`.
TEST_F(ObjectsDlgTest, TheTwentyFirstObjectIsRefused) {
    EXPECT_FALSE(Run([&] {
        for (int k = 0; k < 20; ++k) dlg.Button1->click();
        EXPECT_EQ(dlg.ListBox1->count(), 20);
        EXPECT_EQ(dlg.ListBox1->currentRow(), 19);
        // This proves the message comes from the 21st click, not from one of the earlier ones.
        EXPECT_NE(dlg.Label16->text(), "You can't add Object.");
        dlg.Button1->click();
        EXPECT_EQ(dlg.Label16->text(), "You can't add Object.");
        EXPECT_EQ(dlg.ListBox1->count(), 20);
        EXPECT_EQ(dlg.Prims.size(), 20u);
        dlg.Button3->click();
    }));
    // The list stays for the next use.
    EXPECT_EQ(dlg.Prims.size(), 20u);
}

// Setting `Prims` before `Run` makes the dialog fill the list from it when it opens. Objects with
// default values are listed by shape name alone.
TEST_F(ObjectsDlgTest, DeletingKeepsTheOrderOfTheOthers) {
    TPrim cylinder = DefaultPrim, prism = DefaultPrim;
    cylinder.Shape = 1;
    prism.Shape = 2;
    dlg.Prims = {DefaultPrim, cylinder, prism};
    EXPECT_FALSE(Run([&] {
        EXPECT_EQ(Entries(*dlg.ListBox1), (QStringList{"Box", "Cylinder", "Prism"}));
        dlg.ListBox1->setCurrentRow(0);
        dlg.Button2->click();
        EXPECT_EQ(Entries(*dlg.ListBox1), (QStringList{"Cylinder", "Prism"}));
        EXPECT_EQ(dlg.ListBox1->currentRow(), 0);
        EXPECT_EQ(dlg.ComboBox1->currentIndex(), 1);
        // Deleting the last entry keeps the index within the list.
        dlg.ListBox1->setCurrentRow(1);
        dlg.Button2->click();
        EXPECT_EQ(Entries(*dlg.ListBox1), QStringList{"Cylinder"});
        EXPECT_EQ(dlg.ItemIndex, 0);
        dlg.Button3->click();
    }));
    // Cancel does not undo deletions: `Prims` keeps only the cylinder.
    ASSERT_EQ(dlg.Prims.size(), 1u);
    EXPECT_EQ(dlg.Prims[0].Shape, 1);
}

// Cancel leaves the shape and `TxWidth` untouched, yet the size, detail, crystallized and
// stitching choices still reach `Settings` and the build flags.
TEST_F(ObjectsDlgTest, CancelAfterASizeChangeLeavesTheShapeAndStoresTheSettings) {
    dlg.Prims = {DefaultPrim, DefaultPrim};
    const auto before = std::make_unique<TCS>(*shape);
    const int txWidth = TxWidth;
    Settings.ObjectsSize = 0;
    Settings.ObjectsDetail = 0;
    const TCS* scratch = nullptr;
    EXPECT_FALSE(Run([&] {
        // The remembered list was built at opening; two boxes take 8 of 32 rows.
        EXPECT_EQ(dlg.Label16->text(), "Remainder: 24/32");
        scratch = dlg.ScratchCS.get();
        dlg.ComboBox2->setCurrentIndex(3);
        // At 4x256 the same two boxes still take 8 rows: 256 - 8 = 248.
        EXPECT_EQ(dlg.Label16->text(), "Remainder: 248/256");
        dlg.ComboBox3->setCurrentIndex(2);
        // At detail 4 on five columns the boxes stay 4 rows high, with 3 rows between.
        EXPECT_EQ(dlg.Label16->text(), "Remainder: 245/256");
        // Every status refresh reuses the same scratch shape rather than making a new one.
        EXPECT_EQ(dlg.ScratchCS.get(), scratch);
        dlg.CheckBox1->setChecked(true);
        dlg.ComboBox4->setCurrentIndex(0);
        dlg.Button3->click();
    }));
    // A byte comparison of the whole shape against the copy taken before `Run` shows that Cancel
    // wrote nothing into it.
    EXPECT_EQ(std::memcmp(shape.get(), before.get(), sizeof(TCS)), 0);
    EXPECT_EQ(TxWidth, txWidth);
    EXPECT_EQ(Settings.ObjectsSize, 3);
    EXPECT_EQ(Settings.ObjectsDetail, 2);
    EXPECT_TRUE(Settings.ObjectsCrystallized);
    EXPECT_EQ(Settings.ObjectsCylinder, 0);
    EXPECT_TRUE(BuildCrystallized);
    EXPECT_EQ(BuildCylinder, 0);
}

// Opening copies the four settings into the controls and the flags, and leaves the status line
// blank because no refresh runs.
TEST_F(ObjectsDlgTest, OpeningLoadsTheSettingsWithoutARefreshAndTheFlagsFollowThem) {
    Settings.ObjectsSize = 2;
    Settings.ObjectsDetail = 1;
    Settings.ObjectsCrystallized = true;
    Settings.ObjectsCylinder = 0;
    EXPECT_FALSE(Run([&] {
        EXPECT_EQ(dlg.ComboBox2->currentIndex(), 2);
        EXPECT_EQ(dlg.ComboBox3->currentIndex(), 1);
        EXPECT_TRUE(dlg.CheckBox1->isChecked());
        EXPECT_EQ(dlg.ComboBox4->currentIndex(), 0);
        EXPECT_TRUE(BuildCrystallized);
        EXPECT_EQ(BuildCylinder, 0);
        EXPECT_EQ(dlg.Label16->text(), "");
        // The flags change without a refresh; Size does refresh, also for an empty list.
        dlg.ComboBox4->setCurrentIndex(1);
        EXPECT_EQ(BuildCylinder, 1);
        EXPECT_EQ(dlg.Label16->text(), "");
        dlg.ComboBox2->setCurrentIndex(0);
        EXPECT_EQ(dlg.Label16->text(), "Remainder: 32/32");
        dlg.Button4->click();
    }));
    // OK with an empty list builds nothing.
    EXPECT_EQ(shape->ScType, SCTYPE_SPHERE);
    EXPECT_EQ(Settings.ObjectsCylinder, 1);
}

// Three spheres at 32x32 take 27 rows, 9 each, leaving 5. Switching to detail 4 overflows, and OK
// warns once yet still builds.
TEST_F(ObjectsDlgTest, OKOnAnOverflowWarnsAndStillBuilds) {
    TPrim sphere = DefaultPrim;
    sphere.Shape = 3;
    dlg.Prims.assign(3, sphere);
    Settings.ObjectsSize = 0;
    EXPECT_TRUE(Run([&] {
        EXPECT_EQ(dlg.Label16->text(), "Remainder: 5/32");
        dlg.ComboBox3->setCurrentIndex(2);
        EXPECT_EQ(dlg.Label16->text(), "Overflow");
        dlg.Button4->click();
    }));
    EXPECT_EQ(Warnings, QStringList{"Objects are overflow.\r\n Please Reset Size or Scale or reduce objects."});
    // The build keeps the 33-point height of the 32x32 size.
    EXPECT_EQ(shape->CPMaxJ, 33);
    EXPECT_EQ(shape->GP[0][0], 2);  // the second sphere ran down to row 0

    // One row left is a remainder of 0 in the status line and a warning on OK.
    Warnings.clear();
    dlg.Prims.assign(8, DefaultPrim);
    EXPECT_TRUE(Run([&] {
        dlg.ComboBox3->setCurrentIndex(0);
        EXPECT_EQ(dlg.Label16->text(), "Remainder: 0/32");
        dlg.Button4->click();
    }));
    EXPECT_EQ(Warnings.size(), 1);
}

// Begin is raised to 0.75 while End is still 1, then End drops to 0.25 below it. The status build
// swaps the pair in the stored object, and OK keeps the swapped order.
TEST_F(ObjectsDlgTest, AReversedCutIsSwappedInTheListByTheStatusBuild) {
    dlg.Prims = {DefaultPrim};
    EXPECT_TRUE(Run([&] {
        dlg.SpinBox1->setValue(0.75);
        dlg.SpinBox2->setValue(0.25);
        EXPECT_EQ(dlg.Prims[0].PathB, 0.25f);
        EXPECT_EQ(dlg.Prims[0].PathE, 0.75f);
        dlg.Button4->click();
    }));
    EXPECT_EQ(dlg.Prims[0].PathB, 0.25f);
}

}  // namespace
}  // namespace quorin
