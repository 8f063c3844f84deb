/*
 * Carries the free-form page's edits to the grid and loads its view backgrounds. Edits and range
 * transforms visit each selected, unlocked point through ForMovable, work on it in the current
 * view and write it back with PutView, which keeps the depth of the point's pre-edit copy in DP.
 * The Edit commands then finish with CSEditAfter. A background picture is resampled to the size
 * BkLayout picks and cut into BkImageSize squares; the cutting works on a copy of all backgrounds,
 * so they change together only when every step succeeds.
 */
#include "uScPALVEN.h"

#include <QPainter>
#include <QRect>
#include <cmath>
#include <cstdint>
#include <exception>
#include <utility>
#include <vector>

#include "grid.h"
#include "inbetween.h"
#include "point_flags.h"
#include "shape_ops.h"
#include "uFMXBitmapEx.h"
#include "uFMXProc.h"
#include "uFileIO.h"

namespace quorin {

namespace {

// Rows outer, columns inner; a point qualifies when its SP flag is set and its RP flag is not.
template <typename F>
void ForMovable(const TCS& CS, F f) {
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i)
            if (CS.SP[i][j] && !CS.RP[i][j]) f(i, j);
}

bool IsFinite(const TDbl3D& p) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// Where a background tile is cut from the resampled picture.
struct TTile {
    int View, X, Y;
};

// How a picture is spread over the view backgrounds: its size after
// resampling and the tiles cut from it.
struct TBkLayout {
    int Width, Height;
    std::vector<TTile> Tiles;
};

constexpr int S = BkImageSize;

TBkLayout BkLayout(int64_t W, int64_t H, int CurrentView) {
    // W and H arrive as int64_t, so the ratio products cannot overflow for large pictures. For
    // example, 1536 x 1024 (1024·3 = 1536·2) becomes a 3 x 2 grid filling all six views, and 1536
    // x 512 becomes three squares, each shared by views 0 and 3, 1 and 4, and 2 and 5. Any other
    // shape is scaled to one square for the current view.
    if (Settings.AutoSplitBkImage && H * 3 == W * 2)
        return {3 * S, 2 * S, {{0, 0, 0}, {1, S, 0}, {5, 2 * S, 0}, {3, 0, S}, {4, S, S}, {2, 2 * S, S}}};
    if (Settings.AutoSplitBkImage && H * 3 == W)
        return {3 * S, S, {{0, 0, 0}, {3, 0, 0}, {1, S, 0}, {4, S, 0}, {2, 2 * S, 0}, {5, 2 * S, 0}}};
    return {S, S, {{CurrentView, 0, 0}}};
}

}  // namespace

void IEBitmaptoBitmap(const QImage& Src, QImage& Dst, int X, int Y) {
    // The new image is filled white before drawing, so any part of the source square that lies
    // outside Src stays white.
    Dst = QImage(S, S, QImage::Format_ARGB32);
    Dst.fill(0xFFFFFFFFu);
    QPainter p(&Dst);
    p.drawImage(QRect(0, 0, S, S), Src, QRect(X, Y, S, S));
}

void TScPALVEN::PutView(TCS& CS, int i, int j, const TDbl2D& d) {
    const TDbl3D p = D2ToD3(d, CS.DP[i][j]);
    // A non-finite result, for example from a degenerate view mapping, leaves the point at its
    // pre-edit position instead.
    CS.CP[i][j] = IsFinite(p) ? p : CS.DP[i][j];
}

bool TScPALVEN::EditEQLine(TCS& CS) {
    PalvenEQLine(CS);
    CSEditAfter(CS, true);
    return true;
}

bool TScPALVEN::EditEQLineCan(TCS& CS) { return PalvenEQLineCan(CS); }

bool TScPALVEN::EditEQDist(TCS& CS) {
    PalvenEQDist(CS);
    CSEditAfter(CS, true);
    return true;
}

