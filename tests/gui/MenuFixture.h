// A shown main window with the four dialogs of the View, Sides, Section,
// Help and File > Setup commands in place, and the page of a kind made current
// through its tab.
#pragma once

#include <QMenu>
#include <QTabBar>
#include <memory>

#include "RoadFixture.h"
#include "texture_bitmaps.h"
#include "uAboutDlg.h"
#include "uEditLineDlg.h"
#include "uScDORMIS.h"
#include "uSetupDlg.h"
#include "uSidesDlg.h"

namespace quorin::test {

class MenuTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        VrenType = 0;
        DispMesh = true;
        ScPALVEN->PalvenLnI.fill(true);
        ScPALVEN->PalvenLnJ.fill(true);
        AboutDlg = about.get();
        SetupDlg = setup.get();
        EditLineDlg = editLine.get();
        SidesDlg = sides.get();
        frm = ShownFrm();
    }
    void TearDown() override {
        frm.reset();
        AboutDlg = nullptr;
        SetupDlg = nullptr;
        EditLineDlg = nullptr;
        SidesDlg = nullptr;
        VrenType = 0;
        DispMesh = true;
        ScPALVEN->bgBitmaps = {};
        ScPALVEN->bgBitmap = QImage();
        ScPALVEN->isBitmap = ScPALVEN->bkLoaded = false;
        ScPALVEN->PalvenLnI.fill(true);
        ScPALVEN->PalvenLnJ.fill(true);
        RoadTest::TearDown();
    }

    // Makes the tab of page Kind current; false when the shape has no such tab.
    bool Page(TEPage Kind) {
        for (int tab = 0; tab < int(frm->Ed.SPage.size()); ++tab)
            if (frm->Ed.SPage[tab] == Kind) {
                frm->Middle.TabControl1->setCurrentIndex(tab);
                frm->Ed.TabControl1Change();
                frm->Ed.ActionListUpdate();
                return frm->Ed.CrPage == Kind;
            }
        return false;
    }

    QAction* Act(const char* Name) { return frm->Ed.Commands->Action(Name); }

    // Triggers the command and lets the idle pass run.
    void Trigger(const char* Name) {
        QAction* a = Act(Name);
        ASSERT_NE(a, nullptr) << Name;
        a->trigger();
        Settle(*frm);
    }

    std::unique_ptr<TAboutDlg> about = std::make_unique<TAboutDlg>(nullptr, QStringLiteral("7.0.1"));
    std::unique_ptr<TSetupDlg> setup = std::make_unique<TSetupDlg>();
    std::unique_ptr<TEditLineDlg> editLine = std::make_unique<TEditLineDlg>();
    std::unique_ptr<TSidesDlg> sides = std::make_unique<TSidesDlg>();
    std::unique_ptr<TMainFrm> frm;
};

}  // namespace quorin::test
