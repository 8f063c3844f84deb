#include "uPreview3D.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <array>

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
constexpr TFaceGridColours FaceGrids[3] = {
    {0, 0xFFFF0000, 0xFF220000},
    {1, 0xFF2222FF, 0xFF000022},
    {2, 0xFF00FF00, 0xFF002200},
};

}  // namespace

TPreview3D::TPreview3D(QWidget* parent) : QOpenGLWidget(parent) { setMinimumSize(40, 40); }

TPreview3D::~TPreview3D() {
    if (glReady) {
        makeCurrent();
        ReleaseGL();
        doneCurrent();
    }
}

void TPreview3D::ReleaseGL() {
    meshTexture.reset();
    planeTexture.reset();
    meshVertices.destroy();
    meshIndices.destroy();
    texturedProgram.reset();
    colourProgram.reset();
    glReady = false;
}

void TPreview3D::SetMesh(const TMesh& m) {
    mesh = m;
    meshDirty = true;
    update();
}

void TPreview3D::SetTexture(const QImage& t) {
    texture = t;
    textureDirty = true;
    update();
}

void TPreview3D::SetPlane(const TPlane& p, bool visible) {
    plane = p;
    planeVisible = visible;
    planeDirty = true;
    update();
}

void TPreview3D::SetCube(bool visible, const TDbl3D& size) {
    cubeVisible = visible;
    cubeSize = size;
    update();
}

void TPreview3D::initializeGL() {
    if (!context() || !context()->isValid()) return;
    initializeOpenGLFunctions();
    texturedProgram = std::make_unique<QOpenGLShaderProgram>();
    colourProgram = std::make_unique<QOpenGLShaderProgram>();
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
    meshDirty = textureDirty = planeDirty = true;
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, [this] {
        makeCurrent();
        ReleaseGL();
        doneCurrent();
    });
}

void TPreview3D::resizeGL(int w, int h) {
    projection.setToIdentity();
    projection.perspective(45.0f, h > 0 ? float(w) / float(h) : 1.0f, 0.05f, 100.0f);
}

void TPreview3D::UploadMesh() {
    meshVertices.bind();
    meshVertices.allocate(mesh.Vertices.data(), int(mesh.Vertices.size() * sizeof(TMeshVertex)));
    meshIndices.bind();
    meshIndices.allocate(mesh.Indices.data(), int(mesh.Indices.size() * sizeof(uint32_t)));
    uploadedIndices = mesh.Indices.size();
    meshDirty = false;
}

void TPreview3D::DrawLines(const std::vector<float>& xyz, const QMatrix4x4& mvp, QColor colour) {
    colourProgram->bind();
    colourProgram->setUniformValue("mvp", mvp);
    colourProgram->setUniformValue("colour", colour);
    const int loc = colourProgram->attributeLocation("position");
    colourProgram->enableAttributeArray(loc);
    colourProgram->setAttributeArray(loc, xyz.data(), 3);
    glDrawArrays(GL_LINES, 0, GLsizei(xyz.size() / 3));
    colourProgram->disableAttributeArray(loc);
}

void TPreview3D::paintGL() {
    glClearColor(0.75f, 0.75f, 0.75f, 1.0f);  // silver
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!glReady) return;
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    const QMatrix4x4 vp = projection * camera.ViewMatrix();

    if (meshDirty) UploadMesh();
    if (textureDirty) {
        meshTexture.reset();
        if (!texture.isNull()) {
            meshTexture = std::make_unique<QOpenGLTexture>(texture);
            meshTexture->setMinificationFilter(QOpenGLTexture::Linear);
            meshTexture->setWrapMode(QOpenGLTexture::ClampToEdge);
        }
        textureDirty = false;
    }
    if (planeDirty) {
        planeTexture.reset();
        if (!plane.Texture.isNull()) planeTexture = std::make_unique<QOpenGLTexture>(plane.Texture);
        planeDirty = false;
    }

    // QOpenGLTexture stores images top row first at t = 0, which is how the
    // mesh's texture coordinates count (the last grid row at the top).
    if (uploadedIndices > 0) {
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
        glDrawElements(GL_TRIANGLES, GLsizei(uploadedIndices), GL_UNSIGNED_INT, nullptr);
        texturedProgram->disableAttributeArray(pos);
        texturedProgram->disableAttributeArray(uv);
        meshVertices.release();
        meshIndices.release();
        if (meshTexture) meshTexture->release();
    }

    if (cubeVisible) {
        QMatrix4x4 m;
        m.scale(float(cubeSize[0]) / 2, float(cubeSize[1]) / 2, float(cubeSize[2]) / 2);
        static const std::vector<float> edges = CubeEdges();
        DrawLines(edges, vp * m, Qt::white);
    }
    for (const auto& g : FaceGrids) {
        QColor minus = QColor::fromRgba(g.Minus), plus = QColor::fromRgba(g.Plus);
        minus.setAlphaF(0.8f);
        plus.setAlphaF(0.8f);
        DrawLines(FaceGrid(g.Axis, -1), vp, minus);
        DrawLines(FaceGrid(g.Axis, 1), vp, plus);
    }

    if (planeVisible && planeTexture) {
        QMatrix4x4 m;
        m.translate(float(plane.Position[0]), float(plane.Position[1]), float(plane.Position[2]));
        m.rotate(float(plane.Rotation[2]), 0, 0, 1);
        m.rotate(float(plane.Rotation[1]), 0, 1, 0);
        m.rotate(float(plane.Rotation[0]), 1, 0, 0);
        m.scale(plane.Width, plane.Height, 1);
        // A unit square facing the camera; image row 0 at the top (y = -0.5, the scene's Y points down).
        static const std::array<float, 30> quad = {-0.5f, -0.5f, 0, 0, 0, 0.5f, -0.5f, 0, 1, 0, 0.5f,  0.5f, 0, 1, 1,
                                                   -0.5f, -0.5f, 0, 0, 0, 0.5f, 0.5f,  0, 1, 1, -0.5f, 0.5f, 0, 0, 1};
        texturedProgram->bind();
        texturedProgram->setUniformValue("mvp", vp * m);
        texturedProgram->setUniformValue("opacity", 0.5f);
        texturedProgram->setUniformValue("tex", 0);
        planeTexture->bind(0);
        const int pos = texturedProgram->attributeLocation("position");
        const int uv = texturedProgram->attributeLocation("uv");
        texturedProgram->enableAttributeArray(pos);
        texturedProgram->enableAttributeArray(uv);
        texturedProgram->setAttributeArray(pos, GL_FLOAT, quad.data(), 3, 5 * sizeof(float));
        texturedProgram->setAttributeArray(uv, GL_FLOAT, quad.data() + 3, 2, 5 * sizeof(float));
        glDepthMask(GL_FALSE);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        glDepthMask(GL_TRUE);
        texturedProgram->disableAttributeArray(pos);
        texturedProgram->disableAttributeArray(uv);
        planeTexture->release();
    }
}

void TPreview3D::mousePressEvent(QMouseEvent* e) { camera.MouseDown(e->position()); }

void TPreview3D::mouseMoveEvent(QMouseEvent* e) {
    if (!camera.Dragging()) return;
    camera.MouseMove(e->position(), e->modifiers() & Qt::ShiftModifier);
    update();
}

void TPreview3D::mouseReleaseEvent(QMouseEvent*) { camera.MouseUp(); }

void TPreview3D::wheelEvent(QWheelEvent* e) {
    camera.Wheel(e->angleDelta().y());
    update();
}

}  // namespace quorin
