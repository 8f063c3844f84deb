#include "preview_3d.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QOffscreenSurface>
#include <QOpenGLBuffer>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>
#include <QOpenGLPixelTransferOptions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QPainter>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "message_boxes.h"
#include "picture_memory.h"
#include "uFMXProc.h"

namespace quorin {

namespace {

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

const char* ColourVertex = R"(
attribute vec3 position;
uniform mat4 mvp;
void main() { gl_Position = mvp * vec4(position, 1.0); })";

const char* ColourFragment = R"(
uniform vec4 colour;
void main() { gl_FragColor = colour; })";

// The target: one colour, shaded by how squarely each face looks at the
// camera (either side), so its form shows through its transparency.
const char* LitVertex = R"(
attribute vec3 position;
attribute vec3 normal;
uniform mat4 mvp;
uniform mat3 normalMatrix;
varying vec3 vNormal;
void main() {
    vNormal = normalMatrix * normal;
    gl_Position = mvp * vec4(position, 1.0);
})";

const char* LitFragment = R"(
uniform vec4 colour;
varying vec3 vNormal;
void main() {
    float l = length(vNormal);
    float facing = l > 0.0 ? abs(vNormal.z) / l : 1.0;
    gl_FragColor = vec4(colour.rgb * (0.35 + 0.65 * facing), colour.a);
})";

// The target's colour; it is drawn at half opacity over the scene.
const QColor TargetColour = QColor::fromRgbF(0.85f, 0.45f, 0.2f, 0.5f);

// Position and normal per corner, as the lit program reads them. A model
// without normals takes its triangles' facing.
std::vector<float> TargetVertices(const TTargetModel& model) {
    const std::vector<TTargetVec>& p = model.Positions;
    const bool ownNormals = model.Normals.size() == p.size();
    std::vector<float> v;
    v.reserve(p.size() * 6);
    for (size_t t = 0; t + 2 < p.size(); t += 3) {
        QVector3D facing;
        if (!ownNormals) {
            const QVector3D a(p[t][0], p[t][1], p[t][2]), b(p[t + 1][0], p[t + 1][1], p[t + 1][2]),
                c(p[t + 2][0], p[t + 2][1], p[t + 2][2]);
            facing = QVector3D::crossProduct(b - a, c - a).normalized();
        }
        for (size_t k = t; k < t + 3; ++k) {
            const QVector3D n =
                ownNormals ? QVector3D(model.Normals[k][0], model.Normals[k][1], model.Normals[k][2]) : facing;
            v.insert(v.end(), {p[k][0], p[k][1], p[k][2], n.x(), n.y(), n.z()});
        }
    }
    return v;
}

// The twelve edges of the cube from -1 to 1.
std::vector<float> CubeEdges() {
    std::vector<float> v;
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
    const int u = (axis + 1) % 3, w = (axis + 2) % 3;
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
constexpr TFaceGridColours FaceGridColours[3] = {
    {0, 0xFFFF0000, 0xFF220000},
    {1, 0xFF2222FF, 0xFF000022},
    {2, 0xFF00FF00, 0xFF002200},
};

const std::vector<float> CubeEdgeLines = CubeEdges();

// The unit square of the reference plane facing the camera, position and
// texture coordinate per vertex; image row 0 at the top (y = -0.5, the
// scene's Y points down).
constexpr std::array<float, 30> PlaneQuad = {-0.5f, -0.5f, 0, 0, 0, 0.5f, -0.5f, 0, 1, 0, 0.5f,  0.5f, 0, 1, 1,
                                             -0.5f, -0.5f, 0, 0, 0, 0.5f, 0.5f,  0, 1, 1, -0.5f, 0.5f, 0, 0, 1};

// Whether Area of Image, as its bytes lie in memory, holds the texels an
// upload of Qt's conversion to RGBA would give, in B, G, R, A order: an
// opaque 32-bit picture (premultiplied or not) in rows without padding.
bool UploadsAsBGRA(const QImage& Image, const QRect& Area) {
    const QImage::Format f = Image.format();
    if ((f != QImage::Format_ARGB32 && f != QImage::Format_ARGB32_Premultiplied && f != QImage::Format_RGB32) ||
        Image.bytesPerLine() != qsizetype(Image.width()) * 4)
        return false;
    if (f == QImage::Format_RGB32) return true;
    uint32_t alpha = 0xFF000000u;
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        const auto* p = reinterpret_cast<const uint32_t*>(Image.constScanLine(y)) + Area.left();
        for (int x = 0; x < Area.width(); ++x) alpha &= p[x];
    }
    return alpha == 0xFF000000u;
}

