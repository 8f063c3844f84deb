/*
 * Creates the program's forms behind a splash screen, runs the event loop and frees the forms.
 * Create stores each dialog in its global pointer, lists it in Forms_ and keeps ownership together
 * with a callback that nulls that global. The destructor frees the main window first, then walks
 * Dialogs_ backwards, clearing each global before freeing its form.
 */
#include "startup.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <cstdlib>
#include <string_view>

#include "file_dialogs.h"
#include "uAboutDlg.h"
#include "uColladaDlg.h"
#include "uEditLineDlg.h"
#include "uFileFormatDlg.h"
#include "uMainFrm.h"
#include "uMirrorDlg.h"
#include "uNewDlg.h"
#include "uObjectsDlg.h"
#include "uPropertyDlg.h"
#include "uSetupDlg.h"
#include "uSidesDlg.h"
#include "uSplashFrm.h"

namespace quorin {

namespace {

// An empty value or exactly "0" counts as unset.
bool EnvIsSet(const char* Name) {
    const char* v = std::getenv(Name);
    return v && v[0] && std::string_view(v) != "0";
}

}  // namespace

template <class TForm>
void TStartup::Create(TForm*& Global) {
    auto form = std::make_unique<TForm>();
    Global = form.get();
    Forms_.push_back(form.get());
    // Global is captured by reference, so the callback nulls the caller's pointer itself rather
    // than a copy of it.
    Dialogs_.push_back({std::move(form), [&Global] { Global = nullptr; }});
}

TStartup::TStartup(const QStringList& Arguments) {
    SplashFrm = new TSplashFrm;
    SplashFrm->show();
    QCoreApplication::processEvents();

    // Before the main window, which may read the command-line file.
    InstallFileIODialogs();
    // The main window first, so it is the application's main form; then the
    // dialogs in their order.
    Main_ = std::make_unique<TMainFrm>(Arguments);
    Forms_.push_back(Main_.get());
    Create(AboutDlg);
    Create(ColladaDlg);
    Create(MirrorDlg);
    Create(NewDlg);
    Create(ObjectsDlg);
    Create(SetupDlg);
    Create(EditLineDlg);
    Create(SidesDlg);
    Create(PropertyDlg);
    Create(FileFormatForm);

    if (!EnvIsSet(NoSplashWaitVar)) QThread::msleep(1000);
    SplashFrm->close();
    delete SplashFrm;
    SplashFrm = nullptr;
}

TStartup::~TStartup() {
    Main_.reset();
    for (auto it = Dialogs_.rbegin(); it != Dialogs_.rend(); ++it) {
        it->ClearGlobal();
        it->Form.reset();
    }
}

int TStartup::Run(const std::function<void()>& Started) {
    Main_->show();
    // A zero-delay timer fires only once exec has started the loop, with the main window as its
    // context.
    if (Started) QTimer::singleShot(0, Main_.get(), Started);
    return QApplication::exec();
}

}  // namespace quorin
