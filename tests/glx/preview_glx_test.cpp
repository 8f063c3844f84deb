// The 3D preview drawn by OpenGL (Mesa's software renderer on a virtual X
// server), in this process and in the real program.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDoubleSpinBox>
#include <QMouseEvent>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QThread>
#include <QToolButton>
#include <QWheelEvent>
#include <QWindow>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "ScopedEnv.h"
#include "TempDir.h"
#include "file_dialogs.h"
#include "file_formats.h"
#include "grid.h"
#include "message_boxes.h"
#include "preview_3d.h"
#include "preview_mesh.h"
#include "ref_plane.h"
#include "sculpt_map.h"
#include "settings.h"
#include "shape_size.h"
#include "target_model.h"
#include "uMainFrm.h"
#include "uScPALVEN.h"

namespace quorin::test {
namespace {

// What of a preview frame is filled shape: pixels away from the silver
// background whose whole 5 x 5 neighbourhood is too, so that the one-pixel
// lines of the frame cube and the face grids do not count.
struct TShapeMask {
    int Count = 0;
    QRect Box;
    double SilverShare = 0;
    std::vector<int> RowCount;  // filled pixels per image row
};

TShapeMask ShapeMask(const QImage& Frame) {
    const QImage img = Frame.convertToFormat(QImage::Format_RGB32);
    const int w = img.width(), h = img.height();
    std::vector<char> off(size_t(w) * h);
    int silver = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QColor c = img.pixelColor(x, y);
            const bool bg =
                std::abs(c.red() - 191) <= 16 && std::abs(c.green() - 191) <= 16 && std::abs(c.blue() - 191) <= 16;
            off[size_t(y) * w + x] = !bg;
            silver += bg;
        }
    TShapeMask m;
    m.SilverShare = w > 0 && h > 0 ? double(silver) / (double(w) * h) : 0;
    m.RowCount.assign(size_t(h), 0);
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            bool filled = true;
            for (int dy = -2; dy <= 2 && filled; ++dy)
                for (int dx = -2; dx <= 2 && filled; ++dx) filled = off[size_t(y + dy) * w + x + dx];
            if (!filled) continue;
            ++m.Count;
            ++m.RowCount[size_t(y)];
            m.Box |= QRect(x, y, 1, 1);
        }
    return m;
}

// The default sphere pinched to a quarter of its width halfway up: seen from
// the side an hourglass, which the default sphere (straight sides) is not.
// The shape survives a sculpt map, which stretches each axis to its full range.
std::unique_ptr<TCS> Hourglass() {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    for (int i = 0; i < cs->CPMaxI; ++i)
        for (int j = 0; j < cs->CPMaxJ; ++j) {
            TDbl3D& p = cs->CP[i][j];
            const double f = 0.25 + std::abs(p[2]);
            p[0] *= f;
            p[1] *= f;
        }
    return cs;
}

