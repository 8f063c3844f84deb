// The acceptance pass: the real program started, every command of the
// command table run once in its own state, and the program shut down. The
// script is one table of rows, a row per command.
//
// Writing a row (one file per menu, rows_<menu>.cpp, its function declared
// below and named once in acceptance_table.cpp, before SetupRows). A command
// may have several rows (other states, other answers); the table check wants
// at least one per command and no row naming an action the window lacks.
// - Command: the action's object name; a family member's is its family's
//   name and its tag ("VrenTypeX3", "APlugin0").
// - State: what the pass sets up first, through the program itself: the
//   stitching type and grid size (point counts; when they differ from the
//   shape's, a new shape as File > New makes it after its dialog; Columns 0
//   keeps the shape), the page (through its tab; pNone keeps the
//   page) and the selection (Select All or None through the window).
// - Prepare: runs after State and before the shape is taken as A.Before(),
//   for a starting shape the command has work on (an edit stored as any edit
//   of the program is, a lock, an undo step).
// - Trigger: by default the command's shortcut as a key event to the window
//   where it has one, else its action. A Submenu row is not triggered: its
//   menu is opened and closed again, and Check looks at the states its
//   opening refreshed.
// - Boxes: the message boxes the command shows, in order, each matched by a
//   part of its text and answered with Answer (Yes/OK true, No/Cancel false).
//   Any other box fails the row, and so does a box of the list not shown.
// - Open, Save: the answers to the open and save dialogs (set the file name
//   and filter index, return true to confirm); empty, a shown dialog fails.
//   The save dialog behind File > Save's format chooser is Save too; the
//   chooser itself is a modal dialog (TFileFormatForm) for Answer.
// - Answer: runs just before the trigger, for the modal dialogs the command
//   shows: WhenModal<TSetupDlg>([](TSetupDlg& d) { ...; d.BOK->click(); })
//   (tests/support/DialogTest.h) acts inside the dialog's modal loop. A
//   modal dialog nobody answers fails the row and is closed after a while.
// - Undo: whether the command must store an undo state (Stores), must not
//   (Keeps) or may (Any). Whenever it does, the pass checks that Undo gives
//   back A.Before() bit for bit and Redo the shape the command made, in all
//   the ring keeps (header, R1, CP, SP, RP and GP over the used grid; DP and
//   R0 are the pre-edit copies).
// - Check: runs once the command and the idle pass are done; A.Before() is the
//   shape just before the trigger (after State and Prepare), A.Frm the window,
//   CS the shape now, A.Dir a temporary folder for the files the pass writes
//   (file names are kept there across rows, so a later row may open what an
//   earlier one wrote; rows run in table order).
// After every row the pass checks what holds for every command: no
// exception, every used coordinate finite and in the clamp range, seams and
// poles merged, Count equal to the selected points.
#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "file_dialogs.h"
#include "grid.h"
#include "uCSType.h"
#include "uEditBase.h"

namespace quorin {
class TMainFrm;
}

namespace quorin::test {

// Tolerance of the rows' coordinate checks.
inline constexpr double Tol = 1e-9;

enum class TSelect { Keep, None, All };
enum class TUndo { Any, Stores, Keeps };

struct TRowState {
    TScType ScType = SCTYPE_SPHERE;
    int Columns = 9;  // points; 0: the shape stays as it is
    int Rows = 9;
    TEPage Page = pPALVEN;  // pNone: the page stays
    TSelect Select = TSelect::Keep;
    // A new shape even when type and size match: nothing left by earlier rows.
    bool Fresh = false;
};

// A message box the command shows: a part of its text and the button chosen.
struct TBoxAnswer {
    QString Text{};
    bool Answer = true;
};

class TAcceptance;

struct TAcceptanceRow {
    const char* Command = "";
    TRowState State{};
    std::function<void(TAcceptance&)> Prepare{};
    std::vector<TBoxAnswer> Boxes{};
    std::function<bool(TAcceptance&, TOpenDlg&)> Open{};
    std::function<bool(TAcceptance&, TSaveDlg&)> Save{};
    std::function<void(TAcceptance&)> Answer{};
    TUndo Undo = TUndo::Any;
    std::function<void(TAcceptance&)> Check{};
};

using TRows = std::vector<TAcceptanceRow>;

// What a row's Answer and Check see.
class TAcceptance {
public:
    // Routes every message box and file dialog to the rows' answers.
    TAcceptance(TMainFrm& Frm, std::filesystem::path Dir);
    // The platform's boxes and dialogs again.
    ~TAcceptance();
    TAcceptance(const TAcceptance&) = delete;
    TAcceptance& operator=(const TAcceptance&) = delete;

    TMainFrm& Frm;
    // The shape just before the trigger.
    const TCS& Before() const { return *before_; }
    // Where the pass writes its files.
    const std::filesystem::path Dir;
    // Files written by other programs (tests/README of the test data).
    static std::filesystem::path TestData(const char* Relative);
    // Whether the row's command stored an undo state.
    bool Stored = false;
    // The texts of the boxes the row's command showed.
    std::vector<QString> Shown;

    // Runs the row; its failures are reported as the test's.
    void Run(const TAcceptanceRow& Row);
    // Handles events until the window has no idle work left.
    void Settle();
    // The shape made anew through File > New when its type or size differ.
    void Arrange(const TRowState& State);

private:
    std::unique_ptr<TCS> before_;
    std::unique_ptr<TCS> after_;
    const TAcceptanceRow* row_ = nullptr;
    size_t nextBox_ = 0;
    void InstallBoxes();
    bool Box(const QString& Text, bool Question);
    void Trigger(const char* Name, const std::function<void(TAcceptance&)>& Answer);
    // Runs a row's step; an exception it throws fails the row.
    void Guarded(const char* Name, const std::function<void(TAcceptance&)>& Step);
    void Invariants(const char* Name);
    void UndoRedo(const char* Name);
};

// Every used coordinate finite and in the clamp range, seams and poles
// merged and Count the number of selected points; the failures as text.
std::vector<std::string> ShapeFaults(const TCS& Shape, bool Wide);
// The two records agree in everything the undo ring keeps.
bool SameRecord(const TCS& a, const TCS& b);

// The first COLLADA document a File > Save of "shape.dae" wrote into A.Dir
// (one per level of detail, named by its level); empty when none.
std::filesystem::path WrittenDocument(const TAcceptance& A);

// The rows of each menu, in the order the pass runs them.
TRows FileRows();
TRows EditRows();
TRows ViewRows();
TRows ShapeRows();
TRows ToolsRows();
TRows BitmapRows();
TRows SectionRows();
TRows SidesRows();
TRows HelpRows();
TRows PopupRows();
TRows TextureRows();
TRows TargetRows();
// File > Setup, whose last row closes the program: always the table's end.
TRows SetupRows();

// The whole script.
TRows AcceptanceRows();

}  // namespace quorin::test
