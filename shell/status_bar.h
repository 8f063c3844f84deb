// The window's status bar: the stitching type, the aspect ratio, the shape's
// file and the texture's file.
#pragma once

class QLabel;
class QMainWindow;
class QString;

namespace quorin {

struct TStatusBar {
    QLabel* StatusbarLabel0 = nullptr;
    QLabel* StatusbarLabel1 = nullptr;
    QLabel* StatusbarLabel2 = nullptr;
    QLabel* StatusbarLabel3 = nullptr;

    // The labels in Window's status bar, one line of Window's font high.
    void Create(QMainWindow& Window);
};

// Shows Prefix and Name in a status label, Name elided in the middle when
// the whole does not fit, with the whole text as the tool tip.
void StatusbarTextSet(QLabel* Label, const QString& Prefix, const QString& Name);

}  // namespace quorin