bool TScPALVEN::EditEQDistCan(TCS& CS) { return PalvenEQDistCan(CS); }

bool TScPALVEN::EditSmooth(TCS& CS, int FIRType) {
    CSBackup(CS);
    CSFIR(CS, FIRType);
    CSEditAfter(CS, true);
    return true;
}

bool TScPALVEN::EditMagnet(TCS& CS) {
    // The pivot is read once, so every movable point lands on the same view position.
    const TDbl2D pivot = CS.R0.rp;
    ForMovable(CS, [&](int i, int j) { PutView(CS, i, j, pivot); });
    CSEditAfter(CS, true);
    return true;
}

void TScPALVEN::CSMod(TCS& CS) { PalvenMod(CS); }

void TScPALVEN::CSModScType(TCS& CS) { SPMargeOR(CS, FP); }

void TScPALVEN::Setup(TCS& CS) {
    TScBase::Setup(CS);
    bx = Settings.XYZViewScale[CMode.X];
    by = Settings.XYZViewScale[CMode.Y];
}

void TScPALVEN::Init(TCS&) {
    CModeSet(0);
    PalvenLnI.fill(true);
    PalvenLnJ.fill(true);
}

TATrans TScPALVEN::RgTrans0(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans, bool isGrid) {
    // Each point starts from its DP copy rather than from CP. Repeated calls during one drag
    // therefore apply the transform from the drag start and do not compound.
    TATrans a = FTrans(CS, d0, d1, isGrid);
    ForMovable(CS, [&](int i, int j) {
        TDbl2D q = D3ToD2(CS.DP[i][j]);
        RTrans(a, q, q);
        PutView(CS, i, j, q);
    });
    return a;
}

void TScPALVEN::RgTrans1(TCS& CS, TBTrans BTrans) {
    ForMovable(CS, [&](int i, int j) { PutView(CS, i, j, BTrans(CS.R0, CS.R1, D3ToD2(CS.DP[i][j]))); });
}

void TScPALVEN::CModeSet(int i) {
    TScBase::CModeSet(i);
    // bkLoaded follows whether the newly chosen view plane already has a background.
    bkLoaded = bgBitmaps[CModeIndex].width() > 0;
}

bool TScPALVEN::ViewLoadBkImg(const std::string& fn, QString* Why) {
    const QString name = QString::fromStdString(fn);
    const auto refused = [Why](const QString& Reason) {
        if (Why) *Why = Reason;
        return false;
    };
    try {
        TFMXBitmapEx picture;
        // The loader's own message is passed back through Why.
        if (const TIOResult r = picture.LoadFromFileEx(name, 0); !r.Ok()) return refused(r.Message);
        if (picture.width() <= 0 || picture.height() <= 0)
            return refused(QStringLiteral("%1 holds no picture.").arg(name));
        const TBkLayout layout = BkLayout(picture.width(), picture.height(), CModeIndex);
        FMXResample(picture, layout.Width, layout.Height, FilterLanczos3);
        // The resample result is checked, because the tile offsets in layout assume exactly this
        // size.
        if (picture.width() != layout.Width || picture.height() != layout.Height)
            return refused(
                QStringLiteral("%1 could not be resized to %2 x %3.").arg(name).arg(layout.Width).arg(layout.Height));
        IEBright(picture);
        // Cut into copies first, so a failure part way leaves every background as it was.
        std::array<QImage, ViewPlaneCount> tiles = bgBitmaps;
        for (const TTile& t : layout.Tiles) IEBitmaptoBitmap(picture, tiles[t.View], t.X, t.Y);
        bgBitmaps = std::move(tiles);
    } catch (const std::exception& e) {
        return refused(QString::fromUtf8(e.what()));
    }
    // The flags are set only after the backgrounds are swapped in, so every failure path leaves
    // them unchanged.
    isBitmap = bkLoaded = true;
    return true;
}

}  // namespace quorin
