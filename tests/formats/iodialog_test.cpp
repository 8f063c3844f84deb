/*
 * Tests the file-name and overwrite helpers and the format chooser used when saving. Each test
 * runs against scripted dialogs that record the questions and warnings they get and return preset
 * answers. FileNameNew gives a name the wanted extension and, when overwriting is off, numbers it
 * away from files that exist; it leaves a message in the shared FileNameNewMsg, which
 * FileNameNewDlg later shows and clears. OverWriteDlg asks about existing files only when
 * overwriting is on. FMXSaveDlgExecute runs the format chooser, built from a "description|pattern"
 * filter, before the save dialog.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <initializer_list>
#include <vector>

#include "ScriptedDialogs.h"
#include "settings.h"
#include "uFMXIODialog.h"

namespace quorin {
namespace {

using test::TScriptedDialogs;

// Points the program's dialogs at the scripted ones, then puts the overwrite setting and the
// dialogs back afterwards, so no test leaks its setting, answers or pending rename messages into
// the next.
class FileNaming : public ::testing::Test {
protected:
    // FileNameNewMsg is global and gathers messages across calls, so each test starts with it
    // empty.
    void SetUp() override {
        IODialogs = &dialogs;
        FileNameNewMsg.clear();
    }
    void TearDown() override {
        IODialogs = &NoWindowDialogs;
        Settings.FileOverWrite = savedOverWrite;
        FileNameNewMsg.clear();
    }
    QString Path(const QString& Name) const { return dir.filePath(Name); }
    // Creates an empty file of that name in the test's directory; only that it exists matters
    // here.
    void Touch(const QString& Name) {
        QFile f(Path(Name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    QTemporaryDir dir;
    TScriptedDialogs dialogs;
    // Read when the fixture is built, before SetUp and before any test body changes the setting,
    // so TearDown restores the value the test found.
    const bool savedOverWrite = Settings.FileOverWrite;
};

TEST_F(FileNaming, TakenNamesBecomeTheNextFreeNumberedName) {
    Settings.FileOverWrite = false;
    struct Case {
        std::vector<const char*> Existing;
        const char* Name;
        const char* Ext;
        const char* Result;
        bool Renamed;
    };
    // The name's own extension gives way to Ext (shape_003.xml becomes shape_003.obj). A taken
    // name ending in _ and three digits other than 000 counts up: shape_003 becomes shape_004, or
    // shape_005 past a taken shape_004, and x_999 becomes x_1000. _000, a non-number or two digits
    // get _001 appended instead. With pic.PNG on disk, pic.png is answered unrenamed.
    const std::vector<Case> cases = {
        {{"shape.tga", "shape_001.tga"}, "shape", ".tga", "shape_002.tga", true},
        {{"shape_003.obj"}, "shape_003.xml", ".obj", "shape_004.obj", true},
        {{"shape_003.obj", "shape_004.obj"}, "shape_003", ".obj", "shape_005.obj", true},
        {{"shape_000.tga"}, "shape_000", ".tga", "shape_000_001.tga", true},
        {{"shape_abc.tga"}, "shape_abc", ".tga", "shape_abc_001.tga", true},
        {{"a_12.tga"}, "a_12", ".tga", "a_12_001.tga", true},
        {{"x_999.tga"}, "x_999", ".tga", "x_1000.tga", true},
        {{}, "shape_004", ".tga", "shape_004.tga", false},
        {{"pic.PNG"}, "pic.PNG", ".png", "pic.png", false},
        {{"tex.tga"}, "tex.jpg", ".tga", "tex_001.tga", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh directory per case keeps one case's files from taking another's names.
        QTemporaryDir caseDir;
        for (const char* e : c.Existing) {
            QFile f(caseDir.filePath(QString::fromLatin1(e)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Cleared per case because each rename adds to the message rather than replacing it, and
        // the check below expects at most one.
        FileNameNewMsg.clear();
        const QString result = FileNameNew(caseDir.filePath(QString::fromLatin1(c.Name)), QString::fromLatin1(c.Ext));
        EXPECT_EQ(result, caseDir.filePath(QString::fromLatin1(c.Result)));
        // The message names only the file, not its directory, and stays empty when the name was
        // free.
        EXPECT_EQ(FileNameNewMsg, c.Renamed
                                      ? QStringLiteral("File name was renamed to \"%1\".").arg(QLatin1String(c.Result))
                                      : QString());
    }
}

TEST_F(FileNaming, OverwritePolicyAsksOnlyWhenOnAndTheFileExists) {
    Touch(QStringLiteral("shape.tga"));
    const QString taken = Path(QStringLiteral("shape.tga")), free = Path(QStringLiteral("other.tga"));

    Settings.FileOverWrite = true;
    // With overwriting on, FileNameNew only swaps the extension: shape.xml becomes shape.tga
    // although that file exists, and no rename message is left.
    EXPECT_EQ(FileNameNew(Path(QStringLiteral("shape.xml")), QStringLiteral(".tga")), taken);  // no disk check
    EXPECT_TRUE(FileNameNewMsg.isEmpty());
    dialogs.Yes = true;
    EXPECT_TRUE(OverWriteDlg(taken));
    dialogs.Yes = false;
    EXPECT_FALSE(OverWriteDlg(taken));
    // A file that does not exist is answered yes without a question, so the three calls above
    // asked only twice.
    EXPECT_TRUE(OverWriteDlg(free));
    ASSERT_EQ(dialogs.Questions.size(), 2u);
    EXPECT_EQ(dialogs.Questions[0], QStringLiteral("shape.tga already exists.\r\nDo you want to replace it?"));

    Settings.FileOverWrite = false;
    dialogs.Questions.clear();
    // With overwriting off, nothing is asked and the answer is yes.
    EXPECT_TRUE(OverWriteDlg(taken));
    EXPECT_TRUE(dialogs.Questions.empty());

    // Without a window nothing is replaced.
    Settings.FileOverWrite = true;
    IODialogs = &NoWindowDialogs;
    EXPECT_FALSE(OverWriteDlg(taken));
}

// One question for all the files of a save: it names each file that exists,
// in the order given, and none that does not; its answer holds for all.
TEST_F(FileNaming, ASaveOfSeveralFilesAsksOnceAboutThoseThatExist) {
    Touch(QStringLiteral("prim-low.dae"));
    Touch(QStringLiteral("prim-tx.png"));
    // Turns bare names into paths inside the test directory, where only prim-low.dae and
    // prim-tx.png exist.
    const auto names = [this](std::initializer_list<const char*> Names) {
        QStringList out;
        for (const char* n : Names) out << Path(QLatin1String(n));
        return out;
    };
    struct Case {
        QStringList Files;
        bool OverWrite, Yes;
        QString Question;  // empty: nothing is asked
        bool Result;
    };
    // The question lists only the files that exist, once each even when prim-tx.png is given
    // twice, in the order they were first given. One file is asked about with "it", more than one
    // with "them". With overwriting off, or with no files, nothing is asked and the answer is yes.
    const Case cases[] = {
        {names({"prim-lowest.dae", "prim-high.dae"}), true, false, {}, true},
        {names({"prim-lowest.dae", "prim-low.dae"}), true, false,
         QStringLiteral("prim-low.dae already exists.\r\nDo you want to replace it?"), false},
        {names({"prim-tx.png", "prim-lowest.dae", "prim-low.dae", "prim-tx.png"}), true, true,
         QStringLiteral("prim-tx.png already exists.\r\nprim-low.dae already exists.\r\nDo you want to replace them?"),
         true},
        {names({"prim-tx.png", "prim-low.dae"}), true, false,
         QStringLiteral("prim-tx.png already exists.\r\nprim-low.dae already exists.\r\nDo you want to replace them?"),
         false},
        {names({"prim-tx.png", "prim-low.dae"}), false, false, {}, true},
        {{}, true, false, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Files.join(u' ').toStdString());
        Settings.FileOverWrite = c.OverWrite;
        dialogs.Yes = c.Yes;
        dialogs.Questions.clear();
        EXPECT_EQ(OverWriteDlg(c.Files), c.Result);
        // Each case asks once at most, however many of its files exist.
        EXPECT_EQ(dialogs.Questions, c.Question.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.Question});
    }
}

TEST_F(FileNaming, RenamesOfOneSaveAreShownTogetherOnce) {
    Settings.FileOverWrite = false;
    Touch(QStringLiteral("map.tga"));
    Touch(QStringLiteral("map.txt"));
    FileNameNew(Path(QStringLiteral("map")), QStringLiteral(".tga"));
    FileNameNew(Path(QStringLiteral("map")), QStringLiteral(".txt"));
    // Both renames are shown as one warning, joined by CR LF in the order they were made. Showing
    // it also clears FileNameNewMsg, so the second call finds nothing and shows nothing.
    FileNameNewDlg();
    ASSERT_EQ(dialogs.Warnings.size(), 1u);
    EXPECT_EQ(dialogs.Warnings[0], QStringLiteral("File name was renamed to \"map_001.tga\".\r\n"
                                                  "File name was renamed to \"map_001.txt\"."));
    EXPECT_TRUE(FileNameNewMsg.isEmpty());
    FileNameNewDlg();
    EXPECT_EQ(dialogs.Warnings.size(), 1u);
}

// FileNameAdd drops only the last extension of the file name: not a dot in a directory
// (/d.v2/shape), nor an earlier one (shape.obj.dae keeps .obj). It then adds Suffix unless the
// name already ends with it (shape-tx stays shape-tx, while a-tx-b gets it), and appends Ext last.
TEST(FileNameAdd, EndsWithSuffixAndExtension) {
    struct Case {
        const char *Name, *Suffix, *Ext, *Result;
    };
    for (const Case& c :
         {Case{"/d/shape.dae", "-tx", "", "/d/shape-tx"}, Case{"/d/shape-tx.dae", "-tx", "", "/d/shape-tx"},
          Case{"/d/a-tx-b.dae", "-tx", "", "/d/a-tx-b-tx"}, Case{"/d/shape.dae", "-tx", ".png", "/d/shape-tx.png"},
          Case{"/d.v2/shape", "-tx", "", "/d.v2/shape-tx"}, Case{"/d/shape.obj.dae", "-tx", "", "/d/shape.obj-tx"}}) {
        EXPECT_EQ(FileNameAdd(QString::fromLatin1(c.Name), QString::fromLatin1(c.Suffix), QString::fromLatin1(c.Ext)),
                  QString::fromLatin1(c.Result))
            << c.Name;
    }
}

// Reuses the FileNaming set-up. The filter pairs each description with its pattern, giving five
// entries, two of which share *.obj.
class FormatChooser : public FileNaming {
protected:
    const QString filter = QStringLiteral("TGA|*.tga|OBJ Triangles|*.obj|OBJ Quads|*.obj|XML|*.xml|COLLADA|*.dae");
};

// Execute takes and answers a 1-based filter index, while the combo box is 0-based: opened at 5 it
// selects item 4, and item 1 chosen answers 2.
TEST_F(FormatChooser, ShowsDescriptionsAndAnswersTheChosenIndex) {
    dialogs.Chooser = [](TFMXFileFormatDlg& d) {
        EXPECT_EQ(d.ComboBox1.Items,
                  QStringList({QStringLiteral("TGA"), QStringLiteral("OBJ Triangles"), QStringLiteral("OBJ Quads"),
                               QStringLiteral("XML"), QStringLiteral("COLLADA")}));
        EXPECT_EQ(d.ComboBox1.ItemIndex, 4);
        d.ComboBox1.ItemIndex = 1;
        return true;
    };
    EXPECT_EQ(FMXFileFormatDlg.Execute(filter, 5), 2);

    // "Last" returns to the entry the chooser was opened with.
    dialogs.Chooser = [](TFMXFileFormatDlg& d) {
        d.ComboBox1.ItemIndex = 0;
        d.BDefaultClick();
        return true;
    };
    EXPECT_EQ(FMXFileFormatDlg.Execute(filter, 5), 5);

    dialogs.Chooser = [](TFMXFileFormatDlg&) { return false; };
    // A cancelled chooser answers -1, whatever index it was opened with.
    EXPECT_EQ(FMXFileFormatDlg.Execute(filter, 2), -1);
}

// A stored filter index outside the filter opens the chooser at the first
// entry, so OK always answers an entry of the filter.
TEST_F(FormatChooser, OddFilters) {
    // Shown counts how often the chooser was opened; Items is the list it built.
    struct Case {
        const char* Filter;
        int Index;
        int Result;
        int Shown;
        int Selected;  // the item selected when the chooser shows
        QStringList Items;
    };
    const QStringList ab{QStringLiteral("A"), QStringLiteral("B")};
    // A filter with no description|pattern pair, such as TGA or an empty one, yields no items, so
    // the chooser is not shown and -1 is answered. A description with no pattern at the end (C) is
    // dropped, and spaces inside a description are kept. Indexes 3, 7, 0 and -4 lie outside the
    // two entries and open at item 0.
    for (const Case& c : {Case{"TGA", 1, -1, 0, -1, {}}, Case{"", 1, -1, 0, -1, {}},
                          Case{"A B|*.a|C", 1, 1, 1, 0, {QStringLiteral("A B")}}, Case{"A|*.a|B|*.b", 2, 2, 1, 1, ab},
                          Case{"A|*.a|B|*.b", 3, 1, 1, 0, ab}, Case{"A|*.a|B|*.b", 7, 1, 1, 0, ab},
                          Case{"A|*.a|B|*.b", 0, 1, 1, 0, ab}, Case{"A|*.a|B|*.b", -4, 1, 1, 0, ab}}) {
        SCOPED_TRACE(testing::Message() << c.Filter << " at " << c.Index);
        // Reset so that Shown counts only this case's openings.
        dialogs.Choosers = 0;
        int selected = -1;
        dialogs.Chooser = [&](TFMXFileFormatDlg& d) {
            selected = d.ComboBox1.ItemIndex;
            return true;
        };
        EXPECT_EQ(FMXFileFormatDlg.Execute(QString::fromLatin1(c.Filter), c.Index), c.Result);
        EXPECT_EQ(dialogs.Choosers, c.Shown);
        EXPECT_EQ(selected, c.Selected);
        EXPECT_EQ(FMXFileFormatDlg.ComboBox1.Items, c.Items);
    }

    // "Last" goes back to the first entry too.
    dialogs.Chooser = [](TFMXFileFormatDlg& d) {
        d.ComboBox1.ItemIndex = 1;
        d.BDefaultClick();
        return true;
    };
    // Opened at 9, outside the two entries, the chooser's starting entry is the first, so going
    // back answers 1 even after item 1 was picked.
    EXPECT_EQ(FMXFileFormatDlg.Execute(QStringLiteral("A|*.a|B|*.b"), 9), 1);
}

// The save dialog opens on the filter of the format just picked, whatever
// the filter it was last used with; cancelled, it leaves the index alone.
TEST_F(FormatChooser, SaveDialogFollowsTheChooser) {
    TSaveDlg save{filter, 1, {}, {}};
    dialogs.Chooser = [](TFMXFileFormatDlg&) { return false; };
    EXPECT_FALSE(FMXSaveDlgExecute(save));
    // A cancelled chooser ends the save before the save dialog opens.
    EXPECT_EQ(dialogs.Saves, 0);

    dialogs.Chooser = [](TFMXFileFormatDlg& d) {
        d.ComboBox1.ItemIndex = 3;
        return true;
    };
    std::vector<int> shown;
    dialogs.Save = [&](TSaveDlg& d) {
        shown.push_back(d.FilterIndex);
        d.FileName = QStringLiteral("/tmp/x.xml");
        d.FilterIndex = 1;  // whatever the platform dialog did with it
        return true;
    };
    EXPECT_TRUE(FMXSaveDlgExecute(save));
    // The chooser's item 3 becomes filter index 4, both when the save dialog opens and after it
    // closes, overriding the index the save dialog wrote back; the file name is taken from that
    // dialog.
    EXPECT_EQ(save.FilterIndex, 4);
    EXPECT_EQ(save.FileName, QStringLiteral("/tmp/x.xml"));

    dialogs.Chooser = [](TFMXFileFormatDlg& d) {
        d.ComboBox1.ItemIndex = 1;
        return true;
    };
    dialogs.Save = [&](TSaveDlg& d) {
        shown.push_back(d.FilterIndex);
        d.FilterIndex = 5;
        return false;
    };
    EXPECT_FALSE(FMXSaveDlgExecute(save));
    // Cancelled, the save keeps index 4 from the last completed save, dropping both the chooser's
    // pick of 2 and the dialog's 5.
    EXPECT_EQ(save.FilterIndex, 4);
    // Each save dialog opened on the index just chosen.
    EXPECT_EQ(shown, std::vector<int>({4, 2}));
}

TEST(FormatChooserPlacement, CentredOnTheMainWindowTruncated) {
    // The top left is the window's plus half the spare room, truncated: (801 - 300) / 2 = 250
    // gives x 350, and (600 - 201) / 2 = 199 gives y 249. When the dialog is wider than the
    // window, the spare room is -201, and -201 / 2 truncates toward zero to -100, not -101.
    EXPECT_EQ(TFMXFileFormatDlg::CentredPos(QRect(100, 50, 801, 600), QSize(300, 201)), QPoint(350, 249));
    EXPECT_EQ(TFMXFileFormatDlg::CentredPos(QRect(0, 0, 100, 100), QSize(301, 100)), QPoint(-100, 0));
}

}  // namespace
}  // namespace quorin
