// Pictures of the real window for people to look at: every page of a sphere
// and of a torus, the third pane, the 3D preview with a target, and each
// dialog shown over the window. Each picture is written as a PNG, read back
// and checked to show something: the expected size, and in the part that
// holds the content more than one flat colour.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "DialogTest.h"
#include "MenuFixture.h"
#include "plug_setup_base.h"
#include "preview_3d.h"
#include "uColladaDlg.h"
#include "uFileFormatDlg.h"
#include "uMirrorDlg.h"
#include "uNewDlg.h"
#include "uObjectsDlg.h"
#include "uPlugInDlg.h"
#include "uPropertyDlg.h"
#include "uReg.h"

namespace quorin::test {
namespace {

namespace fs = std::filesystem;

const fs::path ShotDir = QUORIN_SCREENSHOT_DIR;
const QSize WindowSize(1280, 900);

// Each run starts from an empty folder, so nothing left from an earlier run
// passes for a picture of this one.
class FreshShotDir : public ::testing::Environment {
public:
    void SetUp() override {
        fs::remove_all(ShotDir);
        fs::create_directories(ShotDir);
    }
};
[[maybe_unused]] const auto* const freshShotDir = ::testing::AddGlobalTestEnvironment(new FreshShotDir);

// How much a part of a picture varies: its distinct colours and the share of
// its commonest colour.
struct TVariety {
    int Colours = 0;
    double Commonest = 1;
};

TVariety Variety(const QImage& Picture, QRect Part) {
    const QImage img = Picture.convertToFormat(QImage::Format_RGB32);
    Part &= img.rect();
    std::unordered_map<QRgb, int> count;
    for (int y = Part.top(); y <= Part.bottom(); ++y)
        for (int x = Part.left(); x <= Part.right(); ++x) ++count[img.pixel(x, y)];
    TVariety v;
    v.Colours = int(count.size());
    int most = 0;
    for (const auto& [colour, n] : count) most = std::max(most, n);
    if (!Part.isEmpty()) v.Commonest = double(most) / (double(Part.width()) * Part.height());
    return v;
}

// A part that shows something: a few colours, and the commonest one leaves
// at least one pixel in a hundred to the others.
void ExpectNotBlank(const QImage& Picture, const QRect& Content, const std::string& What) {
    ASSERT_FALSE(Content.isEmpty()) << What;
    const TVariety v = Variety(Picture, Content);
    EXPECT_GE(v.Colours, 4) << What << ": hardly any colours";
    EXPECT_LE(v.Commonest, 0.99) << What << ": one flat colour";
}

// Writes Picture as File in the screenshot folder and checks the file read
// back: the picture's size and content where Content says. Answers what was read.
QImage Keep(const std::string& File, const QImage& Picture, const QRect& Content) {
    const QString path = QString::fromStdString((ShotDir / File).string());
    // A light compression: the pictures are written often and looked at rarely.
    EXPECT_TRUE(Picture.save(path, "PNG", 70)) << File;
    const QImage read(path);
    EXPECT_EQ(read.size(), Picture.size()) << File;
    ExpectNotBlank(read, Content, File);
    return read;
}

// Where a child widget lies in a grab of the window.
QRect RectIn(const QWidget& Window, const QWidget& Child) {
    return QRect(Child.mapTo(&Window, QPoint(0, 0)), Child.size());
}

// A file-name word of each page kind.
const char* PageFileWord(TEPage Kind) {
    constexpr const char* Words[pBMP + 1] = {"freeform",  "lathe", "extrusion", "bend",
                                             "torusbend", "sweep", "texture",   "pointtable"};
    return Kind <= pBMP ? Words[Kind] : "none";
}

class Screenshots : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        NewDlg = newShape.get();
        MirrorDlg = mirror.get();
        ObjectsDlg = objects.get();
        PropertyDlg = property.get();
        ColladaDlg = collada.get();
        FileFormatForm = fileFormat.get();
        Place();
    }
    void TearDown() override {
        NewDlg = nullptr;
        MirrorDlg = nullptr;
        ObjectsDlg = nullptr;
        PropertyDlg = nullptr;
        ColladaDlg = nullptr;
        FileFormatForm = nullptr;
        MenuTest::TearDown();
    }

    // The window at the pictures' size, its idle work done.
    void Place() {
        frm->setGeometry(QRect(QPoint(40, 40), WindowSize));
        Settle(*frm);
        ASSERT_EQ(frm->size(), WindowSize);
    }

