/*
 * Builds the new-shape dialog and keeps its two size lists coupled, so that columns times rows
 * stays within one map of 1024 quads. Execute loads the caller's type and cell counts, runs the
 * dialog, and turns the chosen cell counts into point counts. Settings.DividedHorizontal decides
 * which list drives the other, and Settings.MeshSizeType decides how the driven list is refilled.
 * Every refill and programmatic selection runs under a signal blocker, so filling one list never
 * re-enters the change handlers.
 */
#include "uNewDlg.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "dialog_helpers.h"
#include "settings.h"

namespace quorin {

namespace {

constexpr int QuadsPerMap = 1024;
// The size lists hold the powers of two from 4 to 256: 4, 8, 16, 32, 64, 128, 256.
constexpr int CellsMin = 4, CellsMax = 256;
// Read when a size list offers nothing usable.
constexpr int CellsFallback = 32;

// Selects every item that reads as n, so the last match wins; no match keeps
// the selection.
void SetItem(QComboBox& List, int n) {
    // Blocked so that selecting an item does not run the change handlers; text that does not parse
    // reads as 0 and so never matches a real size.
    const QSignalBlocker block(List);
    for (int i = 0; i < List.count(); ++i)
        if (StrToIntDef(List.itemText(i), 0) == n) List.setCurrentIndex(i);
}

// Refills Other with the counts that go with c cells in the chosen direction.
void RebuildOther(QComboBox& Other, int c) {
    const QSignalBlocker block(Other);
    Other.clear();
    // The driven count is 1024 divided by the driving one, with a count of 0 or less read as 32: c
    // = 64 gives q = 16, c = 256 gives q = 4.
    const int q = QuadsPerMap / (c > 0 ? c : CellsFallback);
    switch (Settings.MeshSizeType) {
        // Mode 0 offers only the exact partner count, so the grid fills exactly one map.
        case 0:
            Other.addItem(QString::number(q));
            Other.setCurrentIndex(0);
            break;
        case 1:
            // Mode 1 offers q, 2q, 4q and so on up to 256, with the first one selected. For q = 16
            // that is 16, 32, 64, 128, 256.
            for (int n = q; n <= CellsMax; n *= 2) Other.addItem(QString::number(n));
            Other.setCurrentIndex(0);
            break;
        case 2:
            for (int n = CellsMin; n <= CellsMax; n *= 2) Other.addItem(QString::number(n));
            // Mode 2 offers every size. The selection is cleared first, so that SetItem leaves the
            // list blank when q is not among the items.
            Other.setCurrentIndex(-1);
            SetItem(Other, q);
            break;
        default:
            break;
    }
}

}  // namespace

TNewDlg::TNewDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("New");
    ComboBox1 = new QComboBox(this);
    ComboBox1->addItems({"SPHERE", "TORUS", "PLANE", "CYLINDER"});
    ComboBox2 = new QComboBox(this);
    ComboBox3 = new QComboBox(this);
    for (int n = CellsMin; n <= CellsMax; n *= 2) {
        ComboBox2->addItem(QString::number(n));
        ComboBox3->addItem(QString::number(n));
    }
    ComboBox2->setCurrentIndex(0);
    ComboBox3->setCurrentIndex(0);
    ComboBox4 = new QComboBox(this);
    ComboBox4->addItems({"single prim", "single prim and multiple prims"});
    ButtonOK = new QPushButton("OK", this);
    ButtonCancel = new QPushButton("Cancel", this);
    ButtonOK->setDefault(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel("Sculpt Type", this), 0, 0);
    grid->addWidget(ComboBox1, 0, 1, 1, 3);
    grid->addWidget(new QLabel("Size", this), 1, 0);
    grid->addWidget(ComboBox2, 1, 1);
    grid->addWidget(new QLabel("X", this), 1, 2, Qt::AlignCenter);
    grid->addWidget(ComboBox3, 1, 3);
    grid->addWidget(new QLabel("You can select", this), 2, 0);
    grid->addWidget(ComboBox4, 2, 1, 1, 3);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    AddButtonRow(*this, *top, nullptr, ButtonOK, ButtonCancel);
    // Connected only after the lists are filled, so the initial fill runs no handler.
    connect(ComboBox2, &QComboBox::currentIndexChanged, this, &TNewDlg::ComboBox2Change);
    connect(ComboBox3, &QComboBox::currentIndexChanged, this, &TNewDlg::ComboBox3Change);
    connect(ComboBox4, &QComboBox::currentIndexChanged, this, &TNewDlg::ComboBox4Change);
}

void TNewDlg::ComboBox2Change() {
    if (Settings.DividedHorizontal) RebuildOther(*ComboBox3, SelectedInt(*ComboBox2, CellsFallback));
}

void TNewDlg::ComboBox3Change() {
    if (!Settings.DividedHorizontal) RebuildOther(*ComboBox2, SelectedInt(*ComboBox3, CellsFallback));
}

// The mode is written to the setting at once, which is why it survives Cancel. In mode 0 the row
// list is disabled and neither list is rebuilt here.
void TNewDlg::ComboBox4Change() {
    Settings.MeshSizeType = ComboBox4->currentIndex();
    ComboBox3->setEnabled(Settings.MeshSizeType != 0);
    if (Settings.MeshSizeType != 0) {
        ComboBox2Change();
        ComboBox3Change();
    }
}

bool TNewDlg::Execute(TScType PType, int PWidth, int PHeight) {
    {
        // Blocked so that setting the mode does not run ComboBox4Change before the sizes are in
        // place.
        const QSignalBlocker b1(ComboBox1), b4(ComboBox4);
        ComboBox1->setCurrentIndex(PType);
        ComboBox4->setCurrentIndex(Settings.MeshSizeType);
    }
    ComboBox3->setEnabled(Settings.MeshSizeType != 0);
    // Columns are selected and then the rows are rebuilt, then rows are selected and the columns
    // are rebuilt. Only the handler matching DividedHorizontal acts, so the driver's selection
    // survives and the driven list is refilled from it.
    SetItem(*ComboBox2, PWidth);
    ComboBox2Change();
    SetItem(*ComboBox3, PHeight);
    ComboBox3Change();
    CentreOnMain(*this);
    if (exec() != QDialog::Accepted) return false;
    SType = ComboBox1->currentIndex();
    // Cell counts become point counts, so 32 cells gives 33 points.
    SWidth = SelectedInt(*ComboBox2, CellsFallback) + 1;
    SHeight = SelectedInt(*ComboBox3, CellsFallback) + 1;
    return true;
}

}  // namespace quorin
