// The 3D preview: the shape's mesh with the preview texture, the frame cube, the
// six face grids, the reference plane and the half-transparent target model,
// seen through the orbiting camera.
// Buffers are uploaded only when marked dirty. Where no OpenGL context can be
// made the preview holds no OpenGL surface at all and simply stays empty.
// The scene is drawn in a window of its own inside the widget, so that the
// rest of the main window is painted and shown without OpenGL.
#pragma once

#include <QImage>
#include <QWidget>
#include <algorithm>
#include <functional>

#include "preview_camera.h"
#include "preview_mesh.h"
#include "ref_plane.h"
#include "target_model.h"
#include "target_transform.h"

class QWindow;

namespace quorin {

class TPreviewView;

class TPreview3D : public QWidget {
    Q_OBJECT

public:
    explicit TPreview3D(QWidget* parent = nullptr);
    ~TPreview3D() override;

    void SetMesh(const TMesh& mesh);
    // Takes the mesh by swapping buffers with the caller, who keeps the old
    // buffers to build the next mesh in.
    void SwapMesh(TMesh& mesh);
    void SetTexture(const QImage& texture);
    // As SetTexture, told the part of the texture whose pixels may differ
    // from the one held until now (a part larger than the change will do).
    void SetTexture(const QImage& texture, const QRect& changed);
    void SetPlane(const TPlane& plane, bool visible);
    void SetCubeVisible(bool visible);
    // Width, height and depth of the frame cube in preview units.
    void SetCubeSize(const TDbl3D& size);

    // The target model, taken by swapping with the caller's; where it stands;
    // whether it is shown.
    void SwapTarget(TTargetModel& model);
    void SetTargetTransform(const TTargetTransform& transform);
    void SetTargetVisible(bool visible);
    const TTargetModel& Target() const { return target; }
    const TTargetTransform& TargetTransform() const { return targetTransform; }
    bool TargetVisible() const { return targetVisible; }

    // While it answers true, the mouse does not move the camera.
    std::function<bool()> InputBlocked;

    TPreviewCamera& Camera() { return camera; }
    const TMesh& Mesh() const { return mesh; }
    const QImage& Texture() const { return texture; }
    bool CubeVisible() const { return cubeVisible; }
    const TDbl3D& CubeSize() const { return cubeSize; }
    bool PlaneVisible() const { return planeVisible; }

    // The OpenGL surface the scene is drawn on; null without OpenGL.
    QWindow* View() const;
    // A freshly drawn frame of the scene; a null image without OpenGL.
    QImage GrabFramebuffer();
    // A picture of Window, which holds this preview, with the frame drawn in
    // where the preview shows: it draws in a window of its own, which a grab
    // of the widgets leaves out.
    QImage GrabWithFrame(QWidget& Window);
    // The texels of the mesh texture's mipmap Level as OpenGL holds them, row
    // 0 the image's top row, RGBA; a null image without OpenGL or texture.
    QImage TextureLevel(int Level);
    // Whether a change waits to be drawn: a frame was asked for and has not
    // been drawn yet.
    bool FramePending() const { return framePending; }
    // Index count of the mesh uploaded last.
    size_t UploadedIndexCount() const;
    // A large mesh is drawn in up to this many consecutive parts, a flush
    // after each, so that a software renderer draws one part on its threads
    // while the next is sent; the frame is the one a single call draws.
    void SetMeshParts(int Parts) { meshParts = std::max(1, Parts); }

signals:
    // A frame of the scene went to the screen.
    void FrameSwapped();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    friend class TPreviewView;

    bool Blocked() const { return InputBlocked && InputBlocked(); }
    void Redraw();

    TPreviewView* view = nullptr;
    QWidget* viewHolder = nullptr;  // the widget the view's window sits in
    TPreviewCamera camera;
    TMesh mesh;
    QImage texture;
    TPlane plane;
    bool planeVisible = false;
    bool cubeVisible = true;
    TDbl3D cubeSize{2, 2, 2};
    TTargetModel target;
    TTargetTransform targetTransform;
    bool targetVisible = false;
    bool meshDirty = true, textureDirty = true, planeDirty = true, targetDirty = true;
    // The part of the texture that differs from the uploaded one.
    QRect textureChanged;
    bool framePending = false;
    int meshParts = 4;
};

}  // namespace quorin
