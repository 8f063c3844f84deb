// A plug-in folder assembled in a temporary folder from the test plug-ins the
// build makes, under names the test chooses (the names decide the order), and
// the host's tables emptied again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QStringList>
#include <filesystem>
#include <string>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "message_boxes.h"
#include "plugin_loader.h"

namespace quorin::test {

inline std::filesystem::path FixturePlugin(const std::string& Target) {
    return std::filesystem::path(QUORIN_PLUGIN_FIXTURE_DIR) / ("lib" + Target + ".so");
}

class PluginHostTest : public ::testing::Test {
protected:
    PluginHostTest() {
        std::filesystem::create_directory(folder);
        InfoDlg = [this](QWidget*, const QString& Text) { Infos << Text; };
    }
    ~PluginHostTest() override {
        PluginFree();
        InfoDlg = PlatformInfoDlg;
    }

    // Copies the test plug-in Target into the plug-in folder as Name.
    void AddPlugin(const std::string& Target, const std::string& Name) {
        std::filesystem::copy_file(FixturePlugin(Target), folder / Name);
    }

    TempDir dir;
    std::filesystem::path folder = dir / "plugins";
    ScopedEnv config{"XDG_CONFIG_HOME", (dir / "config").c_str()};
    // PluginLoad identifies the plug-ins with the probe program beside QUORIN7.
    ScopedEnv probe{"QUORIN7_PLUGIN_PROBE", QUORIN_PLUGIN_PROBE};
    QStringList Infos;
};

}  // namespace quorin::test
