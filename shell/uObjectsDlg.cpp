/*
 * Builds the objects dialog and binds its nine spin boxes to TPrim fields through a table of
 * member pointers, so that showing and editing each go through a single loop. Every edit goes to
 * Edited(): the selected entry of Prims, or DPrim while the list is empty. Each edit then rewrites
 * that entry's list text and refreshes the status line, which builds the whole list into a private
 * scratch TCS to report the rows left. Execute resets the selection, loads the builder flags and
 * saved settings, runs the dialog, builds into the caller's shape only on OK, and writes the four
 * settings back. Each signal handler is wrapped in SafeCall.
 */
#include "uObjectsDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

#include "dialog_helpers.h"
#include "message_boxes.h"
#include "settings.h"

namespace quorin {

namespace {

constexpr int ClientWidth = 700, ClientHeight = 384;

// One editable field: the dialog member that holds its spin box, the TPrim float it edits, and the
// range the box allows.
struct TSpinField {
    QDoubleSpinBox* TObjectsDlg::*Box;
    float TPrim::*Field;
    double Min, Max;
};
// The position in this table is the tag SpinBoxChange receives. Tag 0 is SpinBox1 and PathB, and
// tag 8 is SpinBox9 and ShearY. Hollow stops at 0.8, and only the shears go negative.
constexpr std::array<TSpinField, 9> SpinFields{{
    {&TObjectsDlg::SpinBox1, &TPrim::PathB, 0, 1},
    {&TObjectsDlg::SpinBox2, &TPrim::PathE, 0, 1},
    {&TObjectsDlg::SpinBox3, &TPrim::Hollow, 0, 0.8},
    {&TObjectsDlg::SpinBox4, &TPrim::TwistB, 0, 1},
    {&TObjectsDlg::SpinBox5, &TPrim::TwistE, 0, 1},
    {&TObjectsDlg::SpinBox6, &TPrim::TaperX, 0, 1},
    {&TObjectsDlg::SpinBox7, &TPrim::TaperY, 0, 1},
    {&TObjectsDlg::SpinBox8, &TPrim::ShearX, -1, 1},
    {&TObjectsDlg::SpinBox9, &TPrim::ShearY, -1, 1},
}};

// The rows of the object box: a caption and one or two spin boxes (by their
// index in SpinFields, -1 for none), each with its own short label.
struct TSpinRow {
    const char* Caption;
    const char* Label1;
    int Box1;
    const char* Label2;
    int Box2;
};
// The indices point into SpinFields. Hollow has a single box, so its second index is -1 and that
// slot is skipped.
constexpr TSpinRow SpinRows[] = {
    {"Path Cut(begin/end)", "B", 0, "E", 1}, {"Hollow", "", 2, "", -1},
    {"Twist(begin/end)", "B", 3, "E", 4},    {"Taper", "X", 5, "Y", 6},
    {"Top Shear", "X", 7, "Y", 8},
};

// Shown when building into the caller's shape on OK returns less than 1.
const QString OverflowText = QStringLiteral("Objects are overflow.\r\n Please Reset Size or Scale or reduce objects.");

}  // namespace

TObjectsDlg::TObjectsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Objects"));
    // Turns a member-function pointer into a slot that calls it on this dialog through SafeCall.
    const auto on = [this](auto Handler) {
        return [this, Handler] { SafeCall(this, [this, Handler] { (this->*Handler)(); }); };
    };

    ListBox1 = new QListWidget(this);
    Button1 = new QPushButton(QStringLiteral("+"), this);
    Button2 = new QPushButton(QStringLiteral("-"), this);
    auto* left = new QVBoxLayout;
    left->addWidget(ListBox1, 1);
    auto* plusMinus = new QHBoxLayout;
    plusMinus->addWidget(Button1);
    plusMinus->addWidget(Button2);
    left->addLayout(plusMinus);