    // The window as it shows, the preview's frame included.
    QImage Window() const { return frm->Left.Viewport3D1->GrabWithFrame(*frm); }

    // A new shape of stitching type Type through File > New.
    void NewShape(TScType Type) {
        WhenShown(*newShape, [this, Type] {
            newShape->ComboBox1->setCurrentIndex(Type);
            newShape->ButtonOK->click();
        });
        Trigger("AFileNew");
        ASSERT_EQ(CS.ScType, Type);
    }

    // The setup's "The independent Bitmap tab" ticked, and the window started again.
    void RestartWithThirdPane() {
        frm.reset();
        Settings.ThreePanesDisplayNext = true;
        ASSERT_TRUE(SaveReg(false));
        Settings = TSettings{};
        frm = ShownFrm();
    }

    // The window with Dlg drawn where it shows over it, on a dark ground where
    // the dialog reaches beyond the window; Content becomes the dialog's place.
    QImage OverWindow(QDialog& Dlg, QRect& Content) const {
        const QRect main = frm->geometry(), own = Dlg.geometry();
        const QRect all = main | own;
        QImage picture(all.size(), QImage::Format_RGB32);
        picture.fill(QColor(48, 48, 48));
        QPainter p(&picture);
        p.drawImage(main.topLeft() - all.topLeft(), Window());
        p.drawImage(own.topLeft() - all.topLeft(), Dlg.grab().toImage());
        p.end();
        Content = QRect(own.topLeft() - all.topLeft(), own.size());
        return picture;
    }

    // Arms a picture of the next modal dialog, which must be of class Class
    // (or derive from it); Then runs after the picture. With Waits the dialog
    // may come after others (see WhenModal).
    void ShotOfNextDialog(const std::string& File, const char* Class, std::function<void(QDialog&)> Then = {},
                          int Waits = 0) {
        WhenModal<QDialog>(
            [this, File, Class, Then](QDialog& Dlg) {
                EXPECT_TRUE(Dlg.inherits(Class)) << File << ": " << Dlg.metaObject()->className();
                QRect content;
                const QImage picture = OverWindow(Dlg, content);
                Keep(File, picture, content);
                shots.push_back(File);
                if (Then) Then(Dlg);
            },
            Waits);
    }

    std::unique_ptr<TNewDlg> newShape = std::make_unique<TNewDlg>();
    std::unique_ptr<TMirrorDlg> mirror = std::make_unique<TMirrorDlg>();
    std::unique_ptr<TObjectsDlg> objects = std::make_unique<TObjectsDlg>();
    std::unique_ptr<TPropertyDlg> property = std::make_unique<TPropertyDlg>();
    std::unique_ptr<TColladaDlg> collada = std::make_unique<TColladaDlg>();
    std::unique_ptr<TFileFormatForm> fileFormat = std::make_unique<TFileFormatForm>();
    std::vector<std::string> shots;
};

TEST_F(Screenshots, EveryPageOfASphereAndATorus) {
    for (const auto& [type, name] : {std::pair{SCTYPE_SPHERE, "sphere"}, std::pair{SCTYPE_TORUS, "torus"}}) {
        SCOPED_TRACE(name);
        NewShape(type);
        // The window's tabs, made from the page table for this stitching type.
        std::vector<TEPage> offered;
        for (TEPage kind : frm->Ed.SPage)
            if (kind != pNone) offered.push_back(kind);
        ASSERT_FALSE(offered.empty());
        std::vector<QImage> panes;
        for (TEPage kind : offered) {
            ASSERT_TRUE(Page(kind)) << EPageCaption[kind];
            Settle(*frm);
            const QRect pane = RectIn(*frm, *frm->Middle.Image1);
            const QImage shot = Keep(std::string(name) + "-" + PageFileWord(kind) + ".png", Window(), pane);
            EXPECT_EQ(shot.size(), WindowSize);
            panes.push_back(shot.copy(pane));
        }
        // Each page draws a picture of its own, not the one before it.
        for (size_t a = 0; a < panes.size(); ++a)
            for (size_t b = a + 1; b < panes.size(); ++b)
                EXPECT_NE(panes[a], panes[b]) << PageFileWord(offered[a]) << " and " << PageFileWord(offered[b]);
    }
}

