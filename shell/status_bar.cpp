/*
 * Builds the status bar's four fixed-width labels and sets a label's text so that a long name fits
 * inside it.
 */
#include "status_bar.h"

#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>
#include <algorithm>

namespace quorin {

namespace {

constexpr int StatusLabelWidth = 160;
// Each label starts 170 pixels after the one before it: 160 wide plus a 10-pixel gap. The panel's
// minimum width of 518 + 160 = 678 keeps the last label whole.
constexpr int StatusLabelX[4] = {8, 178, 348, 518};

}  // namespace

void TStatusBar::Create(QMainWindow& Window) {
    auto* labels = new QWidget;
    const int h = Window.fontMetrics().height() + 6;
    labels->setFixedHeight(h);
    labels->setMinimumWidth(StatusLabelX[3] + StatusLabelWidth);
    QLabel** outs[4] = {&StatusbarLabel0, &StatusbarLabel1, &StatusbarLabel2, &StatusbarLabel3};
    for (int k = 0; k < 4; ++k) {
        *outs[k] = new QLabel(labels);
        (*outs[k])->setGeometry(StatusLabelX[k], 0, StatusLabelWidth, h);
    }
    Window.statusBar()->addWidget(labels, 1);
    Window.statusBar()->setSizeGripEnabled(true);
}

void StatusbarTextSet(QLabel* Label, const QString& Prefix, const QString& Name) {
    // A long file name keeps its start and its extension, and the label still says what it names.
    const QFontMetrics metrics = Label->fontMetrics();
    // The width left for Name after Prefix. It is clamped to zero below, so a label too narrow for
    // Prefix elides Name to nothing instead of being given a negative width.
    const int room = Label->contentsRect().width() - metrics.horizontalAdvance(Prefix);
    Label->setText(Prefix + metrics.elidedText(Name, Qt::ElideMiddle, std::max(room, 0)));
    Label->setToolTip(Prefix + Name);
}

}  // namespace quorin
