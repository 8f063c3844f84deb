/*
 * Draws a 3D preview through an OpenGL child widget: the owner's textured mesh, an optional size
 * cube, a grid on each face of the -1..1 cube, and a half-transparent reference plane. TPreview3D
 * holds the scene data and dirty flags. Its setters copy the data, raise a flag and schedule a
 * repaint. In paintGL, TPreviewView uploads whatever is dirty and then draws. GL resources are
 * made in initializeGL and dropped in ReleaseGL, either when the context goes away or when the
 * view is destroyed. Where no context can be made, no view exists and the widget shows only its
 * silver background. Each access to the view checks it for null.
 */
#include "uPreview3D.h"

#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLWidget>
#include <QWheelEvent>
#include <array>

#include "uMessages.h"

namespace quorin {

namespace {

// The textured program serves both the mesh and the plane; the opacity uniform scales texture
// alpha, 1 for the mesh and 0.5 for the plane.
const char* TexturedVertex = R"(
attribute vec3 position;
attribute vec2 uv;
uniform mat4 mvp;
varying vec2 vUv;
void main() {
    vUv = uv;
    gl_Position = mvp * vec4(position, 1.0);
})";

const char* TexturedFragment = R"(
uniform sampler2D tex;
uniform float opacity;
varying vec2 vUv;
void main() {
    vec4 c = texture2D(tex, vUv);
    gl_FragColor = vec4(c.rgb, c.a * opacity);
})";

// Flat-colour program for the cube edges and the face grids.
const char* ColourVertex = R"(
attribute vec3 position;
uniform mat4 mvp;
void main() { gl_Position = mvp * vec4(position, 1.0); })";

const char* ColourFragment = R"(
uniform vec4 colour;
void main() { gl_FragColor = colour; })";

// The twelve edges of the cube from -1 to 1.
std::vector<float> CubeEdges() {
    std::vector<float> v;
    // For each axis, four edges run along it at the four sign pairs of the other two axes. That
    // gives 12 edges, 24 vertices and 72 floats.
    for (int a = 0; a < 3; ++a)
        for (int s1 : {-1, 1})
            for (int s2 : {-1, 1}) {
                float p[3], q[3];
                p[a] = -1, q[a] = 1;
                p[(a + 1) % 3] = q[(a + 1) % 3] = float(s1);
                p[(a + 2) % 3] = q[(a + 2) % 3] = float(s2);
                v.insert(v.end(), {p[0], p[1], p[2], q[0], q[1], q[2]});
            }
    return v;
}

// A 2 x 2 grid on the face of the cube at `at` on axis `axis`, lines one unit apart.
std::vector<float> FaceGrid(int axis, float at) {
    std::vector<float> v;
    // u and w are the two axes lying in the face.
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
    // Lines at -1, 0 and 1 in each face direction: six lines in all, each spanning the face from
    // -1 to 1.
    for (float t : {-1.0f, 0.0f, 1.0f}) {
        float p[3], q[3];
        p[axis] = q[axis] = at;
        p[u] = q[u] = t, p[w] = -1, q[w] = 1;
        v.insert(v.end(), {p[0], p[1], p[2], q[0], q[1], q[2]});
        p[w] = q[w] = t, p[u] = -1, q[u] = 1;
        v.insert(v.end(), {p[0], p[1], p[2], q[0], q[1], q[2]});
    }
    return v;
}

// Per axis of the scene: the grid colours at -1 and at +1 (X red, Y blue, Z green).
struct TFaceGridColours {
    int Axis;
    QRgb Minus, Plus;
};
// Each face grid is drawn bright at -1 and dark at +1.
constexpr TFaceGridColours FaceGridColours[3] = {
    {0, 0xFFFF0000, 0xFF220000},
    {1, 0xFF2222FF, 0xFF000022},
    {2, 0xFF00FF00, 0xFF002200},
};

// Built once, because the cube geometry never changes; its size is applied as a scale when drawn.
const std::vector<float> CubeEdgeLines = CubeEdges();

// The unit square of the reference plane facing the camera, position and
// texture coordinate per vertex; image row 0 at the top (y = -0.5, the
// scene's Y points down).
constexpr std::array<float, 30> PlaneQuad = {-0.5f, -0.5f, 0, 0, 0, 0.5f, -0.5f, 0, 1, 0, 0.5f,  0.5f, 0, 1, 1,
                                             -0.5f, -0.5f, 0, 0, 0, 0.5f, 0.5f,  0, 1, 1, -0.5f, 0.5f, 0, 0, 1};

