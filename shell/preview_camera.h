// The 3D preview's camera: it sits on two nested pivots (DummyY turns about Y,
// DummyX inside it about X) at a distance on its own Z axis. Orbit, pan and
// wheel zoom are plain arithmetic here so they are tested without OpenGL.
#pragma once

#include <QMatrix4x4>
#include <QPointF>

namespace quorin {

class TPreviewCamera {
public:
    static constexpr float StartZ = -5;
    static constexpr float NearestZ = -1.5f;
    static constexpr float FarthestZ = -20;

    float RotX = 0;  // degrees, DummyX about X
    float RotY = 0;  // degrees, DummyY about Y
    float PosX = 0, PosY = 0, PosZ = StartZ;

    // Remembers where a drag began.
    void MouseDown(QPointF p) {
        mxy = p;
        dRotX = RotX;
        dRotY = RotY;
        dPosX = PosX;
        dPosY = PosY;
        mpvf = true;
    }

    // With Shift the camera pans by an amount that grows with its distance;
    // otherwise the view orbits at one degree per pixel.
    void MouseMove(QPointF p, bool shift) {
        if (!mpvf) return;
        if (shift) {
            PosX = dPosX - static_cast<float>(p.x() - mxy.x()) / (-30 * PosZ);
            PosY = dPosY - static_cast<float>(p.y() - mxy.y()) / (-30 * PosZ);
        } else {
            RotX = dRotX - static_cast<float>(p.y() - mxy.y());
            RotY = dRotY + static_cast<float>(p.x() - mxy.x());
        }
    }

    void MouseUp() { mpvf = false; }
    bool Dragging() const { return mpvf; }

    void Wheel(int delta) {
        PosZ *= delta > 0 ? 0.85f : 1.15f;
        if (PosZ > NearestZ) PosZ = NearestZ;
        if (PosZ < FarthestZ) PosZ = FarthestZ;
    }

    // World-to-camera transform in the scene's own frame (X right, Y down, the
    // camera looking along +Z), followed by the flip into OpenGL's frame.
    QMatrix4x4 ViewMatrix() const {
        QMatrix4x4 camera;  // camera-to-world: DummyY, then DummyX, then the camera's offset
        camera.rotate(RotY, 0, 1, 0);
        camera.rotate(RotX, 1, 0, 0);
        camera.translate(PosX, PosY, PosZ);
        QMatrix4x4 flip;
        flip.scale(1, -1, -1);
        return flip * camera.inverted();
    }

private:
    QPointF mxy;
    float dRotX = 0, dRotY = 0, dPosX = 0, dPosY = 0;
    bool mpvf = false;
};

}  // namespace quorin
