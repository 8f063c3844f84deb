/*
 * Builds the setup dialog, fills its controls from a working copy of the settings and, on OK,
 * reads the controls straight into the global Settings. Execute copies Settings into Work, PreSet
 * shows Work, and ControlsToSettings writes the result back; Default resets Work and shows it
 * again, leaving Settings alone until OK. Every check box goes through the CheckEntries table of
 * member pointers, so the constructor, PreSet and ControlsToSettings treat each one the same way.
 * The degree lists hold texts that are matched by DegreeText and read back by DegreeOf, with fixed
 * fallbacks for texts that are no number.
 */
#include "uSetupDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <cmath>

#include "dialog_helpers.h"
#include "settings.h"
#include "uReg.h"

namespace quorin {

namespace {

// PreSet finds values with an exact text match against DegreeText, so each item must be written
// the way DegreeText prints it ("22.5", not "22.50"), or the value gets appended as a second
// entry.
const QStringList RotationItems{"15", "22.5", "30", "36", "45", "60", "72", "90", "180"};
const QStringList TwistItems{"1", "5", "5.625", "7.5", "10", "11.25", "15", "22.5", "30", "36", "45", "60", "72"};
// The shift rotate list shows "10" for a division count it does not hold.
constexpr int ShiftRotateFallbackItem = 4;

// Fallbacks of OK for list texts that are no number.
constexpr double RotateFallback = 30;
// RotateFallback and TwistFallback equal the TSetupCopy defaults of RotateDegreeF and
// TwistDegreeF.
constexpr double TwistFallback = 60;
constexpr double ShiftRotateFallback = 10;

// One check box: its caption, the working-copy entry it shows and the setting
// OK writes (the three-pane box writes the layout of the next start).
struct TCheckEntry {
    // Points at the dialog's own member, so the constructor can store the box it creates and the
    // other two methods can reach it through the same entry.
    QCheckBox* TSetupDlg::*Box;
    const char* Caption;
    bool TSetupCopy::*Entry;
    bool TSettings::*Setting;
    bool Inverted;  // ticked when the entry is off
};
// The constructor makes one box per entry, top to bottom in this order. The third entry shows
// ThreePanesDisplay but writes ThreePanesDisplayNext.
constexpr TCheckEntry CheckEntries[] = {
    {&TSetupDlg::CheckBox01, "Copy Protection by transparent", &TSetupCopy::SculptTransparent,
     &TSettings::SculptTransparent, false},
    {&TSetupDlg::CheckBox02, "Auto Split Background Image", &TSetupCopy::AutoSplitBkImage, &TSettings::AutoSplitBkImage,
     false},
    {&TSetupDlg::CheckBox03, "The independent Bitmap tab", &TSetupCopy::ThreePanesDisplay,
     &TSettings::ThreePanesDisplayNext, false},
    {&TSetupDlg::CheckBox04, "Simplified Display", &TSetupCopy::SimplifiedDisplay, &TSettings::SimplifiedDisplay,
     false},
    {&TSetupDlg::CheckBox06, "Auto Rename", &TSetupCopy::FileOverWrite, &TSettings::FileOverWrite, true},
    {&TSetupDlg::CheckBox07, "Fixed to Axis", &TSetupCopy::FixedToAxis, &TSettings::FixedToAxis, false},
    {&TSetupDlg::CheckBox08, "Auto Maximize", &TSetupCopy::AutoMaximize, &TSettings::AutoMaximize, false},
    {&TSetupDlg::CheckBox09, "Maximize with Symmetry", &TSetupCopy::MaximizeWithSymmetry,
     &TSettings::MaximizeWithSymmetry, false},
    {&TSetupDlg::CheckBox10, "Output text for NUVET", &TSetupCopy::OutputTextNUVET, &TSettings::OutputTextNUVET, false},
    {&TSetupDlg::CheckBox11, "Wide Edit Area", &TSetupCopy::EditAreaWide, &TSettings::EditAreaWide, false},
    {&TSetupDlg::CheckBox12, "Controller Position", &TSetupCopy::ControllerPosition, &TSettings::ControllerPosition,
     false},
};

// Selects Text in List, appending it first when the list lacks it.
void SelectOrAppend(QComboBox& List, const QString& Text) {
    // findText needs an exact match. With RotateDegreeF 25, "25" is missing, so it is appended as
    // the last item and selected; the combo box keeps it for later openings of the dialog.
    int k = List.findText(Text);
    if (k < 0) {
        List.addItem(Text);
        k = List.count() - 1;
    }
    List.setCurrentIndex(k);
}

QComboBox* NewList(QWidget* Parent, const QStringList& Items) {
    auto* list = new QComboBox(Parent);
    list->addItems(Items);
    return list;
}

}  // namespace

// 'g' with 15 significant digits drops trailing zeros: 22.5 gives "22.5", 30 gives "30" and
// 360.0/64 gives "5.625".
QString DegreeText(double Value) { return QString::number(Value, 'g', 15); }

double DegreeOf(const QString& Text, double Default) {
    // QString reads "." decimals only, whatever the locale.
    bool ok = false;
    // Empty text, text that is no number, infinity and NaN all fall back to Default.
    const double v = Text.trimmed().toDouble(&ok);
    return ok && std::isfinite(v) ? v : Default;
}

// The colour dialog includes the alpha channel. Cancelling it returns an invalid colour, which
// leaves the button's colour unchanged.
TColorButton::TColorButton(QWidget* parent) : QToolButton(parent) {
    setMinimumWidth(48);
    // Paints the swatch for the initial colour so the button is never blank.
    SetColor(color);
    connect(this, &QToolButton::clicked, this, [this] {
        const QColor chosen =
            QColorDialog::getColor(QColor::fromRgba(color), this, QString(), QColorDialog::ShowAlphaChannel);
        if (chosen.isValid()) SetColor(chosen.rgba());
    });
}

void TColorButton::SetColor(TAlphaColor Value) {
    color = Value;
    // The swatch is a 32x14 pixmap filled with the colour and used as the icon at its own size.
    QPixmap swatch(32, 14);
    swatch.fill(QColor::fromRgba(Value));
    setIcon(QIcon(swatch));
    setIconSize(swatch.size());
}

TSetupDlg::TSetupDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Setup"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    ComboBox1 = NewList(this, RotationItems);
    ComboBox2 = NewList(this, TwistItems);
    ComboBox3 = NewList(this, {"None", "Linear", "Parent", "by Subdivision"});
    ComboBox4 = NewList(this, TwistItems);
    // Only index 0 means 64; ControlsToSettings maps every other index to 128.
    ComboBox5 = NewList(this, {"64x64", "128x128"});
    RadioButton1 = new QRadioButton(QStringLiteral("Horizontal"), this);
    RadioButton2 = new QRadioButton(QStringLiteral("Vertical"), this);
    SpinBox1 = new QDoubleSpinBox(this);
    // A stored radius outside 0..2.5 is clamped when PreSet shows it and then written back clamped
    // on OK.
    SpinBox1->setRange(0, 2.5);
    SpinBox1->setDecimals(2);
    SpinBox1->setSingleStep(0.01);

