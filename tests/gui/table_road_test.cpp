// The point table on a real main window: its tab, the value boxes and their
// buttons each ending in one undo state, the wheel, and the third pane that
// follows the selection of the free-form page.
#include <QDoubleSpinBox>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <algorithm>

#include "RoadFixture.h"
#include "pane_splitter.h"
#include "point_flags.h"
#include "rounding.h"
#include "sculpt_color.h"
#include "uReg.h"

namespace quorin::test {
namespace {

class TableRoadTest : public RoadTest {
protected:
    // The window on its Bitmap tab (two panes).
    std::unique_ptr<TMainFrm> TableFrm() {
        auto frm = ShownFrm();
        ShowTable(*frm);
        return frm;
    }

    static void ShowTable(TMainFrm& Frm) {
        for (int tab = 0; tab < int(Frm.Ed.SPage.size()); ++tab)
            if (Frm.Ed.SPage[tab] == pBMP) Frm.Middle.TabControl1->setCurrentIndex(tab);
        Settle(Frm);
        EXPECT_EQ(Frm.Ed.EditPage, ScBitmap.get());
    }

    // The middle of the cell of grid point (i, j) in the table as last drawn.
    static QPoint CellAt(int i, int j) {
        const int p = ScBitmap->CellWidth2;
        const int i0 = int(Round(ScBitmap->Edit_X / p)), j0 = int(Round(ScBitmap->Edit_Y / p));
        return {p * (i - i0 + 1) + p / 2, p * (CS.CPMaxJ - 1 - j - j0 + 1) + p / 2};
    }