TEST_F(Screenshots, ThePointTableAsTheThirdPane) {
    RestartWithThirdPane();
    ASSERT_TRUE(Settings.ThreePanesDisplay);
    Place();
    for (const auto& [type, name] : {std::pair{SCTYPE_SPHERE, "sphere"}, std::pair{SCTYPE_TORUS, "torus"}}) {
        SCOPED_TRACE(name);
        NewShape(type);
        if (!frm->isPanel3Disp) frm->Third.SpeedButton2->click();
        Settle(*frm);
        ASSERT_TRUE(Shown(frm->Third.Image2));
        const QImage shot = Keep(std::string(name) + "-thirdpane.png", Window(), RectIn(*frm, *frm->Third.Image2));
        EXPECT_EQ(shot.size(), WindowSize);
        // The preview and the free-form page stay beside it.
        ExpectNotBlank(shot, RectIn(*frm, *frm->Middle.Image1), std::string(name) + "-thirdpane.png, middle pane");
        ExpectNotBlank(shot, RectIn(*frm, *frm->Left.Viewport3D1), std::string(name) + "-thirdpane.png, preview");
    }
}

// A rectangle in a test message.
std::string Text(const QRect& R) {
    return std::to_string(R.x()) + "," + std::to_string(R.y()) + " " + std::to_string(R.width()) + "x" +
           std::to_string(R.height());
}

// A readable name of a control in a test message: its class, and its text,
// its current item or its object name.
std::string ControlName(const QWidget* W) {
    QString text = W->property("text").toString();
    if (text.isEmpty()) text = W->property("currentText").toString();
    if (text.isEmpty()) text = W->property("title").toString();
    if (text.isEmpty()) text = W->objectName();
    return std::string(W->metaObject()->className()) + " \"" + text.toStdString() + "\"";
}

// What of the middle pane's bottom panel a user cannot read: a control that
// reaches out of the panel or the pane, one narrower than its caption needs,
// two that overlap.
std::vector<std::string> CutControls(const TMainFrm& Frm) {
    std::vector<std::string> faults;
    const QWidget& panel = *Frm.Middle.UPanel3;
    if (!Frm.Middle.Layout3->rect().contains(panel.geometry())) faults.push_back("the panel reaches out of the pane");
    std::vector<const QWidget*> shown;
    for (const QObject* child : panel.children())
        if (const auto* w = qobject_cast<const QWidget*>(child); w && w->isVisible()) shown.push_back(w);
    for (const QWidget* w : shown) {
        if (!panel.rect().contains(w->geometry())) faults.push_back(ControlName(w) + " reaches out of the panel");
        // Fixed sizes are the program's choice; a layout squeezes the others.
        if (w->minimumWidth() != w->maximumWidth() && w->width() < w->sizeHint().width())
            faults.push_back(ControlName(w) + " is " + std::to_string(w->width()) + " wide of " +
                             std::to_string(w->sizeHint().width()));
        for (const QWidget* other : shown)
            if (w < other && w->geometry().intersects(other->geometry()))
                faults.push_back(ControlName(w) + " overlaps " + ControlName(other));
    }
    return faults;
}

// The menus of a menu bar that do not show whole in it.
std::vector<std::string> HiddenMenus(const QMenuBar& Bar) {
    std::vector<std::string> faults;
    for (QAction* a : Bar.actions()) {
        if (!a->isVisible()) continue;
        const QRect r = Bar.actionGeometry(a);
        if (r.isEmpty() || !Bar.rect().contains(r)) faults.push_back(a->text().toStdString());
    }
    if (const auto* more = Bar.findChild<QToolButton*>(QStringLiteral("qt_menubar_ext_button"));
        more && more->isVisible())
        faults.push_back("\u00BB");
    return faults;
}

