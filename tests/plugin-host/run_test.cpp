// Plug-in runs through tables of fake exports, then through the delivered
// plug-ins: the progress window, the heap copy, the output check and what
// the run answers the main window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <thread>

#include "DialogTest.h"
#include "PluginHostFixture.h"
#include "TestShape.h"
#include "grid.h"
#include "plugin_dialog.h"
#include "plugin_run.h"
#include "shape_size.h"
#include "uFMXUtils.h"
#include "uPlugInDlg.h"
#include "uPlugSetupDlg02.h"
#include "uPlugSetupDlg51.h"
#include "utf16_text.h"

namespace quorin {
namespace {

// What the fake plug-ins saw and do; reset by each test.
std::atomic<int> Calls{0};
std::string SeenPath;
std::atomic<bool> Written{false}, Release{false};
void (*Spoil)(TCS&) = nullptr;

void FakeGenerator(TPluginPathRef PathRef, TCS* CS) noexcept {
    ++Calls;
    SeenPath = Utf16ToUtf8(*PathRef);
    CS->ScType = SCTYPE_TORUS;
    CS->CPMaxI = 3;
    CS->CPMaxJ = 4;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) CS->CP[i][j] = {0.25 * i, -0.25 * j, 0.5};
    if (Spoil) Spoil(*CS);
}

void FakeModifier(TPluginPathRef, TCS* CS) noexcept {
    ++Calls;
    for (int i = 0; i < CS->CPMaxI; ++i)
        for (int j = 0; j < CS->CPMaxJ; ++j) CS->CP[i][j][0] += 0.125;
}

// Writes at once, then holds the run until the test releases it.
void FakeWaiting(TPluginPathRef PathRef, TCS* CS) noexcept {
    FakeGenerator(PathRef, CS);
    Written = true;
    while (!Release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// A cloth simulation of many slow steps: each lowers every particle by 1/1024.
std::atomic<int> SimSteps{0}, SimDone{0};
void SimInit(TPluginPathRef, TCS*, TPDAr*, void* Block) noexcept {
    ++Calls;
    static_cast<TPrm51*>(Block)->Cloth_t0 = 20000;
}
void SimStep(TCS*, TPDAr* Particles, void*) noexcept {
    for (TPD& p : *Particles) p.KP0[2] -= 1.0 / 1024;
    ++SimSteps;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}
void SimDoneProc(TCS* CS, TPDAr* Particles) noexcept {
    ++SimDone;
    for (int j = 0; j < CS->CPMaxJ; ++j)
        for (int i = 0; i < CS->CPMaxI; ++i) CS->CP[i][j] = (*Particles)[i + j * CS->CPMaxI].KP0;
}
const TPluginExports SimExports{nullptr, PluginAnyProc(&SimInit), PluginAnyProc(&SimStep), PluginAnyProc(&SimDoneProc)};

// Waits in the progress window until its bar shows progress, then presses
// Cancel; says what the window showed.
struct TCancelled {
    bool BarShown = false, IndicatorShown = true, CancelEnabled = false, CancelDisabledAfter = false;
    int Progress = 0;
};
void CancelOnProgress(TCancelled& Seen) {
    test::WhenModal<TPlugInDlg>([&Seen](TPlugInDlg& dlg) {
        Seen.BarShown = dlg.ProgressBar1->isVisible();
        Seen.IndicatorShown = dlg.AniIndicator1->isVisible();
        Seen.CancelEnabled = dlg.Button1->isVisible() && dlg.Button1->isEnabled();
        QElapsedTimer t;
        t.start();
        while (dlg.ProgressBar1->value() == 0 && t.elapsed() < 20000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        Seen.Progress = dlg.ProgressBar1->value();
        dlg.Button1->click();
        Seen.CancelDisabledAfter = !dlg.Button1->isEnabled();
        // The window closes by itself once the finishing call is made.
        while (dlg.isVisible() && t.elapsed() < 40000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    });
}

class PluginRunTest : public test::PluginHostTest {
protected:
    PluginRunTest() {
        Calls = 0;
        SimSteps = SimDone = 0;
        SeenPath.clear();
        Written = Release = false;
        Spoil = nullptr;
        CSInit(*cs, SCTYPE_SPHERE, 33, 33);
        cs->SP[5][6] = 1;
        *before = *cs;
    }

    bool Unchanged() const { return std::memcmp(static_cast<const void*>(cs.get()), before.get(), sizeof(TCS)) == 0; }

    std::unique_ptr<TCS> cs = test::NewGarbageCS(), before = test::NewGarbageCS();
};

TEST_F(PluginRunTest, GeneratorReplacesTheShapeAndClearsTheSelection) {
    const std::string path = "/tmp/\u00FCber/libFake.ini";
    bool indicatorOnly = false;
    test::WhenModal<TPlugInDlg>([&](TPlugInDlg& dlg) {
        EXPECT_TRUE(dlg.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_EQ(dlg.size(), QSize(150, 150));
        indicatorOnly = dlg.AniIndicator1->isVisible() && !dlg.ProgressBar1->isVisible() && !dlg.Button1->isVisible();
        EXPECT_FALSE(dlg.Button1->isEnabled());
    });
    const TPluginRunResult r = PluginRun("Fake", 3, {&FakeGenerator}, path, *cs);
    EXPECT_TRUE(indicatorOnly);
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(r.ClearSelection);
    EXPECT_TRUE(r.Message.isEmpty());
    EXPECT_EQ(Calls, 1);
    EXPECT_EQ(SeenPath, path);
    EXPECT_EQ(cs->ScType, SCTYPE_TORUS);
    EXPECT_EQ(cs->CPMaxI, 3);
    EXPECT_EQ(cs->CPMaxJ, 4);
    EXPECT_EQ(cs->CP[2][3], (TDbl3D{0.5, -0.75, 0.5}));
    // The plug-in worked on a copy of the whole record: the rest came back as it was.
    EXPECT_EQ(cs->SP[5][6], 1);
    EXPECT_EQ(std::memcmp(&cs->GP, &before->GP, sizeof cs->GP), 0);
}

TEST_F(PluginRunTest, ModifierChangesTheShapeAndKeepsTheSelection) {
    const TPluginRunResult r = PluginRun("Rough", 10, {&FakeModifier}, "x.ini", *cs);
    EXPECT_TRUE(r.Ok);
    EXPECT_FALSE(r.ClearSelection);
    EXPECT_EQ(cs->CP[7][9][0], before->CP[7][9][0] + 0.125);
    EXPECT_EQ(cs->CPMaxI, 33);
}

// Without a run entry the window still closes and the shape stays.
TEST_F(PluginRunTest, GeneratorWithoutRunEntryLeavesTheShape) {
    const TPluginRunResult r = PluginRun("Empty", 1, {}, "x.ini", *cs);
    EXPECT_TRUE(r.Ok);
    EXPECT_TRUE(Unchanged());
}

TEST_F(PluginRunTest, TypesWithoutARunAreRefused) {
    for (int32_t type : {0, -1, 11, 50, 54, 1000}) {
        const TPluginRunResult r = PluginRun("Odd", type, {&FakeGenerator}, "x.ini", *cs);
        EXPECT_FALSE(r.Ok) << type;
        EXPECT_EQ(r.Message, PluginRefusalText) << type;
    }
    EXPECT_EQ(Calls, 0);
    EXPECT_TRUE(Unchanged());
    EXPECT_FALSE(PluginExecute(0, "x.ini", *cs).Ok);  // no plug-in is loaded
}

// What a plug-in gives back is checked before it replaces the shape.
TEST_F(PluginRunTest, UnusableOutputKeepsTheShape) {
    struct Case {
        void (*spoil)(TCS&);
        const char* why;
    };
    const Case cases[] = {
        {[](TCS& c) { c.ScType = TScType(4); }, "stitching type 4"},
        {[](TCS& c) { c.ScType = TScType(255); }, "stitching type 255"},
        {[](TCS& c) { c.CPMaxI = 1; }, "grid of 1 x 4 points"},
        {[](TCS& c) { c.CPMaxJ = 258; }, "grid of 3 x 258 points"},
        {[](TCS& c) { c.CPMaxI = -5; }, "grid of -5 x 4 points"},
        {[](TCS& c) { c.CP[1][2][1] = std::numeric_limits<double>::quiet_NaN(); }, "column 1, row 2"},
        {[](TCS& c) { c.CP[2][3][2] = -INFINITY; }, "column 2, row 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Spoil = c.spoil;
        const TPluginRunResult r = PluginRun("Spoiler", 2, {&FakeGenerator}, "x.ini", *cs);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(r.Message.contains("\"Spoiler\"")) << r.Message.toStdString();
        EXPECT_TRUE(r.Message.contains(c.why)) << r.Message.toStdString();
        EXPECT_TRUE(Unchanged());
    }
    // Points outside the used grid are not the plug-in's result.
    Spoil = [](TCS& c) { c.CP[200][200][0] = NAN; };
    EXPECT_TRUE(PluginRun("Spoiler", 2, {&FakeGenerator}, "x.ini", *cs).Ok);
}

// Entries that break the rule and throw, as a library built elsewhere may.
void ThrowingGenerator(TPluginPathRef, TCS* CS) {
    CS->CPMaxI = 2;
    throw std::runtime_error("bad settings");
}
void ThrowingInt(TPluginPathRef, TCS* CS) {
    CS->CP[0][0][0] = 9;
    throw 42;
}
void ThrowingSimInit(TPluginPathRef, TCS*, TPDAr*, void*) { throw std::logic_error("no block"); }
void FewStepsInit(TPluginPathRef, TCS*, TPDAr*, void* Block) { static_cast<TPrm51*>(Block)->Cloth_t0 = 3; }
void ThrowingSimStep(TCS*, TPDAr* Particles, void*) {
    (*Particles)[0].KP0[0] = 7;
    throw std::out_of_range("step 1");
}
void ThrowingSimDone(TCS* CS, TPDAr*) {
    CS->CP[1][1][1] = 3;
    throw 1.5;
}

// What leaves a plug-in's run on the worker is caught there: the run is
// refused with the plug-in's name and the reason, the shape stays as it was.
TEST_F(PluginRunTest, ExceptionsOutOfThePluginAreRefused) {
    CSInit(*cs, SCTYPE_PLANE, 9, 9);
    *before = *cs;
    struct Case {
        int32_t type;
        TPluginExports exports;
        const char* why;
    };
    const Case cases[] = {
        {1, {&ThrowingGenerator}, "its run stopped with the error \"bad settings\""},
        {10, {&ThrowingInt}, "its run stopped with an exception"},
        {51,
         {nullptr, PluginAnyProc(&ThrowingSimInit), PluginAnyProc(&SimStep), PluginAnyProc(&SimDoneProc)},
         "its run stopped with the error \"no block\""},
        {53,
         {nullptr, PluginAnyProc(&FewStepsInit), PluginAnyProc(&ThrowingSimStep), PluginAnyProc(&SimDoneProc)},
         "its run stopped with the error \"step 1\""},
        {51,
         {nullptr, PluginAnyProc(&FewStepsInit), PluginAnyProc(&SimStep), PluginAnyProc(&ThrowingSimDone)},
         "its run stopped with an exception"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const TPluginRunResult r = PluginRun("Thrower", c.type, c.exports, "x.ini", *cs);
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(r.Message,
                  QString("Plug-in \"Thrower\" can't run on this shape: %1. The shape was left unchanged.").arg(c.why));
        EXPECT_TRUE(Unchanged());
    }
    // The throwing step ended the stepping; no finishing call followed it.
    EXPECT_EQ(SimDone, 0);
}

// While the plug-in runs, the window is up, the caller's shape is untouched
// and the window cannot be closed; the result arrives once the worker ends.
TEST_F(PluginRunTest, ShapeStaysUntouchedWhileThePluginRuns) {
    bool checked = false;
    test::WhenModal<TPlugInDlg>([&](TPlugInDlg& dlg) {
        // Released however this ends, so a failure cannot hang the run.
        const std::unique_ptr<std::atomic<bool>, void (*)(std::atomic<bool>*)> release(
            &Release, [](std::atomic<bool>* r) { *r = true; });
        QElapsedTimer t;
        t.start();
        while (!Written && t.elapsed() < 10000) QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(Written);
        // Give the window's timer a few ticks with the plug-in still busy.
        while (t.elapsed() < 1200) QApplication::processEvents(QEventLoop::AllEvents, 20);
        dlg.reject();
        dlg.close();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_TRUE(Unchanged());
        checked = true;
    });
    const TPluginRunResult r = PluginRun("Slow", 1, {&FakeWaiting}, "x.ini", *cs);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(cs->CPMaxI, 3);
}

// A simulation shows its progress bar and an enabled Cancel; Cancel stops
// the steps, the finishing call still writes the result, and the run
// answers like a generator's.
TEST_F(PluginRunTest, SimulationShowsProgressAndCancels) {
    CSInit(*cs, SCTYPE_PLANE, 9, 9);
    *before = *cs;
    TCancelled seen;
    CancelOnProgress(seen);
    const TPluginRunResult r = PluginRun("Cloth", 51, SimExports, "x.ini", *cs);
    EXPECT_TRUE(seen.BarShown);
    EXPECT_FALSE(seen.IndicatorShown);
    EXPECT_TRUE(seen.CancelEnabled);
    EXPECT_TRUE(seen.CancelDisabledAfter);
    EXPECT_GT(seen.Progress, 0);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_TRUE(r.ClearSelection);
    EXPECT_EQ(SimDone, 1);
    const int steps = SimSteps;
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 20000);
    double z = before->CP[4][4][2];
    for (int s = 0; s < steps; ++s) z -= 1.0 / 1024;
    EXPECT_EQ(cs->CP[4][4][2], z);
}

// Grids whose rings of particles would meet themselves are refused before
// the plug-in is called; the shape stays.
TEST_F(PluginRunTest, SimulationRefusesDegenerateGrids) {
    const std::pair<TScType, std::pair<int, int>> grids[] = {
        {SCTYPE_SPHERE, {33, 3}}, {SCTYPE_PLANE, {2, 9}}, {SCTYPE_CYLINDER, {2, 33}}};
    for (const auto& [type, size] : grids) {
        CSInit(*cs, type, size.first, size.second);
        *before = *cs;
        const TPluginRunResult r = PluginRun("Cloth", 51, SimExports, "x.ini", *cs);
        EXPECT_FALSE(r.Ok);
        EXPECT_TRUE(
            r.Message.startsWith("Plug-in \"Cloth\" can't run on this shape: a simulation needs at least 3 "
                                 "columns"))
            << r.Message.toStdString();
        EXPECT_TRUE(r.Message.endsWith("The shape was left unchanged.")) << r.Message.toStdString();
        EXPECT_TRUE(Unchanged());
    }
    EXPECT_TRUE(PluginRun("Cloth", 51, SimExports, "x.ini", *cs).Message.contains("this cylinder has 2 x 33 points"));
    CSInit(*cs, SCTYPE_SPHERE, 33, 3);
    EXPECT_TRUE(PluginRun("Cloth", 52, SimExports, "x.ini", *cs).Message.contains("this sphere has 33 x 3 points"));
    EXPECT_EQ(Calls, 0);
}

// A simulation plug-in library, loaded like any other: its dialog writes the
// loop count it reads, the progress window shows its steps and cancels them,
// and its finishing call writes the result.
TEST_F(PluginRunTest, SimulationPluginRunsFromItsDialog) {
    AddPlugin("PlugCloth", "cloth.so");
    QStringList names;
    PluginLoad(names, folder);
    ASSERT_EQ(names, QStringList{"Cloth"});
    ASSERT_EQ(PluginTypes, std::vector<int32_t>{51});
    std::filesystem::create_directories(GetApplicationPath());
    const std::string path = PluginSettingsPath(0);

    CSInit(*cs, SCTYPE_PLANE, 9, 9);
    cs->RP[4][4] = 1;
    *before = *cs;
    const auto expectDropped = [&](int Steps) {
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j) {
                double z = before->CP[i][j][2];
                if (i != 4 || j != 4)
                    for (int s = 0; s < Steps; ++s) z -= 1.0 / 1024;
                ASSERT_EQ(cs->CP[i][j][2], z) << i << "," << j;
                ASSERT_EQ(cs->CP[i][j][0], before->CP[i][j][0]);
            }
    };

    const auto setSteps = [&](int Steps) {
        test::WhenModal<TPlugSetupDlg51>([Steps](TPlugSetupDlg51& dlg) {
            dlg.SpinBoxT0->setValue(Steps);
            dlg.ButtonOK->click();
        });
        ASSERT_TRUE(PlugInDialog(0, path));
    };
    setSteps(3);
    TPluginRunResult r = PluginExecute(0, path, *cs);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_TRUE(r.ClearSelection);
    expectDropped(3);

    setSteps(10000);
    *before = *cs;
    TCancelled seen;
    CancelOnProgress(seen);
    r = PluginExecute(0, path, *cs);
    ASSERT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_TRUE(seen.BarShown && seen.CancelEnabled);
    EXPECT_GT(seen.Progress, 0);
    const int steps = int(std::lround((before->CP[0][0][2] - cs->CP[0][0][2]) * 1024));
    EXPECT_GT(steps, 0);
    EXPECT_LT(steps, 10000);
    expectDropped(steps);
}

// The whole road with the delivered plug-ins: the dialog writes the settings,
// the plug-in builds from them, the host's check passes.
TEST_F(PluginRunTest, DeliveredPluginsRunFromTheirDialogs) {
    QStringList names;
    PluginLoad(names, QUORIN_PLUGIN_BUILD_DIR);
    ASSERT_EQ(names, (QStringList{"Polyhedron", "Stairs"}));

    std::filesystem::create_directories(GetApplicationPath());
    const std::string polyPath = PluginSettingsPath(0);
    TPluginRunResult r = PluginExecute(0, polyPath, *cs);  // no settings file yet: the defaults
    EXPECT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_TRUE(r.ClearSelection);
    EXPECT_EQ(cs->ScType, SCTYPE_SPHERE);
    EXPECT_EQ(cs->CP[0][0], (TDbl3D{0, 0, -0.9921875}));  // the tetrahedron's lowest vertex

    const std::string stairsPath = PluginSettingsPath(1);
    test::WhenModal<TPlugSetupDlg02>([](TPlugSetupDlg02& dlg) {
        dlg.ComboBox1->setCurrentIndex(4);  // 8x128
        dlg.SpinBox1->setValue(64);
        dlg.ComboBox2->setCurrentIndex(3);
        dlg.ButtonOK->click();
    });
    ASSERT_TRUE(PlugInDialog(1, stairsPath));
    r = PluginExecute(1, stairsPath, *cs);
    EXPECT_TRUE(r.Ok) << r.Message.toStdString();
    EXPECT_EQ(cs->ScType, SCTYPE_CYLINDER);
    EXPECT_EQ(cs->CPMaxI, 9);
    EXPECT_EQ(cs->CPMaxJ, 129);
    EXPECT_EQ(cs->CP[0][1][2], -0.9921875 + 1.9921875 / 128);  // 64 steps: every row a step row
    EXPECT_TRUE(PluginOutputFault(*cs).empty());
}

// A test plug-in loaded from a folder runs through its index.
TEST_F(PluginRunTest, LoadedPluginRunsByIndex) {
    AddPlugin("PlugGood", "good.so");
    AddPlugin("PlugQuoted", "quoted.so");
    QStringList names;
    PluginLoad(names, folder);
    const TPluginRunResult r = PluginExecute(0, PluginSettingsPath(0), *cs);
    EXPECT_TRUE(r.Ok);
    EXPECT_EQ(cs->ScType, SCTYPE_PLANE);
    EXPECT_EQ(cs->CPMaxI, 2);
    // Type 53 without the simulation entries: nothing runs, the shape stays.
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    *before = *cs;
    EXPECT_TRUE(PluginExecute(1, PluginSettingsPath(1), *cs).Ok);
    EXPECT_TRUE(Unchanged());
}

}  // namespace
}  // namespace quorin
