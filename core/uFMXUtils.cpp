#include "uFMXUtils.h"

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
    if (home && home[0]) return WithoutTrailingSlashes(home) + "/.config";
    return {};
}

std::string GetApplicationPath() { return GetApplicationDirectry() + "/PELMO PROJECT/" + ProgramName() + "/"; }

std::string AppVersionText(std::string_view Version) {
    if (!Version.empty() && Version.back() == '.') Version.remove_suffix(1);
    return std::string(Version);
}

std::string AppVersion() { return AppVersionText(QUORIN_VERSION); }

}  // namespace quorin
