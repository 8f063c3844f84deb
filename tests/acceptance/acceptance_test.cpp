// The acceptance pass through the program's own start-up and shutdown: the
// settings and plug-in folders in temporary folders, the plug-in folder
// holding copies of the two delivered plug-ins. The first run drives every
// command of the table and ends by closing the program from File > Setup;
// the second run starts from the settings file the first one saved.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "PlatformBoxes.h"
#include "TempDir.h"
#include "message_boxes.h"
#include "plugin_loader.h"
#include "settings.h"
#include "shape_size.h"
#include "startup.h"
#include "uAboutDlg.h"
#include "uColladaDlg.h"
#include "uEditLineDlg.h"
#include "uFMXUtils.h"
#include "uFileFormatDlg.h"
#include "uMainFrm.h"
#include "uMirrorDlg.h"
#include "uNewDlg.h"
#include "uObjectsDlg.h"
#include "uPropertyDlg.h"
#include "uScDORMIS.h"
#include "uSetupDlg.h"
#include "uSidesDlg.h"
#include "uSplashFrm.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* DeliveredPlugins[] = {"libFacetry.so", "libTreadway.so"};

// The same grid size and points.
bool SameGrid(const TCS& a, const TCS& b) {
    if (a.ScType != b.ScType || a.CPMaxI != b.CPMaxI || a.CPMaxJ != b.CPMaxJ) return false;
    for (int i = 0; i < a.CPMaxI; ++i)
        for (int j = 0; j < a.CPMaxJ; ++j)
            if (a.CP[i][j] != b.CP[i][j]) return false;
    return true;
}

// What the two runs share: one settings folder, one plug-in folder, one folder
// for the files the pass writes.
class Acceptance : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = std::make_unique<TempDir>();
        fs::create_directories(Config());
        fs::create_directories(Plugins());
        fs::create_directories(Files());
        for (const char* name : DeliveredPlugins)
            fs::copy_file(fs::path(QUORIN_PLUGIN_BUILD_DIR) / name, Plugins() / name);
        setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
        setenv("QUORIN7_PLUGIN_DIR", Plugins().c_str(), 1);
        setenv("QUORIN7_PLUGIN_PROBE", QUORIN_PLUGIN_PROBE, 1);
        setenv(NoSplashWaitVar, "1", 1);
    }
    static void TearDownTestSuite() {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("QUORIN7_PLUGIN_DIR");
        unsetenv("QUORIN7_PLUGIN_PROBE");
        unsetenv(NoSplashWaitVar);
        root.reset();
    }
    void SetUp() override {
        Settings = TSettings{};
        QtWarnings.clear();
        previousHandler = qInstallMessageHandler(KeepWarning);
    }
    void TearDown() override {
        qInstallMessageHandler(previousHandler);
        ConfirmDlg = PlatformConfirmDlg;
        Settings = TSettings{};
        // Qt's own complaints (a GL resource freed without its context, a
        // connection to a dead object, ...) are faults as much as a stray box.
        for (const std::string& text : QtWarnings) ADD_FAILURE() << "Qt warned: " << text;
    }

    static void KeepWarning(QtMsgType Type, const QMessageLogContext&, const QString& Text) {
        if (Type != QtDebugMsg && Type != QtInfoMsg) QtWarnings.push_back(Text.toStdString());
    }
    static inline std::vector<std::string> QtWarnings;
    QtMessageHandler previousHandler = nullptr;

    static fs::path Config() { return root->Path() / "config"; }
    static fs::path Plugins() { return root->Path() / "plugins"; }
    static fs::path Files() { return root->Path() / "files"; }
    static fs::path SettingsFile() { return fs::path(GetApplicationPath()) / "Setup.ini"; }

    static std::vector<std::string> MenuNames(const QMenu* Menu) {
        std::vector<std::string> names;
        for (const QAction* a : Menu->actions())
            if (!a->isSeparator()) names.push_back(a->objectName().toStdString());
        return names;
    }

    static inline std::unique_ptr<TempDir> root;
    // The settings as the first run left them at its close.
    static inline std::unique_ptr<TSettings> firstRun;
};