    auto* lists = new QGridLayout;
    const std::pair<const char*, QWidget*> rows[] = {
        {"Rotation Degree", ComboBox1},   {"Twist Degree", ComboBox2},  {"Relocation to LOD", ComboBox3},
        {"Shift Rotate Deg.", ComboBox4}, {"TGA Save Size", ComboBox5},
    };
    // r counts the grid rows, so the split and radius rows come after the five lists.
    int r = 0;
    for (const auto& [caption, control] : rows) {
        lists->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        lists->addWidget(control, r++, 1);
    }
    auto* split = new QHBoxLayout;
    split->addWidget(RadioButton1);
    split->addWidget(RadioButton2);
    lists->addWidget(new QLabel(QStringLiteral("Split of object :"), this), r, 0);
    lists->addLayout(split, r++, 1);
    lists->addWidget(new QLabel(QStringLiteral("Smooth Gauss Raidus :"), this), r, 0);
    lists->addWidget(SpinBox1, r++, 1);

    auto* checks = new QVBoxLayout;
    for (const TCheckEntry& e : CheckEntries) {
        auto* box = new QCheckBox(QString::fromLatin1(e.Caption), this);
        // Stores the new box in the member named by the entry; PreSet and ControlsToSettings
        // depend on this.
        this->*e.Box = box;
        checks->addWidget(box);
    }
    auto* pens = new QGroupBox(QStringLiteral("Texture Pen Color"), this);
    auto* penRow = new QHBoxLayout(pens);
    // Iterating by reference fills the array itself with the four pen buttons.
    for (TColorButton*& pick : ComboColorBox) {
        pick = new TColorButton(pens);
        penRow->addWidget(pick);
    }
    checks->addWidget(pens);
    checks->addStretch();

    auto* body = new QHBoxLayout;
    body->addLayout(lists);
    body->addLayout(checks);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body);
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BCancel = new QPushButton(QStringLiteral("Cancel"), this);
    BDefault = new QPushButton(QStringLiteral("Default"), this);
    BOK->setDefault(true);
    AddButtonRow(*this, *top, BDefault, BOK, BCancel);
    // Default only resets Work and shows it again; Cancel still discards it, because Settings
    // changes only on OK.
    connect(BDefault, &QPushButton::clicked, this, [this] {
        DefaultSet();
        PreSet();
    });
}

void TSetupDlg::DefaultSet() { Work = TSetupCopy{}; }

