// File > Setup: the restart offer answered Cancel (the pass goes on), and at
// the very end OK, which closes the program through the close question with
// the settings saved.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <filesystem>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "settings.h"
#include "uFMXUtils.h"
#include "uMainFrm.h"
#include "uSetupDlg.h"

namespace quorin::test {

namespace {

constexpr const char* RestartOffer = "A reboot is required.";

}  // namespace

TRows SetupRows() {
    TRows rows;
    // The independent Bitmap tab takes effect at the next start only.
    rows.push_back({.Command = "AFileSetup",
                    .Boxes = {{RestartOffer, false}},
                    .Answer =
                        [](TAcceptance&) {
                            WhenModal<TSetupDlg>([](TSetupDlg& Dlg) {
                                Dlg.CheckBox03->setChecked(true);
                                Dlg.BOK->click();
                            });
                        },
                    .Check =
                        [](TAcceptance& A) {
                            EXPECT_TRUE(Settings.ThreePanesDisplayNext);
                            EXPECT_FALSE(Settings.ThreePanesDisplay);
                            EXPECT_TRUE(A.Frm.isVisible());
                        }});
    rows.push_back({.Command = "AFileSetup",
                    .Boxes = {{RestartOffer, true}, {"Close this Application?", true}},
                    // The box shows the layout in force, not the one chosen for the next start.
                    .Answer =
                        [](TAcceptance&) {
                            WhenModal<TSetupDlg>([](TSetupDlg& Dlg) {
                                EXPECT_FALSE(Dlg.CheckBox03->isChecked());
                                Dlg.CheckBox03->setChecked(true);
                                Dlg.BOK->click();
                            });
                        },
                    .Check =
                        [](TAcceptance& A) {
                            EXPECT_FALSE(A.Frm.isVisible());
                            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(GetApplicationPath()) /
                                                                         "Setup.ini"));
                        }});
    return rows;
}

}  // namespace quorin::test
