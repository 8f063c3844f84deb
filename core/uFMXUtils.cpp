#include "uFMXUtils.h"

#include <pwd.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFileInfo>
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

}  // namespace quorin