void SendWheel(QWidget* W, int Delta) {
    QWheelEvent e(QPointF(20, 20), W->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                  Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(W, &e);
}

void SendMouse(QWidget* W, QEvent::Type Type, QPointF At, Qt::KeyboardModifiers Mods) {
    QMouseEvent e(Type, At, W->mapToGlobal(At), Type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                  Type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Mods);
    QApplication::sendEvent(W, &e);
}

// Lets the window's idle work (mesh, texture, preview) run to its end.
void SettleWindow(const TMainFrm& Frm) {
    for (int k = 0; k < 100 && (Frm.Ed.IdleWorkPending() || Frm.IdleTimer.isActive()); ++k)
        QApplication::processEvents();
}

class Glx : public ::testing::Test {
protected:
    Glx() {
        Settings = TSettings{};
        ConfirmDlg = [](QWidget*, const QString&) { return true; };
        ErrorDlg = [this](QWidget*, const QString& Text) { Errors << Text; };
    }
    ~Glx() override {
        ConfirmDlg = PlatformConfirmDlg;
        ErrorDlg = PlatformErrorDlg;
        Settings = TSettings{};
    }

    int argc = 1;
    char name[8] = "QUORIN7";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    TempDir dir;
    ScopedEnv config{"XDG_CONFIG_HOME", dir.Path().c_str()};
    QStringList Errors;
};

TEST_F(Glx, ThePreviewDrawsItsMeshAndTheWheelAndShiftDragMoveTheCamera) {
    TPreview3D preview;
    preview.resize(400, 300);
    preview.show();
    ASSERT_NE(preview.View(), nullptr) << "no OpenGL context on this display";

    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    TMesh mesh;
    CSToMesh(*cs, mesh);
    const TMesh kept = mesh;
    preview.SwapMesh(mesh);
    QImage texture(64, 64, QImage::Format_ARGB32);
    texture.fill(Qt::white);
    preview.SetTexture(texture);

    const TShapeMask seen = ShapeMask(preview.GrabFramebuffer());
    EXPECT_EQ(preview.UploadedIndexCount(), 32u * 32u * 6u);
    EXPECT_GT(seen.Count, 2000);
    EXPECT_GT(seen.SilverShare, 0.3);
    EXPECT_TRUE(seen.Box.contains(QPoint(200, 150)));

    // Without a mesh only the lines are left.
    preview.SetMesh(TMesh{});
    EXPECT_EQ(ShapeMask(preview.GrabFramebuffer()).Count, 0);
    preview.SetMesh(kept);

    for (int k = 0; k < 3; ++k) SendWheel(&preview, 120);
    const TShapeMask nearer = ShapeMask(preview.GrabFramebuffer());
    EXPECT_GT(nearer.Count, seen.Count * 3 / 2);

    SendMouse(&preview, QEvent::MouseButtonPress, {200, 150}, Qt::NoModifier);
    SendMouse(&preview, QEvent::MouseMove, {260, 150}, Qt::ShiftModifier);
    SendMouse(&preview, QEvent::MouseButtonRelease, {260, 150}, Qt::NoModifier);
    // The shape follows the hand.
    const TShapeMask panned = ShapeMask(preview.GrabFramebuffer());
    EXPECT_GT(panned.Box.center().x(), nearer.Box.center().x() + 10);
    EXPECT_NEAR(panned.Box.center().y(), nearer.Box.center().y(), 2);
}

TEST_F(Glx, TheMainWindowsIdlePassUploadsTheShapeToThePreview) {
    TMainFrm frm;
    frm.show();
    for (int k = 0; k < 100 && (frm.Ed.IdleWorkPending() || frm.IdleTimer.isActive()); ++k)
        QApplication::processEvents();
    ASSERT_NE(frm.Left.Viewport3D1->View(), nullptr);
    const TShapeMask m = ShapeMask(frm.Left.Viewport3D1->GrabFramebuffer());
    EXPECT_EQ(frm.Left.Viewport3D1->UploadedIndexCount(), 32u * 32u * 6u);
    EXPECT_GT(m.Count, 1000);
    EXPECT_TRUE(Errors.isEmpty());
}

// A cube of side 1 about the origin, six quads.
const char* const CubeObj = R"(v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 0.5 -0.5
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 0.5
f 1 4 3 2
f 5 6 7 8
f 1 2 6 5
f 4 8 7 3
f 1 5 8 4
f 2 3 7 6
)";

TEST_F(Glx, TheTargetShowsHalfTransparentAndHidesWhenSwitchedOff) {
    TPreview3D preview;
    preview.resize(400, 300);
    preview.show();
    ASSERT_NE(preview.View(), nullptr) << "no OpenGL context on this display";
    const std::filesystem::path obj = dir / "cube.obj";
    test::WriteFileText(obj, CubeObj);
    TTargetModel cube;
    std::string why;
    ASSERT_TRUE(TargetModelLoad(obj, cube, why)) << why;
    preview.SwapTarget(cube);
    preview.SetTargetVisible(true);
    // Not opened yet: scale 0, nothing to see.
    EXPECT_EQ(ShapeMask(preview.GrabFramebuffer()).Count, 0);

    TTargetTransform placed;
    placed.Scale = {1, 1, 1};
    preview.SetTargetTransform(placed);
    const QImage frame = preview.GrabFramebuffer();
    const TShapeMask seen = ShapeMask(frame);
    EXPECT_GT(seen.Count, 2000);
    EXPECT_TRUE(seen.Box.contains(QPoint(200, 150)));
    // The silver background shows through the target's colour.
    // Beside the centre, where the face grids' lines cross.
    const QColor centre = frame.pixelColor(185, 135);
    EXPECT_GT(centre.red(), centre.blue() + 40);
    EXPECT_GT(centre.blue(), 80);

    preview.SetTargetVisible(false);
    EXPECT_EQ(ShapeMask(preview.GrabFramebuffer()).Count, 0);
}

