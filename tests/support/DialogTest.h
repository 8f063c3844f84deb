// Driving modal dialogs in tests: the test's actions run inside the dialog's
// modal loop, as a user's would.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

#include "dialog_helpers.h"
#include "settings.h"

namespace quorin::test {

// The texts of a list's entries, in order.
inline QStringList Items(const QComboBox& List) {
    QStringList items;
    for (int i = 0; i < List.count(); ++i) items << List.itemText(i);
    return items;
}

// Runs Act once the next modal loop of Dlg has started. A dialog that Act
// leaves open is rejected, so a failing expectation cannot hang the test.
inline void WhenShown(QDialog& Dlg, std::function<void()> Act) {
    QTimer::singleShot(0, &Dlg, [&Dlg, Act] {
        Act();
        if (Dlg.isVisible()) Dlg.reject();
    });
}

// Runs Act on the modal dialog of type T that the code under test shows next,
// for dialogs the test cannot reach before they are shown. With Waits, the
// dialog may come after others (a chooser in front of the save dialog): it is
// looked for again every 5 ms, that many times. A dialog that Act leaves open
// is rejected.
template <class T>
void WhenModal(std::function<void(T&)> Act, int Waits = 0) {
    QTimer::singleShot(Waits > 0 ? 5 : 0, [Act, Waits] {
        auto* dlg = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!dlg && Waits > 0) return WhenModal<T>(Act, Waits - 1);
        if (!dlg) {
            ADD_FAILURE() << "no modal " << T::staticMetaObject.className() << " is shown";
            return;
        }
        Act(*dlg);
        if (dlg->isVisible()) dlg->reject();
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
