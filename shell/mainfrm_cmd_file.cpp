// The File menu: a new shape, opening by extension through the open dialog or
// a dropped file, saving in the format chosen before the save dialog, Save
// Last, Setup and Exit.
#include "uMainFrm.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTabBar>
#include <QUrl>
#include <array>
#include <filesystem>
#include <functional>

#include "file_bytes.h"
#include "uColladaDlg.h"
#include "uFileIO.h"
#include "uGrid.h"
#include "uMessages.h"
#include "uNewDlg.h"
#include "uScCollada.h"
#include "uSculptMap.h"
#include "uSettings.h"
#include "uTexture.h"

namespace quorin {

namespace {

struct TFilterEntry {
    const char* Text;
    const char* Pattern;
};

// The open dialog's filter index minus 8 is the load's type hint: the first
// seven detect the stitching type, the last four force it.
constexpr std::array<TFilterEntry, 11> OpenFilter{{
    {"All File", "*.tga;*.bmp;*.jpg;*.png;*.obj;*.xml"},
    {"BMP File", "*.bmp"},
    {"TGA File", "*.tga"},
    {"JPEG File", "*.jpg"},
    {"PNG File", "*.png"},
    {"OBJ File", "*.obj"},
    {"QUORIN XML File", "*.xml"},
    {"TGA File as Sphere", "*.tga"},
    {"TGA File as Torus", "*.tga"},
    {"TGA File as Plane", "*.tga"},
    {"TGA File as Cylinder", "*.tga"},
}};
constexpr int OpenHintBase = 8;

// The save dialog's filter; its index is the save format StType.
enum TSaveFormat { sfTGA = 1, sfOBJTriangles, sfOBJQuadrangles, sfXML, sfCollada };
constexpr std::array<TFilterEntry, 5> SaveFilter{{
    {"TGA File", "*.tga"},
    {"OBJ File(Mesh of Triangles)", "*.obj"},
    {"OBJ File(Mesh of Quadrangles)", "*.obj"},
    {"XML File", "*.xml"},
    {"Collada File", "*.dae"},
}};

// The extension a save format gives the name: its pattern without the "*".
QString ExtensionOf(const TFilterEntry& Entry) { return QString::fromLatin1(Entry.Pattern).mid(1); }

template <size_t N>
QString FilterText(const std::array<TFilterEntry, N>& Entries) {
    QStringList parts;
    for (const TFilterEntry& e : Entries) parts << QLatin1String(e.Text) << QLatin1String(e.Pattern);
    return parts.join(u'|');
}

// A format index outside the save filter (a stored FilterIndex from elsewhere,
// or the chooser confirmed with nothing selected) saves a TGA sculpt map
// rather than nothing at all.
int SaveFormatOf(int Index) { return Index >= sfTGA && Index <= sfCollada ? Index : sfTGA; }

// The files a TGA, OBJ or XML save writes for Name (with the format's
// extension) when none of their names is taken.
QStringList ShapeFiles(int Format, const QString& Name) {
    switch (Format) {
        case sfOBJTriangles:
        case sfOBJQuadrangles:
            return CSSaveToOBJFiles(Name);
        case sfXML:
            return {Name};
        default:
            return CPSaveToTGAFiles(CS, Name);
    }
}

// The TGA, OBJ and XML writers: Name arrives with the format's extension and
// returns the name written.
TIOResult WriteShape(int Format, QString& Name) {
    switch (Format) {
        case sfOBJTriangles:
        case sfOBJQuadrangles:
            return CSSaveToOBJ(CS, Name, Format == sfOBJTriangles);
        case sfXML:
            // Like every other format, a taken name becomes a free one when
            // overwriting is off; the document writer itself never renames.
            Name = FileNameNew(Name, QStringLiteral(".xml"));
            return CSSaveToXML(CS, Name);
        default:
            return CPSaveToTGA(CS, Name);
    }
}

// The texture beside the COLLADA documents named Name (.dae) while its name is free.
QString ColladaTextureName(const QString& Name) {
    return ChangeFileExt(FileNameAdd(Name, QStringLiteral("-tx"), {}), QStringLiteral(".png"));
}

// The COLLADA documents with the working texture as a PNG beside them. The
// options dialog comes first: its settings decide which files are written,
// so only then can the question name those that would be replaced. Cancel
// writes nothing and asks nothing, and Name stays as chosen.
TIOResult WriteCollada(QString& Name) {
    if (!ColladaDlg || !ColladaDlg->Execute()) return TIOResult::Success();
    Name = ChangeFileExt(Name, QStringLiteral(".dae"));
    if (!OverWriteDlg(QStringList{ColladaTextureName(Name)} + CSSaveToDAEFiles(Name))) return TIOResult::Success();
    Name = FileNameNew(Name, QStringLiteral(".dae"));
    QString texture = FileNameNew(ColladaTextureName(Name), QStringLiteral(".png"));
    if (TIOResult r = BitmapToFile(texture, TxBmp, true); !r.Ok()) return r;
    return CSSaveToDAE(CS, Name, texture);
}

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
    {.Name = "AFileNew",
     .Caption = "New ...",
     .Execute = Run<&TMainFrm::AFileNewExecute>,
     .Field = &TMainFrm::AFileNew},
    {.Name = "AFileLoad",
     .Caption = "Open ...",
     .Execute = Run<&TMainFrm::AFileLoadExecute>,
     .Field = &TMainFrm::AFileLoad},
    {.Name = "AFileSaveLast",
     .Caption = "Save Last",
     .ShortCut = "Ctrl+S",
     .Execute = Run<&TMainFrm::AFileSaveLastExecute>,
     .State = AFileSaveLastUpdate,
     .Field = &TMainFrm::AFileSaveLast},
    {.Name = "AFileSave",
     .Caption = "Save ...",
     .ShortCut = "Ctrl+Alt+S",
     .Execute = Run<&TMainFrm::AFileSaveExecute>,
     .Field = &TMainFrm::AFileSave},
    {.Name = "AFileSetup",
     .Caption = "Setup ...",
     .Execute = Run<&TMainFrm::AFileSetupExecute>,
     .Field = &TMainFrm::AFileSetup},
    {.Name = "AFileExit",
     .Caption = "Exit",
     .ShortCut = "Ctrl+Q",
     .Execute = Run<&TMainFrm::AFileExitExecute>,
     .Field = &TMainFrm::AFileExit,
     .Role = QAction::QuitRole,
     .Hint = "Exit"},
};

constexpr TMenuItem FileMenu[] = {
    {"AFileNew"},  {"AFileLoad"},  {"AFileSaveLast"}, {"AFileSave"},
    MenuSeparator, {"AFileSetup"}, MenuSeparator,     {"AFileExit"},
};

constexpr TMenuLayout FileMenus[] = {{&TMainFrm::MFile, FileMenu}};

TCommandGroup TMainFrm::FileCommands() { return {FileRows, FileMenus}; }

QString TMainFrm::SaveFailedText(const QString& Name, const TIOResult& Result) {
    QString text = u'"' + QFileInfo(Name).fileName() + QStringLiteral("\" can't be saved.");
    if (!Result.Message.isEmpty()) text += QStringLiteral("\r\n") + Result.Message;
    return text;
}

void TMainFrm::Layout3DropInit() {
    Layout3->setAcceptDrops(true);
    Layout3->installEventFilter(new TDropFilter(
        this, [this](const QList<QUrl>& Urls) { SafeCall(this, [this, &Urls] { Layout3DragDrop(Urls); }); }));
}

void TMainFrm::AFileNewExecute() {
    if (!NewDlg || !NewDlg->Execute(CS.ScType, CS.CPMaxI - 1, CS.CPMaxJ - 1)) return;
    ShapeNew(TScType(NewDlg->SType), NewDlg->SWidth, NewDlg->SHeight);
}

void TMainFrm::ShapeNew(TScType ScType, int MaxI, int MaxJ) {
    StInit(ScType, MaxI, MaxJ);
    EPageInit();
    TxInit(true);
    // The earlier states stay in the ring: Undo returns to the shape before.
    UBufSet(UBuf, CS);
    UpdateAll();
    TabControl1->setCurrentIndex(0);
}

void TMainFrm::OpenDialog1FileNameSet(const std::string& FileName) {
    std::error_code ec;
    const bool exists = !FileName.empty() && std::filesystem::is_regular_file(FileName, ec);
    OpenDialog1.FileName = exists ? QString::fromStdString(FileName) : QString();
}

void TMainFrm::AFileLoadExecute() {
    OpenDialog1FileNameSet(Settings.SclpFile);
    OpenDialog1.Title = QStringLiteral("Load Scultped Prim Texture");
    OpenDialog1.Filter = FilterText(OpenFilter);
    if (!OpenFileDlg(this, OpenDialog1)) return;
    StLoadEx(ToPath(OpenDialog1.FileName), OpenDialog1.FilterIndex - OpenHintBase);
}

void TMainFrm::StLoadEx(const std::filesystem::path& FileName, int TypeHint) {
    if (!StLoad(FileName, TypeHint)) return;
    Settings.SclpFile = FileName.string();
    UBufSet(UBuf, CS);
    // The current tab's page is made current again for the new tab set.
    TabControl1Change();
}

bool TMainFrm::Layout3DragDrop(const QList<QUrl>& Urls) {
    if (Urls.size() != 1 || !Urls.constFirst().isLocalFile()) return false;
    StLoadEx(ToPath(Urls.constFirst().toLocalFile()), 0);
    return true;
}

void TMainFrm::AFileSaveExecute() {
    if (Settings.ViewLevel != 1)
        WarningDlg(this, QStringLiteral("View Level is not Near.\rPlease set View Level to Near and check the global "
                                        "image of a sculpted Prim saved."));
    SaveDialog1.Title = QStringLiteral("Save Sclpted Prims");
    SaveDialog1.Filter = FilterText(SaveFilter);
    SaveDialog1.FilterIndex = SaveFormatOf(Settings.FilterIndex);
    SaveDialog1.FileName =
        Settings.SclpFile.empty() ? QString() : ChangeFileExt(QString::fromStdString(Settings.SclpFile), {});
    if (!FMXSaveDlgExecute(SaveDialog1)) return;
    StType = SaveFormatOf(SaveDialog1.FilterIndex);
    StSave(SaveDialog1.FileName);
    Settings.FilterIndex = StType;
}

void TMainFrm::AFileSaveLastExecute() {
    if (StType >= 0) StSave(QString::fromStdString(Settings.SclpFile));
}

void TMainFrm::AFileExitExecute() { close(); }

void TMainFrm::StSave(const QString& FileName) {
    FileNameNewMsg.clear();
    const int format = SaveFormatOf(StType);
    QString name = FileName;
    TIOResult result;
    if (format == sfCollada) {
        result = WriteCollada(name);
    } else {
        name = ChangeFileExt(name, ExtensionOf(SaveFilter[format - 1]));
        if (OverWriteDlg(ShapeFiles(format, name))) result = WriteShape(format, name);
    }
    if (!result.Ok()) ErrorDlg(this, SaveFailedText(name, result));
    FileNameNewDlg();
    Settings.SclpFile = name.toStdString();
}

}  // namespace quorin
