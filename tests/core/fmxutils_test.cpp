#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputDevice>
#include <QKeyEvent>
#include <optional>

#include "ScopedEnv.h"
#include "uFMXUtils.h"

namespace quorin {
namespace {

TEST(FMXUtils, RGBIsAlwaysOpaque) {
    EXPECT_EQ(FMXRGB(255, 0, 128), 0xFFFF0080u);
    EXPECT_EQ(FMXRGB(0, 0, 0), 0xFF000000u);
    EXPECT_EQ(FMXRGB(1, 2, 3), 0xFF010203u);
}

TEST(FMXUtils, ConfigFolderFollowsXdgThenHome) {
    struct Case {
        const char *xdg, *home, *expected;
    };
    const Case cases[] = {
        {"/tmp/cfg", "/home/u", "/tmp/cfg"},
        {"/tmp/cfg/", "/home/u", "/tmp/cfg"},
        {"", "/home/u", "/home/u/.config"},
        {nullptr, "/home/u/", "/home/u/.config"},
        {"relative/cfg", "/home/u", "/home/u/.config"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        test::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(GetApplicationDirectry(), c.expected);
    }
}

TEST(FMXUtils, SettingsFolderEndsInTheProgramName) {
    test::ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/cfg");
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(GetApplicationPath(), "/tmp/cfg/PELMO PROJECT/QUORIN7/");

    // With an application object the program file's own name is used.
    int argc = 1;
    char name[] = "ignored";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    EXPECT_EQ(GetApplicationPath(), "/tmp/cfg/PELMO PROJECT/test_core/");
}

TEST(FMXUtils, VersionDropsOneFinalPoint) {
    EXPECT_EQ(AppVersionText("1.2.3."), "1.2.3");
    EXPECT_EQ(AppVersionText("1.2.3"), "1.2.3");
    EXPECT_EQ(AppVersionText("1.2.."), "1.2.");
    EXPECT_EQ(AppVersionText("."), "");
    EXPECT_EQ(AppVersionText(""), "");
    EXPECT_EQ(AppVersion(), QUORIN_VERSION);
    EXPECT_FALSE(AppVersion().empty());
}

TEST(FMXUtils, QtKeysMapToThePagesKeyCodes) {
    struct Case {
        int key;
        bool keypad;
        std::optional<uint16_t> code;
    };
    const Case cases[] = {
        {Qt::Key_Left, false, 0x7B},      {Qt::Key_Right, false, 0x7C},      {Qt::Key_Down, false, 0x7D},
        {Qt::Key_Up, false, 0x7E},        {Qt::Key_Home, false, 0x73},       {Qt::Key_End, false, 0x77},
        {Qt::Key_Left, true, 0x7B},       {Qt::Key_Home, true, 0x73},        {Qt::Key_Space, false, 49},
        {Qt::Key_Minus, false, 0x1B},     {Qt::Key_Underscore, false, 0x1B}, {Qt::Key_Equal, false, 0x18},
        {Qt::Key_Plus, false, 0x18},      {Qt::Key_Plus, true, 0x45},        {Qt::Key_Minus, true, 0x4E},
        {Qt::Key_A, false, std::nullopt}, {Qt::Key_5, true, std::nullopt},   {Qt::Key_Equal, true, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FMXKeyCode(c.key, c.keypad), c.code) << std::hex << c.key << " " << c.keypad;
}

class KeyState : public ::testing::Test {
protected:
    void SetUp() override { FMXKeyStateClear(); }
    void TearDown() override { FMXKeyStateClear(); }
    void Feed(QEvent::Type Type, int Key, bool AutoRepeat = false, Qt::KeyboardModifiers Modifiers = {}) {
        FMXKeyStateTrack(QKeyEvent(Type, Key, Modifiers, 0, 0, 0, QString(), AutoRepeat, 1, &keyboard));
    }
    // Events get a device of their own: Qt's default one is never freed without an application.
    QInputDevice keyboard{"keyboard", 1, QInputDevice::DeviceType::Keyboard};
};

TEST_F(KeyState, SpaceIsDownFromPressToReleaseThroughRepeats) {
    EXPECT_FALSE(FMXGetKeyState(KeyCodeSpace));
    Feed(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(FMXGetKeyState(49));
    Feed(QEvent::KeyRelease, Qt::Key_Space, true);
    Feed(QEvent::KeyPress, Qt::Key_Space, true);
    EXPECT_TRUE(FMXGetKeyState(49));
    Feed(QEvent::KeyPress, Qt::Key_Left);
    Feed(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(FMXGetKeyState(49));
    EXPECT_TRUE(FMXGetKeyState(KeyCodeLeft));
    Feed(QEvent::KeyPress, Qt::Key_A);
    EXPECT_FALSE(FMXGetKeyState(0xFFFF));
}

TEST_F(KeyState, KeypadKeysAreTrackedApart) {
    Feed(QEvent::KeyPress, Qt::Key_Minus, false, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_TRUE(FMXGetKeyState(KeyCodeKeypadMinus));
    EXPECT_FALSE(FMXGetKeyState(KeyCodeMinus));
    Feed(QEvent::KeyRelease, Qt::Key_Minus);
    EXPECT_TRUE(FMXGetKeyState(KeyCodeKeypadMinus));
    Feed(QEvent::KeyRelease, Qt::Key_Minus, false, Qt::KeypadModifier);
    EXPECT_FALSE(FMXGetKeyState(KeyCodeKeypadMinus));
}

TEST_F(KeyState, ClearForgetsKeysReleasedElsewhere) {
    Feed(QEvent::KeyPress, Qt::Key_Space);
    Feed(QEvent::KeyPress, Qt::Key_Up);
    FMXKeyStateClear();
    EXPECT_FALSE(FMXGetKeyState(KeyCodeSpace));
    EXPECT_FALSE(FMXGetKeyState(KeyCodeUp));
}

TEST(FMXUtils, CommandModifierIsCtrl) {
    EXPECT_TRUE(FMXssCtrl(Qt::ControlModifier));
    EXPECT_TRUE(FMXssCtrl(Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(FMXssCtrl(Qt::ShiftModifier | Qt::AltModifier));
    EXPECT_FALSE(FMXssCtrl(Qt::MetaModifier));
    EXPECT_FALSE(FMXssCtrl(Qt::NoModifier));
}

class WithGuiApp : public ::testing::Test {
protected:
    int argc = 1;
    char name[8] = "test";
    char* argv[2] = {name, nullptr};
    QGuiApplication app{argc, argv};
};

TEST_F(WithGuiApp, ShortcutsKeepCtrlAndExitBecomesCtrlQ) {
    QAction undo, save, help, exit;
    undo.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    save.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    help.setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    exit.setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    exit.setMenuRole(QAction::QuitRole);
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
    if (QCursor::pos() != QPoint(40, 25)) GTEST_SKIP() << "this platform does not move the cursor";
    EXPECT_EQ(GetMousePos(), QPointF(40, 25));
}

}  // namespace
}  // namespace quorin