// Every command of the command table has a row and every row a command: the
// table's rows (a family stands for the members made at start-up) and the
// actions the window really has.
TEST_F(Acceptance, EveryCommandHasARowAndEveryRowACommand) {
    const TempDir own;
    setenv("XDG_CONFIG_HOME", own.Path().c_str(), 1);
    ConfirmDlg = [](QWidget*, const QString&) { return true; };
    {
        TStartup startup({QStringLiteral("QUORIN7")});
        const TMainFrm& frm = startup.Main();
        std::set<std::string> commands, actions, rows;
        for (const QAction* a : frm.Ed.Commands->Actions()) actions.insert(a->objectName().toStdString());
        for (const TCommandGroup& group : quorin::CommandGroups())
            for (const TCommand& c : group.Rows) {
                if (!c.Family) {
                    commands.insert(c.Name);
                    EXPECT_TRUE(actions.count(c.Name)) << c.Name << ": a command the window has no action of";
                    continue;
                }
                int members = 0;
                for (const QAction* a : frm.Ed.Commands->Actions())
                    if (frm.Ed.Commands->RowOf(a) == &c) {
                        commands.insert(a->objectName().toStdString());
                        ++members;
                    }
                EXPECT_GT(members, 0) << c.Name << ": a family without members";
            }
        EXPECT_EQ(frm.Menus.ActionList1.size(), frm.Ed.Commands->Actions().size());
        for (const TAcceptanceRow& row : AcceptanceRows()) rows.insert(row.Command);

        std::string missing, stray;
        for (const std::string& c : commands)
            if (!rows.count(c)) missing += " " + c;
        for (const std::string& r : rows)
            if (!commands.count(r) || !actions.count(r)) stray += " " + r;
        EXPECT_EQ(missing, "") << "commands without a row";
        EXPECT_EQ(stray, "") << "rows without a command";
    }
    setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
}

// The first run: start-up in its order, every row, and the close from File > Setup.
TEST_F(Acceptance, EveryCommandOnceFromStartUpToShutdown) {
    for (const char* name : DeliveredPlugins) ASSERT_TRUE(fs::is_regular_file(Plugins() / name)) << name;
    ASSERT_FALSE(fs::exists(SettingsFile()));

    auto startup = std::make_unique<TStartup>(QStringList{QStringLiteral("QUORIN7")});
    TMainFrm& frm = startup->Main();

    // The forms in their order, the main window first; the splash gone.
    const std::vector<QWidget*> order = {&frm,     AboutDlg,    ColladaDlg, MirrorDlg,   NewDlg,        ObjectsDlg,
                                         SetupDlg, EditLineDlg, SidesDlg,   PropertyDlg, FileFormatForm};
    EXPECT_EQ(startup->Forms(), order);
    for (const QWidget* form : order) EXPECT_NE(form, nullptr);
    EXPECT_EQ(MainFrm, &frm);
    EXPECT_EQ(SplashFrm, nullptr);
    EXPECT_TRUE(frm.Ed.isFirst);
    // The default sphere on its first tab, held by the undo ring as its only state.
    EXPECT_EQ(CS.ScType, SCTYPE_SPHERE);
    EXPECT_EQ(CS.CPMaxI, 33);
    EXPECT_EQ(CS.CPMaxJ, 33);
    EXPECT_EQ(frm.Ed.CrPage, frm.Ed.SPage[0]);
    EXPECT_FALSE(UBufUndoCan(frm.Ed.UBuf));
    EXPECT_FALSE(UBufRedoCan(frm.Ed.UBuf));
    // The Section menu: the eight section types.
    const std::vector<std::string> sections = {"VrenTypeX0", "VrenTypeX1", "VrenTypeX2", "VrenTypeX3",
                                               "VrenTypeX4", "VrenTypeX5", "VrenTypeX6", "VrenTypeX7"};
    EXPECT_EQ(MenuNames(frm.Menus.MSection), sections);
    // Both plug-ins loaded, each a Tools command after Objects.
    EXPECT_EQ(PluginHandles.size(), 2u);
    EXPECT_EQ(MenuNames(frm.Menus.MTools), (std::vector<std::string>{"AToolsObjects", "APlugin0", "APlugin1"}));
    for (const char* name : {"APlugin0", "APlugin1"}) {
        const QAction* a = frm.Ed.Commands->Action(name);
        ASSERT_NE(a, nullptr) << name;
        EXPECT_FALSE(a->text().isEmpty()) << name;
        EXPECT_TRUE(frm.Menus.ActionList1.contains(a)) << name;
    }

    TAcceptance pass(frm, Files());
    const TRows rows = AcceptanceRows();
    int code = -1;
    code = startup->Run([&] {
        pass.Settle();
        EXPECT_FALSE(frm.Ed.isFirst);
        for (const TAcceptanceRow& row : rows) {
            if (!frm.isVisible()) {
                ADD_FAILURE() << row.Command << ": the window closed before its row";
                break;
            }
            pass.Run(row);
        }
        if (frm.isVisible()) {
            ADD_FAILURE() << "the last row left the program running";
            QCoreApplication::exit(3);
        }
    });
    EXPECT_EQ(code, 0);
    // The close saved the settings and freed the plug-ins.
    EXPECT_TRUE(fs::is_regular_file(SettingsFile()));
    EXPECT_TRUE(PluginHandles.empty());
    firstRun = std::make_unique<TSettings>(Settings);

    startup.reset();
    EXPECT_EQ(AboutDlg, nullptr);
    EXPECT_EQ(SetupDlg, nullptr);
    EXPECT_EQ(FileFormatForm, nullptr);
    EXPECT_EQ(MainFrm, nullptr);
}

