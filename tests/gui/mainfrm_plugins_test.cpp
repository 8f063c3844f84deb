// The plug-in commands of the Tools menu through the real window: test
// plug-ins in a folder of their own, each chosen from its command, its
// parameter dialog confirmed and its run watched in the progress window.
#include <QAction>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <vector>

#include "DialogTest.h"
#include "GuiFixture.h"
#include "grid.h"
#include "plugin_host.h"
#include "uPlugInDlg.h"
#include "uPlugSetupDlg01.h"
#include "uPlugSetupDlg10.h"
#include "uPlugSetupDlg51.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;

// Plug-in indices follow the file names.
enum { Good, Rough, NoType, Cloth };

class PluginCommands : public GuiTest {
protected:
    PluginCommands() {
        fs::create_directory(folder);
        const std::pair<const char*, const char*> plugins[] = {{"PlugGood", "1good.so"},
                                                               {"PlugScripted", "2rough.so"},
                                                               {"PlugNoType", "3notype.so"},
                                                               {"PlugCloth", "4cloth.so"}};
        for (const auto& [target, name] : plugins)
            fs::copy_file(fs::path(QUORIN_PLUGIN_FIXTURE_DIR) / (std::string("lib") + target + ".so"), folder / name);
        frm = NewMainFrm();
        ShowAndSettle(*frm);
    }
    ~PluginCommands() override { frm.reset(); }

    QAction* Command(int Index) const { return frm->Ed.Commands->Action("APlugin" + std::to_string(Index)); }

    // What the modifier does on its next run ("" for its plain edit).
    void Script(const std::string& What) const {
        std::ofstream(PluginSettingsPath(Rough)) << "[Setup]\nScript=" << What << "\n";
    }

    // Chooses the plug-in's command and confirms its parameter dialog of
    // type D; Watch runs in the progress window once it shows.
    template <class D>
    void RunFromMenu(int Index, std::function<void(TPlugInDlg&)> Watch = {}, std::function<void(D&)> Set = {}) {
        WhenModal<D>([Watch, Set](D& dlg) {
            if (Set) Set(dlg);
            if (Watch) WhenModal<TPlugInDlg>(Watch, 400);
            dlg.ButtonOK->click();
        });
        Command(Index)->trigger();
        Settle(*frm);
    }

    bool ShapeUnchanged() const { return std::memcmp(static_cast<const void*>(&CS), before.get(), sizeof(TCS)) == 0; }
    void Snapshot() {
        Settle(*frm);
        *before = CS;
        state = frm->Ed.UBuf.p0;
    }
    // One undo step brings back the snapshot's shape and nothing is left to undo.
    void ExpectOneUndoState() {
        ASSERT_TRUE(UBufUndoCan(frm->Ed.UBuf));
        UBufUndo(frm->Ed.UBuf, CS);
        EXPECT_EQ(frm->Ed.UBuf.p0, state);
        EXPECT_EQ(CS.ScType, before->ScType);
        EXPECT_EQ(CS.CPMaxI, before->CPMaxI);
        EXPECT_EQ(CS.CPMaxJ, before->CPMaxJ);
        EXPECT_EQ(CS.Count, before->Count);
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j) ASSERT_EQ(CS.CP[i][j], before->CP[i][j]) << i << "," << j;
    }

    fs::path folder = dir / "plugins";
    ScopedEnv pluginDir{"QUORIN7_PLUGIN_DIR", folder.c_str()};
    std::unique_ptr<TMainFrm> frm;
    std::unique_ptr<TCS> before = std::make_unique<TCS>();
    int32_t state = 0;
};

