/*
 * Tests the property dialog, which shows a shape's `UVProf` scale and offset in four spin boxes.
 * OK writes the box values back, held within the boxes' ranges, and Cancel or the close box leave
 * the values as they were.
 */
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QMainWindow>
#include <QPushButton>
#include <cstring>
#include <memory>

#include "DialogTest.h"
#include "TestShape.h"
#include "grid.h"
#include "shape_size.h"
#include "uPropertyDlg.h"

namespace quorin {
namespace {

class PropertyDlgTest : public ::testing::Test {
protected:
    QMainWindow main;
    TPropertyDlg dlg{&main};
    std::unique_ptr<TCS> cs = std::make_unique<TCS>();

    void SetUp() override {
        CSInit(*cs, SCTYPE_SPHERE, 33, 33);
        // Four different values, so a box showing the wrong field would be noticed.
        cs->UVProf = {2.5, 0.25, -0.5, 0.125};
    }
};

TEST_F(PropertyDlgTest, ShowsThePlacementAndWritesItOnOK) {
    // Counts `valueChanged` on the X scale box; a count of 0 once the dialog is shown means
    // filling the boxes emitted nothing.
    const test::SignalCount spy(dlg.SpinBoxScaleX, &QDoubleSpinBox::valueChanged);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(spy.count(), 0);
        EXPECT_DOUBLE_EQ(dlg.SpinBoxScaleX->value(), 2.5);
        EXPECT_DOUBLE_EQ(dlg.SpinBoxScaleY->value(), 0.25);
        EXPECT_DOUBLE_EQ(dlg.SpinBoxOffsetX->value(), -0.5);
        EXPECT_DOUBLE_EQ(dlg.SpinBoxOffsetY->value(), 0.125);
        dlg.SpinBoxScaleX->setValue(40);  // beyond the ranges: their bounds
        dlg.SpinBoxScaleY->setValue(0.01);
        dlg.SpinBoxOffsetX->setValue(-3);
        dlg.SpinBoxOffsetY->setValue(0.7);
        dlg.ButtonOK->click();
    });
    ASSERT_TRUE(dlg.Execute(*cs));
    // Each value is held at its box's bound: 40 becomes 32, 0.01 becomes 0.1 and -3 becomes -1,
    // while 0.7 lies within its range and is kept.
    EXPECT_DOUBLE_EQ(cs->UVProf.ScaleX, 32);
    EXPECT_DOUBLE_EQ(cs->UVProf.ScaleY, 0.1);
    EXPECT_DOUBLE_EQ(cs->UVProf.OffsetX, -1);
    EXPECT_DOUBLE_EQ(cs->UVProf.OffsetY, 0.7);
}

TEST_F(PropertyDlgTest, CancelAndTheCloseBoxLeaveThePlacement) {
    const TUVProf before = cs->UVProf;
    // Runs once with Cancel and once with the close box. Each time `Execute` returns false and the
    // bytes of `UVProf` are unchanged.
    for (const bool closeBox : {false, true}) {
        test::WhenShown(dlg, [&] {
            dlg.SpinBoxScaleX->setValue(7);
            dlg.SpinBoxOffsetY->setValue(-0.9);
            closeBox ? void(dlg.close()) : dlg.ButtonCancel->click();
        });
        EXPECT_FALSE(dlg.Execute(*cs));
        EXPECT_EQ(std::memcmp(&cs->UVProf, &before, sizeof(TUVProf)), 0);
    }
}

}  // namespace
}  // namespace quorin
