// The File menu: a new shape, opening by extension through the open dialog or
// a dropped file, saving in the format chosen before the save dialog, Save
// Last, Setup and Exit.
#include "commands.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QUrl>
#include <filesystem>
#include <functional>

#include "file_bytes.h"
#include "file_formats.h"
#include "grid.h"
#include "message_boxes.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uColladaDlg.h"
#include "uFileIO.h"
#include "uMainFrm.h"
#include "uNewDlg.h"

namespace quorin {

// The handlers the rows below run.
void AFileNewExecute(TEditor& E);
void AFileLoadExecute(TEditor& E);
void AFileSaveExecute(TEditor& E);
void AFileSaveLastExecute(TEditor& E);
void AFileExitExecute(TEditor& E);

namespace {

// A format index outside the save filter (a stored FilterIndex from elsewhere,
// or the chooser confirmed with nothing selected) saves a TGA sculpt map
// rather than nothing at all.
int SaveFormatOf(int Index) { return Index >= sfTGA && Index <= SaveFormatCount ? Index : sfTGA; }

// Lets every drag over the middle pane in and hands a drop's files on.
class TDropFilter : public QObject {
public:
    TDropFilter(QObject* Parent, std::function<void(const QList<QUrl>&)> OnDrop)
        : QObject(Parent), Drop(std::move(OnDrop)) {}

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override {
        switch (e->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
                static_cast<QDragMoveEvent*>(e)->acceptProposedAction();
                return true;
            case QEvent::Drop: {
                auto* drop = static_cast<QDropEvent*>(e);
                drop->acceptProposedAction();
                const QList<QUrl> urls = drop->mimeData()->urls();
                Drop(urls);
                return true;
            }
            default:
                return QObject::eventFilter(Watched, e);
        }
    }

private:
    std::function<void(const QList<QUrl>&)> Drop;
};

// Save Last is shown once this run has saved, and names the file it will
// write; the stored caption stays until there is a file to name.
TCommandState AFileSaveLastUpdate(const TCommandContext& C, int) {
    TCommandState s;
    s.Visible = C.StType >= 0;
    if (!C.Settings->SclpFile.empty()) {
        QString name = QFileInfo(QString::fromStdString(C.Settings->SclpFile)).fileName();
        name.replace(u'&', QStringLiteral("&&"));  // a file name's "&" is no shortcut mark
        s.Caption = QStringLiteral("Save \"") + name + u'"';
    }
    return s;
}

}  // namespace

// The File menu's commands; Exit is the platform's standard exit command.
constexpr TCommand FileRows[] = {
    {.Name = "AFileNew", .Caption = "New ...", .Execute = Run<&AFileNewExecute>, .Field = &TMenus::AFileNew},
    {.Name = "AFileLoad", .Caption = "Open ...", .Execute = Run<&AFileLoadExecute>, .Field = &TMenus::AFileLoad},
    {.Name = "AFileSaveLast",
     .Caption = "Save Last",
     .ShortCut = "Ctrl+S",
     .Execute = Run<&AFileSaveLastExecute>,
     .State = AFileSaveLastUpdate,
     .Field = &TMenus::AFileSaveLast},
    {.Name = "AFileSave",
     .Caption = "Save ...",
     .ShortCut = "Ctrl+Alt+S",
     .Execute = Run<&AFileSaveExecute>,
     .Field = &TMenus::AFileSave},
    {.Name = "AFileSetup", .Caption = "Setup ...", .Execute = Run<&AFileSetupExecute>, .Field = &TMenus::AFileSetup},
    {.Name = "AFileExit",
     .Caption = "Exit",
     .ShortCut = "Ctrl+Q",
     .Execute = Run<&AFileExitExecute>,
     .Field = &TMenus::AFileExit,
     .Role = QAction::QuitRole,
     .Hint = "Exit"},
};

constexpr TMenuItem FileMenu[] = {
    {"AFileNew"},  {"AFileLoad"},  {"AFileSaveLast"}, {"AFileSave"},
    MenuSeparator, {"AFileSetup"}, MenuSeparator,     {"AFileExit"},
};

constexpr TMenuLayout FileMenus[] = {{&TMenus::MFile, FileMenu}};

TCommandGroup FileCommands() { return {FileRows, FileMenus}; }

QString SaveFailedText(const QString& Name, const TIOResult& Result) {
    QString text = u'"' + QFileInfo(Name).fileName() + QStringLiteral("\" can't be saved.");
    if (!Result.Message.isEmpty()) text += QStringLiteral("\r\n") + Result.Message;
    return text;
}

void TMainFrm::Layout3DropInit() {
    Middle.Layout3->setAcceptDrops(true);
    Middle.Layout3->installEventFilter(new TDropFilter(
        this, [this](const QList<QUrl>& Urls) { SafeCall(this, [this, &Urls] { Ed.Layout3DragDrop(Urls); }); }));
}

void AFileNewExecute(TEditor& E) {
    if (!NewDlg || !NewDlg->Execute(E.CS.ScType, E.CS.CPMaxI - 1, E.CS.CPMaxJ - 1)) return;
    E.ShapeNew(TScType(NewDlg->SType), NewDlg->SWidth, NewDlg->SHeight);
}

void TEditor::ShapeNew(TScType ScType, int MaxI, int MaxJ) {
    StInit(ScType, MaxI, MaxJ);
    EPageInit();
    TxInit(true);
    // The earlier states stay in the ring: Undo returns to the shape before.
    UBufSet(UBuf, CS);
    UpdateAll();
    Frm.Middle.TabControl1->setCurrentIndex(0);
}

void TEditor::OpenDialog1FileNameSet(const std::string& FileName) {
    std::error_code ec;
    const bool exists = !FileName.empty() && std::filesystem::is_regular_file(FileName, ec);
    OpenDialog1.FileName = exists ? QString::fromStdString(FileName) : QString();
}

void AFileLoadExecute(TEditor& E) {
    E.OpenDialog1FileNameSet(Settings.SclpFile);
    E.OpenDialog1.Title = QStringLiteral("Load Scultped Prim Texture");
    E.OpenDialog1.Filter = OpenFilterText();
    if (!OpenFileDlg(&E.Frm, E.OpenDialog1)) return;
    E.StLoadEx(ToPath(E.OpenDialog1.FileName), OpenTypeHint(E.OpenDialog1.FilterIndex));
}

void TEditor::StLoadEx(const std::filesystem::path& FileName, int TypeHint) {
    if (!StLoad(FileName, TypeHint)) return;
    Settings.SclpFile = FileName.string();
    UBufSet(UBuf, CS);
    // The current tab's page is made current again for the new tab set.
    TabControl1Change();
}

bool TEditor::Layout3DragDrop(const QList<QUrl>& Urls) {
    if (Urls.size() != 1 || !Urls.constFirst().isLocalFile()) return false;
    StLoadEx(ToPath(Urls.constFirst().toLocalFile()), 0);
    return true;
}

void AFileSaveExecute(TEditor& E) {
    if (Settings.ViewLevel != 1)
        WarningDlg(&E.Frm, QStringLiteral("View Level is not Near.\rPlease set View Level to Near and check the global "
                                          "image of a sculpted Prim saved."));
    E.SaveDialog1.Title = QStringLiteral("Save Sclpted Prims");
    E.SaveDialog1.Filter = SaveFilterText();
    E.SaveDialog1.FilterIndex = SaveFormatOf(Settings.FilterIndex);
    E.SaveDialog1.FileName =
        Settings.SclpFile.empty() ? QString() : ChangeFileExt(QString::fromStdString(Settings.SclpFile), {});
    if (!FMXSaveDlgExecute(E.SaveDialog1)) return;
    E.StType = SaveFormatOf(E.SaveDialog1.FilterIndex);
    E.StSave(E.SaveDialog1.FileName);
    Settings.FilterIndex = E.StType;
}

void AFileSaveLastExecute(TEditor& E) {
    if (E.StType >= 0) E.StSave(QString::fromStdString(Settings.SclpFile));
}

void AFileExitExecute(TEditor& E) { E.Frm.close(); }

void TEditor::StSave(const QString& FileName) {
    FileNameNewMsg.clear();
    const TShapeFormat& format = SaveFormat(SaveFormatOf(StType));
    QString name = FileName;
    TIOResult result;
    // The COLLADA options decide which files are written, so they come before
    // the question; Cancel writes nothing and asks nothing, and the name stays
    // as chosen. One question names every file the save would replace; the
    // names are then given once and the writer writes exactly them.
    if (!format.Options || (ColladaDlg && ColladaDlg->Execute())) {
        name = ChangeFileExt(name, QLatin1String(format.Ext));
        if (OverWriteDlg(format.Names(CS, name, PlainName).Files)) result = SaveShape(format, CS, name);
    }
    if (!result.Ok()) ErrorDlg(&Frm, SaveFailedText(name, result));
    FileNameNewDlg();
    Settings.SclpFile = name.toStdString();
}

}  // namespace quorin