// A texture of the image, sampled through mipmaps so that the thin grid lines
// of a large texture stay visible when the mesh is seen small.
std::unique_ptr<QOpenGLTexture> NewTexture(const QImage& image, QOpenGLTexture::WrapMode wrap) {
    // A null image yields no texture. The plane is then skipped, and the mesh is drawn without
    // binding one.
    if (image.isNull()) return nullptr;
    auto t = std::make_unique<QOpenGLTexture>(image);
    t->setMinMagFilters(QOpenGLTexture::LinearMipMapLinear, QOpenGLTexture::Linear);
    t->setWrapMode(wrap);
    return t;
}

// Whether this platform can make an OpenGL context at all; a window holding an
// OpenGL widget where it cannot is not even drawn.
bool OpenGLAvailable() {
    // Checks three steps in turn: create a context, create an offscreen surface, and make the
    // context current. Any failure answers false. The context and surface are temporary and end
    // with the function.
    QOpenGLContext context;
    if (!context.create()) return false;
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface)) return false;
    context.doneCurrent();
    return true;
}

}  // namespace

// The OpenGL surface of the preview: draws the owner's scene and keeps the
// buffers and textures uploaded from it.
class TPreviewView : public QOpenGLWidget, protected QOpenGLFunctions {
public:
    explicit TPreviewView(TPreview3D& Owner) : QOpenGLWidget(&Owner), owner(Owner) {
        // Mouse events pass through the GL surface to TPreview3D, whose handlers drive the camera.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    ~TPreviewView() override {
        // The base class destroys the context after this object is gone; its
        // aboutToBeDestroyed must not call back into the destroyed members.
        if (context()) disconnect(context(), nullptr, this, nullptr);
        if (glReady) {
            makeCurrent();
            ReleaseGL();
            doneCurrent();
        }
    }

    // Number of indices currently in the GPU index buffer; DrawMesh draws that many, and
    // UploadedIndexCount reports it.
    size_t uploadedIndices = 0;

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    void UploadMesh();
    void UploadTextures();
    void DrawMesh(const QMatrix4x4& vp);
    void DrawPlane(const QMatrix4x4& vp);
    void DrawLines(const std::vector<float>& xyz, const QMatrix4x4& mvp, QColor colour);
    void ReleaseGL();

    TPreview3D& owner;
    bool glReady = false;
    QMatrix4x4 projection;
    std::unique_ptr<QOpenGLShaderProgram> texturedProgram, colourProgram;
    QOpenGLBuffer meshVertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer meshIndices{QOpenGLBuffer::IndexBuffer};
    std::unique_ptr<QOpenGLTexture> meshTexture, planeTexture;
};

void TPreviewView::initializeGL() {
    // Without a valid context glReady stays false, so paintGL only clears the frame.
    if (!context() || !context()->isValid()) return;
    initializeOpenGLFunctions();
    texturedProgram = std::make_unique<QOpenGLShaderProgram>();
    colourProgram = std::make_unique<QOpenGLShaderProgram>();
    // The chain stops at the first failure, and ReleaseGL then drops whatever had been made.
    const bool ok = texturedProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, TexturedVertex) &&
                    texturedProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, TexturedFragment) &&
                    texturedProgram->link() &&
                    colourProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, ColourVertex) &&
                    colourProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, ColourFragment) &&
                    colourProgram->link() && meshVertices.create() && meshIndices.create();
    if (!ok) {
        ReleaseGL();
        return;
    }
    glReady = true;
    // A fresh context holds none of the scene, so every flag is raised and the next paint uploads
    // everything again.
    owner.meshDirty = owner.textureDirty = owner.planeDirty = true;
    // Releases the GL objects while the context can still be made current; the destructor
    // disconnects this handler first.
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        ReleaseGL();
        doneCurrent();
    });
}

void TPreviewView::ReleaseGL() {
    meshTexture.reset();
    planeTexture.reset();
    meshVertices.destroy();
    meshIndices.destroy();
    texturedProgram.reset();
    colourProgram.reset();
    glReady = false;
}

void TPreviewView::resizeGL(int w, int h) {
    projection.setToIdentity();
    // A 45-degree vertical field with near plane 0.05 and far plane 100. A height of 0 falls back
    // to aspect 1, which avoids a division by zero.
    projection.perspective(45.0f, h > 0 ? float(w) / float(h) : 1.0f, 0.05f, 100.0f);
}

void TPreviewView::UploadMesh() {
    const TMesh& mesh = owner.mesh;
    meshVertices.bind();
    // Sizes are in bytes: vertex count times the vertex size, and index count times 4.
    meshVertices.allocate(mesh.Vertices.data(), int(mesh.Vertices.size() * sizeof(TMeshVertex)));
    meshIndices.bind();
    meshIndices.allocate(mesh.Indices.data(), int(mesh.Indices.size() * sizeof(uint32_t)));
    uploadedIndices = mesh.Indices.size();
    owner.meshDirty = false;
}