    // The sculpt-map bytes of a point.
    static TDbl3D Bytes(const TDbl3D& P) { return {double(F256I(P[0])), double(F256I(P[1])), double(F256I(P[2]))}; }
};

TEST_F(TableRoadTest, ATypedValueAndAStepButtonEachStoreOneUndoStateThatUndoTakesBack) {
    auto frm = TableFrm();
    const int i = 5, j = 20;
    // Off the sculpt-map lattice: showing the point's bytes must not write them back.
    CS.CP[i][j][1] += 0.3 / 128;
    CSBackup(CS);
    UBufInit(frm->Ed.UBuf, CS);
    const TDbl3D p = CS.CP[i][j];
    int changes = 0;
    for (QSpinBox* box : {frm->PointTable.NEX1, frm->PointTable.NEY1, frm->PointTable.NEZ1})
        QObject::connect(box, &QSpinBox::valueChanged, [&] { ++changes; });

    // A click on the cell selects the point and shows its bytes.
    Click(*frm, CellAt(i, j));
    ASSERT_EQ(CS.Count, 1);
    ASSERT_TRUE(CS.SP[i][j]);
    EXPECT_TRUE(BitIdentical(CS.CP[i][j], p));
    EXPECT_EQ(changes, 0);
    const TDbl3D shown = Bytes(p);
    EXPECT_EQ(frm->PointTable.NEX1->value(), shown[0]);
    EXPECT_EQ(frm->PointTable.NEY1->value(), shown[1]);
    EXPECT_EQ(frm->PointTable.NEZ1->value(), shown[2]);
    for (QSpinBox* box : {frm->PointTable.NEX1, frm->PointTable.NEY1, frm->PointTable.NEZ1}) {
        EXPECT_TRUE(box->isEnabled());
        EXPECT_FALSE(box->keyboardTracking()) << "a typed number is one change";
    }
    const int depth = UndoDepth(frm->Ed.UBuf, CS);
    const auto selected = Copy(CS);

    // A typed x: the three boxes' bytes become the point's coordinates.
    uint64_t builds = frm->Ed.MeshBuildCount;
    frm->PointTable.NEX1->setValue(200);
    Settle(*frm);
    EXPECT_EQ(CS.CP[i][j][0], (200 - 127) / 128.0);
    EXPECT_EQ(CS.CP[i][j][1], (shown[1] - 127) / 128);
    EXPECT_EQ(CS.CP[i][j][2], (shown[2] - 127) / 128);
    EXPECT_EQ(UndoDepth(frm->Ed.UBuf, CS), depth + 1);
    EXPECT_EQ(frm->Ed.MeshBuildCount, builds + 1);
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_TRUE(SameShape(CS, *selected));
    frm->NEXYZSet();
    EXPECT_EQ(frm->PointTable.NEX1->value(), shown[0]);

    // A step button moves its own axis by the step size.
    builds = frm->Ed.MeshBuildCount;
    frm->PointTable.BtnXYZUp[1]->click();
    Settle(*frm);
    EXPECT_EQ(CS.CP[i][j][0], p[0]);
    EXPECT_DOUBLE_EQ(CS.CP[i][j][1], p[1] + 1.0 / 128);
    EXPECT_EQ(CS.CP[i][j][2], p[2]);
    EXPECT_EQ(UndoDepth(frm->Ed.UBuf, CS), depth + 1);
    EXPECT_EQ(frm->Ed.MeshBuildCount, builds + 1);
    EXPECT_EQ(frm->PointTable.NEY1->value(), Bytes(CS.CP[i][j])[1]);
    UBufUndo(frm->Ed.UBuf, CS);
    EXPECT_TRUE(SameShape(CS, *selected));

    // The step box sets the step of the buttons, the keys and the value boxes.
    frm->PointTable.SE1->setValue(3);
    EXPECT_FLOAT_EQ(BitmapStep, 3);
    EXPECT_EQ(frm->PointTable.NEZ1->singleStep(), 3);
    frm->PointTable.BtnXYZDn[2]->click();
    Settle(*frm);
    EXPECT_DOUBLE_EQ(CS.CP[i][j][2], p[2] - 3.0 / 128);
    EXPECT_EQ(UndoDepth(frm->Ed.UBuf, CS), depth + 1);

    // A second point: the boxes stand for no single point.
    Mouse(frm->Middle.Image1, QEvent::MouseButtonPress, CellAt(i + 1, j), Qt::ShiftModifier);
    Mouse(frm->Middle.Image1, QEvent::MouseButtonRelease, CellAt(i + 1, j), Qt::ShiftModifier);
    Settle(*frm);
    EXPECT_EQ(CS.Count, 2);
    EXPECT_FALSE(frm->PointTable.NEX1->isEnabled());
    EXPECT_EQ(changes, 1) << "only the typed value; every fill of the boxes is silent";
}

TEST_F(TableRoadTest, TheStepSizeShowsAtStartUp) {
    BitmapStep = 4;
    auto frm = ShownFrm();
    EXPECT_DOUBLE_EQ(frm->PointTable.SE1->value(), 4);
    EXPECT_EQ(frm->PointTable.NEX1->singleStep(), 4);
}

TEST_F(TableRoadTest, TheWheelScrollsTheTableButASidewaysScrollDoesNothing) {
    auto frm = ShownFrm();
    frm->Ed.StInit(SCTYPE_PLANE, 9, 129);  // far more rows than fit
    UBufInit(frm->Ed.UBuf, CS);
    ShowTable(*frm);
    ASSERT_GT(ScBitmap->BMaxJ, ScBitmap->BMaxI);
    const QPointF at(50, 50);
    Wheel(frm->Middle.Image1, at, {120, 0});
    Settle(*frm);
    EXPECT_EQ(ScBitmap->Edit_Y, 0);
    Wheel(frm->Middle.Image1, at, {0, 120});
    Wheel(frm->Middle.Image1, at, {0, 120});
    Settle(*frm);
    EXPECT_EQ(ScBitmap->Edit_Y, 32);
    EXPECT_EQ(ScBitmap->Edit_X, 0);
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
}

TEST_F(TableRoadTest, TheThirdPaneFollowsASelectionMadeInTheFreeFormPage) {
    Settings.ThreePanesDisplayNext = true;
    ASSERT_TRUE(SaveReg(false));
    Settings = TSettings{};
    auto frm = ShownFrm();
    ASSERT_TRUE(Settings.ThreePanesDisplay);
    frm->Third.SpeedButton2->click();
    Settle(*frm);
    ASSERT_TRUE(frm->isPanel3Disp);
    ASSERT_EQ(frm->Ed.EditPage, ScPALVEN.get());

    int i, j;
    const QPoint front = FrontPoint(i, j);
    // Scroll the table so that the point's column is in view.
    ScBitmap->Edit_X = float(ScBitmap->CellWidth2 * std::max(i - 2, 0));
    frm->Ed.Image2Update();
    const QPoint cell = CellAt(i, j);
    const int left = cell.x() - ScBitmap->CellWidth2 / 2;
    ASSERT_LT(cell.x(), frm->Third.Image2->Image.Bitmap.width());
    ASSERT_LT(cell.y(), frm->Third.Image2->Image.Bitmap.height());
    const auto outline = [&] { return TAlphaColor(frm->Third.Image2->Image.Bitmap.pixel(left, cell.y())); };
    EXPECT_EQ(outline(), 0xFFFFFFFFu);

    Click(*frm, front);
    ASSERT_TRUE(CS.SP[i][j]);
    EXPECT_EQ(outline(), 0xFFFF0000u) << "the cell is framed as selected";
    int v[3];
    CPValue(CS.CP, i, j, v[0], v[1], v[2]);
    EXPECT_EQ(frm->PointTable.NEX1->value(), v[0]);

    // A gesture in the table selects there and refits the free-form page's range.
    Mouse(frm->Third.Image2, QEvent::MouseButtonPress, CellAt(i + 1, j), Qt::ShiftModifier);
    Mouse(frm->Third.Image2, QEvent::MouseButtonRelease, CellAt(i + 1, j), Qt::ShiftModifier);
    Settle(*frm);
    EXPECT_EQ(CS.Count, 2);
    EXPECT_TRUE(CS.SP[i + 1][j]);
    EXPECT_TRUE(UBufUndoCan(frm->Ed.UBuf));
}

TEST_F(TableRoadTest, TheThirdPaneOpensNoWiderThanTheTable) {
    Settings.ThreePanesDisplayNext = true;
    ASSERT_TRUE(SaveReg(false));
    Settings = TSettings{};
    auto frm = ShownFrm();
    frm->Ed.StInit(SCTYPE_PLANE, 17, 17);
    frm->Third.SpeedButton2->click();
    Settle(*frm);
    // A third of the window would be 341 pixels; the table is 271 wide.
    EXPECT_EQ(frm->Third.Layout5->width(), std::max(271, frm->PointTable.LayoutBitmapCtl->width()));
}

}  // namespace
}  // namespace quorin::test
