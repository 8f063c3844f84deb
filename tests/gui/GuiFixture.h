// A main-window test (the program's application object comes from
// qt_app.cpp): the settings folder in a fresh temporary folder, default
// settings, the file readers' and writers' questions routed as at start-up,
// and message boxes that record what they were asked and answer as the test
// says. The file dialogs cancel unless a test answers them.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <filesystem>
#include <memory>
#include <ostream>

#include "PlatformBoxes.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "file_dialogs.h"
#include "message_boxes.h"
#include "settings.h"
#include "uFMXUtils.h"
#include "uFileIO.h"
#include "uMainFrm.h"

// Readable QStrings in test failures.
inline void PrintTo(const QString& Text, std::ostream* Out) { *Out << '"' << Text.toStdString() << '"'; }

namespace quorin::test {

class GuiTest : public ::testing::Test {
protected:
    GuiTest() {
        Settings = TSettings{};
        LeftPaneWidth = RightPaneWidth = -1;
        ConfirmDlg = [this](QWidget*, const QString& Text) {
            Questions << Text;
            return Answer;
        };
        ErrorDlg = [this](QWidget*, const QString& Text) { Errors << Text; };
        WarningYesNoDlg = [this](QWidget*, const QString& Text) {
            Questions << Text;
            return Answer;
        };
        WarningDlg = [this](QWidget*, const QString& Text) { Warnings << Text; };
        InfoDlg = [this](QWidget*, const QString& Text) { Infos << Text; };
        OkCancelDlg = [this](QWidget*, const QString& Text) {
            Questions << Text;
            return Answer;
        };
        OpenFileDlg = [](QWidget*, TOpenDlg&) { return false; };
        SaveFileDlg = [](QWidget*, TSaveDlg&) { return false; };
        InstallFileIODialogs();
    }
    ~GuiTest() override {
        test::RestorePlatformBoxes();
        IODialogs = &NoWindowDialogs;
        FileIOMessage = nullptr;
        ShellIODialogs = TShellIODialogs{};
        Settings = TSettings{};
    }

    std::filesystem::path SettingsFile() const { return std::filesystem::path(GetApplicationPath()) / "Setup.ini"; }

    std::unique_ptr<TMainFrm> NewMainFrm(const QStringList& Arguments = {QStringLiteral("QUORIN7")}) {
        return std::make_unique<TMainFrm>(Arguments);
    }

    // Handles events until the idle work is done (or a generous bound is reached).
    static void Settle(const TMainFrm& Frm) {
        for (int k = 0; k < 100; ++k) {
            QApplication::processEvents();
            if (!Frm.Ed.IdleWorkPending() && !Frm.IdleTimer.isActive()) return;
        }
    }

    static void ShowAndSettle(TMainFrm& Frm) {
        Frm.show();
        Settle(Frm);
    }

    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.Path().c_str()};
    // The window identifies its plug-ins with the probe program beside QUORIN7.
    ScopedEnv probe{"QUORIN7_PLUGIN_PROBE", QUORIN_PLUGIN_PROBE};
    bool Answer = false;
    QStringList Questions, Errors, Warnings, Infos;
};

}  // namespace quorin::test
