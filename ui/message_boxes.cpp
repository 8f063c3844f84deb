/*
 * Shows the platform's message boxes through QMessageBox with an empty title, turning CR LF and CR
 * line breaks into LF. BoxParent picks a window for boxes that have none. ShowHandlerError reports
 * an exception that escaped a handler through the replaceable ErrorDlg, and uses the platform box
 * when ErrorDlg is empty.
 */
#include "message_boxes.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>

namespace quorin {

namespace {

// The texts carry the line breaks of the files and formats they come from.
QString Lines(const QString& Text) {
    QString s = Text;
    // CR LF must go before lone CR, otherwise "a\r\nb" would become "a\n\nb" with an extra empty
    // line.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(u'\r', u'\n');
    return s;
}

}  // namespace

bool PlatformConfirmDlg(QWidget* Parent, const QString& Text) {
    // No is the default button, so pressing Enter declines.
    return QMessageBox::question(Parent, QString(), Lines(Text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

bool PlatformOkCancelDlg(QWidget* Parent, const QString& Text) {
    return QMessageBox::question(Parent, QString(), Lines(Text), QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

void PlatformErrorDlg(QWidget* Parent, const QString& Text) {
    QMessageBox::critical(Parent, QString(), Lines(Text), QMessageBox::Ok);
}

bool PlatformWarningYesNoDlg(QWidget* Parent, const QString& Text) {
    return QMessageBox::warning(Parent, QString(), Lines(Text), QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

void PlatformWarningDlg(QWidget* Parent, const QString& Text) {
    QMessageBox::warning(Parent, QString(), Lines(Text), QMessageBox::Ok);
}

void PlatformInfoDlg(QWidget* Parent, const QString& Text) {
    QMessageBox::information(Parent, QString(), Lines(Text), QMessageBox::Ok);
}

QWidget* BoxParent() {
    // An open modal dialog comes first, so the box stands over it and not over the window behind
    // it.
    if (QWidget* w = QApplication::activeModalWidget()) return w;
    if (QWidget* w = QApplication::activeWindow()) return w;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w)) return w;
    return nullptr;
}

void ShowHandlerError(QWidget* Parent, const std::exception* Error) noexcept {
    try {
        // A null Error, which SafeCall passes for an exception not derived from std::exception, is
        // shown as "Unknown error"; what() is read as local 8-bit text.
        const QString text = Error ? QString::fromLocal8Bit(Error->what()) : QStringLiteral("Unknown error");
        (ErrorDlg ? ErrorDlg : PlatformErrorDlg)(Parent, text);
    } catch (...) {
        // Nothing is left to report with: the box itself failed.
    }
}

}  // namespace quorin
