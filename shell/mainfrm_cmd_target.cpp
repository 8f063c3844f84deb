// The Target menu and the Target panel of the left pane: a reference model
// read from an ASE, COLLADA or OBJ file, shown half transparent in the
// preview and placed by the panel's three boxes. The shape never changes by it.
#include "uMainFrm.h"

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
#include "target_model.h"
#include "target_transform.h"
#include "uMessages.h"
#include "uPreview3D.h"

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

struct TTargetRadio {
    QRadioButton* TMainFrm::*Button;
    const char* Caption;
};
constexpr TTargetRadio TargetRadios[3] = {
    {&TMainFrm::RbTarget0, "Offset"},
    {&TMainFrm::RbTarget1, "Rotate"},
    {&TMainFrm::RbTarget2, "Zoom"},
};

struct TTargetBox {
    QDoubleSpinBox* TMainFrm::*Box;
    const char* Caption;
    Qt::GlobalColor Color;
};
constexpr TTargetBox TargetBoxes[3] = {
    {&TMainFrm::SbTargetX, "X:", Qt::red},
    {&TMainFrm::SbTargetY, "Y:", Qt::green},
    {&TMainFrm::SbTargetZ, "Z:", Qt::blue},
};

}  // namespace

constexpr TCommand TargetRows[] = {
    {.Name = "ATargetDisp",
     .Caption = "Display Target",
     .Kind = TCommandKind::Check,
     .Execute = Run<&ATargetDispExecute>,
     .State = ATargetDispUpdate,
     .Field = &TMainFrm::ATargetDisp},
    {.Name = "ATargetOpen",
     .Caption = "Open ...",
     .Execute = Run<&ATargetOpenExecute>,
     .Field = &TMainFrm::ATargetOpen},
};

constexpr TMenuItem TargetMenu[] = {{"ATargetDisp"}, {"ATargetOpen"}};

constexpr TMenuLayout TargetMenus[] = {{&TMainFrm::MTarget, TargetMenu}};

TCommandGroup TargetCommands() { return {TargetRows, TargetMenus}; }

void TMainFrm::CreateTargetPanel() {
    auto* grid = new QGridLayout(GbTarget);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setVerticalSpacing(1);
    LbTargetName = new QLabel(QStringLiteral("Name:"), GbTarget);
    // A long name is cut off rather than widening the pane; the tip shows it whole.
    LbTargetName->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    grid->addWidget(LbTargetName, 0, 0, 1, 3);
    // Each row: a choice of what the boxes edit, then one box.
    for (int tag = 0; tag < 3; ++tag) {
        auto* rb = new QRadioButton(QString::fromLatin1(TargetRadios[tag].Caption), GbTarget);
        rb->setProperty("tag", tag);
        this->*TargetRadios[tag].Button = rb;
        grid->addWidget(rb, 1 + tag, 0);
        connect(rb, &QRadioButton::toggled, this, [this, tag](bool on) {
            if (on) SafeCall(this, [this, tag] { Ed.RbTargetXChange(tag); });
        });

        auto* label = new QLabel(QString::fromLatin1(TargetBoxes[tag].Caption), GbTarget);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, TargetBoxes[tag].Color);
        label->setPalette(pal);
        auto* box = new QDoubleSpinBox(GbTarget);
        box->setDecimals(3);
        box->setProperty("tag", tag);
        this->*TargetBoxes[tag].Box = box;
        grid->addWidget(label, 1 + tag, 1);
        grid->addWidget(box, 1 + tag, 2);
        connect(box, &QDoubleSpinBox::valueChanged, this,
                [this, tag] { SafeCall(this, [this, tag] { Ed.SbTargetXYZChange(tag); }); });
    }
    grid->setColumnStretch(2, 1);
    {
        const QSignalBlocker b(RbTarget0);
        RbTarget0->setChecked(true);
    }
    GbTarget->setEnabled(false);
    Ed.SbTargetSet();
}

void ATargetDispExecute(TEditor& E) {
    const bool visible = !E.Frm.Viewport3D1->TargetVisible();
    E.Frm.Viewport3D1->SetTargetVisible(visible);
    E.Frm.GbTarget->setEnabled(visible);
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
    Frm.Viewport3D1->SwapTarget(model);
    TTargetTransform placed;
    placed.Scale = {1, 1, 1};
    Frm.Viewport3D1->SetTargetTransform(placed);
    Frm.Viewport3D1->SetTargetVisible(true);
    Frm.GbTarget->setEnabled(true);
    Frm.LbTargetName->setText(name);
    Frm.LbTargetName->setToolTip(name);
    {
        const QSignalBlocker b(Frm.RbTarget0);
        Frm.RbTarget0->setChecked(true);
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
        QDoubleSpinBox* box = Frm.*TargetBoxes[tag].Box;
        // Filling the boxes is no move of the target.
        const QSignalBlocker b(box);
        box->setRange(range.Min, range.Max);
        box->setSingleStep(range.Step);
        box->setValue(TargetBoxValue(Frm.Viewport3D1->TargetTransform(), TargetPrm, tag));
    }
}

void TEditor::SbTargetXYZChange(int Tag) {
    TTargetTransform t = Frm.Viewport3D1->TargetTransform();
    TargetBoxSet(t, TargetPrm, Tag, (Frm.*TargetBoxes[Tag].Box)->value());
    Frm.Viewport3D1->SetTargetTransform(t);
}

}  // namespace quorin
