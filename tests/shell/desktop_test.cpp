/*
 * Runs two desktop helpers under a live QGuiApplication. FMXActionShortCut must keep the Ctrl,
 * Shift and plain shortcuts and give the quit-role action Ctrl+Q. GetMousePos must report the
 * point that QCursor::setPos placed the pointer at.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCursor>
#include <QGuiApplication>

#include "desktop.h"

namespace quorin {
namespace {

class WithGuiApp : public ::testing::Test {
protected:
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    // Declared after argc and argv so they are initialised first; QGuiApplication keeps a
    // reference to argc, so argc has to live as long as the application does.
    QGuiApplication app{argc, argv};
};

TEST_F(WithGuiApp, ShortcutsKeepCtrlAndExitBecomesCtrlQ) {
    QAction undo, save, help, exit;
    undo.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    save.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    help.setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    exit.setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    exit.setMenuRole(QAction::QuitRole);
    // The null entry in the list checks that the helper passes over empty slots.
    FMXActionShortCut({&undo, &save, &help, nullptr, &exit});
    EXPECT_EQ(undo.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(save.shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    EXPECT_EQ(help.shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F1));
    EXPECT_EQ(exit.shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
}

TEST_F(WithGuiApp, MousePositionIsTheCursorPosition) {
    QCursor::setPos(40, 25);
    // Deliver the move now: a queued one would reach the next test's application.
    app.processEvents();
    // Some platforms ignore setPos, so the test skips rather than fails when the cursor did not
    // move.
    if (QCursor::pos() != QPoint(40, 25)) GTEST_SKIP() << "this platform does not move the cursor";
    EXPECT_EQ(GetMousePos(), QPointF(40, 25));
}

}  // namespace
}  // namespace quorin
