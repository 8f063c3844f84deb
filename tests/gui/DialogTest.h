// Driving modal dialogs in tests: the test's actions run inside the dialog's
// modal loop, as a user's would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "uDlgUtils.h"
#include "uSettings.h"

namespace quorin::test {

// Runs Act once the next modal loop of Dlg has started. A dialog that Act
// leaves open is rejected, so a failing expectation cannot hang the test.
inline void WhenShown(QDialog& Dlg, std::function<void()> Act) {
    QTimer::singleShot(0, &Dlg, [&Dlg, Act] {
        Act();
        if (Dlg.isVisible()) Dlg.reject();
    });
}

// Runs Act on the platform file dialog once it is the modal window, waiting
// through any dialog shown before it. A dialog Act leaves open is rejected.
inline void WhenFileDialogShown(std::function<void(QFileDialog&)> Act, int Tries = 200) {
    QTimer::singleShot(Tries > 0 ? 5 : 0, [Act, Tries] {
        auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!d && Tries > 0) return WhenFileDialogShown(Act, Tries - 1);
        ASSERT_NE(d, nullptr) << "no file dialog was shown";
        Act(*d);
        if (d->isVisible()) d->reject();
    });
}

// Whether the showing dialog stands where the centring rule puts it over Main.
inline void ExpectCentredOn(const QDialog& Dlg, const QWidget& Main) {
    EXPECT_EQ(Dlg.geometry().topLeft(), CentredPos(Main.geometry(), Dlg.size()));
}

// Counts the emissions of one signal from the moment it is made.
class SignalCount {
public:
    template <class Sender, class Signal>
    SignalCount(Sender* From, Signal Sig) {
        QObject::connect(From, Sig, &context, [this] { ++n; });
    }
    int count() const { return n; }

private:
    QObject context;
    int n = 0;
};

// Puts the settings back after each test that changes them.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { Settings = TSettings{}; }
    void TearDown() override { Settings = saved; }

private:
    TSettings saved = Settings;
};

}  // namespace quorin::test