bool PowerOfTwo(int N) { return N > 0 && (N & (N - 1)) == 0; }

// A texture of Size with storage for every mipmap level, as the preview's
// texture is made.
std::unique_ptr<QOpenGLTexture> MipmappedTexture(QSize Size, bool Es2) {
    auto t = std::make_unique<QOpenGLTexture>(QOpenGLTexture::Target2D);
    t->setFormat(Es2 ? QOpenGLTexture::RGBAFormat : QOpenGLTexture::RGBA8_UNorm);
    t->setSize(Size.width(), Size.height());
    t->setMipLevels(t->maximumMipLevels());
    t->allocateStorage(QOpenGLTexture::RGBA, QOpenGLTexture::UInt8);
    t->setMinMagFilters(QOpenGLTexture::LinearMipMapLinear, QOpenGLTexture::Linear);
    return t;
}

// T's mipmaps made again from level 0 where Area of it changed. A texel of
// a level is made from the 2 x 2 texels under it, so on a texture whose
// sides are powers of two the first k levels of a block whose corner and
// sides are multiples of 2^k are the same texels as that block of the whole
// texture's: such a block around Area goes through a texture of its own,
// those levels of it go back into T, and the small level they end at is made
// into the rest the same way whole. Elsewhere all levels are made again.
void RemakeMipmaps(QOpenGLTexture& T, QRect Area, bool Es2) {
    using TCopy = void (*)(GLuint, GLenum, GLint, GLint, GLint, GLint, GLuint, GLenum, GLint, GLint, GLint, GLint,
                           GLsizei, GLsizei, GLsizei);
    QOpenGLContext* context = QOpenGLContext::currentContext();
    const auto copy =
        context && !context->isOpenGLES() &&
                (context->format().version() >= qMakePair(4, 3) || context->hasExtension("GL_ARB_copy_image"))
            ? reinterpret_cast<TCopy>(context->getProcAddress("glCopyImageSubData"))
            : nullptr;
    const int W = T.width(), H = T.height();
    // Levels made through the block: its side is 2 to this power.
    constexpr int BlockLevels = 5;
    const int k = std::min(BlockLevels, int(std::log2(std::min(W, H))));
    if (!copy || !PowerOfTwo(W) || !PowerOfTwo(H) || k < 1 || T.mipLevels() <= k) {
        T.generateMipMaps();
        return;
    }
    // The block: Area widened to multiples of 2^k (the sides are such
    // multiples too). A small block keeps sides of powers of two: the
    // software renderer compiles its mipmap code once for each kind of side,
    // which costs about what a large block does, so only large ones, which
    // would grow up to twice as wide, take the other kind.
    constexpr int SmallBlock = 512;
    const auto span = [k](int From, int Length, int Side) {
        const int step = 1 << k, start = From >> k << k;
        const int tight = (From + Length + step - 1) / step * step - start;
        int size = step;
        while (size < tight) size *= 2;
        if (size <= SmallBlock) return std::pair{std::min(start, Side - size), size};
        return std::pair{start, tight};
    };
    const auto [x0, bw] = span(Area.x(), Area.width(), W);
    const auto [y0, bh] = span(Area.y(), Area.height(), H);
    const auto through = [&](int Level0, QRect Box, int Levels) {
        std::unique_ptr<QOpenGLTexture> block = MipmappedTexture(Box.size(), Es2);
        block->setAutoMipMapGenerationEnabled(false);
        copy(T.textureId(), GL_TEXTURE_2D, Level0, Box.x(), Box.y(), 0, block->textureId(), GL_TEXTURE_2D, 0, 0, 0, 0,
             Box.width(), Box.height(), 1);
        block->generateMipMaps();
        // The software renderer makes the levels later; the copy must see them.
        context->functions()->glFinish();
        for (int l = 1; l <= Levels; ++l)
            copy(block->textureId(), GL_TEXTURE_2D, l, 0, 0, 0, T.textureId(), GL_TEXTURE_2D, Level0 + l, Box.x() >> l,
                 Box.y() >> l, 0, std::max(1, Box.width() >> l), std::max(1, Box.height() >> l), 1);
    };
    through(0, QRect(x0, y0, bw, bh), k);
    through(k, QRect(0, 0, W >> k, H >> k), T.mipLevels() - 1 - k);
}