TEST_F(PluginCommands, EveryPluginIsAToolsCommandAfterObjects) {
    const QList<QAction*> items = frm->Menus.MTools->actions();
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0], frm->Menus.AToolsObjects);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(items[k + 1], Command(k)) << k;
    EXPECT_EQ(Command(Good)->text(), "Good");
    // The "&" of "Rough & Ready" is shown, not taken for a shortcut key.
    EXPECT_EQ(Command(Rough)->iconText(), "Rough & Ready");
    EXPECT_TRUE(QKeySequence::mnemonic(Command(Rough)->text()).isEmpty());
    EXPECT_EQ(Command(Cloth)->text(), "Cloth");
    EXPECT_TRUE(frm->Menus.ActionList1.contains(Command(Cloth)));

    const auto enabled = [&] {
        frm->Ed.ActionListUpdate();
        int n = 0;
        for (int k = 0; k < 4; ++k) n += Command(k)->isEnabled();
        return n;
    };
    EXPECT_EQ(enabled(), 4);
    for (TEPage page : {pTORVEL, pBRELLOWIN, pBMP}) {
        frm->Ed.CrPageSet(page);
        EXPECT_EQ(enabled(), 0) << page;
    }
    // Nor does a disabled command run.
    Command(Good)->trigger();
    EXPECT_TRUE(Infos.isEmpty());
    frm->Ed.CrPageSet(pPALVEN);
    EXPECT_EQ(enabled(), 4);

    // The libraries stay loaded as long as the window lives.
    EXPECT_EQ(PluginHandles.size(), 4u);
    frm.reset();
    EXPECT_TRUE(PluginHandles.empty());
}

TEST_F(PluginCommands, WithoutPluginsToolsHoldsOnlyObjects) {
    frm.reset();
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    frm = NewMainFrm();
    EXPECT_EQ(frm->Menus.MTools->actions(), QList<QAction*>{frm->Menus.AToolsObjects});
}

TEST_F(PluginCommands, GeneratorBuildsOneUndoStateAndClearsTheSelection) {
    frm->Ed.SelectAllNone(true);
    Snapshot();
    ASSERT_GT(CS.Count, 0);
    bool indicatorOnly = false;
    RunFromMenu<TPlugSetupDlg01>(Good, [&](TPlugInDlg& dlg) {
        indicatorOnly = dlg.AniIndicator1->isVisible() && !dlg.ProgressBar1->isVisible() && !dlg.Button1->isVisible();
    });
    EXPECT_TRUE(indicatorOnly);
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_EQ(CS.ScType, SCTYPE_PLANE);
    EXPECT_EQ(CS.CPMaxI, 2);
    EXPECT_EQ(CS.CPMaxJ, 2);
    EXPECT_EQ(CS.CP[1][0], (TDbl3D{0.5, -0.5, 0.25}));
    EXPECT_EQ(CS.Count, 0);
    EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:Plug-in Data");
    EXPECT_EQ(frm->Status.StatusbarLabel0->text(), "SculptType:PLANE");
    // The dialog wrote the plug-in's settings file.
    EXPECT_TRUE(fs::exists(PluginSettingsPath(Good)));
    ExpectOneUndoState();
}

TEST_F(PluginCommands, ModifierKeepsTheSelection) {
    Script("");
    frm->Ed.SelectAllNone(true);
    Snapshot();
    RunFromMenu<TPlugSetupDlg10>(Rough);
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_EQ(CS.CPMaxI, 33);
    EXPECT_EQ(CS.CP[8][16][0], before->CP[8][16][0] + 0.125);
    EXPECT_EQ(CS.Count, before->Count);
    EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:Plug-in Data");
    ExpectOneUndoState();
}

TEST_F(PluginCommands, CancelledDialogRunsNothing) {
    Script("");
    Snapshot();
    WhenModal<TPlugSetupDlg10>([](TPlugSetupDlg10& dlg) { dlg.reject(); });
    Command(Rough)->trigger();
    Settle(*frm);
    EXPECT_TRUE(ShapeUnchanged());
    EXPECT_EQ(frm->Ed.UBuf.p0, state);
    EXPECT_FALSE(UBufUndoCan(frm->Ed.UBuf));
}

TEST_F(PluginCommands, UnknownTypeIsRefusedBeforeAnyRun) {
    Snapshot();
    const QString status = frm->Status.StatusbarLabel2->toolTip();
    Command(NoType)->trigger();
    Settle(*frm);
    EXPECT_EQ(Infos, QStringList{"This plug-in can't be loaded. Please download latest version of QUORIN."});
    EXPECT_TRUE(ShapeUnchanged());
    EXPECT_EQ(frm->Ed.UBuf.p0, state);
    EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), status);
}