// At the smallest window, with the left pane at its default third and the
// third pane off, closed or open, every page of every stitching type shows
// its controls whole, in both edit modes, and every menu bar its menus. The
// collapse buttons show the way their panes open. Run on the X server's
// fonts: the offscreen platform's are narrower.
TEST_F(Screenshots, AtTheSmallestSizeEveryCaptionAndMenuShowsWhole) {
    const QSize smallest(TMainFrm::MinClientWidth, TMainFrm::MinClientHeight);
    for (const char* pane : {"off", "closed", "open"}) {
        SCOPED_TRACE(std::string("third pane ") + pane);
        const bool third = std::string(pane) != "off";
        if (third && !Settings.ThreePanesDisplay) {
            RestartWithThirdPane();
            ASSERT_TRUE(Settings.ThreePanesDisplay);
        }
        frm->setGeometry(QRect(QPoint(40, 40), smallest));
        Settle(*frm);
        ASSERT_EQ(frm->size(), smallest);
        if (third && frm->isPanel3Disp != (std::string(pane) == "open")) frm->Third.SpeedButton2->click();
        Settle(*frm);
        EXPECT_EQ(frm->Left.Layout1->width(), frm->width() / 3);
        EXPECT_EQ(frm->Left.SpeedButton1->arrowType(), Qt::LeftArrow);
        if (third) {
            ASSERT_EQ(Shown(frm->Third.Image2), std::string(pane) == "open");
            EXPECT_EQ(frm->Third.SpeedButton2->arrowType(), frm->isPanel3Disp ? Qt::RightArrow : Qt::LeftArrow);
            // The arrow is drawn: the middle of the narrow button is not one flat colour.
            const QRect button = RectIn(*frm, *frm->Third.SpeedButton2);
            EXPECT_GE(Variety(Window(), QRect(button.center() - QPoint(5, 10), QSize(10, 20))).Colours, 2);
        }
        for (const QMenuBar* bar : {frm->Left.MenuBar1, frm->Middle.MenuBar2, frm->Third.MenuBar3}) {
            if (bar->isVisible()) {
                EXPECT_EQ(HiddenMenus(*bar), std::vector<std::string>{});
            }
        }

        for (const TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER}) {
            NewShape(type);
            for (TEPage kind : frm->Ed.SPage) {
                if (kind == pNone) continue;
                ASSERT_TRUE(Page(kind)) << EPageCaption[kind];
                for (const int mode : {1, 0}) {
                    SCOPED_TRACE(testing::Message()
                                 << "type " << int(type) << ", page " << EPageCaption[kind] << ", edit mode " << mode);
                    if (frm->Controller.CbRgMode->isVisible()) frm->Controller.CbRgMode->setCurrentIndex(mode);
                    Settle(*frm);
                    EXPECT_EQ(CutControls(*frm), std::vector<std::string>{});
                    if (type == SCTYPE_SPHERE && kind == pPALVEN && mode == 1)
                        Keep(std::string("smallest-thirdpane-") + pane + ".png", Window(),
                             RectIn(*frm, *frm->Middle.Image1));
                }
            }
        }
    }
    // The left pane collapsed to its button points the way it opens.
    frm->Left.SpeedButton1->click();
    Settle(*frm);
    EXPECT_EQ(frm->Left.Layout1->width(), frm->Left.SpeedButton1->width());
    EXPECT_EQ(frm->Left.SpeedButton1->arrowType(), Qt::RightArrow);
}

// The shown controls of Pane that a user cannot see whole: one that reaches
// out of the widget it stands in (which cuts it), two side by side that
// overlap, a caption narrower than its text (fixed sizes are the program's
// choice). The parts Qt places inside its own controls (a spin box's text,
// a tab bar's arrows) are the style's business.
std::vector<std::string> CutPaneControls(const QWidget& Pane) {
    std::vector<std::string> faults;
    std::vector<const QWidget*> shown;
    for (const QWidget* w : Pane.findChildren<QWidget*>())
        if (!w->isWindow() && w->isVisible()) shown.push_back(w);
    const auto qtPart = [](const QWidget* W) {
        const QWidget* p = W->parentWidget();
        return qobject_cast<const QTabBar*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
               qobject_cast<const QComboBox*>(p) || qobject_cast<const QMenuBar*>(p);
    };
    for (const QWidget* w : shown) {
        const QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(w->geometry()))
            faults.push_back(ControlName(w) + " at " + Text(w->geometry()) + " reaches out of " + ControlName(parent) +
                             " at " + Text(parent->geometry()));
        if (qtPart(w)) continue;
        const bool caption = qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w);
        if (caption && w->minimumWidth() != w->maximumWidth() && w->width() < w->sizeHint().width())
            faults.push_back(ControlName(w) + " is " + std::to_string(w->width()) + " wide of " +
                             std::to_string(w->sizeHint().width()));
        for (const QWidget* other : shown)
            if (w < other && other->parentWidget() == parent && w->geometry().intersects(other->geometry()))
                faults.push_back(ControlName(w) + " at " + Text(w->geometry()) + " overlaps " + ControlName(other) +
                                 " at " + Text(other->geometry()));
    }
    return faults;
}

