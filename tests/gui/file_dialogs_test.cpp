// The shell's side of the file dialogs: the format chooser form, the answers
// to the writers' questions, and the platform open and save dialogs.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "DialogTest.h"
#include "TempDir.h"
#include "file_dialogs.h"
#include "message_boxes.h"
#include "uFileFormatDlg.h"
#include "uFileIO.h"

namespace quorin::test {
namespace {

const QString Filter = QStringLiteral("TGA File|*.tga|OBJ File(Mesh of Triangles)|*.obj|XML File|*.xml");

class FileFormatFormTest : public SettingsTest {
protected:
    void SetUp() override {
        SettingsTest::SetUp();
        main.setGeometry(100, 80, 901, 701);
        FileFormatForm = &form;
        IODialogs = &ShellIODialogs;
    }
    void TearDown() override {
        FileFormatForm = nullptr;
        IODialogs = &NoWindowDialogs;
        SettingsTest::TearDown();
    }
    QMainWindow main;
    TFileFormatForm form{&main};
    TFMXFileFormatDlg chooser;
};

TEST_F(FileFormatFormTest, ShowsTheFormatsAndAnswersThePick) {
    struct Case {
        int Opened;  // filter index the chooser opens with
        std::function<void(TFileFormatForm&)> Act;
        int Answer;
    };
    const Case cases[] = {
        {3, [](TFileFormatForm& f) { f.BOK->click(); }, 3},
        {3,
         [](TFileFormatForm& f) {
             f.ComboBox1->setCurrentIndex(0);
             f.BOK->click();
         },
         1},
        // "Last" goes back to the format the chooser was opened with.
        {2,
         [](TFileFormatForm& f) {
             f.ComboBox1->setCurrentIndex(2);
             f.BDefault->click();
             EXPECT_EQ(f.ComboBox1->currentIndex(), 1);
             f.BOK->click();
         },
         2},
        {2,
         [](TFileFormatForm& f) {
             f.ComboBox1->setCurrentIndex(2);
             f.BCancel->click();
         },
         -1},
        // Opened outside the filter: the first entry is selected.
        {7, [](TFileFormatForm& f) { f.BOK->click(); }, 1},
        {0,
         [](TFileFormatForm& f) {
             f.ComboBox1->setCurrentIndex(2);
             f.BDefault->click();
             EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
             f.BOK->click();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Opened);
        WhenShown(form, [&] {
            EXPECT_EQ(form.windowTitle(), "File Format");
            EXPECT_EQ(form.Label1->text(), "File Format");
            EXPECT_EQ(form.BOK->text(), "OK");
            EXPECT_EQ(form.BCancel->text(), "Cancel");
            EXPECT_EQ(form.BDefault->text(), "Last");
            EXPECT_EQ(Items(*form.ComboBox1), QStringList({"TGA File", "OBJ File(Mesh of Triangles)", "XML File"}));
            EXPECT_EQ(form.ComboBox1->currentIndex(), c.Opened >= 1 && c.Opened <= 3 ? c.Opened - 1 : 0);
            ExpectCentredOn(form, main);
            c.Act(form);
        });
        EXPECT_EQ(chooser.Execute(Filter, c.Opened), c.Answer);
    }
}

TEST_F(FileFormatFormTest, WithoutTheFormNothingIsChosen) {
    FileFormatForm = nullptr;
    EXPECT_EQ(chooser.Execute(Filter, 1), -1);
}

class ShellIODialogsTest : public SettingsTest {
protected:
    void TearDown() override {
        WarningYesNoDlg = PlatformWarningYesNoDlg;
        WarningDlg = PlatformWarningDlg;
        ErrorDlg = PlatformErrorDlg;
        SaveFileDlg = PlatformSaveFileDlg;
        IODialogs = &NoWindowDialogs;
        FileIOMessage = nullptr;
        ShellIODialogs = TShellIODialogs{};
        SettingsTest::TearDown();
    }
    QStringList Asked, Warned, Failed;
};

TEST_F(ShellIODialogsTest, TheWritersQuestionsBecomeMessageBoxes) {
    bool answer = false;
    WarningYesNoDlg = [&](QWidget*, const QString& Text) {
        Asked << Text;
        return answer;
    };
    WarningDlg = [&](QWidget*, const QString& Text) { Warned << Text; };
    ErrorDlg = [&](QWidget*, const QString& Text) { Failed << Text; };
    InstallFileIODialogs();
    EXPECT_EQ(IODialogs, &ShellIODialogs);

    TempDir dir;
    WriteFileText(dir / "taken.tga", "x");
    Settings.FileOverWrite = true;
    const QString taken = QString::fromStdString((dir / "taken.tga").string());
    EXPECT_FALSE(OverWriteDlg(taken));
    answer = true;
    EXPECT_TRUE(OverWriteDlg(taken));
    EXPECT_EQ(Asked, QStringList(2, "taken.tga already exists.\r\nDo you want to replace it?"));

    Settings.FileOverWrite = false;
    FileNameNewMsg.clear();
    FileNameNew(taken, QStringLiteral(".tga"));
    FileNameNewDlg();
    EXPECT_EQ(Warned, QStringList({"File name was renamed to \"taken_001.tga\"."}));

    // The XML reader reports through FileIOMessage.
    FileIOMessage("XML Read Error: no root");
    EXPECT_EQ(Failed, QStringList({"XML Read Error: no root"}));
}

TEST(PlatformFileDialogs, ShowTitleFilterAndStartAndAnswerTheChoice) {
    TempDir dir;
    WriteFileText(dir / "a.tga", "x");
    const QString folder = QString::fromStdString(dir.Path().string());

    TOpenDlg open{Filter, 2, QString::fromStdString((dir / "a.tga").string()), QStringLiteral("Open it")};
    WhenModal<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Open it");
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(d.nameFilters(),
                  QStringList({"TGA File (*.tga)", "OBJ File(Mesh of Triangles) (*.obj)", "XML File (*.xml)"}));
        EXPECT_EQ(d.selectedNameFilter(), "OBJ File(Mesh of Triangles) (*.obj)");
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(folder).canonicalPath());
        d.selectNameFilter("TGA File (*.tga)");
        d.selectFile(folder + "/a.tga");
        static_cast<QDialog&>(d).accept();
    });
    ASSERT_TRUE(PlatformOpenFileDlg(nullptr, open));
    EXPECT_EQ(QFileInfo(open.FileName).canonicalFilePath(), QFileInfo(folder + "/a.tga").canonicalFilePath());
    EXPECT_EQ(open.FilterIndex, 1);

    // A taken name is accepted without a question of the dialog's own: the
    // editor asks, and only when overwriting is on.
    TSaveDlg save{Filter, 3, folder + "/new", QStringLiteral("Save it")};
    WhenModal<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Save it");
        EXPECT_EQ(d.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(d.selectedNameFilter(), "XML File (*.xml)");
        // Accepting with the dialog's own question on would wait for an answer.
        ASSERT_TRUE(d.testOption(QFileDialog::DontConfirmOverwrite));
        d.selectFile(folder + "/a.tga");
        static_cast<QDialog&>(d).accept();
    });
    ASSERT_TRUE(PlatformSaveFileDlg(nullptr, save));
    EXPECT_EQ(QFileInfo(save.FileName).canonicalFilePath(), QFileInfo(folder + "/a.tga").canonicalFilePath());
    EXPECT_EQ(save.FilterIndex, 3);

    TSaveDlg cancelled{Filter, 1, {}, {}};
    WhenModal<QFileDialog>([](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(PlatformSaveFileDlg(nullptr, cancelled));
    EXPECT_TRUE(cancelled.FileName.isEmpty());
}

}  // namespace
}  // namespace quorin::test