// A texture of the image, sampled through mipmaps so that the thin grid lines
// of a large texture stay visible when the mesh is seen small. The texture
// is made anew only when the image's size changed, else the area of the image
// that changed goes into it: a large texture's storage, Qt's converted copy
// of the image and the upload itself cost far more than the few cells an
// edit changes. A texture made anew takes the whole image. The mipmaps are
// made again from level 0 after every upload.
void Upload(std::unique_ptr<QOpenGLTexture>& T, const QImage& Image, QOpenGLTexture::WrapMode Wrap, QRect Area) {
    if (Image.isNull()) {
        T.reset();
        return;
    }
    const QOpenGLContext* context = QOpenGLContext::currentContext();
    const bool es = context && context->isOpenGLES();
    const bool es2 = es && context->format().majorVersion() < 3;
    if (!T || T->width() != Image.width() || T->height() != Image.height()) {
        // As Qt makes the texture of an image.
        T = MipmappedTexture(Image.size(), es2);
        T->setWrapMode(Wrap);
        Area = Image.rect();
    }
    Area &= Image.rect();
    if (Area.isEmpty()) return;
    // A texture taken whole makes its mipmaps whole; a part, only around it.
    const bool whole = Area == Image.rect();
    T->setAutoMipMapGenerationEnabled(whole);
    QOpenGLPixelTransferOptions options;
    options.setAlignment(1);
    // Level 0; the other levels are made from it.
    if (!es && UploadsAsBGRA(Image, Area)) {
        // Rows of the part lie a whole image row apart.
        options.setRowLength(Image.width());
        T->setData(Area.x(), Area.y(), 0, Area.width(), Area.height(), 1, 0, QOpenGLTexture::BGRA,
                   QOpenGLTexture::UInt8, Image.constScanLine(Area.y()) + 4 * size_t(Area.x()), &options);
    } else {
        // Qt converts each pixel on its own: the part's conversion holds the
        // texels of the whole one's.
        const QImage rgba = (Area == Image.rect() ? Image : Image.copy(Area)).convertToFormat(QImage::Format_RGBA8888);
        T->setData(Area.x(), Area.y(), 0, Area.width(), Area.height(), 1, 0, QOpenGLTexture::RGBA,
                   QOpenGLTexture::UInt8, rgba.constBits(), &options);
    }
    if (!whole) RemakeMipmaps(*T, Area, es2);
}