// The scroll arrow of Bar that moves its tabs towards Side, when it shows.
QToolButton* TabArrow(const QTabBar& Bar, Qt::ArrowType Side) {
    for (QToolButton* b : Bar.findChildren<QToolButton*>())
        if (b->isVisible() && b->arrowType() == Side) return b;
    return nullptr;
}

// The part of Bar in which a tab can be clicked: all of it but its scroll arrows.
QRect OpenTabArea(const QTabBar& Bar) {
    QRect area = Bar.rect();
    for (const Qt::ArrowType side : {Qt::LeftArrow, Qt::RightArrow})
        if (const QToolButton* b = TabArrow(Bar, side)) area.setRight(std::min(area.right(), b->x() - 1));
    return area;
}

// Whether the tab shows whole across the open part of its bar (the bar's
// height may cut the frame's last line below it).
bool TabInView(const QTabBar& Bar, int Tab) {
    const QRect r = Bar.tabRect(Tab), open = OpenTabArea(Bar);
    return r.left() >= open.left() && r.right() <= open.right();
}

void ClickOn(QWidget* W, QPoint At) {
    Mouse(W, QEvent::MouseButtonPress, At);
    Mouse(W, QEvent::MouseButtonRelease, At);
}

// Where the window's panes and page tabs stand, to compare after a resize.
struct TLayoutShot {
    std::vector<QRect> Rects;
    bool operator==(const TLayoutShot&) const = default;
};

void PrintTo(const TLayoutShot& Shot, std::ostream* Out) {
    for (const QRect& r : Shot.Rects) *Out << "(" << Text(r) << ") ";
}

TLayoutShot LayoutShot(const TMainFrm& Frm) {
    TLayoutShot shot;
    const QWidget* const placed[] = {Frm.Left.Layout1,       Frm.Middle.Layout3, Frm.Third.Layout5,
                                     Frm.Middle.TabControl1, Frm.Middle.UPanel3, Frm.Third.UPanel5};
    for (const QWidget* w : placed) shot.Rects.push_back(w->isVisible() ? w->geometry() : QRect());
    for (int tab = 0; tab < Frm.Middle.TabControl1->count(); ++tab)
        shot.Rects.push_back(Frm.Middle.TabControl1->tabRect(tab));
    return shot;
}

// At the smallest window, third pane off, closed or open, for every
// stitching type: every page tab can be brought into view with the scroll
// arrows and clicked; on every page each control of each pane shows whole
// and each menu bar all its menus; and a resize to a large window and back
// gives the layout it had before. Run on the X server's fonts: the offscreen
// platform's are narrower.
TEST_F(Screenshots, AtTheSmallestSizeEveryTabAndControlCanBeReached) {
    const QSize smallest(TMainFrm::MinClientWidth, TMainFrm::MinClientHeight);
    struct Case {
        const char* Pane;
        bool Third, Open;
    };
    const Case cases[] = {{"off", false, false}, {"closed", true, false}, {"open", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("third pane ") + c.Pane);
        if (c.Third && !Settings.ThreePanesDisplay) {
            RestartWithThirdPane();
            ASSERT_TRUE(Settings.ThreePanesDisplay);
        }
        frm->setGeometry(QRect(QPoint(40, 40), smallest));
        Settle(*frm);
        ASSERT_EQ(frm->size(), smallest);
        if (c.Third && frm->isPanel3Disp != c.Open) frm->Third.SpeedButton2->click();
        Settle(*frm);
        ASSERT_EQ(frm->Third.Image2->isVisible(), c.Open);
        EXPECT_EQ(frm->minimumSize(), smallest);

        for (const TScType type : {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_PLANE, SCTYPE_CYLINDER}) {
            SCOPED_TRACE(testing::Message() << "type " << int(type));
            NewShape(type);
            Settle(*frm);
            const TLayoutShot before = LayoutShot(*frm);
            QTabBar& tabs = *frm->Middle.TabControl1;
            for (int tab = 0; tab < tabs.count(); ++tab) {
                if (!tabs.isTabVisible(tab)) continue;
                SCOPED_TRACE("tab " + tabs.tabText(tab).toStdString());
                // Towards the tab with the arrows, as far as they go.
                for (int click = 0; click < tabs.count() && !TabInView(tabs, tab); ++click) {
                    QToolButton* arrow = TabArrow(tabs, tabs.tabRect(tab).left() < 0 ? Qt::LeftArrow : Qt::RightArrow);
                    if (!arrow || !arrow->isEnabled()) break;
                    ClickOn(arrow, arrow->rect().center());
                    QApplication::processEvents();
                }
                if (!TabInView(tabs, tab)) {
                    ADD_FAILURE() << "the tab at " << Text(tabs.tabRect(tab)) << " stays out of "
                                  << Text(OpenTabArea(tabs));
                    continue;
                }
                const QRect at = tabs.tabRect(tab);
                ClickOn(&tabs, at.center());
                Settle(*frm);
                if (tabs.currentIndex() != tab) {
                    ADD_FAILURE() << "a click on the tab at " << Text(at) << " chose tab " << tabs.currentIndex();
                    continue;
                }
                EXPECT_EQ(frm->Ed.CrPage, frm->Ed.SPage[size_t(tab)]);
                for (const QWidget* pane : {frm->Left.Layout1, frm->Middle.Layout3, frm->Third.Layout5}) {
                    if (pane->isVisible()) {
                        EXPECT_EQ(CutPaneControls(*pane), std::vector<std::string>{});
                    }
                }
                for (const QMenuBar* bar : {frm->Left.MenuBar1, frm->Middle.MenuBar2, frm->Third.MenuBar3}) {
                    if (bar->isVisible()) {
                        EXPECT_EQ(HiddenMenus(*bar), std::vector<std::string>{});
                    }
                }
            }
            // Back to the first page, as the new shape left it, then away and back.
            tabs.setCurrentIndex(0);
            Settle(*frm);
            frm->resize(1400, 900);
            Settle(*frm);
            ASSERT_EQ(frm->size(), QSize(1400, 900));
            frm->resize(smallest);
            Settle(*frm);
            ASSERT_EQ(frm->size(), smallest);
            EXPECT_EQ(LayoutShot(*frm), before);
            if (type == SCTYPE_SPHERE)
                Keep(std::string("smallest-resized-thirdpane-") + c.Pane + ".png", Window(),
                     RectIn(*frm, *frm->Middle.Image1));
        }
    }
}

