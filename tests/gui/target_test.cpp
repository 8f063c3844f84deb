// The Target menu and panel on the main window: opening a model through the
// dialog, the panel's boxes and radio buttons, Display Target, and files the
// importer cannot read.
#include <QAction>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <filesystem>
#include <memory>
#include <string>

#include "GuiFixture.h"
#include "PathText.h"
#include "TestShape.h"
#include "file_bytes.h"
#include "grid.h"
#include "preview_3d.h"
#include "shape_size.h"
#include "uScCollada.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;

// Tests that need this model skip when the file is absent; once it is loaded, the tests expect
// exactly 12 triangles from it.
const fs::path BoxObj = fs::path(QUORIN_TESTDATA_DIR) / "obj/assimp/box.obj";

// Each test gets its own main window through the frm member. Open drives the real Target > Open
// menu action, with the file dialog answered by a hook.
class TargetPanel : public GuiTest {
protected:
    // The hook is replaced on every call, so only the latest File is answered. The actions are
    // refreshed before the trigger and again after it, so the enabled and checked states the
    // assertions read follow the new target.
    void Open(const fs::path& File) {
        // File is captured by value because the hook is called after Open's parameter could be
        // gone. Returning true accepts the dialog, and Shown keeps what the dialog was first
        // shown, before FileName is overwritten.
        OpenFileDlg = [this, File](QWidget*, TOpenDlg& d) {
            Shown = d;
            d.FileName = Q(File);
            return true;
        };
        frm->Ed.ActionListUpdate();
        frm->Menus.ATargetOpen->trigger();
        frm->Ed.ActionListUpdate();
    }

    // The range and step are read from the X box alone; the tests use them for the whole panel.
    struct TBoxes {
        double X, Y, Z;
        double Min, Max, Step;
    };
    TBoxes Boxes() const {
        return {frm->Target.SbTargetX->value(),   frm->Target.SbTargetY->value(),
                frm->Target.SbTargetZ->value(),   frm->Target.SbTargetX->minimum(),
                frm->Target.SbTargetX->maximum(), frm->Target.SbTargetX->singleStep()};
    }
    // Placed returns a reference to the transform the viewport holds, so each call sees the
    // current placement.
    const TTargetTransform& Placed() const { return frm->Left.Viewport3D1->TargetTransform(); }

    std::unique_ptr<TMainFrm> frm = NewMainFrm();
    TOpenDlg Shown;
};

TEST_F(TargetPanel, BeforeAnyTargetThePanelAndDisplayTargetWait) {
    frm->Ed.ActionListUpdate();
    EXPECT_FALSE(frm->Target.GbTarget->isEnabled());
    EXPECT_FALSE(frm->Menus.ATargetDisp->isEnabled());
    EXPECT_TRUE(frm->Menus.ATargetOpen->isEnabled());
    EXPECT_EQ(frm->Target.LbTargetName->text(), "Name:");
    EXPECT_TRUE(frm->Target.RbTarget0->isChecked());
    // No target yet: the viewport holds an empty model.
    EXPECT_EQ(frm->Left.Viewport3D1->Target().TriangleCount(), 0u);
}