    GroupBox1 = new QGroupBox(QStringLiteral("Object"), this);
    ComboBox1 = new QComboBox(GroupBox1);
    for (const char* name : PrimShapeNames) ComboBox1->addItem(QString::fromLatin1(name));
    ComboBox1->setCurrentIndex(0);
    auto* object = new QGridLayout(GroupBox1);
    object->addWidget(ComboBox1, 0, 0, 1, 5);
    // Each box is created and stored through its member pointer before the row loop below places
    // it, because the rows reach the boxes only through SpinFields.
    for (const TSpinField& f : SpinFields) {
        auto* box = new QDoubleSpinBox(GroupBox1);
        box->setDecimals(3);
        box->setSingleStep(0.05);
        box->setRange(f.Min, f.Max);
        this->*f.Box = box;
    }
    int row = 1;
    for (const TSpinRow& r : SpinRows) {
        object->addWidget(new QLabel(QString::fromLatin1(r.Caption), GroupBox1), row, 0);
        // Label k goes in grid column 1 + 2k and its box in column 2 + 2k, so the two pairs take
        // columns 1 and 2, then 3 and 4. The caption takes column 0, and the shape list spans all
        // five.
        const std::array<std::pair<const char*, int>, 2> boxes{{{r.Label1, r.Box1}, {r.Label2, r.Box2}}};
        for (int k = 0; k < 2; ++k) {
            if (boxes[k].second < 0) continue;
            object->addWidget(new QLabel(QString::fromLatin1(boxes[k].first), GroupBox1), row, 1 + 2 * k);
            object->addWidget(this->*SpinFields[boxes[k].second].Box, row, 2 + 2 * k);
        }
        ++row;
    }

    ComboBox2 = new QComboBox(this);
    ComboBox2->addItems({"32x32", "16x64", "8x128", "4x256"});
    ComboBox2->setCurrentIndex(0);
    ComboBox3 = new QComboBox(this);
    ComboBox3->addItems({"1", "2", "4"});
    ComboBox3->setCurrentIndex(0);
    CheckBox1 = new QCheckBox(QStringLiteral("Crystallized"), this);
    ComboBox4 = new QComboBox(this);
    ComboBox4->addItems({"PLANE", "CYLINDER"});
    auto* build = new QGridLayout;
    build->addWidget(new QLabel(QStringLiteral("Size"), this), 0, 0);
    build->addWidget(ComboBox2, 0, 1);
    build->addWidget(new QLabel(QStringLiteral("Detail"), this), 0, 2);
    build->addWidget(ComboBox3, 0, 3);
    build->addWidget(CheckBox1, 1, 0, 1, 2);
    build->addWidget(new QLabel(QStringLiteral("Type"), this), 1, 2);
    build->addWidget(ComboBox4, 1, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(GroupBox1);
    right->addLayout(build);
    right->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 2);

    Label16 = new QLabel(QStringLiteral("Status Message"), this);
    Button3 = new QPushButton(QStringLiteral("Cancel"), this);
    Button4 = new QPushButton(QStringLiteral("OK"), this);
    Button4->setDefault(true);
    auto* top = new QVBoxLayout(this);
    top->addLayout(columns, 1);
    top->addWidget(Label16);
    AddButtonRow(*this, *top, nullptr, Button4, Button3);
    // The form keeps its own fixed client size rather than its laid-out one.
    top->setSizeConstraint(QLayout::SetDefaultConstraint);
    setFixedSize(ClientWidth, ClientHeight);