// Where the page tabs stand in their bar, for a failure's message.
std::string TabPlaces(const QTabBar& Bar) {
    std::string places;
    for (int tab = 0; tab < Bar.count(); ++tab)
        if (Bar.isTabVisible(tab)) places += Bar.tabText(tab).toStdString() + " " + Text(Bar.tabRect(tab)) + "; ";
    return places + "open " + Text(OpenTabArea(Bar));
}

// What a user of the bar needs whatever was clicked before: the arrow on a
// side can be clicked whenever a shown tab lies beyond it on that side.
void ExpectArrowsReachTabsOutOfView(const QTabBar& Bar) {
    const QRect open = OpenTabArea(Bar);
    bool left = false, right = false;
    for (int tab = 0; tab < Bar.count(); ++tab) {
        if (!Bar.isTabVisible(tab)) continue;
        left = left || Bar.tabRect(tab).left() < open.left();
        right = right || Bar.tabRect(tab).right() > open.right();
    }
    for (const auto& [beyond, side] : {std::pair{left, Qt::LeftArrow}, std::pair{right, Qt::RightArrow}}) {
        if (!beyond) continue;
        const QToolButton* arrow = TabArrow(Bar, side);
        EXPECT_TRUE(arrow && arrow->isEnabled())
            << (side == Qt::LeftArrow ? "left" : "right") << " arrow cannot be clicked: " << TabPlaces(Bar);
    }
}

