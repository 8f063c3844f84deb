#include <QApplication>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string_view>

#include "uAboutDlg.h"
#include "uColladaDlg.h"
#include "uEditLineDlg.h"
#include "uFileDlg.h"
#include "uFileFormatDlg.h"
#include "uMainFrm.h"
#include "uMessages.h"
#include "uMirrorDlg.h"
#include "uNewDlg.h"
#include "uObjectsDlg.h"
#include "uPreview3D.h"
#include "uPropertyDlg.h"
#include "uSetupDlg.h"
#include "uSidesDlg.h"
#include "uSplashFrm.h"

namespace {

// Set to 1, skips the splash form's one-second wait (tests and benchmarks).
constexpr const char* NoSplashWaitVar = "QUORIN7_NO_SPLASH_WAIT";
// Set to a path prefix, the window and the 3D preview are written to
// <prefix>window.png and <prefix>preview.png once the start-up's idle work is
// done, and the program ends (tests run the real program this way).
constexpr const char* ScreenshotVar = "QUORIN7_SCREENSHOT";

bool EnvIsSet(const char* Name) {
    const char* v = std::getenv(Name);
    return v && v[0] && std::string_view(v) != "0";
}

// A form that lives from start-up to exit, reachable through its global.
template <class TForm>
class TOwnedForm {
public:
    explicit TOwnedForm(TForm*& Global) : global(Global), form(std::make_unique<TForm>()) { global = form.get(); }
    ~TOwnedForm() { global = nullptr; }
    TOwnedForm(const TOwnedForm&) = delete;
    TOwnedForm& operator=(const TOwnedForm&) = delete;

private:
    TForm*& global;
    std::unique_ptr<TForm> form;
};

// Waits until the main window has no idle work left, then grabs and quits.
void ScreenshotWhenIdle(quorin::TMainFrm* Frm, const QString& Prefix, int TriesLeft) {
    if (Frm->IdleWorkPending() && TriesLeft > 0) {
        QTimer::singleShot(20, Frm, [=] { ScreenshotWhenIdle(Frm, Prefix, TriesLeft - 1); });
        return;
    }
    // The preview draws in a window of its own, which a picture of the widgets leaves out.
    const QImage preview = Frm->Viewport3D1->GrabFramebuffer();
    QPixmap window = Frm->grab();
    QPainter(&window).drawImage(Frm->Viewport3D1->mapTo(Frm, QPoint(0, 0)), preview);
    const bool ok =
        window.save(Prefix + QStringLiteral("window.png")) && preview.save(Prefix + QStringLiteral("preview.png"));
    QCoreApplication::exit(ok ? 0 : 2);
}

}  // namespace

int main(int argc, char* argv[]) {
    using namespace quorin;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QUORIN7"));
    QApplication::setApplicationVersion(QStringLiteral(QUORIN_VERSION));
    try {
        SplashFrm = new TSplashFrm;
        SplashFrm->show();
        QCoreApplication::processEvents();

        // Before the main window, which may read the command-line file.
        InstallFileIODialogs();
        // The main window first, so it is the application's main form; then
        // the dialogs in their order.
        auto frm = std::make_unique<TMainFrm>();
        const TOwnedForm<TAboutDlg> about(AboutDlg);
        const TOwnedForm<TColladaDlg> collada(ColladaDlg);
        const TOwnedForm<TMirrorDlg> mirror(MirrorDlg);
        const TOwnedForm<TNewDlg> newShape(NewDlg);
        const TOwnedForm<TObjectsDlg> objects(ObjectsDlg);
        const TOwnedForm<TSetupDlg> setup(SetupDlg);
        const TOwnedForm<TEditLineDlg> editLine(EditLineDlg);
        const TOwnedForm<TSidesDlg> sides(SidesDlg);
        const TOwnedForm<TPropertyDlg> property(PropertyDlg);
        const TOwnedForm<TFileFormatForm> fileFormat(FileFormatForm);

        if (!EnvIsSet(NoSplashWaitVar)) QThread::msleep(1000);
        SplashFrm->close();
        delete SplashFrm;
        SplashFrm = nullptr;

        frm->show();
        if (const char* prefix = std::getenv(ScreenshotVar); prefix && prefix[0])
            QTimer::singleShot(0, frm.get(),
                               [f = frm.get(), p = QString::fromLocal8Bit(prefix)] { ScreenshotWhenIdle(f, p, 500); });
        const int code = QApplication::exec();
        frm.reset();
        return code;
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("QUORIN7"), QString::fromLocal8Bit(e.what()));
    } catch (...) {
        QMessageBox::critical(nullptr, QStringLiteral("QUORIN7"), QStringLiteral("Unknown error"));
    }
    return 1;
}
