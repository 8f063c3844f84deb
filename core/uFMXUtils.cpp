#include "uFMXUtils.h"

#include <pwd.h>
#include <unistd.h>
#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QKeyEvent>
#include <QKeySequence>
#include <cstdlib>

namespace quorin {

namespace {

std::string WithoutTrailingSlashes(std::string Path) {
    while (!Path.empty() && Path.back() == '/') Path.pop_back();
    return Path;
}

std::string ProgramName() {
    if (QCoreApplication::instance()) {
        const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!name.isEmpty()) return name.toStdString();
    }
    return "QUORIN7";
}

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

std::string GetApplicationDirectry() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return WithoutTrailingSlashes(config);
    const char* home = std::getenv("HOME");
    // Services and cron jobs may run without HOME; the password entry still knows the user's home.
    if (!home || !home[0]) {
        const passwd* entry = getpwuid(getuid());
        home = entry ? entry->pw_dir : nullptr;
    }
    if (home && home[0]) return WithoutTrailingSlashes(home) + "/.config";
    return {};
}

std::string GetApplicationPath() {
    const std::string folder = GetApplicationDirectry();
    // Without a home the settings would land at the file-system root.
    return folder.empty() ? std::string() : folder + "/PELMO PROJECT/" + ProgramName() + "/";
}

std::string AppVersionText(std::string_view Version) {
    if (!Version.empty() && Version.back() == '.') Version.remove_suffix(1);
    return std::string(Version);
}

std::string AppVersion() { return AppVersionText(QUORIN_VERSION); }

std::optional<uint16_t> FMXKeyCode(int QtKey, bool Keypad) {
    for (const TKeyMap& m : KeyMap)
        if (m.QtKey == QtKey) return Keypad ? m.Keypad : m.Main;
    return std::nullopt;
}

std::optional<uint16_t> FMXKeyCode(const QKeyEvent& Event) {
    return FMXKeyCode(Event.key(), Event.modifiers().testFlag(Qt::KeypadModifier));
}

void FMXKeyStateTrack(const QKeyEvent& Event) {
    // A held key repeats as release and press pairs; the key stays down throughout.
    if (Event.isAutoRepeat()) return;
    const std::optional<uint16_t> code = FMXKeyCode(Event);
    if (!code || *code >= KeysDown.size()) return;
    if (Event.type() == QEvent::KeyPress) KeysDown.set(*code);
    if (Event.type() == QEvent::KeyRelease) KeysDown.reset(*code);
}

void FMXKeyStateClear() { KeysDown.reset(); }

bool FMXGetKeyState(uint16_t Key) { return Key < KeysDown.size() && KeysDown.test(Key); }

bool FMXssCtrl(Qt::KeyboardModifiers Shift) { return Shift.testFlag(Qt::ControlModifier); }

QPointF GetMousePos() { return QPointF(QCursor::pos()); }

void FMXActionShortCut(const QList<QAction*>& ActionList) {
    for (QAction* a : ActionList)
        if (a && a->menuRole() == QAction::QuitRole) a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

}  // namespace quorin