// Whether this platform can make an OpenGL context at all; a window holding an
// OpenGL widget where it cannot is not even drawn.
bool OpenGLAvailable() {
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

// The OpenGL surface of the preview: a window of its own with its own context,
// which draws the owner's scene and keeps the buffers and textures uploaded
// from it. Mouse and wheel input on it belong to the owner.
class TPreviewView : public QWindow, protected QOpenGLFunctions {
public:
    explicit TPreviewView(TPreview3D& Owner) : owner(Owner) {
        setSurfaceType(QSurface::OpenGLSurface);
        // Keys stay with the main window, as they did when the preview was a widget.
        setFlag(Qt::WindowDoesNotAcceptFocus);
        // The depth and stencil bits of the framebuffer the preview always drew into.
        QSurfaceFormat f = format();
        f.setDepthBufferSize(24);
        f.setStencilBufferSize(8);
        setFormat(f);
    }
    ~TPreviewView() override {
        if (!glReady) return;
        // The resources go with their context current: on this window while it
        // still has its native surface; at shutdown the main window may already
        // have taken that away, so then on a stand-in offscreen surface.
        QOffscreenSurface standIn;
        bool current = handle() && context->makeCurrent(this);
        if (!current) {
            standIn.setFormat(context->format());
            standIn.create();
            current = context->makeCurrent(&standIn);
        }
        if (current) {
            ReleaseGL();
            context->doneCurrent();
        }
    }

    size_t uploadedIndices = 0;

    // A frame drawn now into a framebuffer of the window's size; a null image
    // where no context can be made.
    QImage Grab();
    // The texels of the mesh texture's mipmap Level, uploads done first.
    QImage TextureLevel(int Level);

protected:
    void exposeEvent(QExposeEvent*) override {
        if (isExposed()) Render();
    }
    void resizeEvent(QResizeEvent*) override { owner.Redraw(); }
    bool event(QEvent* e) override;

private:
    // Makes the context current on this window, making it and the resources
    // first where needed; false when OpenGL cannot be used.
    bool Begin();
    void initializeGL();
    void Render();
    // Draws the scene into the frame buffer object, made or remade at this size.
    bool DrawFrame(QSize Pixels);
    void paintGL(QSize Pixels);
    void UploadMesh();
    void UploadTextures();
    void DrawMesh(const QMatrix4x4& vp);
    void DrawPlane(const QMatrix4x4& vp);
    void UploadTarget();
    void DrawTarget(const QMatrix4x4& view);
    void DrawLines(const std::vector<float>& xyz, const QMatrix4x4& mvp, QColor colour);
    void ReleaseGL();

    TPreview3D& owner;
    std::unique_ptr<QOpenGLContext> context;
    bool glFailed = false;
    bool glReady = false;
    QMatrix4x4 projection;
    std::unique_ptr<QOpenGLShaderProgram> texturedProgram, colourProgram, litProgram;
    QOpenGLBuffer targetVertices{QOpenGLBuffer::VertexBuffer};
    GLsizei targetCorners = 0;
    QOpenGLBuffer meshVertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer meshIndices{QOpenGLBuffer::IndexBuffer};
    std::vector<uint32_t> sentIndices;  // what meshIndices holds
    std::unique_ptr<QOpenGLTexture> meshTexture, planeTexture;
    std::unique_ptr<QOpenGLFramebufferObject> frame;
};

bool TPreviewView::Begin() {
    if (glFailed) return false;
    if (!context) {
        context = std::make_unique<QOpenGLContext>();
        context->setFormat(requestedFormat());
        if (!context->create()) {
            glFailed = true;
            return false;
        }
    }
    if (!handle()) create();
    if (!context->makeCurrent(this)) return false;
    if (!glReady) initializeGL();
    return glReady;
}

bool TPreviewView::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::UpdateRequest:
            // A frame drawn meanwhile (on exposure) left nothing to draw.
            if (isExposed() && owner.framePending) Render();
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            // The window covers the owner from its corner: positions hold.
            QCoreApplication::sendEvent(&owner, e);
            return true;
        default:
            return QWindow::event(e);
    }
}

// Every frame is drawn into a framebuffer object and copied to the window as
// it stands, so that the screen shows exactly the pixels a grab reads.
bool TPreviewView::DrawFrame(QSize Pixels) {
    if (Pixels.isEmpty()) return false;
    if (!frame || frame->size() != Pixels)
        frame = std::make_unique<QOpenGLFramebufferObject>(Pixels, QOpenGLFramebufferObject::CombinedDepthStencil);
    if (!frame->bind()) return false;
    paintGL(Pixels);
    return true;
}

void TPreviewView::Render() {
    owner.framePending = false;
    if (!Begin()) return;
    const QSize pixels = size() * devicePixelRatio();
    if (!DrawFrame(pixels)) return;
    const QRect all(QPoint(0, 0), pixels);
    QOpenGLFramebufferObject::blitFramebuffer(nullptr, all, frame.get(), all);
    context->swapBuffers(this);
    emit owner.FrameSwapped();
}

