/*
 * Checks the dialog placement helpers: CentredPos's rounding over a table of rectangles,
 * MainFormOf's choice between an owner's window and a top-level main window, and that CentreOnMain
 * moves a dialog only when such a window exists. The last test checks that StrToIntDef takes only
 * whole decimal numbers.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QVBoxLayout>

#include "dialog_helpers.h"

namespace quorin {
namespace {

// A dialog whose size comes from its contents, as the editor's dialogs' does.
class TSampleDlg : public QDialog {
public:
    explicit TSampleDlg(QWidget* Parent = nullptr) : QDialog(Parent) {
        auto* top = new QVBoxLayout(this);
        top->addWidget(new QLabel("Scale", this));
    }
};

TEST(CentredPos, TruncatesHalfDifferencesTowardZero) {
    struct Case {
        QRect main;
        QSize dlg;
        QPoint expected;
    };
    // Each expected corner is left + (width - dialog width) / 2; the first case gives 0 + (100 -
    // 40) / 2 = 30 and 0 + (50 - 20) / 2 = 15.
    const Case cases[] = {
        {{0, 0, 100, 50}, {40, 20}, {30, 15}},
        {{10, 20, 101, 51}, {40, 20}, {40, 35}},       // 61/2 -> 30, 31/2 -> 15
        {{10, 20, 101, 51}, {200, 100}, {-39, -4}},    // -99/2 -> -49, -49/2 -> -24 (not -50, -25)
        {{-300, -7, 99, 99}, {100, 100}, {-300, -7}},  // -1/2 -> 0
        {{-300, -7, 99, 99}, {96, 94}, {-299, -5}},
    };
    for (const Case& c : cases) EXPECT_EQ(CentredPos(c.main, c.dlg), c.expected) << c.main.x() << "," << c.dlg.width();
}

TEST(CentreOnMain, UsesTheOwnerWindowElseTheApplicationsMainWindow) {
    QMainWindow main;
    main.setGeometry(37, 51, 333, 211);
    {
        QWidget child(&main);
        TSampleDlg owned(&child);
        // The dialog's parent is a plain child widget, so MainFormOf must climb to that widget's
        // window rather than stop at the parent.
        EXPECT_EQ(MainFormOf(&owned), &main);
    }
    TSampleDlg unowned;
    EXPECT_EQ(MainFormOf(&unowned), &main);
    CentreOnMain(unowned);
    EXPECT_EQ(unowned.geometry().topLeft(), CentredPos(main.geometry(), unowned.size()));
    EXPECT_GT(unowned.width(), 0);
}

// The main window of the previous test is gone, so MainFormOf finds nothing and CentreOnMain
// returns before resizing or moving.
TEST(CentreOnMain, LeavesTheDialogAloneWithoutAMainWindow) {
    TSampleDlg dlg;
    dlg.move(5, 6);
    CentreOnMain(dlg);
    EXPECT_EQ(dlg.pos(), QPoint(5, 6));
}

TEST(StrToIntDef, ReadsDecimalIntegersOnly) {
    EXPECT_EQ(StrToIntDef("256", 32), 256);
    EXPECT_EQ(StrToIntDef("-16", 0), -16);
    EXPECT_EQ(StrToIntDef("", 32), 32);
    EXPECT_EQ(StrToIntDef("1.5", 7), 7);
    EXPECT_EQ(StrToIntDef("x", 0), 0);
}

}  // namespace
}  // namespace quorin
