// The Target menu and the Target panel of the left pane: a reference model
// read from an ASE, COLLADA or OBJ file, shown half transparent in the
// preview and placed by the panel's three boxes. The shape never changes by it.
#include "commands.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QSignalBlocker>
#include <string>

#include "file_bytes.h"
#include "message_boxes.h"
#include "preview_3d.h"
#include "target_model.h"
#include "target_transform.h"
#include "uMainFrm.h"

namespace quorin {

// The handlers the rows below run.
void ATargetDispExecute(TEditor& E);
void ATargetOpenExecute(TEditor& E);

namespace {

const QString OpenFilter =
    QStringLiteral("All File|*.ase;*.dae;*.obj|ASE File|*.ase|Collada File|*.dae|Obj File|*.obj");

// Display Target waits for a target and shows whether it is on.
TCommandState ATargetDispUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Enabled = C.TargetOpened;
    s.Checked = C.TargetVisible;
    return s;
}

}  // namespace

constexpr TCommand TargetRows[] = {
    {.Name = "ATargetDisp",
     .Caption = "Display Target",
     .Kind = TCommandKind::Check,
     .Execute = Run<&ATargetDispExecute>,
     .State = ATargetDispUpdate,
     .Field = &TMenus::ATargetDisp},
    {.Name = "ATargetOpen", .Caption = "Open ...", .Execute = Run<&ATargetOpenExecute>, .Field = &TMenus::ATargetOpen},
};

constexpr TMenuItem TargetMenu[] = {{"ATargetDisp"}, {"ATargetOpen"}};

constexpr TMenuLayout TargetMenus[] = {{&TMenus::MTarget, TargetMenu}};

TCommandGroup TargetCommands() { return {TargetRows, TargetMenus}; }

void ATargetDispExecute(TEditor& E) {
    const bool visible = !E.Frm.Left.Viewport3D1->TargetVisible();
    E.Frm.Left.Viewport3D1->SetTargetVisible(visible);
    E.Frm.Target.GbTarget->setEnabled(visible);
}

void ATargetOpenExecute(TEditor& E) {
    E.OpenDialog1.FileName.clear();
    E.OpenDialog1.Title = QStringLiteral("Open Target File");
    E.OpenDialog1.Filter = OpenFilter;
    if (!OpenFileDlg(&E.Frm, E.OpenDialog1)) return;
    E.TargetOpen(ToPath(E.OpenDialog1.FileName));
}

bool TEditor::TargetOpen(const std::filesystem::path& FileName) {
    const QString name = ToQString(FileName.filename());
    TTargetModel model;
    std::string why;
    // The model is read aside first, so a file that cannot be read leaves the shown one in place.
    if (!TargetModelLoad(FileName, model, why)) {
        ErrorDlg(&Frm, u'"' + name + QStringLiteral("\" can't be opened as Target.\n") + QString::fromStdString(why));
        return false;
    }
    Frm.Left.Viewport3D1->SwapTarget(model);
    TTargetTransform placed;
    placed.Scale = {1, 1, 1};
    Frm.Left.Viewport3D1->SetTargetTransform(placed);
    Frm.Left.Viewport3D1->SetTargetVisible(true);
    Frm.Target.GbTarget->setEnabled(true);
    Frm.Target.LbTargetName->setText(name);
    Frm.Target.LbTargetName->setToolTip(name);
    {
        const QSignalBlocker b(Frm.Target.RbTarget0);
        Frm.Target.RbTarget0->setChecked(true);
    }
    TargetPrm = tpOffset;
    SbTargetSet();
    return true;
}

void TEditor::RbTargetXChange(int Tag) {
    TargetPrm = Tag;
    SbTargetSet();
}

void TEditor::SbTargetSet() {
    const TTargetBoxRange range = TargetBoxRange(TargetPrm);
    for (int tag = 0; tag < 3; ++tag) {
        QDoubleSpinBox* box = Frm.Target.Box(tag);
        // Filling the boxes is no move of the target.
        const QSignalBlocker b(box);
        box->setRange(range.Min, range.Max);
        box->setSingleStep(range.Step);
        box->setValue(TargetBoxValue(Frm.Left.Viewport3D1->TargetTransform(), TargetPrm, tag));
    }
}

void TEditor::SbTargetXYZChange(int Tag) {
    TTargetTransform t = Frm.Left.Viewport3D1->TargetTransform();
    TargetBoxSet(t, TargetPrm, Tag, Frm.Target.Box(Tag)->value());
    Frm.Left.Viewport3D1->SetTargetTransform(t);
}

}  // namespace quorin