QImage TPreviewView::Grab() {
    if (!Begin()) return QImage();
    const QSize pixels = size() * devicePixelRatio();
    if (!DrawFrame(pixels)) return QImage();
    // Read as RGBA bytes, bottom row first; shown opaque.
    QImage rgba(pixels, QImage::Format_RGBA8888);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, pixels.width(), pixels.height(), GL_RGBA, GL_UNSIGNED_BYTE, rgba.bits());
    frame->release();
    QImage image(pixels, QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const uchar* from = rgba.constScanLine(pixels.height() - 1 - y);
        QRgb* to = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < pixels.width(); ++x) to[x] = qRgb(from[4 * x], from[4 * x + 1], from[4 * x + 2]);
    }
    image.setDevicePixelRatio(devicePixelRatio());
    return image;
}

QImage TPreviewView::TextureLevel(int Level) {
    if (!Begin() || !DrawFrame(QSize(1, 1)) || !meshTexture || Level < 0 || Level >= meshTexture->mipLevels())
        return QImage();
    const int w = std::max(1, meshTexture->width() >> Level), h = std::max(1, meshTexture->height() >> Level);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, meshTexture->textureId(), Level);
    QImage texels;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        texels = QImage(w, h, QImage::Format_RGBA8888);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texels.bits());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, context->defaultFramebufferObject());
    glDeleteFramebuffers(1, &fbo);
    return texels;
}

void TPreviewView::initializeGL() {
    initializeOpenGLFunctions();
    texturedProgram = std::make_unique<QOpenGLShaderProgram>();
    colourProgram = std::make_unique<QOpenGLShaderProgram>();
    litProgram = std::make_unique<QOpenGLShaderProgram>();
    const bool ok = texturedProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, TexturedVertex) &&
                    texturedProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, TexturedFragment) &&
                    texturedProgram->link() &&
                    colourProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, ColourVertex) &&
                    colourProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, ColourFragment) &&
                    colourProgram->link() && litProgram->addShaderFromSourceCode(QOpenGLShader::Vertex, LitVertex) &&
                    litProgram->addShaderFromSourceCode(QOpenGLShader::Fragment, LitFragment) && litProgram->link() &&
                    meshVertices.create() && meshIndices.create() && targetVertices.create();
    if (!ok) {
        ReleaseGL();
        glFailed = true;
        return;
    }
    glReady = true;
    owner.meshDirty = owner.textureDirty = owner.planeDirty = owner.targetDirty = true;
    owner.textureChanged = owner.texture.rect();
}

void TPreviewView::ReleaseGL() {
    frame.reset();
    meshTexture.reset();
    planeTexture.reset();
    meshVertices.destroy();
    meshIndices.destroy();
    sentIndices.clear();
    targetVertices.destroy();
    targetCorners = 0;
    texturedProgram.reset();
    colourProgram.reset();
    litProgram.reset();
    glReady = false;
}

// An edit moves vertices but keeps the grid, so the buffers are written into
// as they stand where their sizes hold, and the triangles, which only the
// grid's size and kind decide, are sent only when they differ.
void TPreviewView::UploadMesh() {
    const TMesh& mesh = owner.mesh;
    const int vertexBytes = int(mesh.Vertices.size() * sizeof(TMeshVertex));
    meshVertices.bind();
    if (vertexBytes > 0 && meshVertices.size() == vertexBytes)
        meshVertices.write(0, mesh.Vertices.data(), vertexBytes);
    else
        meshVertices.allocate(mesh.Vertices.data(), vertexBytes);
    meshVertices.release();
    if (mesh.Indices != sentIndices) {
        meshIndices.bind();
        meshIndices.allocate(mesh.Indices.data(), int(mesh.Indices.size() * sizeof(uint32_t)));
        meshIndices.release();
        sentIndices = mesh.Indices;
    }
    uploadedIndices = mesh.Indices.size();
    owner.meshDirty = false;
}