TEST_F(Glx, ATargetOpenedInTheMainWindowShowsInFrontOfTheShape) {
    const std::filesystem::path obj = dir / "cube.obj";
    test::WriteFileText(obj, CubeObj);
    TMainFrm frm;
    frm.show();
    const auto settle = [&frm] { SettleWindow(frm); };
    settle();
    ASSERT_NE(frm.Left.Viewport3D1->View(), nullptr);
    const QImage before = frm.Left.Viewport3D1->GrabFramebuffer();
    const QPoint middle(before.width() / 2, before.height() / 2);

    ASSERT_TRUE(frm.Ed.TargetOpen(obj));
    // Towards the camera, in front of the shape.
    frm.Target.SbTargetY->setValue(2);
    settle();
    const QImage shown = frm.Left.Viewport3D1->GrabFramebuffer();
    EXPECT_NE(shown.pixel(middle), before.pixel(middle));
    const std::filesystem::path artifacts = QUORIN_ARTIFACT_DIR;
    std::filesystem::create_directories(artifacts);
    shown.save(QString::fromStdString((artifacts / "target-preview.png").string()));

    frm.Ed.ActionListUpdate();
    frm.Menus.ATargetDisp->trigger();
    settle();
    EXPECT_EQ(frm.Left.Viewport3D1->GrabFramebuffer(), before);
    EXPECT_TRUE(Errors.isEmpty());
}

// View > Load Background on the free-form page with "PALVEN Background"
// ticked: the preview's plane shows the picture.
TEST_F(Glx, TheFreeFormPagesBackgroundShowsOnThePreviewsPlane) {
    const std::filesystem::path hopper = std::filesystem::path(QUORIN_TESTDATA_DIR) / "images/hopper.png";
    if (!std::filesystem::exists(hopper)) GTEST_SKIP() << hopper << " is absent";
    // The free-form page lives as long as the program: leave it without a picture.
    struct TBackgroundsCleared {
        ~TBackgroundsCleared() {
            ScPALVEN->bgBitmaps = {};
            ScPALVEN->isBitmap = ScPALVEN->bkLoaded = false;
        }
    } cleared;
    TMainFrm frm;
    frm.show();
    const auto settle = [&frm] { SettleWindow(frm); };
    settle();
    ASSERT_NE(frm.Left.Viewport3D1->View(), nullptr);
    ASSERT_EQ(frm.Ed.CrPage, pPALVEN);
    // Button "4" (x to the left, seen from behind) puts the plane between
    // the camera and the shape, so the whole picture is in sight.
    frm.Controller.SideBtn[3]->click();
    frm.Left.CBPanelDisp->setChecked(true);
    settle();
    ASSERT_TRUE(frm.Ed.Plane1Visible);
    ASSERT_EQ(frm.Ed.Plane1.Rotation, (TDbl3D{180, 0, 180}));
    const QImage plain = frm.Left.Viewport3D1->GrabFramebuffer();

    OpenFileDlg = [&hopper](QWidget*, TOpenDlg& Dialog) {
        Dialog.FileName = QString::fromStdString(hopper.string());
        return true;
    };
    frm.Ed.ActionListUpdate();
    frm.Ed.Commands->Action("AViewBackgroundLoad")->trigger();
    OpenFileDlg = PlatformOpenFileDlg;
    settle();
    ASSERT_TRUE(frm.Ed.ScPage->isBitmap);
    const QImage shown = frm.Left.Viewport3D1->GrabFramebuffer();
    const std::filesystem::path artifacts = QUORIN_ARTIFACT_DIR;
    std::filesystem::create_directories(artifacts);
    shown.save(QString::fromStdString((artifacts / "palven-background-preview.png").string()));
    // The picture covers the middle half of the plane, as wide as the shape:
    // a good part of the frame changes.
    ASSERT_EQ(shown.size(), plain.size());
    int changed = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) changed += shown.pixel(x, y) != plain.pixel(x, y);
    EXPECT_GT(changed, shown.width() * shown.height() / 10);
    EXPECT_TRUE(Errors.isEmpty());
}