// At the smallest window with the third pane open, where the middle pane's
// tabs do not all fit: after File > New of each type following each other
// type, a walk of clicks on the arrows and on the tabs in view (first the
// arrow to the last tab, a click on it and one arrow back) never leaves a
// tab the arrows cannot reach, and the arrows bring the first and the last
// tab wholly into view.
TEST_F(Screenshots, AtTheSmallestSizeTheTabArrowsReachEveryTabAfterAnyClicks) {
    RestartWithThirdPane();
    ASSERT_TRUE(Settings.ThreePanesDisplay);
    const QSize smallest(TMainFrm::MinClientWidth, TMainFrm::MinClientHeight);
    frm->setGeometry(QRect(QPoint(40, 40), smallest));
    Settle(*frm);
    if (!frm->isPanel3Disp) frm->Third.SpeedButton2->click();
    Settle(*frm);
    ASSERT_TRUE(frm->Third.Image2->isVisible());
    QTabBar& tabs = *frm->Middle.TabControl1;
    const auto shownTabs = [&tabs] {
        std::vector<int> shown;
        for (int tab = 0; tab < tabs.count(); ++tab)
            if (tabs.isTabVisible(tab)) shown.push_back(tab);
        return shown;
    };
    // Clicks an arrow until Tab shows whole; false when the arrow stops first.
    const auto arrowTo = [&tabs](int Tab, Qt::ArrowType Side) {
        for (int click = 0; click < 100 && !TabInView(tabs, Tab); ++click) {
            QToolButton* arrow = TabArrow(tabs, Side);
            if (!arrow || !arrow->isEnabled()) return false;
            ClickOn(arrow, arrow->rect().center());
            QApplication::processEvents();
        }
        return TabInView(tabs, Tab);
    };
    const auto clickTab = [this, &tabs](int Tab) {
        ClickOn(&tabs, tabs.tabRect(Tab).center());
        Settle(*frm);
        EXPECT_EQ(tabs.currentIndex(), Tab);
        EXPECT_EQ(frm->Ed.CrPage, frm->Ed.SPage[size_t(tabs.currentIndex())]);
    };
    std::mt19937 rng(52);
    // Every type follows every other once.
    for (const TScType type :
         {SCTYPE_SPHERE, SCTYPE_TORUS, SCTYPE_SPHERE, SCTYPE_PLANE, SCTYPE_SPHERE, SCTYPE_CYLINDER, SCTYPE_TORUS,
          SCTYPE_PLANE, SCTYPE_TORUS, SCTYPE_CYLINDER, SCTYPE_PLANE, SCTYPE_CYLINDER, SCTYPE_SPHERE}) {
        NewShape(type);
        Settle(*frm);
        SCOPED_TRACE(testing::Message() << "type " << int(type));
        const std::vector<int> shown = shownTabs();
        ASSERT_GE(shown.size(), 4u);
        ASSERT_EQ(tabs.currentIndex(), 0);
        ExpectArrowsReachTabsOutOfView(tabs);
        // The last tab chosen, then one step back.
        ASSERT_TRUE(arrowTo(shown.back(), Qt::RightArrow)) << TabPlaces(tabs);
        clickTab(shown.back());
        if (QToolButton* arrow = TabArrow(tabs, Qt::LeftArrow); arrow && arrow->isEnabled())
            ClickOn(arrow, arrow->rect().center());
        QApplication::processEvents();
        ExpectArrowsReachTabsOutOfView(tabs);
        for (int step = 0; step < 30; ++step) {
            const unsigned what = rng() % 4;
            if (what < 2) {
                QToolButton* arrow = TabArrow(tabs, what == 0 ? Qt::LeftArrow : Qt::RightArrow);
                if (arrow && arrow->isEnabled()) ClickOn(arrow, arrow->rect().center());
                QApplication::processEvents();
            } else {
                std::vector<int> inView;
                for (const int tab : shown)
                    if (TabInView(tabs, tab)) inView.push_back(tab);
                ASSERT_FALSE(inView.empty()) << TabPlaces(tabs);
                clickTab(inView[rng() % inView.size()]);
            }
            SCOPED_TRACE(testing::Message() << "step " << step);
            ExpectArrowsReachTabsOutOfView(tabs);
        }
        EXPECT_TRUE(arrowTo(shown.front(), Qt::LeftArrow)) << TabPlaces(tabs);
        EXPECT_TRUE(arrowTo(shown.back(), Qt::RightArrow)) << TabPlaces(tabs);
        EXPECT_TRUE(arrowTo(shown.front(), Qt::LeftArrow)) << TabPlaces(tabs);
    }
}

TEST_F(Screenshots, ThePreviewWithATarget) {
    ASSERT_NE(frm->Left.Viewport3D1->View(), nullptr) << "no OpenGL context on this display";
    const QImage without = frm->Left.Viewport3D1->GrabFramebuffer();
    const QString target = QStringLiteral(QUORIN_TESTDATA_DIR "/obj/tinyobjloader/catmark_torus_creases0.obj");
    OpenFileDlg = [&target](QWidget*, TOpenDlg& Dlg) {
        Dlg.FileName = target;
        return true;
    };
    Trigger("ATargetOpen");
    ASSERT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    Settle(*frm);
    const QImage frame = frm->Left.Viewport3D1->GrabFramebuffer();
    const QImage shot = Keep("preview-target.png", frame, frame.rect());
    EXPECT_EQ(shot.size(), frm->Left.Viewport3D1->View()->size() * frm->Left.Viewport3D1->View()->devicePixelRatio());
    EXPECT_NE(frame, without) << "the target does not show";
    Keep("window-target.png", Window(), RectIn(*frm, *frm->Left.Viewport3D1));
}