void TPreviewView::UploadTarget() {
    const std::vector<float> v = TargetVertices(owner.target);
    targetVertices.bind();
    targetVertices.allocate(v.data(), int(v.size() * sizeof(float)));
    targetVertices.release();
    targetCorners = GLsizei(v.size() / 6);
    owner.targetDirty = false;
}

void TPreviewView::UploadTextures() {
    if (owner.textureDirty) {
        Upload(meshTexture, owner.texture, QOpenGLTexture::ClampToEdge, owner.textureChanged);
        owner.textureDirty = false;
        owner.textureChanged = QRect();
    }
    if (owner.planeDirty) {
        Upload(planeTexture, owner.plane.Texture, QOpenGLTexture::ClampToEdge, owner.plane.Texture.rect());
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

void TPreviewView::paintGL(QSize Pixels) {
    const int w = Pixels.width(), h = Pixels.height();
    glViewport(0, 0, w, h);
    projection.setToIdentity();
    projection.perspective(45.0f, h > 0 ? float(w) / float(h) : 1.0f, 0.05f, 100.0f);
    glClearColor(0.75f, 0.75f, 0.75f, 1.0f);  // silver
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!glReady) return;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const QMatrix4x4 vp = projection * owner.camera.ViewMatrix();
    if (owner.meshDirty) UploadMesh();
    UploadTextures();
    DrawMesh(vp);
    if (owner.cubeVisible) {
        QMatrix4x4 m;
        const TDbl3D& s = owner.cubeSize;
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
    DrawPlane(vp);
    // Transparent, so after everything opaque, and without hiding what lies behind it.
    DrawTarget(owner.camera.ViewMatrix());
}

void TPreviewView::DrawTarget(const QMatrix4x4& view) {
    if (owner.targetDirty) UploadTarget();
    if (!owner.targetVisible || targetCorners == 0) return;
    const QMatrix4x4 modelView = view * TargetMatrix(owner.targetTransform);
    litProgram->bind();
    litProgram->setUniformValue("mvp", projection * modelView);
    litProgram->setUniformValue("normalMatrix", modelView.normalMatrix());
    litProgram->setUniformValue("colour", TargetColour);
    targetVertices.bind();
    const int pos = litProgram->attributeLocation("position");
    const int normal = litProgram->attributeLocation("normal");
    litProgram->enableAttributeArray(pos);
    litProgram->enableAttributeArray(normal);
    litProgram->setAttributeBuffer(pos, GL_FLOAT, 0, 3, 6 * sizeof(float));
    litProgram->setAttributeBuffer(normal, GL_FLOAT, 3 * sizeof(float), 3, 6 * sizeof(float));
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_TRIANGLES, 0, targetCorners);
    glDepthMask(GL_TRUE);
    litProgram->disableAttributeArray(pos);
    litProgram->disableAttributeArray(normal);
    targetVertices.release();
}

// QOpenGLTexture stores images top row first at t = 0, which is how the
// mesh's texture coordinates count (the last grid row at the top).
void TPreviewView::DrawMesh(const QMatrix4x4& vp) {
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
    texturedProgram->setAttributeBuffer(pos, GL_FLOAT, 0, 3, sizeof(TMeshVertex));
    texturedProgram->setAttributeBuffer(uv, GL_FLOAT, 3 * sizeof(float), 2, sizeof(TMeshVertex));
    // Parts of at least this many triangles; the same state throughout and
    // the triangles in their order, so every fragment meets what it met.
    constexpr size_t PartTriangles = 8192;
    const size_t triangles = uploadedIndices / 3;
    const size_t parts = std::clamp<size_t>(triangles / PartTriangles, 1, size_t(owner.meshParts));
    for (size_t k = 0; k < parts; ++k) {
        const size_t from = triangles * k / parts, to = triangles * (k + 1) / parts;
        glDrawElements(GL_TRIANGLES, GLsizei(3 * (to - from)), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(3 * from * sizeof(uint32_t)));
        if (k + 1 < parts) glFlush();
    }
    texturedProgram->disableAttributeArray(pos);
    texturedProgram->disableAttributeArray(uv);
    meshVertices.release();
    meshIndices.release();
    if (meshTexture) meshTexture->release();
}

void TPreviewView::DrawPlane(const QMatrix4x4& vp) {
    if (!owner.planeVisible || !planeTexture) return;
    const TPlane& plane = owner.plane;
    QMatrix4x4 m;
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
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));  // silver, also when nothing can be drawn
    setPalette(pal);
    if (OpenGLAvailable()) {
        KeepFreedHeapMemory();
        view = new TPreviewView(*this);
        viewHolder = QWidget::createWindowContainer(view, this);
        viewHolder->setFocusPolicy(Qt::NoFocus);
        viewHolder->setGeometry(rect());
    }
}

