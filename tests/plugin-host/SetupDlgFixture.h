// A settings file of a parameter dialog in a temporary folder, and the main
// window the dialogs centre on.
#pragma once

#include <gtest/gtest.h>

#include <QMainWindow>
#include <chrono>
#include <filesystem>
#include <string>

#include "DialogTest.h"
#include "PluginHostFixture.h"

namespace quorin::test {

class SetupDlgFixture : public PluginHostTest {
protected:
    void SetUp() override { main.setGeometry(20, 30, 800, 600); }

    // The file as it was written long ago, so that a rewrite shows in its time.
    void Write(const std::string& Text) {
        WriteFileText(file, Text);
        std::filesystem::last_write_time(file, written);
    }
    void ExpectUntouched(const std::string& Text) {
        EXPECT_EQ(ReadFileText(file), Text);
        EXPECT_EQ(std::filesystem::last_write_time(file), written);
    }

    QMainWindow main;
    std::filesystem::path file = dir / "plugin.ini";
    std::filesystem::file_time_type written =
        std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 400);
};

}  // namespace quorin::test