void TPreviewView::UploadTextures() {
    if (owner.textureDirty) {
        meshTexture = NewTexture(owner.texture, QOpenGLTexture::ClampToEdge);
        owner.textureDirty = false;
    }
    if (owner.planeDirty) {
        planeTexture = NewTexture(owner.plane.Texture, QOpenGLTexture::ClampToEdge);
        owner.planeDirty = false;
    }
}

void TPreviewView::DrawLines(const std::vector<float>& xyz, const QMatrix4x4& mvp, QColor colour) {
    colourProgram->bind();
    colourProgram->setUniformValue("mvp", mvp);
    colourProgram->setUniformValue("colour", colour);
    const int loc = colourProgram->attributeLocation("position");
    colourProgram->enableAttributeArray(loc);
    colourProgram->setAttributeArray(loc, xyz.data(), 3);
    glDrawArrays(GL_LINES, 0, GLsizei(xyz.size() / 3));
    colourProgram->disableAttributeArray(loc);
}

void TPreviewView::paintGL() {
    // The frame is cleared even when GL is not ready, so the surface shows silver rather than
    // stale content.
    glClearColor(0.75f, 0.75f, 0.75f, 1.0f);  // silver
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!glReady) return;
    glEnable(GL_DEPTH_TEST);
    // Culling is off so that both sides of the mesh and plane show. Blending is on for the grids'
    // 0.8 alpha and the plane's half opacity.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const QMatrix4x4 vp = projection * owner.camera.ViewMatrix();
    // Uploads come before drawing, so this frame shows the newest mesh and textures.
    if (owner.meshDirty) UploadMesh();
    UploadTextures();
    DrawMesh(vp);
    if (owner.cubeVisible) {
        QMatrix4x4 m;
        const TDbl3D& s = owner.cubeSize;
        // The edge lines span -1 to 1, so halving the size gives the cube's true extent. A size of
        // 4 on an axis draws from -2 to 2.
        m.scale(float(s[0]) / 2, float(s[1]) / 2, float(s[2]) / 2);
        DrawLines(CubeEdgeLines, vp * m, Qt::white);
    }
    for (const TFaceGridColours& g : FaceGridColours) {
        QColor minus = QColor::fromRgba(g.Minus), plus = QColor::fromRgba(g.Plus);
        minus.setAlphaF(0.8f);
        plus.setAlphaF(0.8f);
        DrawLines(FaceGrid(g.Axis, -1), vp, minus);
        DrawLines(FaceGrid(g.Axis, 1), vp, plus);
    }
    // The plane is drawn last so that it blends over everything already in the frame.
    DrawPlane(vp);
}

// QOpenGLTexture stores images top row first at t = 0, which is how the
// mesh's texture coordinates count (the last grid row at the top).
void TPreviewView::DrawMesh(const QMatrix4x4& vp) {
    // Nothing is drawn until a mesh with indices has been uploaded.
    if (uploadedIndices == 0) return;
    texturedProgram->bind();
    texturedProgram->setUniformValue("mvp", vp);
    texturedProgram->setUniformValue("opacity", 1.0f);
    texturedProgram->setUniformValue("tex", 0);
    if (meshTexture) meshTexture->bind(0);
    meshVertices.bind();
    meshIndices.bind();
    const int pos = texturedProgram->attributeLocation("position");
    const int uv = texturedProgram->attributeLocation("uv");
    texturedProgram->enableAttributeArray(pos);
    texturedProgram->enableAttributeArray(uv);
    // The position is read from the first three floats of each TMeshVertex and the texture
    // coordinate from the next two, with a stride of one whole vertex.
    texturedProgram->setAttributeBuffer(pos, GL_FLOAT, 0, 3, sizeof(TMeshVertex));
    texturedProgram->setAttributeBuffer(uv, GL_FLOAT, 3 * sizeof(float), 2, sizeof(TMeshVertex));
    glDrawElements(GL_TRIANGLES, GLsizei(uploadedIndices), GL_UNSIGNED_INT, nullptr);
    texturedProgram->disableAttributeArray(pos);
    texturedProgram->disableAttributeArray(uv);
    meshVertices.release();
    meshIndices.release();
    if (meshTexture) meshTexture->release();
}