// A result the host cannot use leaves the shape, the undo ring and the
// status as they were, and says which plug-in gave it.
TEST_F(PluginCommands, UnusableOutputKeepsTheShape) {
    frm->Ed.SelectAllNone(true);
    Snapshot();
    const QString status = frm->Status.StatusbarLabel2->toolTip();
    const std::pair<const char*, const char*> cases[] = {
        {"size", "grid of 258 x 33 points"}, {"type", "stitching type 7"}, {"nan", "column 1, row 1"}};
    for (const auto& [script, why] : cases) {
        SCOPED_TRACE(script);
        Errors.clear();
        Script(script);
        RunFromMenu<TPlugSetupDlg10>(Rough);
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].contains("\"Rough & Ready\"")) << Errors[0].toStdString();
        EXPECT_TRUE(Errors[0].contains(why)) << Errors[0].toStdString();
        EXPECT_TRUE(ShapeUnchanged());
        EXPECT_EQ(frm->Ed.UBuf.p0, state);
        EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), status);
    }
}

// A plug-in built elsewhere may let an exception out of its run: the editor
// goes on with the shape, undo ring, selection and status it had, and says
// which plug-in failed and why.
TEST_F(PluginCommands, ThrowingPluginKeepsTheShape) {
    frm.reset();
    fs::copy_file(fs::path(QUORIN_PLUGIN_FIXTURE_DIR) / "libPlugThrowing.so", folder / "5thrower.so");
    frm = NewMainFrm();
    ShowAndSettle(*frm);
    const int thrower = 4;
    ASSERT_EQ(Command(thrower)->text(), "Thrower");
    frm->Ed.SelectAllNone(true);
    Snapshot();
    const QString status = frm->Status.StatusbarLabel2->toolTip();
    const std::pair<const char*, const char*> cases[] = {
        {"", "its run stopped with the error \"no polyhedron fits these settings\""},
        {"int", "its run stopped with an exception"}};
    for (const auto& [what, why] : cases) {
        SCOPED_TRACE(what);
        Errors.clear();
        std::ofstream(PluginSettingsPath(thrower)) << "[Setup]\nThrow=" << what << "\n";
        RunFromMenu<TPlugSetupDlg01>(thrower);
        ASSERT_EQ(Errors.size(), 1);
        EXPECT_TRUE(Errors[0].startsWith("Plug-in \"Thrower\"")) << Errors[0].toStdString();
        EXPECT_TRUE(Errors[0].contains(why)) << Errors[0].toStdString();
        EXPECT_TRUE(ShapeUnchanged());
        EXPECT_EQ(frm->Ed.UBuf.p0, state);
        EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), status);
    }
}

