// The Tools menu on the free-form page: the objects builder with one object
// added, and each delivered plug-in with its parameter dialog confirmed as it
// stands. Each builds a new shape as one undo state.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "plug_setup_base.h"
#include "uMainFrm.h"
#include "uObjectsDlg.h"

namespace quorin::test {

namespace {

// Every list and number box of a parameter dialog at its last item and
// maximum (or first item and minimum): the generators' extremes.
void Extremes(QDialog& Dlg, bool High) {
    for (QComboBox* list : Dlg.findChildren<QComboBox*>())
        if (list->isEnabled() && list->count() > 0) list->setCurrentIndex(High ? list->count() - 1 : 0);
    for (QAbstractSpinBox* box : Dlg.findChildren<QAbstractSpinBox*>()) {
        if (auto* i = qobject_cast<QSpinBox*>(box)) i->setValue(High ? i->maximum() : i->minimum());
        if (auto* d = qobject_cast<QDoubleSpinBox*>(box)) d->setValue(High ? d->maximum() : d->minimum());
    }
}

void ExpectGenerated(TAcceptance& A) {
    EXPECT_FALSE(SameRecord(CS, A.Before()));
    EXPECT_EQ(A.Frm.Status.StatusbarLabel2->toolTip(), "Sculpted Prim:Plug-in Data");
}

// A plug-in run with its dialog's values as they stand, or at their extremes.
enum class TParams { AsTheyStand, High, Low };

TAcceptanceRow Plugin(const char* Command, TRowState From, TParams Params = TParams::AsTheyStand) {
    return {.Command = Command,
            .State = From,
            .Answer =
                [Params](TAcceptance&) {
                    WhenModal<TPlugSetupBase>([Params](TPlugSetupBase& Dlg) {
                        if (Params != TParams::AsTheyStand) Extremes(Dlg, Params == TParams::High);
                        Dlg.ButtonOK->click();
                    });
                },
            .Undo = TUndo::Stores,
            .Check = ExpectGenerated};
}

}  // namespace

TRows ToolsRows() {
    TRows rows;
    // From a sphere and from a torus of another size.
    for (const TRowState& from : {TRowState{}, TRowState{.ScType = SCTYPE_TORUS, .Columns = 17, .Rows = 17}}) {
        rows.push_back({.Command = "AToolsObjects",
                        .State = from,
                        .Answer =
                            [](TAcceptance&) {
                                WhenModal<TObjectsDlg>([](TObjectsDlg& Dlg) {
                                    Dlg.Button1->click();
                                    Dlg.Button4->click();
                                });
                            },
                        .Undo = TUndo::Stores,
                        .Check = ExpectGenerated});
        rows.push_back(Plugin("APlugin0", from));
        rows.push_back(Plugin("APlugin1", from));
    }
    for (TParams params : {TParams::High, TParams::Low}) {
        rows.push_back(Plugin("APlugin0", {}, params));
        rows.push_back(Plugin("APlugin1", {}, params));
    }
    // The objects builder with an object at its extremes added to the list.
    for (bool high : {true, false})
        rows.push_back({.Command = "AToolsObjects",
                        .Answer =
                            [high](TAcceptance&) {
                                WhenModal<TObjectsDlg>([high](TObjectsDlg& Dlg) {
                                    Dlg.Button1->click();
                                    Extremes(Dlg, high);
                                    Dlg.Button4->click();
                                });
                            },
                        .Undo = TUndo::Stores,
                        .Check = ExpectGenerated});
    return rows;
}

}  // namespace quorin::test