void TPreviewView::DrawPlane(const QMatrix4x4& vp) {
    // Skipped when the plane is hidden or has no texture.
    if (!owner.planeVisible || !planeTexture) return;
    const TPlane& plane = owner.plane;
    QMatrix4x4 m;
    // Applied to each vertex from the last call back to the first. The unit square is scaled to
    // Width by Height, then rotated about X, then Y, then Z (in degrees), then moved to Position.
    m.translate(float(plane.Position[0]), float(plane.Position[1]), float(plane.Position[2]));
    m.rotate(float(plane.Rotation[2]), 0, 0, 1);
    m.rotate(float(plane.Rotation[1]), 0, 1, 0);
    m.rotate(float(plane.Rotation[0]), 1, 0, 0);
    m.scale(plane.Width, plane.Height, 1);
    texturedProgram->bind();
    texturedProgram->setUniformValue("mvp", vp * m);
    texturedProgram->setUniformValue("opacity", 0.5f);
    texturedProgram->setUniformValue("tex", 0);
    planeTexture->bind(0);
    const int pos = texturedProgram->attributeLocation("position");
    const int uv = texturedProgram->attributeLocation("uv");
    texturedProgram->enableAttributeArray(pos);
    texturedProgram->enableAttributeArray(uv);
    texturedProgram->setAttributeArray(pos, GL_FLOAT, PlaneQuad.data(), 3, 5 * sizeof(float));
    texturedProgram->setAttributeArray(uv, GL_FLOAT, PlaneQuad.data() + 3, 2, 5 * sizeof(float));
    // Depth writes are off while the plane draws. It is still hidden behind nearer geometry, but
    // it writes no depth that would hide later drawing.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    glDepthMask(GL_TRUE);
    texturedProgram->disableAttributeArray(pos);
    texturedProgram->disableAttributeArray(uv);
    planeTexture->release();
}

TPreview3D::TPreview3D(QWidget* parent) : QWidget(parent) {
    setMinimumSize(40, 40);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // 0xC0 of 255 matches the 0.75 grey that paintGL clears to.
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));  // silver, also when nothing can be drawn
    setPalette(pal);
    // The view is made only where a context can be created, so View() can be null.
    if (OpenGLAvailable()) view = new TPreviewView(*this);
}

TPreview3D::~TPreview3D() = default;

QOpenGLWidget* TPreview3D::View() const { return view; }

// Answers an empty image when there is no view.
QImage TPreview3D::GrabFramebuffer() { return view ? view->grabFramebuffer() : QImage(); }

size_t TPreview3D::UploadedIndexCount() const { return view ? view->uploadedIndices : 0; }

void TPreview3D::Redraw() {
    // Schedules a repaint rather than painting at once.
    if (view) view->update();
}

void TPreview3D::SetMesh(const TMesh& m) {
    mesh = m;
    meshDirty = true;
    Redraw();
}

void TPreview3D::SwapMesh(TMesh& m) {
    // Exchanges the meshes instead of copying, so the caller gets the previous mesh back.
    std::swap(mesh, m);
    meshDirty = true;
    Redraw();
}

void TPreview3D::SetTexture(const QImage& t) {
    texture = t;
    textureDirty = true;
    Redraw();
}

void TPreview3D::SetPlane(const TPlane& p, bool visible) {
    plane = p;
    planeVisible = visible;
    // The flag is raised on every call, so even a visibility change rebuilds the plane texture on
    // the next paint.
    planeDirty = true;
    Redraw();
}

void TPreview3D::SetCubeVisible(bool visible) {
    cubeVisible = visible;
    Redraw();
}

void TPreview3D::SetCubeSize(const TDbl3D& size) {
    cubeSize = size;
    Redraw();
}

void TPreview3D::resizeEvent(QResizeEvent*) {
    // The GL surface always covers the whole widget.
    if (view) view->setGeometry(rect());
}

void TPreview3D::mousePressEvent(QMouseEvent* e) {
    SafeCall(this, [this, e] {
        if (!Blocked()) camera.MouseDown(e->position());
    });
}

void TPreview3D::mouseMoveEvent(QMouseEvent* e) {
    SafeCall(this, [this, e] {
        // A move turns the camera only while a drag started by a press is in progress; Shift is
        // passed on to the camera.
        if (Blocked() || !camera.Dragging()) return;
        camera.MouseMove(e->position(), e->modifiers() & Qt::ShiftModifier);
        Redraw();
    });
}

void TPreview3D::mouseReleaseEvent(QMouseEvent*) {
    SafeCall(this, [this] { camera.MouseUp(); });
}

void TPreview3D::wheelEvent(QWheelEvent* e) {
    SafeCall(this, [this, e] {
        if (Blocked()) return;
        // Only the vertical wheel delta is used.
        camera.Wheel(e->angleDelta().y());
        Redraw();
    });
}

}  // namespace quorin
