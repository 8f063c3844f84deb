// A TIODialogs that answers as a test tells it and records what was asked.
#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "uFMXIODialog.h"

namespace quorin::test {

// Each override records the text or counts the call, then answers from a public field the test
// sets beforehand; by default it answers yes and accepts every chooser and save dialog.
class TScriptedDialogs : public TIODialogs {
public:
    bool Yes = true;
    std::function<bool(TFMXFileFormatDlg&)> Chooser = [](TFMXFileFormatDlg&) { return true; };
    std::function<bool(TSaveDlg&)> Save = [](TSaveDlg&) { return true; };
    std::vector<QString> Questions, Warnings;
    // The counts go up even when Chooser or Save returns false, so a test can tell a dialog was
    // shown and then cancelled.
    int Choosers = 0, Saves = 0;

    bool AskYesNo(const QString& Text) override {
        Questions.push_back(Text);
        return Yes;
    }
    void ShowWarning(const QString& Text) override { Warnings.push_back(Text); }
    bool ShowFormatChooser(TFMXFileFormatDlg& Dlg) override {
        ++Choosers;
        return Chooser(Dlg);
    }
    bool ShowSaveDialog(TSaveDlg& Dialog) override {
        ++Saves;
        return Save(Dialog);
    }
};

}  // namespace quorin::test