TEST_F(Glx, TheRealProgramShowsTheSculptMapNamedOnItsCommandLine) {
    QString map = QString::fromStdString((dir / "hourglass.tga").string());
    ASSERT_TRUE(SaveShape(SaveFormat(sfTGA), *Hourglass(), map).Ok());
    const std::filesystem::path artifacts = QUORIN_ARTIFACT_DIR;
    std::filesystem::create_directories(artifacts);
    const std::filesystem::path windowPng = artifacts / "startup-window.png",
                                previewPng = artifacts / "startup-preview.png";
    std::filesystem::remove(windowPng);
    std::filesystem::remove(previewPng);

    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.Path().string()));
    env.insert("QUORIN7_NO_SPLASH_WAIT", "1");
    env.insert("QUORIN7_SCREENSHOT", QString::fromStdString((artifacts / "startup-").string()));
    program.setProcessEnvironment(env);
    program.start(QUORIN7_EXE, {map});
    ASSERT_TRUE(program.waitForFinished(120000)) << program.readAllStandardError().toStdString();
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    const QImage window(QString::fromStdString(windowPng.string()));
    EXPECT_GE(window.width(), 1024);
    EXPECT_GE(window.height(), 660);
    const QImage frame(QString::fromStdString(previewPng.string()));
    ASSERT_FALSE(frame.isNull());
    const TShapeMask m = ShapeMask(frame);
    // Neither blank nor silver only: a filled shape on the silver background,
    // narrow in the middle like the file's shape and unlike the default sphere.
    EXPECT_GT(m.SilverShare, 0.3);
    ASSERT_GT(m.Count, 1000);
    EXPECT_TRUE(m.Box.contains(QPoint(frame.width() / 2, frame.height() / 2)));
    const int waist = m.RowCount[size_t(m.Box.center().y())];
    const int upper = m.RowCount[size_t(m.Box.top() + m.Box.height() / 8)];
    EXPECT_LT(waist * 2, upper);
}

// One scene of the preview: what it holds and where the camera stands.
struct TSceneCase {
    const char* Name;
    bool Textured, Cube;
    // The view plane the reference plane stands for, -1 for none; with
    // Background it carries hopper.png loaded as the free-form page's
    // background of that view.
    int PlaneView;
    bool Background, Target;
    float RotX, RotY, PosZ;
    // SHA-1 of the frame's bytes as drawn by the preview since its first version.
    const char* Digest;
};

const TSceneCase SceneCases[] = {
    {"textured sphere and cube", true, true, -1, false, false, 0, 0, TPreviewCamera::StartZ,
     "129a7c65e6ae297a449ab6c9a8c374d8197cc4b9"},
    {"turned, nearer, no cube", true, false, -1, false, false, 30, -40, -3.5f,
     "cee363e212ae558e121f2ebdde3511aacedaa28d"},
    {"untextured with plane and target", false, true, 1, false, true, -20, 25, TPreviewCamera::StartZ,
     "c6c57e30410928f305acda89af248adaa8103d70"},
    {"plane with a background picture", true, false, 3, true, false, 10, 15, TPreviewCamera::StartZ,
     "f3651dc5c0a7a7900b5e1799cf80968d867884cd"},
};

// A texture whose every texel differs from its neighbours, so that a shifted
// or flipped sampling shows.
QImage PatternTexture() {
    QImage t(64, 64, QImage::Format_ARGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) t.setPixel(x, y, qRgb(x * 4, y * 4, ((x ^ y) & 7) * 32));
    return t;
}