    connect(ListBox1, &QListWidget::currentRowChanged, this,
            [this](int Row) { SafeCall(this, [this, Row] { ListBox1Click(Row); }); });
    connect(Button1, &QPushButton::clicked, this, on(&TObjectsDlg::Button1Click));
    connect(Button2, &QPushButton::clicked, this, on(&TObjectsDlg::Button2Click));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, on(&TObjectsDlg::ComboBox1Change));
    // The loop index doubles as the tag, so each box reports its own SpinFields position.
    for (int tag = 0; tag < int(SpinFields.size()); ++tag)
        connect(this->*SpinFields[tag].Box, &QDoubleSpinBox::valueChanged, this,
                [this, tag] { SafeCall(this, [this, tag] { SpinBoxChange(tag); }); });
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, on(&TObjectsDlg::StatusChange));
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, on(&TObjectsDlg::StatusChange));
    connect(CheckBox1, &QCheckBox::toggled, this, on(&TObjectsDlg::CheckBox1Change));
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, on(&TObjectsDlg::CheckBox2Change));

    // Shows the default object so the controls have values before the first Execute.
    DPrim = DefaultPrim;
    DPrimDisp();
}

TObjectsDlg::~TObjectsDlg() = default;

// Clamps ItemIndex into the list before indexing, so a stale index points at the last entry. With
// 3 entries and ItemIndex 5 it becomes 2. The reference points into Prims and does not outlive a
// push_back or an erase.
TPrim& TObjectsDlg::Edited() {
    if (Prims.empty()) return DPrim;
    ItemIndex = std::clamp<int32_t>(ItemIndex, 0, int32_t(Prims.size()) - 1);
    return Prims[ItemIndex];
}

// Signals are blocked while values are set, so showing an object never writes back into it through
// SpinBoxChange. Setting a box's value also keeps it inside that box's range.
void TObjectsDlg::PrimDisp(const TPrim& P) {
    {
        const QSignalBlocker b(ComboBox1);
        ComboBox1->setCurrentIndex(P.Shape);
    }
    for (const TSpinField& f : SpinFields) {
        QDoubleSpinBox* box = this->*f.Box;
        const QSignalBlocker b(box);
        box->setValue(P.*f.Field);
    }
}

void TObjectsDlg::DPrimDisp() { PrimDisp(DPrim); }

int TObjectsDlg::MakeObjects(TCS& CS, TObjectsTarget Target) {
    return quorin::MakeObjects(CS, ComboBox2->currentIndex(), ComboBox3->currentIndex(), Prims, BuildFlags(), Target);
}

void TObjectsDlg::StatusDisp() {
    // The scratch record is created on first use, so the status build never touches the caller's
    // shape.
    if (!ScratchCS) ScratchCS = std::make_unique<TCS>();
    const int r = MakeObjects(*ScratchCS, TObjectsTarget::Scratch);
    // A negative result reads as overflow. Otherwise the line shows the remainder over CPMaxJ - 1,
    // for example "Remainder: 5/31" when CPMaxJ is 32.
    if (r < 0)
        Label16->setText(QStringLiteral("Overflow"));
    else
        Label16->setText(QStringLiteral("Remainder: ") + QString::number(r) + u'/' +
                         QString::number(ScratchCS->CPMaxJ - 1));
}

void TObjectsDlg::ListBox1DispAll() {
    {
        const QSignalBlocker b(ListBox1);
        ListBox1->clear();
        // With an empty list the controls go back to the default object, and the status line is
        // not rebuilt, so it keeps its previous text.
        if (Prims.empty()) {
            DPrim = DefaultPrim;
            DPrimDisp();
            return;
        }
        for (const TPrim& p : Prims) ListBox1->addItem(QString::fromStdString(PrimString(p)));
    }
    ObjectDisp();
    StatusDisp();
}

void TObjectsDlg::ObjectDisp() {
    if (ListBox1->count() == 0 || Prims.empty()) return;
    const TPrim& p = Edited();
    {
        // Blocked so that moving the selection does not come back through ListBox1Click.
        const QSignalBlocker b(ListBox1);
        ListBox1->setCurrentRow(ItemIndex);
    }
    PrimDisp(p);
}

void TObjectsDlg::ListBox1DispOne() {
    if (Prims.empty()) return;
    const TPrim& p = Edited();
    // Only the current row's text is rewritten; a missing row is skipped.
    if (QListWidgetItem* item = ListBox1->item(ItemIndex)) item->setText(QString::fromStdString(PrimString(p)));
    StatusDisp();
}

