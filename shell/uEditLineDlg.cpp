/*
 * Lets the user choose which column and row grid lines the free-form page shows, by ticking
 * entries in two checkable lists. Execute saves the page's PalvenLnI and PalvenLnJ for Retry,
 * fills the lists for the shape's stitching type and size, and ticks them from the page. The
 * buttons write the page's arrays at once and then re-tick the lists from them. OK first copies
 * the single ticks back with ModLn. Rows are listed from the top, so list entry p stands for
 * PalvenLnJ[CPMaxJ - 1 - p].
 */
#include "uEditLineDlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>

#include "dialog_helpers.h"
#include "point_flags.h"

namespace quorin {

namespace {

// A sphere, torus or cylinder closes around its columns; only a torus closes
// its rows.
bool ColumnsClosed(TScType T) { return T != SCTYPE_PLANE; }
bool RowsClosed(TScType T) { return T == SCTYPE_TORUS; }

// Rebuilds the list with Count unticked, checkable entries whose text comes from IntToMeshNo2.
// Signals stay blocked and repainting stays off until every entry is in.
void FillList(QListWidget& List, int Count, int Max) {
    const QSignalBlocker b(List);
    List.setUpdatesEnabled(false);
    List.clear();
    for (int k = 0; k < Count; ++k) {
        auto* item = new QListWidgetItem(QString::fromStdString(IntToMeshNo2(k, Max)), &List);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    List.setUpdatesEnabled(true);
}

// An index past the list's end is ignored.
void Tick(QListWidget& List, int Item, bool On) {
    if (QListWidgetItem* item = List.item(Item)) item->setCheckState(On ? Qt::Checked : Qt::Unchecked);
}

// An index past the list's end reads as unticked.
bool Ticked(const QListWidget& List, int Item) {
    const QListWidgetItem* item = List.item(Item);
    return item && item->checkState() == Qt::Checked;
}

}  // namespace

TEditLineDlg::TEditLineDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Edit Line"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    CLBLnI = new QListWidget(this);
    CLBLnJ = new QListWidget(this);
    BSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    BSelectNone = new QPushButton(QStringLiteral("Select None"), this);
    BReverse = new QPushButton(QStringLiteral("Reverse"), this);
    BRetry = new QPushButton(QStringLiteral("Retry"), this);
    BOK = new QPushButton(QStringLiteral("OK"), this);
    BOK->setDefault(true);

    auto* lists = new QGridLayout;
    lists->addWidget(new QLabel(QStringLiteral("Columns:"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Rows:"), this), 0, 1);
    lists->addWidget(CLBLnI, 1, 0);
    lists->addWidget(CLBLnJ, 1, 1);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BSelectAll, BSelectNone, BReverse, BRetry}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BOK);
    auto* top = new QHBoxLayout(this);
    top->addLayout(lists, 1);
    top->addLayout(buttons);
    // Only the height can change, down to its least.
    setFixedWidth(FixedClientWidth);
    setMinimumHeight(LeastClientHeight);

    connect(BSelectAll, &QPushButton::clicked, this, [this] { SetAll([](bool) { return true; }); });
    connect(BSelectNone, &QPushButton::clicked, this, [this] { SetAll([](bool) { return false; }); });
    // The single ticks go into the arrays first, so Reverse inverts what the user sees. The seam
    // copy made by ModLn is inverted along with its partner, so the two stay equal.
    connect(BReverse, &QPushButton::clicked, this, [this] {
        ModLn();
        SetAll([](bool On) { return !On; });
    });
    connect(BRetry, &QPushButton::clicked, this, [this] {
        // Puts back the lines saved when Execute opened the dialog, then re-ticks the lists.
        ScPALVEN->PalvenLnI = LnI;
        ScPALVEN->PalvenLnJ = LnJ;
        UpdateLn();
    });
    connect(BOK, &QPushButton::clicked, this, [this] {
        ModLn();
        accept();
    });
}

template <class F>
void TEditLineDlg::SetAll(F Value) {
    // Every entry up to CPMaxI and CPMaxJ is rewritten, including the unlisted seam entries.
    for (int i = 0; i < CPMaxI; ++i) ScPALVEN->PalvenLnI[i] = Value(ScPALVEN->PalvenLnI[i]);
    for (int j = 0; j < CPMaxJ; ++j) ScPALVEN->PalvenLnJ[j] = Value(ScPALVEN->PalvenLnJ[j]);
    UpdateLn();
}

void TEditLineDlg::DispLn() {
    // A closed direction lists one line fewer than its size. For a sphere with CPMaxI = CPMaxJ =
    // 33, the dialog lists 32 columns and 33 rows. A torus lists 32 of each.
    FillList(*CLBLnI, ColumnsClosed(_ScType) ? CPMaxI - 1 : CPMaxI, CPMaxI);
    FillList(*CLBLnJ, RowsClosed(_ScType) ? CPMaxJ - 1 : CPMaxJ, CPMaxJ);
}

void TEditLineDlg::UpdateLn() {
    const QSignalBlocker bi(CLBLnI), bj(CLBLnJ);
    for (int i = 0; i < CLBLnI->count(); ++i) Tick(*CLBLnI, i, ScPALVEN->PalvenLnI[i]);
    // The row list runs from the top down. With CPMaxJ = 33, entry 0 shows PalvenLnJ[32] and entry
    // 32 shows PalvenLnJ[0].
    for (int p = 0; p < CLBLnJ->count(); ++p) Tick(*CLBLnJ, p, ScPALVEN->PalvenLnJ[CPMaxJ - 1 - p]);
}

void TEditLineDlg::ModLn() {
    TPalvenLn& lnI = ScPALVEN->PalvenLnI;
    TPalvenLn& lnJ = ScPALVEN->PalvenLnJ;
    for (int i = 0; i < CLBLnI->count(); ++i) lnI[i] = Ticked(*CLBLnI, i);
    // On a closed direction the unlisted last column repeats column 0.
    if (ColumnsClosed(_ScType) && CPMaxI > 0) lnI[CPMaxI - 1] = lnI[0];
    for (int p = 0; p < CLBLnJ->count(); ++p) lnJ[CPMaxJ - 1 - p] = Ticked(*CLBLnJ, p);
    // With a torus the list stops short of index 0, so row 0 repeats row CPMaxJ - 1, the topmost
    // entry.
    if (RowsClosed(_ScType) && CPMaxJ > 0) lnJ[0] = lnJ[CPMaxJ - 1];
}

void TEditLineDlg::Execute(TCS& CS) {
    _ScType = CS.ScType;
    CPMaxI = CS.CPMaxI;
    CPMaxJ = CS.CPMaxJ;
    // The copies are taken before anything is shown, so Retry returns to the lines as they stood
    // at opening.
    LnI = ScPALVEN->PalvenLnI;
    LnJ = ScPALVEN->PalvenLnJ;
    DispLn();
    UpdateLn();
    CentreOnMain(*this);
    // The result of exec is not used. Button changes are already in the page, and single ticks
    // reach it only through OK.
    exec();
}

}  // namespace quorin
