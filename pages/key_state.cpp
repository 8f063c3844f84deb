#include "key_state.h"

#include <QKeyEvent>

namespace quorin {

namespace {

struct TKeyMap {
    int QtKey;
    std::optional<uint16_t> Main, Keypad;
};

// Qt reports the character a key makes; the codes name physical keys, so "_"
// and "+" count as the keys that make "-" and "=" on a US keyboard.
const TKeyMap KeyMap[] = {
    {Qt::Key_Minus, KeyCodeMinus, KeyCodeKeypadMinus},
    {Qt::Key_Underscore, KeyCodeMinus, std::nullopt},
    {Qt::Key_Equal, KeyCodeEqual, std::nullopt},
    {Qt::Key_Plus, KeyCodeEqual, KeyCodeKeypadPlus},
    {Qt::Key_Space, KeyCodeSpace, KeyCodeSpace},
    {Qt::Key_Home, KeyCodeHome, KeyCodeHome},
    {Qt::Key_End, KeyCodeEnd, KeyCodeEnd},
    {Qt::Key_Left, KeyCodeLeft, KeyCodeLeft},
    {Qt::Key_Right, KeyCodeRight, KeyCodeRight},
    {Qt::Key_Down, KeyCodeDown, KeyCodeDown},
    {Qt::Key_Up, KeyCodeUp, KeyCodeUp},
};

}  // namespace

std::optional<uint16_t> KeyCodeOf(int QtKey, bool Keypad) {
    for (const TKeyMap& m : KeyMap)
        if (m.QtKey == QtKey) return Keypad ? m.Keypad : m.Main;
    return std::nullopt;
}

std::optional<uint16_t> KeyCodeOf(const QKeyEvent& Event) {
    return KeyCodeOf(Event.key(), Event.modifiers().testFlag(Qt::KeypadModifier));
}

void KeyStateTrack(const QKeyEvent& Event) {
    // A held key repeats as release and press pairs; the key stays down throughout.
    if (Event.isAutoRepeat()) return;
    const std::optional<uint16_t> code = KeyCodeOf(Event);
    if (!code || *code >= KeysDown.size()) return;
    if (Event.type() == QEvent::KeyPress) KeysDown.set(*code);
    if (Event.type() == QEvent::KeyRelease) KeysDown.reset(*code);
}

void KeyStateClear() { KeysDown.reset(); }

bool FMXGetKeyState(uint16_t Key) { return Key < KeysDown.size() && KeysDown.test(Key); }

bool FMXssCtrl(Qt::KeyboardModifiers Shift) { return Shift.testFlag(Qt::ControlModifier); }

}  // namespace quorin