// The view goes first, while the scene it reads is still whole.
TPreview3D::~TPreview3D() { delete viewHolder; }

QWindow* TPreview3D::View() const { return view; }

QImage TPreview3D::GrabFramebuffer() { return view ? view->Grab() : QImage(); }

QImage TPreview3D::TextureLevel(int Level) { return view ? view->TextureLevel(Level) : QImage(); }

QImage TPreview3D::GrabWithFrame(QWidget& Window) {
    QImage picture = Window.grab().toImage();
    const QImage frame = GrabFramebuffer();
    if (!frame.isNull() && isVisibleTo(&Window)) {
        QPainter p(&picture);
        p.drawImage(QRect(mapTo(&Window, QPoint(0, 0)), size()), frame);
    }
    return picture;
}

size_t TPreview3D::UploadedIndexCount() const { return view ? view->uploadedIndices : 0; }

// Asked for as the widgets ask for their updates: drawn once the events
// already queued are handled, not after the platform's update interval, and
// once for any number of changes before it.
void TPreview3D::Redraw() {
    if (!view || framePending) return;
    framePending = true;
    QCoreApplication::postEvent(view, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void TPreview3D::SetMesh(const TMesh& m) {
    mesh = m;
    meshDirty = true;
    Redraw();
}

void TPreview3D::SwapMesh(TMesh& m) {
    std::swap(mesh, m);
    meshDirty = true;
    Redraw();
}

void TPreview3D::SetTexture(const QImage& t) { SetTexture(t, view ? ChangedRect(texture, t) : t.rect()); }

void TPreview3D::SetTexture(const QImage& t, const QRect& changed) {
    // What is uploaded is the texture held until now, unless it is still to
    // go: then what changed since the upload is already marked.
    const bool sameSize = t.size() == texture.size();
    texture = t;
    if (changed.isEmpty() && sameSize && !textureDirty) return;
    textureChanged |= changed;
    textureDirty = true;
    Redraw();
}

void TPreview3D::SetPlane(const TPlane& p, bool visible) {
    // A page switch sets the plane again as it was: nothing to upload or draw.
    const bool pictureChanged = p.Texture.size() != plane.Texture.size() ||
                                !(view ? ChangedRect(plane.Texture, p.Texture) : p.Texture.rect()).isEmpty();
    const bool placeChanged = p.Width != plane.Width || p.Height != plane.Height || p.Rotation != plane.Rotation ||
                              p.Position != plane.Position;
    const bool shownChanged = visible != planeVisible || (visible && (pictureChanged || placeChanged));
    plane = p;
    planeVisible = visible;
    if (pictureChanged) planeDirty = true;
    if (shownChanged) Redraw();
}

void TPreview3D::SwapTarget(TTargetModel& m) {
    std::swap(target, m);
    targetDirty = true;
    Redraw();
}

void TPreview3D::SetTargetTransform(const TTargetTransform& transform) {
    targetTransform = transform;
    Redraw();
}

void TPreview3D::SetTargetVisible(bool visible) {
    targetVisible = visible;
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
    if (viewHolder) viewHolder->setGeometry(rect());
}

void TPreview3D::mousePressEvent(QMouseEvent* e) {
    SafeCall(this, [this, e] {
        if (!Blocked()) camera.MouseDown(e->position());
    });
}

void TPreview3D::mouseMoveEvent(QMouseEvent* e) {
    SafeCall(this, [this, e] {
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
        camera.Wheel(e->angleDelta().y());
        Redraw();
    });
}

}  // namespace quorin