// Of the colours only: what the alpha bytes of an opaque frame hold is nobody's concern.
std::string Digest(const QImage& Frame) {
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (int y = 0; y < Frame.height(); ++y)
        for (int x = 0; x < Frame.width(); ++x) {
            const QRgb c = Frame.pixel(x, y);
            const char rgb[3] = {char(qRed(c)), char(qGreen(c)), char(qBlue(c))};
            h.addData(QByteArrayView(rgb, 3));
        }
    return h.result().toHex().toStdString();
}

// The preview's pixels for a fixed set of scenes stay what they always were,
// whichever surface the preview draws on.
TEST_F(Glx, ThePreviewDrawsEachSceneToTheSamePixels) {
    const std::filesystem::path obj = dir / "cube.obj";
    test::WriteFileText(obj, CubeObj);
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    for (const TSceneCase& c : SceneCases) {
        SCOPED_TRACE(c.Name);
        TPreview3D preview;
        preview.resize(400, 300);
        preview.show();
        ASSERT_NE(preview.View(), nullptr) << "no OpenGL context on this display";
        TMesh mesh;
        CSToMesh(*cs, mesh);
        preview.SwapMesh(mesh);
        if (c.Textured) preview.SetTexture(PatternTexture());
        preview.SetCubeVisible(c.Cube);
        if (c.PlaneView >= 0) {
            QImage background;
            if (c.Background) {
                const std::filesystem::path hopper = std::filesystem::path(QUORIN_TESTDATA_DIR) / "images/hopper.png";
                if (!std::filesystem::exists(hopper)) GTEST_SKIP() << hopper << " is absent";
                const auto page = NewEditPage<TScPALVEN>();
                page->CModeSet(c.PlaneView);
                ASSERT_TRUE(page->ViewLoadBkImg(hopper.string()));
                background = page->ViewBackground();
            }
            TPlane plane;
            GLPlaneSet(plane, c.PlaneView, c.Background, background);
            preview.SetPlane(plane, true);
        }
        if (c.Target) {
            TTargetModel cube;
            std::string why;
            ASSERT_TRUE(TargetModelLoad(obj, cube, why)) << why;
            preview.SwapTarget(cube);
            TTargetTransform placed;
            placed.Scale = {0.8, 1.2, 0.6};
            placed.Rotation = {10, 20, 0};
            preview.SetTargetTransform(placed);
            preview.SetTargetVisible(true);
        }
        preview.Camera().RotX = c.RotX;
        preview.Camera().RotY = c.RotY;
        preview.Camera().PosZ = c.PosZ;
        const QImage frame = preview.GrabFramebuffer();
        EXPECT_EQ(frame.size(), QSize(400, 300));
        EXPECT_EQ(frame.format(), QImage::Format_RGB32);
        EXPECT_EQ(Digest(frame), c.Digest);
        if (qEnvironmentVariableIsSet("XDRAG_DUMP")) frame.save(qEnvironmentVariable("XDRAG_DUMP") + c.Name + ".png");
    }
}

// A texture goes into the texture the preview keeps while its size stays,
// an opaque one as it lies in memory: each frame equals the frame of a fresh
// preview given Qt's RGBA conversion of the same picture.
TEST_F(Glx, TexturesUploadedIntoTheKeptTextureDrawAsAFreshUpload) {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    const auto frameOf = [&](TPreview3D& Preview, const QImage& Texture) {
        TMesh mesh;
        CSToMesh(*cs, mesh);
        Preview.SwapMesh(mesh);
        Preview.SetTexture(Texture);
        Preview.Camera().RotX = 20;
        Preview.Camera().RotY = 30;
        return Preview.GrabFramebuffer();
    };
    QImage translucent = PatternTexture();
    for (int x = 0; x < 64; ++x) translucent.setPixel(x, 9, qRgba(x * 4, 200, 7, x * 3));
    const QImage textures[] = {
        PatternTexture().convertToFormat(QImage::Format_ARGB32_Premultiplied),
        PatternTexture(),
        PatternTexture().convertToFormat(QImage::Format_RGB32).mirrored(),
        translucent.convertToFormat(QImage::Format_ARGB32_Premultiplied),
        translucent,
        PatternTexture().scaled(128, 32),
    };
    TPreview3D kept;
    kept.resize(300, 200);
    kept.show();
    ASSERT_NE(kept.View(), nullptr) << "no OpenGL context on this display";
    for (const QImage& t : textures) {
        SCOPED_TRACE(testing::Message() << t.format() << " " << t.width() << "x" << t.height());
        const QImage frame = frameOf(kept, t);
        TPreview3D fresh;
        fresh.resize(300, 200);
        fresh.show();
        EXPECT_EQ(Digest(frame), Digest(frameOf(fresh, t.convertToFormat(QImage::Format_RGBA8888))));
    }
}