void TObjectsDlg::ListBox1Click(int Row) {
    // A row of -1 arrives when the list is cleared or left without a selection, and it is ignored.
    if (Row < 0) return;
    ItemIndex = Row;
    ObjectDisp();
}

void TObjectsDlg::ComboBox1Change() {
    Edited().Shape = ComboBox1->currentIndex();
    ListBox1DispOne();
}

void TObjectsDlg::SpinBoxChange(int Tag) {
    const TSpinField& f = SpinFields[Tag];
    Edited().*f.Field = float((this->*f.Box)->value());
    ListBox1DispOne();
}

void TObjectsDlg::Button1Click() {
    if (int(Prims.size()) >= ObjectsMax) {
        Label16->setText(QStringLiteral("You can't add Object."));
        return;
    }
    // The new entry is a copy of the object being edited, which is DPrim when the list is empty.
    // The copy is made before push_back because a reallocation would invalidate the reference
    // Edited returns. The new entry becomes the current one.
    const TPrim added = Edited();
    Prims.push_back(added);
    ItemIndex = int32_t(Prims.size()) - 1;
    ListBox1DispAll();
}

void TObjectsDlg::Button2Click() {
    if (Prims.empty()) return;
    // Bringing ItemIndex into range first keeps the erase inside the list. After the last entry is
    // removed, the next Edited call in ListBox1DispAll moves the selection to the new last entry.
    Edited();  // clamps ItemIndex
    Prims.erase(Prims.begin() + ItemIndex);
    ListBox1DispAll();
}

void TObjectsDlg::StatusChange() { StatusDisp(); }

// Stores the flag in BuildCrystallized, which the builder flags read.
void TObjectsDlg::CheckBox1Change() { BuildCrystallized = CheckBox1->isChecked(); }

// Stores the stitching-type index in BuildCylinder.
void TObjectsDlg::CheckBox2Change() { BuildCylinder = ComboBox4->currentIndex(); }

bool TObjectsDlg::Execute(TCS& CS) {
    PCS = &CS;
    Label16->clear();
    // Each run starts on the first entry of the kept list.
    ItemIndex = 0;
    ListBox1DispAll();
    CentreOnMain(*this);
    {
        // The controls take the builder flags without running their handlers.
        const QSignalBlocker b1(CheckBox1), b4(ComboBox4);
        CheckBox1->setChecked(BuildCrystallized);
        ComboBox4->setCurrentIndex(BuildCylinder);
    }
    {
        // Size and detail are loaded silently, so no status build runs for each change.
        const QSignalBlocker b2(ComboBox2), b3(ComboBox3);
        ComboBox2->setCurrentIndex(Settings.ObjectsSize);
        ComboBox3->setCurrentIndex(Settings.ObjectsDetail);
    }
    // Unguarded: the builder flags take the saved choices.
    CheckBox1->setChecked(Settings.ObjectsCrystallized);
    // These signals are left unblocked, so the handlers copy the saved values into
    // BuildCrystallized and BuildCylinder.
    ComboBox4->setCurrentIndex(Settings.ObjectsCylinder);

    bool built = false;
    // The build runs only on OK with a non-empty list. A result below 1 warns the user, but the
    // shape still counts as built.
    if (exec() == QDialog::Accepted && !Prims.empty()) {
        if (MakeObjects(*PCS, TObjectsTarget::Shape) < 1) WarningDlg(this, OverflowText);
        built = true;
    }
    // The settings take the controls' states however the dialog was closed.
    Settings.ObjectsSize = ComboBox2->currentIndex();
    Settings.ObjectsDetail = ComboBox3->currentIndex();
    Settings.ObjectsCrystallized = CheckBox1->isChecked();
    Settings.ObjectsCylinder = ComboBox4->currentIndex();
    return built;
}

}  // namespace quorin