TEST_F(Screenshots, EveryDialogOverTheWindow) {
    SaveFileDlg = [this](QWidget*, TSaveDlg& Dlg) {
        Dlg.FileName = QString::fromStdString((dir / "shot").string());
        return true;
    };
    const auto click = [](QPushButton* Button) { Button->click(); };
    struct Case {
        const char* File;
        const char* Class;
        TEPage Page;
        const char* Command;
        std::function<void(QDialog&)> Then = {};
    };
    const Case cases[] = {
        {"dialog-about.png", "quorin::TAboutDlg", pPALVEN, "AHelpAbout"},
        {"dialog-new.png", "quorin::TNewDlg", pPALVEN, "AFileNew"},
        {"dialog-offset.png", "quorin::TOffsetDlg", pPALVEN, "AEditOffset"},
        {"dialog-mirror.png", "quorin::TMirrorDlg", pPALVEN, "AEditMirrorH"},
        {"dialog-objects.png", "quorin::TObjectsDlg", pPALVEN, "AToolsObjects"},
        {"dialog-setup.png", "quorin::TSetupDlg", pPALVEN, "AFileSetup"},
        {"dialog-editline.png", "quorin::TEditLineDlg", pPALVEN, "AViewEditLine"},
        {"dialog-sides.png", "quorin::TSidesDlg", pTORVEL, "ASidesCustom"},
        {"dialog-property.png", "quorin::TPropertyDlg", pPALVEN, "ATextureProperty"},
        // The format chooser comes before the save dialog, COLLADA's options after it.
        {"dialog-fileformat.png", "quorin::TFileFormatForm", pPALVEN, "AFileSave",
         [&](QDialog&) {
             fileFormat->ComboBox1->setCurrentIndex(fileFormat->ComboBox1->count() - 1);
             ShotOfNextDialog("dialog-collada.png", "quorin::TColladaDlg", {}, 400);
             click(fileFormat->BOK);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File);
        ASSERT_TRUE(Page(c.Page));
        Settle(*frm);
        ASSERT_TRUE(Act(c.Command)->isEnabled()) << c.Command;
        ShotOfNextDialog(c.File, c.Class, c.Then);
        Trigger(c.Command);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    std::vector<std::string> want;
    for (const Case& c : cases) want.push_back(c.File);
    want.push_back("dialog-collada.png");
    EXPECT_EQ(shots, want);
}

// The delivered plug-ins, loaded from the build's program folder as the
// editor loads them from its own.
class PluginScreenshots : public Screenshots {
protected:
    ScopedEnv pluginDir{"QUORIN7_PLUGIN_DIR", QUORIN_PLUGIN_BUILD_DIR};
    ScopedEnv probe{"QUORIN7_PLUGIN_PROBE", QUORIN_PLUGIN_PROBE};
};

TEST_F(PluginScreenshots, EachPluginsDialogAndTheProgressWindow) {
    std::vector<QAction*> plugins;
    for (int k = 0; QAction* a = Act(("APlugin" + std::to_string(k)).c_str()); ++k) plugins.push_back(a);
    ASSERT_EQ(plugins.size(), 2u) << "the two delivered plug-ins";
    ASSERT_TRUE(Page(pPALVEN));
    for (size_t k = 0; k < plugins.size(); ++k) {
        std::string word;
        for (QChar ch : plugins[k]->iconText())
            if (ch.isLetterOrNumber()) word += char(ch.toLower().toLatin1());
        SCOPED_TRACE(word);
        ASSERT_FALSE(word.empty());
        std::function<void(QDialog&)> run;
        // The first plug-in runs, and its progress window is taken while it shows.
        if (k == 0)
            run = [this](QDialog& Dlg) {
                ShotOfNextDialog("dialog-progress.png", "quorin::TPlugInDlg", {}, 400);
                static_cast<TPlugSetupBase&>(Dlg).ButtonOK->click();
            };
        ShotOfNextDialog("dialog-plugin-" + word + ".png", "quorin::TPlugSetupBase", run);
        plugins[k]->trigger();
        Settle(*frm);
    }
    EXPECT_TRUE(Errors.isEmpty()) << Errors.join('\n').toStdString();
    EXPECT_EQ(shots.size(), 3u);
}

}  // namespace
}  // namespace quorin::test
