// The keys the edit pages compare and the keys held down now: the key codes of
// the key-up event on the platform the editor was first written for (by
// physical key), made from Qt's keys in one mapping, and the command modifier.
#pragma once

#include <Qt>
#include <bitset>
#include <cstdint>
#include <optional>

class QKeyEvent;

namespace quorin {

constexpr uint16_t KeyCodeEqual = 0x18;
constexpr uint16_t KeyCodeMinus = 0x1B;
constexpr uint16_t KeyCodeSpace = 0x31;
constexpr uint16_t KeyCodeKeypadPlus = 0x45;
constexpr uint16_t KeyCodeKeypadMinus = 0x4E;
constexpr uint16_t KeyCodeHome = 0x73;
constexpr uint16_t KeyCodeEnd = 0x77;
constexpr uint16_t KeyCodeLeft = 0x7B;
constexpr uint16_t KeyCodeRight = 0x7C;
constexpr uint16_t KeyCodeDown = 0x7D;
constexpr uint16_t KeyCodeUp = 0x7E;

// The key code of a Qt key (Qt::Key) pressed on the main keyboard or, with
// Keypad, on the numeric keypad; nothing for a key no page compares.
std::optional<uint16_t> KeyCodeOf(int QtKey, bool Keypad);
std::optional<uint16_t> KeyCodeOf(const QKeyEvent& Event);

// The keys held down now, by key code. The main window feeds every key press
// and release to KeyStateTrack and clears the state when it loses focus,
// since a key released elsewhere never reaches it.
inline std::bitset<128> KeysDown;
void KeyStateTrack(const QKeyEvent& Event);
void KeyStateClear();
// True while the key with that code is held down.
bool FMXGetKeyState(uint16_t Key);

// True when the command modifier (Ctrl) is held.
bool FMXssCtrl(Qt::KeyboardModifiers Shift);

}  // namespace quorin
