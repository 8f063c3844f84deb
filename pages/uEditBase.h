// The base of every edit page: zoom and scroll of the pane, the press, drag
// and release protocol with its two page-independent gestures (panning with
// Space held, the rubber band), dispatch of mouse, key and wheel input to the
// page, the edit-command hooks and the pane's drawn cursor. Pages see the pane
// only as a TEditImage; the widget that forwards Qt events lives in the shell.
#pragma once

#include <QImage>
#include <QRegion>
#include <Qt>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "key_state.h"
#include "uCSType.h"
#include "uFMXCursor.h"

namespace quorin {

enum TEPage : uint8_t { pPALVEN, pTORVEL, pBRELLOWIN, pVREN, pVRENTorus, pSKELD, pDraw, pBMP, pNone };
// The page kind of each of the main window's seven tabs.
using TSPage = std::array<TEPage, 7>;

// Tab captions from pPALVEN to pBMP; both bend pages share one.
inline constexpr const char* EPageCaption[pBMP + 1] = {"PALVEN", "TORVEL", "BRELLOWIN", "VREN",
                                                       "VREN",   "SKELD",  "Texture",   "Bitmap"};

// An edit pane as the pages see it: the control's size, the picture it shows
// and its cursor.
struct TEditImage : TControl {
    float Width = 0, Height = 0;
    QImage Bitmap;
    // Shows Bitmap again after a drawing; unset, nothing needs to happen.
    std::function<void()> Repaint;
    // While Repaint runs: the part of Bitmap the drawing changed (empty when
    // it changed nothing); unset, all of it.
    std::optional<QRegion> Changed;
};

using TDisp = std::function<void(TCS& CS, TEditImage& Image)>;

// Gives the image a bitmap of the control's size, truncated to whole pixels;
// one of that size already is kept.
void FitBitmap(TEditImage& Image);

inline constexpr double ZoomDefault = 256.0;
inline constexpr double ZoomMin = 64.0;
inline constexpr double ZoomMax = 5120.0;
inline constexpr double ZoomStep = 1.05;

// RangeMode values of the base gestures; 0 and above are the page's hit codes.
inline constexpr int RangeIdle = -1;
inline constexpr int RangeBand = -2;
inline constexpr int RangePan = -4;

// Cursor kinds the base shows.
inline constexpr int CursorArrow = 1;
inline constexpr int CursorOpenHand = 6;
inline constexpr int CursorClosedHand = 7;

class TEditBase {
public:
    // Plain field values only; Create finishes the set-up through the
    // virtual operations, which a constructor cannot reach. NewEditPage does both.
    TEditBase() = default;
    virtual ~TEditBase() = default;
    TEditBase(const TEditBase&) = delete;
    TEditBase& operator=(const TEditBase&) = delete;

    virtual void Create();

    bool isDrag = false;
    // Scroll offset in pixels, kept whole.
    float Edit_X = 0, Edit_Y = 0;
    // Pixel position of the view origin before scrolling.
    double Edit_ZX = 0, Edit_ZY = 0;
    double Edit_Zoom = ZoomDefault;
    // Press position (follows the hand while panning) and the rubber band's moving corner.
    float mx0 = 0, my0 = 0;
    float mx1 = 0, my1 = 0;
    int32_t RangeMode = RangeIdle;
    TDisp Disp;
    TDisp DispMove;
    // The pane picture without the rubber band, taken when a band starts.
    QImage XorBitmap;
    bool isTxPaint = false;
    int32_t RgMode = 0;
    TEditImage* FMXCursorImage = nullptr;

    virtual int KeyUp(TCS& CS, uint16_t& Key, Qt::KeyboardModifiers Shift);
    virtual bool MouseDown(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y);
    virtual void MouseHover(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y);
    virtual bool MouseDrag(TCS& CS, TEditImage& Image, bool ss, float X, float Y);
    virtual bool MouseUp(TCS& CS, TEditImage& Image, bool ss, float X, float Y);
    virtual void Zoom(int WheelDelta, int ix, int iy);
    virtual void EditZXYSet(TEditImage& Image);
    virtual void DefaultZoom();
    virtual void CrIJSet(int MaxI, int MaxJ);
    virtual void Scroll1W(float X);
    virtual void Scroll1H(float Y);
    virtual void Scroll1Update(float& X, float& Y);
    virtual void DispSet() = 0;
    virtual bool XYZValue(TCS& CS, float x, float y, int& vx, int& vy, int& vz);
    virtual void RgModeSet(int i);
    virtual bool EditEQLine(TCS& CS);
    virtual bool EditEQLineCan(TCS& CS);
    virtual bool EditEQDist(TCS& CS);
    virtual bool EditEQDistCan(TCS& CS);
    virtual bool EditEQCurvesCan(TCS& CS);
    virtual bool EditSmooth(TCS& CS, int FIRType);
    virtual bool EditMagnet(TCS& CS);
    virtual bool EditSameWidthCan(TCS& CS);
    virtual bool EditTwistCanV(TScType ScType);
    virtual bool EditTwistCanE(TCS& CS);
    virtual bool SidesDlgCan();

    void Default();
    void DefaultPos();
    void MainDisp(TCS& CS, TEditImage& Image);
    void MainDispMove(TCS& CS, TEditImage& Image);
    // 0 not handled, 1 only the view changed, 2 the shape changed.
    int KeyLUp(TCS& CS, uint16_t& Key, Qt::KeyboardModifiers Shift);
    void MouseLDown(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y);
    // True when the shape or the view changed.
    bool MouseMove(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y);
    bool MouseLUp(TCS& CS, TEditImage& Image, Qt::KeyboardModifiers Shift, float X, float Y);
    void ZoomKey(int WheelDelta);
    // (ix, iy): the pane centre minus the mouse position, the point to keep in place.
    void ZoomWheel(int WheelDelta, int ix, int iy);
    void ZoomAbs(int bai);
    int ZoomGet() const;
    void CursorSet(int i);
    void Scroll2(float dx, float dy);
    bool MouseScroll(float X, float Y);

private:
    void BandDraw(TEditImage& Image);
};

// A page of type TPage, constructed and set up.
template <class TPage, class... TArgs>
std::unique_ptr<TPage> NewEditPage(TArgs&&... Args) {
    auto page = std::make_unique<TPage>(std::forward<TArgs>(Args)...);
    page->Create();
    return page;
}

}  // namespace quorin
