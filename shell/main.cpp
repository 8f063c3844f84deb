#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <exception>
#include <functional>

#include "message_boxes.h"
#include "preview_3d.h"
#include "startup.h"
#include "uMainFrm.h"

namespace {

// Set to a path prefix, the window and the 3D preview are written to
// <prefix>window.png and <prefix>preview.png once the start-up's idle work is
// done, and the program ends (tests run the real program this way).
constexpr const char* ScreenshotVar = "QUORIN7_SCREENSHOT";

// Waits until the main window has no idle work left, then grabs and quits.
void ScreenshotWhenIdle(quorin::TMainFrm* Frm, const QString& Prefix, int TriesLeft) {
    if (Frm->Ed.IdleWorkPending() && TriesLeft > 0) {
        QTimer::singleShot(20, Frm, [=] { ScreenshotWhenIdle(Frm, Prefix, TriesLeft - 1); });
        return;
    }
    const bool ok = Frm->Left.Viewport3D1->GrabWithFrame(*Frm).save(Prefix + QStringLiteral("window.png")) &&
                    Frm->Left.Viewport3D1->GrabFramebuffer().save(Prefix + QStringLiteral("preview.png"));
    QCoreApplication::exit(ok ? 0 : 2);
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace quorin;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUORIN7"));
    QApplication::setApplicationVersion(QStringLiteral(QUORIN_VERSION));
    try {
        TStartup startup;
        std::function<void()> started;
        if (const char* prefix = std::getenv(ScreenshotVar); prefix && prefix[0])
            started = [f = &startup.Main(), p = QString::fromLocal8Bit(prefix)] { ScreenshotWhenIdle(f, p, 500); };
        return startup.Run(started);
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("QUORIN7"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("QUORIN7"), QStringLiteral("Unknown error"));
    }
    return 1;
}