void TSetupDlg::PreSet() {
    // Filling the controls is no choice of the user.
    const QSignalBlocker b1(ComboBox1), b2(ComboBox2), b3(ComboBox3), b4(ComboBox4), b5(ComboBox5);
    SelectOrAppend(*ComboBox1, DegreeText(Work.RotateDegreeF));
    SelectOrAppend(*ComboBox2, DegreeText(Work.TwistDegreeF));
    // RearrangeType is used as the list index directly. ControlsToSettings writes it back only
    // while an item is selected.
    ComboBox3->setCurrentIndex(Work.RearrangeType);
    // Converts divisions to degrees: GridRad 10 gives "36" and 16 gives "22.5". GridRad 7 gives
    // 51.4285714285714, which is not in the list, so item 4 ("10") is shown. A GridRad of zero or
    // less skips the division.
    const int shift = Work.GridRad > 0 ? ComboBox4->findText(DegreeText(360.0 / Work.GridRad)) : -1;
    ComboBox4->setCurrentIndex(shift >= 0 ? shift : ShiftRotateFallbackItem);
    // Only 64 selects the first item; any other size shows 128.
    ComboBox5->setCurrentIndex(Work.TgaSize == 64 ? 0 : 1);
    for (const TCheckEntry& e : CheckEntries) {
        QCheckBox* box = this->*e.Box;
        const QSignalBlocker b(box);
        // A box is ticked when the entry differs from Inverted: FileOverWrite true with Inverted
        // true leaves "Auto Rename" unticked.
        box->setChecked(Work.*e.Entry != e.Inverted);
    }
    {
        // Both buttons are set explicitly, so one is always on whatever the exclusivity does.
        const QSignalBlocker r1(RadioButton1), r2(RadioButton2);
        RadioButton1->setChecked(Work.DividedHorizontal);
        RadioButton2->setChecked(!Work.DividedHorizontal);
    }
    // ComboColorBox and PenColors both hold four entries, so k indexes both.
    for (size_t k = 0; k < ComboColorBox.size(); ++k) ComboColorBox[k]->SetColor(Work.PenColors[k]);
    const QSignalBlocker s(SpinBox1);
    SpinBox1->setValue(Work.GaussRadius);
}

void TSetupDlg::ControlsToSettings() {
    TSettings& s = Settings;
    s.RotateDegreeF = DegreeOf(ComboBox1->currentText(), RotateFallback);
    s.TwistDegreeF = DegreeOf(ComboBox2->currentText(), TwistFallback);
    if (ComboBox3->currentIndex() >= 0) s.RearrangeType = ComboBox3->currentIndex();
    const double shift = DegreeOf(ComboBox4->currentText(), ShiftRotateFallback);
    // Converts degrees to divisions: "22.5" gives 16, "7.5" gives 48 and "5.625" gives 64. A shift
    // of zero or less, or unreadable text, uses 10 degrees and so gives 36.
    s.GridRad = int(std::nearbyint(360.0 / (shift > 0 ? shift : ShiftRotateFallback)));
    // Runs only after the new GridRad is stored.
    GridRadSet();
    s.TgaSize = ComboBox5->currentIndex() == 0 ? 64 : 128;
    // Writes the inverse of PreSet's mapping, so an untouched box writes back the value it showed.
    for (const TCheckEntry& e : CheckEntries) s.*e.Setting = (this->*e.Box)->isChecked() != e.Inverted;
    s.DividedHorizontal = RadioButton1->isChecked();
    // Reads the colours from the buttons, including any picked in this session.
    for (size_t k = 0; k < ComboColorBox.size(); ++k) s.PenColors[k] = ComboColorBox[k]->Color();
    s.GaussRadius = SpinBox1->value();
}

void TSetupDlg::Execute() {
    const TSettings& s = Settings;
    // Aggregate initialisation is positional, so this list must follow the member order of
    // TSetupCopy; swapping two neighbours of the same type would compile and silently exchange
    // them.
    Work = TSetupCopy{
        s.RotateDegreeF,     s.TwistDegreeF,     s.RearrangeType,      s.GridRad,           s.TgaSize,
        s.SculptTransparent, s.AutoSplitBkImage,
        s.ThreePanesDisplay,  // the layout in force, whatever the next start gets
        s.SimplifiedDisplay, s.FileOverWrite,    s.FixedToAxis,        s.AutoMaximize,      s.MaximizeWithSymmetry,
        s.OutputTextNUVET,   s.EditAreaWide,     s.ControllerPosition, s.DividedHorizontal, s.PenColors,
        s.GaussRadius};
    // The controls must show Work before the modal loop starts.
    PreSet();
    CentreOnMain(*this);
    // Cancel or the close box leaves Settings unchanged; Work keeps what it held until the next
    // Execute.
    if (exec() == QDialog::Accepted) ControlsToSettings();
}

}  // namespace quorin
