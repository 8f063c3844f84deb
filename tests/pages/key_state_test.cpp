/*
 * Checks how Qt keys map to the pages' key codes and how key presses and releases are tracked in
 * one shared key-down state that FMXGetKeyState reads. KeyCodeOf turns a Qt key and a keypad flag
 * into an optional code. KeyStateTrack feeds whole key events into the shared state, and
 * KeyStateClear empties it, so the fixture clears it before and after each test. FMXssCtrl is
 * checked for treating Control as the command modifier.
 */
#include <gtest/gtest.h>

#include <QInputDevice>
#include <QKeyEvent>
#include <optional>

#include "key_state.h"

namespace quorin {
namespace {

TEST(KeyCodes, QtKeysMapToThePagesKeyCodes) {
    struct Case {
        int key;
        bool keypad;
        std::optional<uint16_t> code;
    };
    // Minus and underscore share one code, and so do equal and plus. On the keypad, plus and minus
    // get codes of their own, and arrows and Home keep theirs. Letters, keypad digits and keypad
    // equal have no code.
    const Case cases[] = {
        {Qt::Key_Left, false, 0x7B},      {Qt::Key_Right, false, 0x7C},      {Qt::Key_Down, false, 0x7D},
        {Qt::Key_Up, false, 0x7E},        {Qt::Key_Home, false, 0x73},       {Qt::Key_End, false, 0x77},
        {Qt::Key_Left, true, 0x7B},       {Qt::Key_Home, true, 0x73},        {Qt::Key_Space, false, 49},
        {Qt::Key_Minus, false, 0x1B},     {Qt::Key_Underscore, false, 0x1B}, {Qt::Key_Equal, false, 0x18},
        {Qt::Key_Plus, false, 0x18},      {Qt::Key_Plus, true, 0x45},        {Qt::Key_Minus, true, 0x4E},
        {Qt::Key_A, false, std::nullopt}, {Qt::Key_5, true, std::nullopt},   {Qt::Key_Equal, true, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyCodeOf(c.key, c.keypad), c.code) << std::hex << c.key << " " << c.keypad;
}

class KeyState : public ::testing::Test {
protected:
    void SetUp() override { KeyStateClear(); }
    void TearDown() override { KeyStateClear(); }
    void Feed(QEvent::Type Type, int Key, bool AutoRepeat = false, Qt::KeyboardModifiers Modifiers = {}) {
        // Zero scan code and native values with a count of 1. The event carries the fixture's own
        // keyboard device.
        KeyStateTrack(QKeyEvent(Type, Key, Modifiers, 0, 0, 0, QString(), AutoRepeat, 1, &keyboard));
    }
    // Events get a device of their own: Qt's default one is never freed without an application.
    QInputDevice keyboard{"keyboard", 1, QInputDevice::DeviceType::Keyboard};
};

TEST_F(KeyState, SpaceIsDownFromPressToReleaseThroughRepeats) {
    EXPECT_FALSE(FMXGetKeyState(KeyCodeSpace));
    Feed(QEvent::KeyPress, Qt::Key_Space);
    EXPECT_TRUE(FMXGetKeyState(49));
    // Auto-repeat sends a release and then a press. Space must read as down through that pair.
    Feed(QEvent::KeyRelease, Qt::Key_Space, true);
    Feed(QEvent::KeyPress, Qt::Key_Space, true);
    EXPECT_TRUE(FMXGetKeyState(49));
    Feed(QEvent::KeyPress, Qt::Key_Left);
    // A real release clears space while Left stays down, so each key is tracked on its own.
    Feed(QEvent::KeyRelease, Qt::Key_Space);
    EXPECT_FALSE(FMXGetKeyState(49));
    EXPECT_TRUE(FMXGetKeyState(KeyCodeLeft));
    // Pressing a key that has no code must mark nothing, and an unknown code reads as up.
    Feed(QEvent::KeyPress, Qt::Key_A);
    EXPECT_FALSE(FMXGetKeyState(0xFFFF));
}

TEST_F(KeyState, KeypadKeysAreTrackedApart) {
    // The keypad modifier picks keypad minus even with Control held, and plain minus stays up.
    Feed(QEvent::KeyPress, Qt::Key_Minus, false, Qt::KeypadModifier | Qt::ControlModifier);
    EXPECT_TRUE(FMXGetKeyState(KeyCodeKeypadMinus));
    EXPECT_FALSE(FMXGetKeyState(KeyCodeMinus));
    // A release without the keypad modifier counts as plain minus, so keypad minus stays down
    // until its own release.
    Feed(QEvent::KeyRelease, Qt::Key_Minus);
    EXPECT_TRUE(FMXGetKeyState(KeyCodeKeypadMinus));
    Feed(QEvent::KeyRelease, Qt::Key_Minus, false, Qt::KeypadModifier);
    EXPECT_FALSE(FMXGetKeyState(KeyCodeKeypadMinus));
}

TEST_F(KeyState, ClearForgetsKeysReleasedElsewhere) {
    Feed(QEvent::KeyPress, Qt::Key_Space);
    Feed(QEvent::KeyPress, Qt::Key_Up);
    // Clearing drops every key that is down, even when its release never arrives.
    KeyStateClear();
    EXPECT_FALSE(FMXGetKeyState(KeyCodeSpace));
    EXPECT_FALSE(FMXGetKeyState(KeyCodeUp));
}

TEST(KeyCodes, CommandModifierIsCtrl) {
    EXPECT_TRUE(FMXssCtrl(Qt::ControlModifier));
    EXPECT_TRUE(FMXssCtrl(Qt::ControlModifier | Qt::ShiftModifier));
    EXPECT_FALSE(FMXssCtrl(Qt::ShiftModifier | Qt::AltModifier));
    // Only Control counts as command. Meta alone does not.
    EXPECT_FALSE(FMXssCtrl(Qt::MetaModifier));
    EXPECT_FALSE(FMXssCtrl(Qt::NoModifier));
}

}  // namespace
}  // namespace quorin
