// Small platform helpers: colour packing, the settings folder, the version
// text, key codes and the state of held keys, the command modifier, the mouse
// position and command shortcuts.
#pragma once

#include <QList>
#include <QPointF>
#include <Qt>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class QAction;
class QKeyEvent;

namespace quorin {

using TAlphaColor = uint32_t;  // $AARRGGBB

// An always-opaque colour from its three channels.
constexpr TAlphaColor FMXRGB(uint8_t R, uint8_t G, uint8_t B) {
    return 0xFF000000u | (uint32_t(R) << 16) | (uint32_t(G) << 8) | uint32_t(B);
}

// The current user's configuration folder: $XDG_CONFIG_HOME when it holds an
// absolute path, else ".config" in $HOME or, without HOME, in the home folder
// of the user's password entry; empty when no home is known. Not created here.
std::string GetApplicationDirectry();
// GetApplicationDirectry + "/PELMO PROJECT/" + the program's file name without
// its extension ("QUORIN7" while no application object exists) + "/". The
// settings file and the plug-ins' settings files live here. Not created here.
// Empty when no configuration folder is known: then no settings file is read
// or written.
std::string GetApplicationPath();

// Version drops one final "." ("1.2." gives "1.2", "1.2.." gives "1.2.").
std::string AppVersionText(std::string_view Version);
// The program's version, compiled in from the build's project version.
std::string AppVersion();

// The key codes the pages compare: the virtual key codes of the key-up event
// on the platform the editor was first written for, by physical key.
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
std::optional<uint16_t> FMXKeyCode(int QtKey, bool Keypad);
std::optional<uint16_t> FMXKeyCode(const QKeyEvent& Event);

// The keys held down now, by key code. The main window feeds every key press
// and release to FMXKeyStateTrack and clears the state when it loses focus,
// since a key released elsewhere never reaches it.
inline std::bitset<128> KeysDown;
void FMXKeyStateTrack(const QKeyEvent& Event);
void FMXKeyStateClear();
// True while the key with that code is held down.
bool FMXGetKeyState(uint16_t Key);

// True when the command modifier (Ctrl) is held.
bool FMXssCtrl(Qt::KeyboardModifiers Shift);

// The mouse position in screen coordinates.
QPointF GetMousePos();

// Puts the commands' shortcuts in place. They are declared with Ctrl, which is
// already the command modifier here, so only the exit command (the action with
// the menu role QAction::QuitRole) changes: it becomes Ctrl+Q.
void FMXActionShortCut(const QList<QAction*>& ActionList);

}  // namespace quorin