// Meshes go into the buffers the preview keeps: positions written over the
// kept ones where the size holds, triangles sent only when they differ. After
// every change, to another shape of the same grid, to another grid size and
// back, to nothing and back, the frame equals a fresh preview's frame.
TEST_F(Glx, MeshesUploadedIntoTheKeptBuffersDrawAsAFreshUpload) {
    struct TStep {
        TScType Type;
        int MaxI, MaxJ;
    };
    const TStep steps[] = {
        {SCTYPE_SPHERE, 33, 33},   {SCTYPE_TORUS, 33, 33},  {SCTYPE_PLANE, 33, 33},
        {SCTYPE_CYLINDER, 33, 33}, {SCTYPE_SPHERE, 17, 65}, {SCTYPE_SPHERE, 65, 17},
        {SCTYPE_SPHERE, 0, 0},     {SCTYPE_TORUS, 9, 9},    {SCTYPE_SPHERE, 33, 33},
    };
    auto cs = std::make_unique<TCS>();
    const auto frameOf = [&](TPreview3D& Preview, const TStep& Step) {
        TMesh mesh;
        if (Step.MaxI > 0) {
            CSInit(*cs, Step.Type, Step.MaxI, Step.MaxJ);
            CSToMesh(*cs, mesh);
        }
        Preview.SwapMesh(mesh);
        Preview.SetTexture(PatternTexture());
        Preview.Camera().RotX = 20;
        Preview.Camera().RotY = 30;
        return Preview.GrabFramebuffer();
    };
    TPreview3D kept;
    kept.resize(300, 200);
    kept.show();
    ASSERT_NE(kept.View(), nullptr) << "no OpenGL context on this display";
    for (const TStep& step : steps) {
        SCOPED_TRACE(testing::Message() << int(step.Type) << " " << step.MaxI << "x" << step.MaxJ);
        const QImage frame = frameOf(kept, step);
        TPreview3D fresh;
        fresh.resize(300, 200);
        fresh.show();
        EXPECT_EQ(Digest(frame), Digest(frameOf(fresh, step)));
        EXPECT_EQ(kept.UploadedIndexCount(), kept.Mesh().Indices.size());
    }
}

// A large mesh is drawn in parts with a flush after each: the frame is the
// one a single call draws, through an opaque and a translucent texture,
// seen where faces lie behind others.
TEST_F(Glx, ALargeMeshDrawnInPartsDrawsTheFrameOfOneCall) {
    QImage translucent = PatternTexture();
    for (int y = 0; y < translucent.height(); ++y)
        for (int x = 0; x < translucent.width(); ++x)
            translucent.setPixel(x, y, (translucent.pixel(x, y) & 0xFFFFFF) | uint32_t(40 + (x * 3 + y) % 200) << 24);
    const struct {
        TScType Type;
        QImage Texture;
        float RotX, RotY;
    } cases[] = {
        {SCTYPE_SPHERE, PatternTexture(), 20, 30},
        {SCTYPE_TORUS, translucent, 60, 10},
        {SCTYPE_CYLINDER, translucent, -35, 75},
    };
    auto cs = std::make_unique<TCS>();
    TPreview3D preview;
    preview.resize(300, 200);
    preview.show();
    ASSERT_NE(preview.View(), nullptr) << "no OpenGL context on this display";
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.Type));
        CSInit(*cs, c.Type, 257, 257);
        TMesh mesh;
        CSToMesh(*cs, mesh);
        preview.SwapMesh(mesh);
        preview.SetTexture(c.Texture);
        preview.Camera().RotX = c.RotX;
        preview.Camera().RotY = c.RotY;
        preview.SetMeshParts(1);
        const std::string whole = Digest(preview.GrabFramebuffer());
        for (int parts : {2, 4, 7}) {
            SCOPED_TRACE(parts);
            preview.SetMeshParts(parts);
            EXPECT_EQ(Digest(preview.GrabFramebuffer()), whole);
        }
    }
}

