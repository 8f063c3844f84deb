// The 3D preview: the shape's mesh with the preview texture, the frame cube, the
// six face grids and the reference plane, seen through the orbiting camera.
// Buffers are uploaded only when marked dirty. Without an OpenGL context the
// widget simply stays empty.
#pragma once

#include <QImage>
#include <QOpenGLBuffer>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLTexture>
#include <QOpenGLWidget>
#include <memory>

#include "uMesh.h"
#include "uPreviewCamera.h"

namespace quorin {

class TPreview3D : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT

public:
    explicit TPreview3D(QWidget* parent = nullptr);
    ~TPreview3D() override;

    void SetMesh(const TMesh& mesh);
    void SetTexture(const QImage& texture);
    void SetPlane(const TPlane& plane, bool visible);
    void SetCube(bool visible, const TDbl3D& size);

    TPreviewCamera& Camera() { return camera; }
    // Vertex and index counts of the mesh uploaded last (for tests and status).
    size_t UploadedIndexCount() const { return uploadedIndices; }

protected:
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void UploadMesh();
    void DrawLines(const std::vector<float>& xyz, const QMatrix4x4& mvp, QColor colour);
    void ReleaseGL();

    TPreviewCamera camera;
    TMesh mesh;
    QImage texture;
    TPlane plane;
    bool planeVisible = false;
    bool cubeVisible = true;
    TDbl3D cubeSize{2, 2, 2};
    bool meshDirty = true, textureDirty = true, planeDirty = true;
    bool glReady = false;
    size_t uploadedIndices = 0;

    QMatrix4x4 projection;
    std::unique_ptr<QOpenGLShaderProgram> texturedProgram, colourProgram;
    QOpenGLBuffer meshVertices{QOpenGLBuffer::VertexBuffer};
    QOpenGLBuffer meshIndices{QOpenGLBuffer::IndexBuffer};
    std::unique_ptr<QOpenGLTexture> meshTexture, planeTexture;
};

}  // namespace quorin