// The second run reads what the first one saved: the tab layout chosen in
// Setup takes effect, and the last files are the first run's.
TEST_F(Acceptance, SecondRunStartsFromTheSavedSettings) {
    ASSERT_TRUE(firstRun) << "the first run did not finish";
    ASSERT_TRUE(fs::is_regular_file(SettingsFile()));
    TStartup startup({QStringLiteral("QUORIN7")});
    TMainFrm& frm = startup.Main();
    EXPECT_TRUE(Settings.ThreePanesDisplay);
    EXPECT_EQ(Settings.ThreePanesDisplay, firstRun->ThreePanesDisplayNext);
    EXPECT_EQ(Settings.SclpFile, firstRun->SclpFile);
    EXPECT_EQ(Settings.TxtrFile, firstRun->TxtrFile);
    EXPECT_FALSE(Settings.SclpFile.empty());
    EXPECT_FALSE(frm.Menus.MBitmap->menuAction()->isVisible());
    EXPECT_FALSE(frm.Third.Layout5->isHidden());

    TAcceptance pass(frm, Files());
    const TAcceptanceRow exit{.Command = "AFileExit",
                              .State = {.Columns = 0, .Rows = 0, .Page = pNone},
                              .Boxes = {{QStringLiteral("Close this Application?"), true}},
                              .Undo = TUndo::Keeps};
    const int code = startup.Run([&] {
        pass.Settle();
        pass.Run(exit);
        if (frm.isVisible()) QCoreApplication::exit(3);
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(PluginHandles.empty());
}

// A start with a file that cannot be read: the splash is gone and the main
// window shown before the message appears, centred over the window; the
// editor goes on with the default sphere. Its own settings folder keeps the
// runs above apart.
TEST_F(Acceptance, AnUnreadableCommandLineFileIsReportedOverTheShownWindow) {
    const TempDir own;
    setenv("XDG_CONFIG_HOME", own.Path().c_str(), 1);
    const fs::path file = own.Path() / "broken.xml";
    std::ofstream(file) << "<document><object>\n</vertex></document>\n";

    struct TShown {
        QString Text;
        QWidget* Parent = nullptr;
        bool ParentVisible = false;
        bool SplashGone = false;
        QRect Window, Box;
    };
    std::vector<TShown> shown;
    ErrorDlg = [&shown](QWidget* Parent, const QString& Text) {
        TShown s;
        s.Text = Text;
        s.Parent = Parent;
        s.ParentVisible = Parent && Parent->isVisible();
        s.SplashGone = SplashFrm == nullptr;
        if (Parent) s.Window = Parent->frameGeometry();
        // The real box, looked at while it shows.
        WhenModal<QMessageBox>([&s](QMessageBox& Box) {
            s.Box = Box.frameGeometry();
            Box.accept();
        });
        PlatformErrorDlg(Parent, Text);
        shown.push_back(s);
    };
    ConfirmDlg = [](QWidget*, const QString&) { return true; };
    {
        TStartup startup({QStringLiteral("QUORIN7"), QString::fromStdString(file.string())});
        TMainFrm& frm = startup.Main();
        EXPECT_TRUE(shown.empty()) << "shown while the window was being made";
        auto sphere = std::make_unique<TCS>();
        CSInit(*sphere, SCTYPE_SPHERE, 33, 33);
        EXPECT_TRUE(SameGrid(CS, *sphere));
        EXPECT_EQ(frm.Status.StatusbarLabel2->text().toStdString(), "Sculpted Prim:Initial Data");

        // Closed once the message has been answered (or after a while without one).
        QTimer poll;
        int ticks = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (shown.empty() && ++ticks < 400) return;
            poll.stop();
            frm.close();
        });
        const int code = startup.Run([&] { poll.start(10); });
        EXPECT_EQ(code, 0);
        ASSERT_EQ(shown.size(), 1u);
        const TShown& s = shown[0];
        EXPECT_EQ(s.Text.toStdString(),
                  "\"broken.xml\" can't be opened as Sculpted Prim.\nXML Read Error: Start-end tags mismatch");
        EXPECT_EQ(s.Parent, &frm);
        EXPECT_TRUE(s.ParentVisible);
        EXPECT_TRUE(s.SplashGone);
        EXPECT_FALSE(s.Box.isEmpty());
        EXPECT_TRUE(s.Window.contains(s.Box.center())) << "box at " << s.Box.x() << "," << s.Box.y();
        EXPECT_TRUE(SameGrid(CS, *sphere));
        EXPECT_TRUE(Settings.SclpFile.empty());
    }
    RestorePlatformBoxes();
    setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
}