// A texture changed in part goes into the kept texture in part: after every
// change each mipmap level holds the texels of a fresh preview's upload of
// the whole picture, through the direct and the converted upload, after a
// change that changed nothing, a format change, a null picture and a resize.
TEST_F(Glx, TexturesChangedInPartHoldTheTexelsOfAFreshUpload) {
    const auto changed = [](QImage Image, QRect Part, QRgb Colour) {
        for (int y = Part.top(); y <= Part.bottom(); ++y)
            for (int x = Part.left(); x <= Part.right(); ++x) Image.setPixel(x, y, Colour);
        return Image;
    };
    QImage opaque(256, 256, QImage::Format_ARGB32);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) opaque.setPixel(x, y, qRgb(x, y, ((x ^ y) & 15) * 16));
    const QImage block = changed(opaque, QRect(100, 40, 5, 3), qRgb(250, 10, 10));
    const QImage translucent = changed(block, QRect(7, 200, 1, 1), qRgba(10, 200, 30, 77));
    const QImage corner = changed(translucent, QRect(255, 255, 1, 1), qRgb(0, 0, 0));
    const QImage premultiplied = corner.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage wide = opaque.scaled(512, 128);
    const QImage band = changed(wide, QRect(312, 0, 17, 128), qRgb(239, 129, 15));
    const QImage odd = opaque.scaled(150, 37);
    const struct {
        const char* Name;
        QImage Texture;
    } steps[] = {
        {"whole", opaque},
        {"a block of opaque pixels", block},
        {"a translucent pixel", translucent},
        {"the same pixels in another buffer", translucent.copy()},
        {"the last pixel", corner},
        {"another format", premultiplied},
        {"another pixel of it", changed(premultiplied, QRect(30, 0, 2, 256), qRgb(9, 9, 9))},
        {"none", QImage()},
        {"again", block},
        {"smaller", block.scaled(128, 64)},
        {"wide", wide},
        {"a band across it", band},
        {"pixels across blocks", changed(band, QRect(60, 30, 40, 70), qRgb(1, 2, 3))},
        {"the last column", changed(band, QRect(511, 0, 1, 128), qRgb(200, 0, 100))},
        {"a long texture", opaque.scaled(2048, 64)},
        {"a change wider than a small block", changed(opaque.scaled(2048, 64), QRect(100, 10, 700, 20), qRgb(90, 60, 30))},
        {"sides that are not powers of two", odd},
        {"a pixel of them", changed(odd, QRect(149, 20, 1, 1), qRgb(5, 250, 5))},
    };
    TPreview3D kept;
    kept.resize(200, 150);
    kept.show();
    ASSERT_NE(kept.View(), nullptr) << "no OpenGL context on this display";
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        kept.SetTexture(step.Texture);
        TPreview3D fresh;
        fresh.resize(200, 150);
        fresh.show();
        fresh.SetTexture(step.Texture);
        const int levels =
            step.Texture.isNull() ? 1 : 1 + int(std::log2(std::max(step.Texture.width(), step.Texture.height())));
        for (int level = 0; level < levels; ++level) {
            SCOPED_TRACE(level);
            const QImage texels = kept.TextureLevel(level);
            EXPECT_EQ(texels.isNull(), step.Texture.isNull());
            EXPECT_EQ(texels, fresh.TextureLevel(level));
        }
    }
}