TEST_F(TargetPanel, OpeningShowsTheModelAtTheOriginAndTheBoxesEditIt) {
    if (!fs::exists(BoxObj)) GTEST_SKIP() << "no test data at " << BoxObj;
    Open(BoxObj);
    EXPECT_EQ(Shown.Title, "Open Target File");
    EXPECT_EQ(Shown.Filter, "All File|*.ase;*.dae;*.obj|ASE File|*.ase|Collada File|*.dae|Obj File|*.obj");
    // The dialog opens with no file name before any target was loaded.
    EXPECT_TRUE(Shown.FileName.isEmpty());
    ASSERT_TRUE(Errors.isEmpty()) << Errors[0].toStdString();
    EXPECT_EQ(frm->Left.Viewport3D1->Target().TriangleCount(), 12u);
    EXPECT_TRUE(frm->Left.Viewport3D1->TargetVisible());
    EXPECT_TRUE(frm->Target.GbTarget->isEnabled());
    EXPECT_EQ(frm->Target.LbTargetName->text(), "box.obj");
    EXPECT_TRUE(frm->Menus.ATargetDisp->isEnabled());
    EXPECT_TRUE(frm->Menus.ATargetDisp->isChecked());
    EXPECT_EQ(Placed().Position, (TTargetAxes{0, 0, 0}));
    EXPECT_EQ(Placed().Rotation, (TTargetAxes{0, 0, 0}));
    EXPECT_EQ(Placed().Scale, (TTargetAxes{1, 1, 1}));
    EXPECT_EQ(frm->Ed.TargetPrm, 0);
    TBoxes b = Boxes();
    // The Offset mode spans -100 to 100 in steps of 0.1.
    EXPECT_EQ(b.Min, -100);
    EXPECT_EQ(b.Max, 100);
    EXPECT_DOUBLE_EQ(b.Step, 0.1);

    // X, Y, Z of the boxes are the scene's X, Z, Y.
    frm->Target.SbTargetX->setValue(1.5);
    frm->Target.SbTargetY->setValue(-2);
    frm->Target.SbTargetZ->setValue(0.25);
    // The boxes' Y goes to the scene's third axis and their Z to its second: boxes (1.5, -2, 0.25)
    // give position (1.5, 0.25, -2).
    EXPECT_EQ(Placed().Position, (TTargetAxes{1.5, 0.25, -2}));

    // The radio buttons refill the boxes from the model and never move it.
    frm->Target.RbTarget2->setChecked(true);
    // TargetPrm 2 is the scale mode; showing it must not write 1, 1, 1 back over the position.
    EXPECT_EQ(frm->Ed.TargetPrm, 2);
    b = Boxes();
    EXPECT_EQ((TTargetAxes{b.X, b.Y, b.Z}), (TTargetAxes{1, 1, 1}));
    EXPECT_DOUBLE_EQ(b.Min, 0.01);
    EXPECT_DOUBLE_EQ(b.Step, 0.1);
    EXPECT_EQ(Placed().Position, (TTargetAxes{1.5, 0.25, -2}));
    EXPECT_EQ(Placed().Scale, (TTargetAxes{1, 1, 1}));
    frm->Target.SbTargetZ->setValue(3);
    // The same swap holds for scale: box Z of 3 sets the scene's second axis, giving (1, 3, 1).
    EXPECT_EQ(Placed().Scale, (TTargetAxes{1, 3, 1}));

    frm->Target.RbTarget1->setChecked(true);
    b = Boxes();
    EXPECT_EQ((TTargetAxes{b.X, b.Y, b.Z}), (TTargetAxes{0, 0, 0}));
    EXPECT_EQ(b.Min, -180);
    EXPECT_EQ(b.Step, 10);
    frm->Target.SbTargetY->setValue(30);
    // Box Y of 30 lands on the rotation's third axis, as with position.
    EXPECT_EQ(Placed().Rotation, (TTargetAxes{0, 0, 30}));

    frm->Target.RbTarget0->setChecked(true);
    b = Boxes();
    // Back on Offset, the boxes show the earlier position in box order again.
    EXPECT_EQ((TTargetAxes{b.X, b.Y, b.Z}), (TTargetAxes{1.5, -2, 0.25}));
    EXPECT_EQ(Placed().Scale, (TTargetAxes{1, 3, 1}));
    EXPECT_EQ(Placed().Rotation, (TTargetAxes{0, 0, 30}));

    // Display Target hides and shows it, and the panel follows.
    frm->Menus.ATargetDisp->trigger();
    // The first trigger hides the target and disables the panel, while the menu item itself stays
    // enabled so it can show the target again.
    frm->Ed.ActionListUpdate();
    EXPECT_FALSE(frm->Left.Viewport3D1->TargetVisible());
    EXPECT_FALSE(frm->Target.GbTarget->isEnabled());
    EXPECT_FALSE(frm->Menus.ATargetDisp->isChecked());
    EXPECT_TRUE(frm->Menus.ATargetDisp->isEnabled());
    frm->Menus.ATargetDisp->trigger();
    frm->Ed.ActionListUpdate();
    EXPECT_TRUE(frm->Left.Viewport3D1->TargetVisible());
    EXPECT_TRUE(frm->Target.GbTarget->isEnabled());
    EXPECT_TRUE(frm->Menus.ATargetDisp->isChecked());

    // A second target starts at the origin again, with the boxes on Offset.
    frm->Target.RbTarget2->setChecked(true);
    // A sphere grid saved as Collada serves as a second, different target.
    auto shape = std::make_unique<TCS>();
    CSInit(*shape, SCTYPE_SPHERE, 9, 9);
    // The document alone, without its companion files.
    Settings.SaveLOD = false;
    Settings.SaveCubePhisics = false;
    Settings.SaveOBJ2 = false;
    const fs::path dae = dir / "prim.dae";
    ASSERT_TRUE(CSSaveToDAE(*shape, Q(dae), QString(), CSSaveToDAEFiles(Q(dae))).Ok());
    Open(dae);
    ASSERT_TRUE(Errors.isEmpty()) << Errors[0].toStdString();
    // More than 12 triangles shows that the sphere replaced the box rather than being added to it.
    EXPECT_GT(frm->Left.Viewport3D1->Target().TriangleCount(), 12u);
    EXPECT_EQ(frm->Target.LbTargetName->text(), "prim.dae");
    EXPECT_EQ(Placed().Position, (TTargetAxes{0, 0, 0}));
    EXPECT_EQ(Placed().Rotation, (TTargetAxes{0, 0, 0}));
    EXPECT_EQ(Placed().Scale, (TTargetAxes{1, 1, 1}));
    // Opening a new target resets both the transform and the radio buttons, even though Scale was
    // checked before.
    EXPECT_TRUE(frm->Target.RbTarget0->isChecked());
    EXPECT_EQ(frm->Ed.TargetPrm, 0);
    b = Boxes();
    EXPECT_EQ((TTargetAxes{b.X, b.Y, b.Z}), (TTargetAxes{0, 0, 0}));
}