// A settings file that cannot be written when the program closes: the close
// shows why, once, and the program ends all the same, leaving the file as it was.
TEST_F(Acceptance, ASettingsFileThatCannotBeSavedIsShownOnceAndTheProgramEnds) {
    const TempDir own;
    setenv("XDG_CONFIG_HOME", own.Path().c_str(), 1);
    {
        TStartup startup({QStringLiteral("QUORIN7")});
        TMainFrm& frm = startup.Main();
        const std::string before = ReadFileText(SettingsFile());
        fs::permissions(SettingsFile(), fs::perms::owner_read);
        TAcceptance pass(frm, Files());
        const TAcceptanceRow exit{
            .Command = "AFileExit",
            .State = {.Columns = 0, .Rows = 0, .Page = pNone},
            .Boxes = {{QStringLiteral("Close this Application?"), true},
                      {QStringLiteral("\"Setup.ini\" can't be saved.\r\nCannot write %1: the file is read-only")
                           .arg(QString::fromStdString(SettingsFile().string())),
                       true}},
            .Undo = TUndo::Keeps};
        const int code = startup.Run([&] {
            pass.Settle();
            pass.Run(exit);
            if (frm.isVisible()) QCoreApplication::exit(3);
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(pass.Shown.size(), 2u);
        EXPECT_TRUE(PluginHandles.empty());
        EXPECT_EQ(ReadFileText(SettingsFile()), before);
    }
    setenv("XDG_CONFIG_HOME", Config().c_str(), 1);
}

}  // namespace
}  // namespace quorin::test