// The plane set again as it stands asks for no frame; a change that shows
// does, and one made while the plane is hidden shows once it is shown again.
// Each frame equals a fresh preview's frame of the same scene.
TEST_F(Glx, ThePlaneSetAgainAsItStandsDrawsNothing) {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 17, 17);
    TPlane front, side, frontMoved, frontWithPicture;
    GLPlaneSet(front, 1, false, QImage());
    GLPlaneSet(side, 3, false, QImage());
    frontMoved = front;
    frontMoved.Position[2] += 0.25;
    QImage picture(600, 600, QImage::Format_ARGB32);
    picture.fill(qRgb(20, 120, 220));
    GLPlaneSet(frontWithPicture, 1, true, picture);
    const auto scene = [&](TPreview3D& Preview) {
        Preview.resize(240, 180);
        Preview.show();
        TMesh mesh;
        CSToMesh(*cs, mesh);
        Preview.SwapMesh(mesh);
        Preview.Camera().RotX = 15;
        Preview.Camera().RotY = 25;
    };
    const auto settle = [](TPreview3D& Preview) {
        for (int k = 0; k < 200 && Preview.FramePending(); ++k) {
            QApplication::processEvents();
            QThread::msleep(5);
        }
        return !Preview.FramePending();
    };
    TPreview3D kept;
    scene(kept);
    ASSERT_NE(kept.View(), nullptr) << "no OpenGL context on this display";
    kept.SetPlane(front, true);
    ASSERT_TRUE(settle(kept));
    const struct {
        const char* Name;
        const TPlane& Plane;
        bool Visible, Draws;
    } steps[] = {
        {"the same plane", front, true, false},    {"moved", frontMoved, true, true},
        {"moved back", front, true, true},         {"another picture", frontWithPicture, true, true},
        {"hidden", frontWithPicture, false, true}, {"another view while hidden", side, false, false},
        {"shown again", side, true, true},         {"the same again", side, true, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.Name);
        kept.SetPlane(step.Plane, step.Visible);
        EXPECT_EQ(kept.FramePending(), step.Draws);
        ASSERT_TRUE(settle(kept));
        TPreview3D fresh;
        scene(fresh);
        fresh.SetPlane(step.Plane, step.Visible);
        EXPECT_EQ(Digest(kept.GrabFramebuffer()), Digest(fresh.GrabFramebuffer()));
    }
}

// The preview's own window on the display shows the frame GrabFramebuffer
// draws, and the mouse on that window turns the camera as on the widget.
TEST_F(Glx, ThePreviewsWindowShowsTheFrameAndPassesTheMouseOn) {
    auto preview = std::make_unique<TPreview3D>();
    preview->resize(400, 300);
    bool swapped = false;
    QObject::connect(preview.get(), &TPreview3D::FrameSwapped, [&swapped] { swapped = true; });
    preview->show();
    QWindow* view = preview->View();
    ASSERT_NE(view, nullptr) << "no OpenGL context on this display";
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_SPHERE, 33, 33);
    TMesh mesh;
    CSToMesh(*cs, mesh);
    preview->SwapMesh(mesh);
    preview->SetTexture(PatternTexture());
    const auto shown = [&] {
        swapped = false;
        for (int k = 0; k < 500 && !swapped; ++k) QApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int k = 0; k < 20; ++k) QApplication::processEvents(QEventLoop::AllEvents, 10), QThread::msleep(10);
        return view->screen()->grabWindow(view->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage onScreen = shown();
    ASSERT_TRUE(swapped);
    EXPECT_EQ(onScreen.size(), QSize(400, 300));
    EXPECT_EQ(Digest(onScreen), Digest(preview->GrabFramebuffer()));

    for (const QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease}) {
        QMouseEvent e(t, QPointF(t == QEvent::MouseButtonPress ? 100 : 140, 100), view->mapToGlobal(QPointF(100, 100)),
                      t == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      t == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view, &e);
    }
    EXPECT_EQ(preview->Camera().RotY, 40);
    const QImage turned = shown();
    EXPECT_NE(Digest(turned), Digest(onScreen));
    EXPECT_EQ(Digest(turned), Digest(preview->GrabFramebuffer()));
    // Going away with its context and uploads alive ends cleanly.
    preview.reset();
    QApplication::processEvents();
}

}  // namespace
}  // namespace quorin::test
