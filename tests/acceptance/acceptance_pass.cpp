// The pass's runner: a row's state set up through the program, its command
// triggered as a user would, its boxes and dialogs answered, and what holds
// after every command checked.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "PlatformBoxes.h"
#include "grid.h"
#include "message_boxes.h"
#include "point_flags.h"
#include "settings.h"
#include "uMainFrm.h"
#include "undo_ring.h"

namespace quorin::test {

namespace {

bool SameBytes(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// An unanswered modal dialog is closed after this many watchdog ticks of 250 ms.
constexpr int ModalPatience = 20;

}  // namespace

std::vector<std::string> ShapeFaults(const TCS& Shape, bool Wide) {
    std::vector<std::string> faults;
    if (Shape.CPMaxI < 2 || Shape.CPMaxI > CPGridMax || Shape.CPMaxJ < 2 || Shape.CPMaxJ > CPGridMax) {
        faults.push_back("grid size " + std::to_string(Shape.CPMaxI) + "x" + std::to_string(Shape.CPMaxJ));
        return faults;
    }
    const double lo = Wide ? ClampMinWide : ClampMin;
    const double hi = Wide ? ClampMaxWide : ClampMax;
    for (int i = 0; i < Shape.CPMaxI; ++i)
        for (int j = 0; j < Shape.CPMaxJ; ++j)
            for (double v : Shape.CP[i][j])
                if (!std::isfinite(v) || v < lo || v > hi) {
                    faults.push_back("coordinate " + std::to_string(v) + " at " + std::to_string(i) + "," +
                                     std::to_string(j));
                    return faults;
                }
    auto merged = std::make_unique<TCS>(Shape);
    CSGetCount(*merged);
    for (int i = 0; i < Shape.CPMaxI; ++i) {
        const size_t n = size_t(Shape.CPMaxJ);
        if (!SameBytes(&merged->CP[i][0], &Shape.CP[i][0], n * sizeof(TDbl3D)) ||
            !SameBytes(&merged->SP[i][0], &Shape.SP[i][0], n) || !SameBytes(&merged->RP[i][0], &Shape.RP[i][0], n)) {
            faults.push_back("seam or pole not merged in column " + std::to_string(i));
            break;
        }
    }
    if (merged->Count != Shape.Count)
        faults.push_back("Count " + std::to_string(Shape.Count) + " but " + std::to_string(merged->Count) +
                         " points selected");
    return faults;
}

bool SameRecord(const TCS& a, const TCS& b) {
    if (a.ScType != b.ScType || a.CPMaxI != b.CPMaxI || a.CPMaxJ != b.CPMaxJ || a.Count != b.Count ||
        !SameBytes(&a.R1, &b.R1, sizeof(TRengeD)))
        return false;
    const size_t n = size_t(a.CPMaxJ);
    for (int i = 0; i < a.CPMaxI; ++i)
        if (!SameBytes(&a.CP[i][0], &b.CP[i][0], n * sizeof(TDbl3D)) || !SameBytes(&a.SP[i][0], &b.SP[i][0], n) ||
            !SameBytes(&a.RP[i][0], &b.RP[i][0], n) || !SameBytes(&a.GP[i][0], &b.GP[i][0], n * sizeof(int32_t)))
            return false;
    return true;
}

std::filesystem::path WrittenDocument(const TAcceptance& A) {
    std::vector<std::filesystem::path> found;
    for (const auto& e : std::filesystem::directory_iterator(A.Dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("shape", 0) == 0 && e.path().extension() == ".dae") found.push_back(e.path());
    }
    std::sort(found.begin(), found.end());
    return found.empty() ? std::filesystem::path() : found.front();
}

std::filesystem::path TAcceptance::TestData(const char* Relative) {
    return std::filesystem::path(QUORIN_TESTDATA_DIR) / Relative;
}

TAcceptance::TAcceptance(TMainFrm& Frm, std::filesystem::path Dir)
    : Frm(Frm), Dir(std::move(Dir)), before_(std::make_unique<TCS>()), after_(std::make_unique<TCS>()) {
    InstallBoxes();
}

TAcceptance::~TAcceptance() { test::RestorePlatformBoxes(); }

void TAcceptance::InstallBoxes() {
    ConfirmDlg = [this](QWidget*, const QString& Text) { return Box(Text, true); };
    WarningYesNoDlg = [this](QWidget*, const QString& Text) { return Box(Text, true); };
    OkCancelDlg = [this](QWidget*, const QString& Text) { return Box(Text, true); };
    ErrorDlg = [this](QWidget*, const QString& Text) { Box(Text, false); };
    WarningDlg = [this](QWidget*, const QString& Text) { Box(Text, false); };
    InfoDlg = [this](QWidget*, const QString& Text) { Box(Text, false); };
    OpenFileDlg = [this](QWidget*, TOpenDlg& Dialog) {
        if (row_ && row_->Open) return row_->Open(*this, Dialog);
        ADD_FAILURE() << (row_ ? row_->Command : "") << ": unexpected open dialog \"" << Dialog.Title.toStdString()
                      << '"';
        return false;
    };
    SaveFileDlg = [this](QWidget*, TSaveDlg& Dialog) {
        if (row_ && row_->Save) return row_->Save(*this, Dialog);
        ADD_FAILURE() << (row_ ? row_->Command : "") << ": unexpected save dialog \"" << Dialog.Title.toStdString()
                      << '"';
        return false;
    };
}

bool TAcceptance::Box(const QString& Text, bool Question) {
    if (row_ && nextBox_ < row_->Boxes.size() && Text.contains(row_->Boxes[nextBox_].Text)) {
        Shown.push_back(Text);
        return row_->Boxes[nextBox_++].Answer;
    }
    ADD_FAILURE() << (row_ ? row_->Command : "(no command)") << ": unexpected " << (Question ? "question" : "message")
                  << " \"" << Text.toStdString() << '"';
    return false;
}

void TAcceptance::Settle() {
    for (int k = 0; k < 200; ++k) {
        QApplication::processEvents();
        if (!Frm.Ed.IdleWorkPending() && !Frm.IdleTimer.isActive()) return;
    }
}

void TAcceptance::Arrange(const TRowState& State) {
    if (State.Columns > 0 &&
        (State.Fresh || CS.ScType != State.ScType || CS.CPMaxI != State.Columns || CS.CPMaxJ != State.Rows)) {
        Frm.Ed.ShapeNew(State.ScType, State.Columns, State.Rows);
        Settle();
    }
    const auto toPage = [this](TEPage Page) {
        if (Page == pNone || Frm.Ed.CrPage == Page) return;
        for (int tab = 0; tab < int(Frm.Ed.SPage.size()); ++tab)
            if (Frm.Ed.SPage[tab] == Page) {
                Frm.Middle.TabControl1->setCurrentIndex(tab);
                if (Frm.Ed.CrPage != Page) Frm.Ed.TabControl1Change();
                break;
            }
    };
    // Pages without a shape editor (point table, texture) select nothing
    // themselves: their selection is made on the first tab on the way.
    const bool onTheWay =
        State.Select != TSelect::Keep && State.Page != pNone && !quorin::PageObjects(State.Page).Shape;
    if (onTheWay) {
        toPage(Frm.Ed.SPage[0]);
        Frm.Ed.SelectAllNone(State.Select == TSelect::All);
    }
    toPage(State.Page);
    // Select All stores its undo state before the editor sets the range box
    // to the new selection; a shape editor sets it again after every undo,
    // the point table neither shows nor sets it. There the shape keeps the
    // range box the undo ring stored with the selection.
    if (onTheWay) CS.R1 = Frm.Ed.UBuf.d[Frm.Ed.UBuf.p0].R1;
    if (State.Select != TSelect::Keep && Frm.Ed.ScPage) Frm.Ed.SelectAllNone(State.Select == TSelect::All);
    Frm.Ed.ActionListUpdate();
    Settle();
    if (State.Columns > 0 && (CS.ScType != State.ScType || CS.CPMaxI != State.Columns || CS.CPMaxJ != State.Rows))
        ADD_FAILURE() << "no " << State.Columns << "x" << State.Rows << " shape of type " << int(State.ScType);
    if (State.Page != pNone && Frm.Ed.CrPage != State.Page) ADD_FAILURE() << "no tab of page " << int(State.Page);
}

void TAcceptance::Guarded(const char* Name, const std::function<void(TAcceptance&)>& Step) {
    if (!Step) return;
    try {
        Step(*this);
    } catch (const std::exception& e) {
        ADD_FAILURE() << Name << ": exception " << e.what();
    }
}

void TAcceptance::Trigger(const char* Name, const std::function<void(TAcceptance&)>& Answer) {
    QAction* action = nullptr;
    for (QAction* a : Frm.Ed.Commands->Actions())
        if (a->objectName() == QLatin1String(Name)) action = a;
    if (!action) {
        ADD_FAILURE() << Name << ": the window has no such action";
        return;
    }
    if (!action->isEnabled()) ADD_FAILURE() << Name << ": not enabled in its row's state";
    const TCommand* command = Frm.Ed.Commands->RowOf(action);
    if (command && command->Kind == TCommandKind::Submenu) {
        // A submenu runs nothing: it is opened, which refreshes its items' states.
        QMenu* menu = action->menu();
        if (!menu) {
            ADD_FAILURE() << Name << ": a submenu without its menu";
            return;
        }
        Guarded(Name, Answer);
        menu->popup(Frm.mapToGlobal(QPoint(40, 40)));
        QTest::qWait(20);
        EXPECT_TRUE(menu->isVisible()) << Name;
        // Closed as a user closes it, which hands the keyboard back to the window.
        QTest::keyClick(menu, Qt::Key_Escape);
        if (menu->isVisible()) menu->hide();
        return;
    }
    int triggered = 0;
    const QMetaObject::Connection counter = QObject::connect(action, &QAction::triggered, [&] { ++triggered; });
    const QKeySequence key = action->shortcut();
    if (!key.isEmpty()) {
        Frm.activateWindow();
        if (!QTest::qWaitForWindowActive(&Frm, 2000)) ADD_FAILURE() << Name << ": the window is not active";
    }
    // The answers wait for the dialogs of this very trigger.
    Guarded(Name, Answer);
    if (!key.isEmpty()) {
        // Delivered at once, shortcut first, as the platform hands a key to the window.
        QTest::keyClick(&Frm, key[0].key(), key[0].keyboardModifiers());
    } else {
        action->trigger();
    }
    QObject::disconnect(counter);
    EXPECT_EQ(triggered, 1) << Name << (key.isEmpty() ? "" : " through its shortcut ") << key.toString().toStdString();
}

void TAcceptance::Invariants(const char* Name) {
    for (const std::string& fault : ShapeFaults(CS, Settings.EditAreaWide)) ADD_FAILURE() << Name << ": " << fault;
}

void TAcceptance::UndoRedo(const char* Name) {
    *after_ = CS;
    AEditUndoExecute(Frm.Ed);
    Settle();
    EXPECT_TRUE(SameRecord(CS, *before_)) << Name << ": Undo does not give back the shape before";
    AEditRedoExecute(Frm.Ed);
    Settle();
    EXPECT_TRUE(SameRecord(CS, *after_)) << Name << ": Redo does not give back the shape it made";
}

void TAcceptance::Run(const TAcceptanceRow& Row) {
    SCOPED_TRACE(Row.Command);
    Arrange(Row.State);
    if (Row.Prepare) {
        Guarded(Row.Command, Row.Prepare);
        Settle();
    }
    row_ = &Row;
    nextBox_ = 0;
    Shown.clear();
    *before_ = CS;
    const int32_t p0 = Frm.Ed.UBuf.p0, p1 = Frm.Ed.UBuf.p1;

    // A modal dialog nobody answers would hold the pass forever.
    QWidget* waiting = nullptr;
    int ticks = 0;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        ticks = modal && modal == waiting ? ticks + 1 : 0;
        waiting = modal;
        if (ticks < ModalPatience) return;
        ADD_FAILURE() << Row.Command << ": unanswered modal " << modal->metaObject()->className();
        if (auto* dlg = qobject_cast<QDialog*>(modal)) dlg->reject();
        ticks = 0;
    });
    watchdog.start(250);

    Trigger(Row.Command, Row.Answer);
    Settle();
    watchdog.stop();
    EXPECT_EQ(nextBox_, Row.Boxes.size()) << Row.Command << ": a box of its row was not shown";
    row_ = nullptr;

    Invariants(Row.Command);
    Stored = Frm.Ed.UBuf.p0 != p0 || Frm.Ed.UBuf.p1 != p1;
    if (Row.Undo != TUndo::Any) {
        EXPECT_EQ(Stored, Row.Undo == TUndo::Stores)
            << Row.Command << (Stored ? ": stored" : ": stored no") << " undo state";
    }
    Guarded(Row.Command, Row.Check);
    if (Stored && Frm.isVisible()) UndoRedo(Row.Command);
}

}  // namespace quorin::test
