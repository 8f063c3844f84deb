// The program's life from the splash to the last form freed: the forms in
// the order they are created, the splash's wait, the main window shown, the
// event loop and the shutdown. The program's entry and the acceptance pass run
// this very sequence.
#pragma once

#include <QCoreApplication>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace quorin {

class TMainFrm;

// Set (and not "0"), the splash form's one-second wait is skipped (tests and benchmarks).
inline constexpr char NoSplashWaitVar[] = "QUORIN7_NO_SPLASH_WAIT";

class TStartup {
public:
    // The splash shown and drawn, the file dialogs routed to the shell, the
    // main window (its FormCreate reads Arguments) and then every dialog in
    // its place, the splash's wait, the splash closed and freed. The
    // application object must exist.
    explicit TStartup(const QStringList& Arguments = QCoreApplication::arguments());
    // The main window first (its FormDestroy saves the settings and frees the
    // plug-ins unless an accepted close did already), then the dialogs, the
    // last created first, each global cleared before its form goes.
    ~TStartup();
    TStartup(const TStartup&) = delete;
    TStartup& operator=(const TStartup&) = delete;

    TMainFrm& Main() const { return *Main_; }
    // Every form created at start-up, in the order created, the main window first.
    const std::vector<QWidget*>& Forms() const { return Forms_; }

    // Shows the main window, runs Started once the event loop has begun, and
    // runs the loop until the application quits; the loop's exit code.
    int Run(const std::function<void()>& Started = {});

private:
    struct TOwned {
        std::unique_ptr<QWidget> Form;
        std::function<void()> ClearGlobal;
    };
    template <class TForm>
    void Create(TForm*& Global);

    std::unique_ptr<TMainFrm> Main_;
    std::vector<TOwned> Dialogs_;
    std::vector<QWidget*> Forms_;
};

}  // namespace quorin