// While the plug-in holds its run, the window's timers and idle passes go on
// and the live shape stays as it was; the result arrives when the run ends.
TEST_F(PluginCommands, LiveShapeStaysUntouchedWhileThePluginRuns) {
    Script("wait");
    Snapshot();
    const std::string settings = PluginSettingsPath(Rough);
    bool checked = false;
    RunFromMenu<TPlugSetupDlg10>(Rough, [&](TPlugInDlg& dlg) {
        // Released however this ends, so a failure cannot hold the run.
        const std::shared_ptr<void> release(nullptr, [&](void*) { std::ofstream(settings + ".release").put('1'); });
        QElapsedTimer t;
        t.start();
        while (!fs::exists(settings + ".written") && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(fs::exists(settings + ".written"));
        frm->Ed.isMesh = true;  // an idle pass reads the shape meanwhile
        const uint64_t builds = frm->Ed.MeshBuildCount;
        const qint64 written = t.elapsed();
        while (t.elapsed() < written + 1200) QApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_GT(frm->Ed.MeshBuildCount, builds);
        EXPECT_TRUE(ShapeUnchanged());
        checked = true;
    });
    EXPECT_TRUE(checked);
    EXPECT_TRUE(Errors.isEmpty());
    EXPECT_EQ(CS.CP[8][16][0], before->CP[8][16][0] + 0.125);
    ExpectOneUndoState();
}

// A simulation shows its progress, stops on Cancel with its finishing call
// made, and its partial result is one undo state.
TEST_F(PluginCommands, SimulationShowsProgressAndCancels) {
    frm->Ed.StInit(SCTYPE_PLANE, 9, 9);
    UBufSet(frm->Ed.UBuf, CS);
    Snapshot();
    bool barOnly = false;
    int progress = 0;
    RunFromMenu<TPlugSetupDlg51>(
        Cloth,
        [&](TPlugInDlg& dlg) {
            barOnly = dlg.ProgressBar1->isVisible() && !dlg.AniIndicator1->isVisible() && dlg.Button1->isEnabled();
            QElapsedTimer t;
            t.start();
            while (dlg.ProgressBar1->value() == 0 && t.elapsed() < 20000)
                QApplication::processEvents(QEventLoop::AllEvents, 20);
            progress = dlg.ProgressBar1->value();
            dlg.Button1->click();
            while (dlg.isVisible() && t.elapsed() < 40000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        },
        [](TPlugSetupDlg51& dlg) { dlg.SpinBoxT0->setValue(10000); });
    EXPECT_TRUE(barOnly);
    EXPECT_GT(progress, 0);
    EXPECT_TRUE(Errors.isEmpty());
    const int steps = int(std::lround((before->CP[4][4][2] - CS.CP[4][4][2]) * 1024));
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 10000);
    EXPECT_EQ(CS.CP[2][6][2], before->CP[2][6][2] - steps / 1024.0);
    EXPECT_EQ(frm->Status.StatusbarLabel2->toolTip(), "Sculpted Prim:Plug-in Data");
    ExpectOneUndoState();
}

// A sphere of three rows has no rings for the particles: the run is refused
// before the plug-in is called.
TEST_F(PluginCommands, SimulationOnADegenerateGridIsRefused) {
    frm->Ed.StInit(SCTYPE_SPHERE, 33, 3);
    UBufSet(frm->Ed.UBuf, CS);
    Snapshot();
    RunFromMenu<TPlugSetupDlg51>(Cloth);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(Errors[0].startsWith("Plug-in \"Cloth\" can't run on this shape")) << Errors[0].toStdString();
    EXPECT_TRUE(ShapeUnchanged());
    EXPECT_EQ(frm->Ed.UBuf.p0, state);
}

// Libraries that throw or crash while they are identified do not keep the
// window from coming up: they are left out of the Tools menu, the ones beside
// them are there, and one message over the shown window names their files.
TEST_F(GuiTest, BrokenPluginsAreReportedOverTheShownWindow) {
    const fs::path folder = dir / "plugins";
    fs::create_directory(folder);
    const std::pair<const char*, const char*> plugins[] = {{"PlugNameThrows", "1throws.so"},
                                                           {"PlugGood", "2good.so"},
                                                           {"PlugConstructorAborts", "3aborts.so"},
                                                           {"PlugNullRead", "4null.so"}};
    for (const auto& [target, name] : plugins)
        fs::copy_file(fs::path(QUORIN_PLUGIN_FIXTURE_DIR) / (std::string("lib") + target + ".so"), folder / name);
    const ScopedEnv pluginDir{"QUORIN7_PLUGIN_DIR", folder.c_str()};
    std::vector<bool> overShownWindow;
    ErrorDlg = [&](QWidget* Parent, const QString& Text) {
        Errors << Text;
        overShownWindow.push_back(Parent && Parent->isVisible());
    };

    auto frm = NewMainFrm();
    EXPECT_TRUE(Errors.isEmpty()) << "shown before the window: " << Errors.join('\n').toStdString();
    const QList<QAction*> items = frm->Menus.MTools->actions();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[1]->text(), "Good");
    EXPECT_EQ(PluginSettingsNames, std::vector<std::string>{"2good"});

    ShowAndSettle(*frm);
    ASSERT_EQ(Errors.size(), 1);
    EXPECT_TRUE(overShownWindow[0]);
    const QStringList lines = Errors[0].split(u'\n');
    ASSERT_EQ(lines.size(), 4) << Errors[0].toStdString();
    EXPECT_TRUE(lines[0].contains("left out of the Tools menu")) << lines[0].toStdString();
    const auto line = [&](const char* Name) { return QString::fromStdString((folder / Name).string()) + ": "; };
    EXPECT_EQ(lines[1], line("1throws.so") + "threw \"no name table in this build\"");
    EXPECT_TRUE(lines[2].startsWith(line("3aborts.so") + "ended with ")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(line("4null.so") + "ended with ")) << lines[3].toStdString();

    // The message is given once, not at every showing.
    frm->hide();
    ShowAndSettle(*frm);
    EXPECT_EQ(Errors.size(), 1);
}

}  // namespace
}  // namespace quorin::test
