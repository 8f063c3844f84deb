// The one application object of the shell benchmarks, with the settings in a
// folder of their own and every close question answered Yes.
#pragma once

#include <QApplication>
#include <QTimer>
#include <cstdlib>

#include "message_boxes.h"
#include "preview_3d.h"
#include "settings.h"
#include "uMainFrm.h"

namespace quorin::bench {

inline int AppArgc = 1;
inline char AppName[] = "QUORIN7";
inline char* AppArgv[] = {AppName, nullptr};

// Settings back at their defaults. The application is never destroyed: Qt
// cannot take it down after main has returned.
inline void Prepare() {
    if (!QApplication::instance()) {
        char folder[] = "/tmp/quorin-bench-XXXXXX";
        if (mkdtemp(folder)) setenv("XDG_CONFIG_HOME", folder, 1);
        new QApplication(AppArgc, AppArgv);
        ConfirmDlg = [](QWidget*, const QString&) { return true; };
    }
    Settings = TSettings{};
}

// Handles events until the idle work is done and the preview has drawn what
// it changed (on a platform without OpenGL, until the idle work is done).
// It sleeps between events as the application's own loop does, so that a
// process's processor time counts the window's work and not the waiting
// (the preview's frame comes a few milliseconds after it is asked for); the
// guard wakes it should the work be pending with nothing yet due.
inline void UntilDrawn(TMainFrm& Frm) {
    QTimer guard;
    guard.start(1);
    do QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    while (Frm.Ed.IdleWorkPending() || Frm.IdleTimer.isActive() || Frm.Left.Viewport3D1->FramePending());
    QApplication::processEvents();
}

}  // namespace quorin::bench
