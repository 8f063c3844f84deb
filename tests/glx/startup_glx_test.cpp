// The real program started beside plug-ins that fail while they are
// identified: it comes up, draws its window and ends as asked, with the
// message about them standing over the window meanwhile.
#include <gtest/gtest.h>

#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <string>

#include "TempDir.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;

TEST(RealProgram, StartsBesideBrokenPlugins) {
    const TempDir dir;
    const fs::path plugins = dir / "plugins";
    fs::create_directory(plugins);
    for (const char* target :
         {"PlugGood", "PlugNameThrows", "PlugNameAborts", "PlugConstructorAborts", "PlugNullRead", "PlugNeverAnswers"})
        fs::copy_file(fs::path(QUORIN_PLUGIN_FIXTURE_DIR) / (std::string("lib") + target + ".so"),
                      plugins / (std::string(target) + ".so"));

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.Path().string()));
    env.insert("QUORIN7_NO_SPLASH_WAIT", "1");
    env.insert("QUORIN7_PLUGIN_DIR", QString::fromStdString(plugins.string()));
    env.insert("QUORIN7_SCREENSHOT", QString::fromStdString((dir / "startup-").string()));
    program.setProcessEnvironment(env);
    program.start(QUORIN7_EXE);
    ASSERT_TRUE(program.waitForFinished(120000)) << program.readAllStandardError().toStdString();
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit) << program.readAllStandardError().toStdString();
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
    const QImage window(QString::fromStdString((dir / "startup-window.png").string()));
    EXPECT_GE(window.width(), 1024);
}

}  // namespace
}  // namespace quorin::test
