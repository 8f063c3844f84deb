/*
 * Lists the sides of the main window's current shape editor as checkable items and sends each tick
 * change to the editor at once. Crs is the buffer shared between the list and the editor: CrIsPush
 * goes editor, Crs, ticks, and CrIsPop goes ticks, Crs, editor. Execute builds the list and pushes
 * the states with isChangeCheck off, then turns it on so that only user ticks reach the editor.
 * Without a main window or an editor page the list stays empty and the buttons do nothing.
 */
#include "uSidesDlg.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "dialog_helpers.h"
#include "grid.h"
#include "uMainFrm.h"
#include "uScBase.h"

namespace quorin {

namespace {

// The shape editor of the main window's current page; none without one.
TScBase* Editor() { return MainFrm ? MainFrm->Ed.ScPage : nullptr; }

}  // namespace

TSidesDlg::TSidesDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Sides"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ListBox1 = new QListWidget(this);
    BSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    BSelectNone = new QPushButton(QStringLiteral("Select None"), this);
    BReverse = new QPushButton(QStringLiteral("Reverse"), this);
    BClose = new QPushButton(QStringLiteral("Close"), this);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {BSelectAll, BSelectNone, BReverse}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(BClose);
    auto* top = new QHBoxLayout(this);
    top->addWidget(ListBox1, 1);
    top->addLayout(buttons);
    // Only the height can change, down to its least.
    setFixedWidth(FixedClientWidth);
    setMinimumHeight(LeastClientHeight);

    // Each tick sends all ticks to the editor, marks the mesh and redraws the page. Ticks made
    // while the list is filled are ignored through isChangeCheck.
    connect(ListBox1, &QListWidget::itemChanged, this, [this] {
        if (!isChangeCheck || !MainFrm) return;
        CrIsPop();
        MainFrm->Ed.isMesh = true;
        MainFrm->Ed.EPageDisp1(false);
    });
    // The window's own commands, then the ticks follow what they did.
    const auto command = [this](QPushButton* Button, void (*Run)(TEditor&)) {
        // isChangeCheck is off while the command runs and the ticks are refreshed, so no
        // itemChanged raised meanwhile is sent back to the editor.
        connect(Button, &QPushButton::clicked, this, [this, Run] {
            if (!MainFrm) return;
            isChangeCheck = false;
            Run(MainFrm->Ed);
            CrIsPush();
            isChangeCheck = true;
        });
    };
    command(BSelectAll, &ASidesSelectAllExecute);
    command(BSelectNone, &ASidesSelectNoneExecute);
    command(BReverse, &ASidesSelectReverseExecute);
    connect(BClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Rebuilds the list with signals blocked and repainting off. Every item starts unchecked; CrIsPush
// sets the real ticks.
void TSidesDlg::CheckListBox1Set() {
    const QSignalBlocker b(ListBox1);
    ListBox1->setUpdatesEnabled(false);
    ListBox1->clear();
    if (TScBase* editor = Editor()) {
        std::vector<std::string> items;
        editor->SidesItems(CS, items);
        for (const std::string& text : items) {
            auto* item = new QListWidgetItem(QString::fromStdString(text), ListBox1);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    ListBox1->setUpdatesEnabled(true);
}

void TSidesDlg::CrIsPush() {
    TScBase* editor = Editor();
    if (!editor) return;
    // The selected row is kept and restored around the tick rewrite.
    const int selected = ListBox1->currentRow();
    editor->SidesPush(Crs, CS);
    {
        const QSignalBlocker b(ListBox1);
        for (int i = 0; i < ListBox1->count() && i < int(Crs.size()); ++i)
            ListBox1->item(i)->setCheckState(Crs[i] != crNone ? Qt::Checked : Qt::Unchecked);
    }
    ListBox1->setCurrentRow(selected);
}

void TSidesDlg::CrIsPop() {
    TScBase* editor = Editor();
    if (!editor) return;
    // The loop stops at the shorter of the list and Crs. Extra items are ignored, and entries of
    // Crs past the list keep their values.
    for (int i = 0; i < ListBox1->count() && i < int(Crs.size()); ++i)
        Crs[i] = ListBox1->item(i)->checkState() == Qt::Checked ? crSelected : crNone;
    editor->SidesPop(Crs, CS);
}

// The list has to exist before CrIsPush ticks it, and isChangeCheck has to stay off until both
// have run.
void TSidesDlg::Execute() {
    isChangeCheck = false;
    CheckListBox1Set();
    CrIsPush();
    isChangeCheck = true;
    CentreOnMain(*this);
    // The result is ignored: Close accepts, and ticks have already reached the editor.
    exec();
}

}  // namespace quorin