TEST_F(TargetPanel, AFileTheImporterCannotReadKeepsTheTargetAndPanel) {
    // One file is not a model at all, and one is a Collada document cut off mid-element.
    WriteFileText(dir / "words.obj", "this is no model\n");
    WriteFileText(dir / "cut.dae", "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><library_geometries>");

    // Before any target: still nothing to show or edit.
    Open(dir / "words.obj");
    // A failed open reports exactly one error, whose text starts with the quoted file name.
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith("\"words.obj\" can't be opened as Target.")) << Errors[0].toStdString();
    EXPECT_FALSE(frm->Target.GbTarget->isEnabled());
    EXPECT_FALSE(frm->Menus.ATargetDisp->isEnabled());
    EXPECT_EQ(frm->Target.LbTargetName->text(), "Name:");

    // The first part needs no test data; the rest needs the box model.
    if (!fs::exists(BoxObj)) GTEST_SKIP() << "no test data at " << BoxObj;
    Open(BoxObj);
    frm->Target.RbTarget1->setChecked(true);
    frm->Target.SbTargetX->setValue(40);
    // This is the placement after the rotation was edited, so a failed open can be checked for
    // leaving it unchanged.
    const TTargetTransform placed = Placed();
    // missing.ase does not exist, so a file that cannot be read at all fails the same way as
    // unreadable content.
    for (const char* name : {"words.obj", "cut.dae", "missing.ase"}) {
        SCOPED_TRACE(name);
        // The errors are cleared on each round, so every file must add its own single error.
        Errors.clear();
        Open(dir / name);
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].startsWith(QStringLiteral("\"%1\" can't be opened as Target.").arg(name)))
            << Errors[0].toStdString();
        EXPECT_EQ(frm->Left.Viewport3D1->Target().TriangleCount(), 12u);
        EXPECT_EQ(Placed().Rotation, placed.Rotation);
        EXPECT_EQ(frm->Target.LbTargetName->text(), "box.obj");
        EXPECT_TRUE(frm->Target.GbTarget->isEnabled());
        EXPECT_TRUE(frm->Target.RbTarget1->isChecked());
        EXPECT_EQ(frm->Ed.TargetPrm, 1);
        // The box keeps the typed 40, so a failed open does not refill the panel.
        EXPECT_EQ(frm->Target.SbTargetX->value(), 40);
        EXPECT_TRUE(frm->Menus.ATargetDisp->isChecked());
    }
}

}  // namespace
}  // namespace quorin::test
