/*
 * Builds the panes' cursor images from 16-by-16 character art. Nine kinds are drawn directly, and
 * the other nine are derived from another kind by inverting, mirroring or transposing it. A
 * derived kind can come from another derived kind, as 16 comes from 11, which comes from 10.
 * FMXCursorSet turns an image and its hot spot into a QCursor for the control and records the kind
 * in the control's Tag, which FMXCursorEnter replays.
 */
#include "uFMXCursor.h"

#include <QPixmap>
#include <array>

namespace quorin {

namespace {

// Each art row must hold at least this many characters, since FromRows reads indices 0..15 of
// every row.
constexpr int Side = 16;
using TRows = std::array<const char*, Side>;

// 'X' black, 'o' white, '.' transparent.
struct TCursorArt {
    // The number that FMXCursorSet and CursorBitmap take.
    int Kind;
    TRows Rows;
};

// The lookup takes the first entry with a matching kind.
const TCursorArt CursorArts[] = {
    {1,
     {"X...............", "XX..............", "XoX.............", "XooX............", "XoooX...........",
      "XooooX..........", "XoooooX.........", "XooooooX........", "XoooooooX.......", "XooooooooX......",
      "XoooooXXXXX.....", "XooXooX.........", "XoX.XooX........", "XX..XooX........", "X....XooX.......",
      ".....XXX........"}},
    {3,
     {"................", ".....XXXXXX.....", "...XXooooooXX...", "..XooXXXXXXooX..", ".XoXX......XXoX.",
      ".XoX.......XXoXX", "XoX........XoooX", "XoX.........XoX.", "XoX..........X..", "XoX.............",
      ".XoX............", ".XoXX.......X...", "..XooXXXXXXXoX..", "...XXooooooooX..", ".....XXXXXXXoX..",
      "............X..."}},
    {4,
     {"XXXXXX..........", "XooooX..........", "XoooX...........", "XooooX..........", "XoXoooX.........",
      "XX.XoooX........", "....XoooX.......", ".....XoooX......", "......XoooX.....", ".......XoooX....",
      "........XoooX.XX", ".........XoooXoX", "..........XooooX", "...........XoooX", "..........XooooX",
      "..........XXXXXX"}},
    {6,
     {".......XX.......", "...XX.XooXXX....", "..XooXXooXooX...", "..XooXXooXooX.X.", "...XooXooXooXXoX",
      "...XooXooXooXooX", ".XX.XooooooooooX", "XooXXoooooooooX.", "XoooXooooooooX..", ".XooooooooooooX.",
      "..XoooooooooooX.", "...XooooooooooX.", "....XoooooooooX.", ".....XoooooooX..", "......XooooooX..",
      "......XXXXXXXX.."}},
    {7,
     {"................", "................", "................", "................", ".....XX.XX.XX...",
      "....XooXooXooXX.", "....XooooooooXoX", ".XX.XoooooooooXX", ".XoXXoooooooooX.", "..XooooooooooX..",
      "..XoooooooooooX.", "...XooooooooooX.", "....XoooooooooX.", ".....XoooooooX..", "......XooooooX..",
      "......XXXXXXXX.."}},
    {8,
     {".......XX.......", "......XooX......", ".....XooooX.....", "....XooooooX....", "....XXXooXXX....",
      "......XooX......", "XXXXXXXXXXXXXXXX", "XooooooooooooooX", "XooooooooooooooX", "XXXXXXXXXXXXXXXX",
      "......XooX......", "....XXXooXXX....", "....XooooooX....", ".....XooooX.....", "......XooX......",
      ".......XX......."}},
    {10,
     {"ooooo...........", "oXXXo...........", "oXXo............", "oXoXo...........", "oo.oXo..........",
      "....oXo.........", ".....oXo........", "......oXo.......", ".......oXo......", "........oXo.....",
      ".........oXo....", "..........oXo.oo", "...........oXoXo", "............oXXo", "...........oXXXo",
      "...........ooooo"}},
    {12,
     {".......oo.......", "......oXXo......", ".....oXXXXo.....", "....oXXXXXXo....", "....oooXXooo....",
      "......oXXo......", "......oXXo......", "......oXXo......", "......oXXo......", "......oXXo......",
      "......oXXo......", "....oooXXooo....", "....oXXXXXXo....", ".....oXXXXo.....", "......oXXo......",
      ".......oo......."}},
    {14,
     {".......XX.......", "......XooX......", ".....XooooX.....", "....XXXooXXX....", "...XX.XooX.XX...",
      "..XoX.XooX.XoX..", ".XooXXXooXXXooX.", "XooooooooooooooX", "XooooooooooooooX", ".XooXXXooXXXooX.",
      "..XoX.XooX.XoX..", "...XX.XooX.XX...", "....XXXooXXX....", ".....XooooX.....", "......XooX......",
      ".......XX......."}},
};

// The other kinds are drawn from these by one change of the picture.
enum class TDerive { Invert, Mirror, Transpose };
// From is resolved through CursorBitmap itself, so it may be either an art kind or another derived
// kind.
struct TCursorDerived {
    int Kind, From;
    TDerive How;
};
const TCursorDerived CursorDerived[] = {
    {2, 1, TDerive::Invert},   {5, 4, TDerive::Mirror},      {9, 8, TDerive::Transpose},
    {11, 10, TDerive::Mirror}, {13, 12, TDerive::Transpose}, {15, 10, TDerive::Invert},
    {16, 11, TDerive::Invert}, {17, 12, TDerive::Invert},    {18, 13, TDerive::Invert},
};

// Only the arrows point from their tip; every other cursor acts at its centre.
bool TipIsHotSpot(int Kind) { return Kind == 1 || Kind == 2; }

// The nine art kinds plus the nine derived ones make up exactly 1..18.
bool IsKind(int Kind) { return Kind >= 1 && Kind <= CursorCount; }

QImage FromRows(const TRows& Rows) {
    // ARGB32 is not premultiplied, so setPixel stores each colour exactly as given.
    QImage img(Side, Side, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            // Any character other than 'X' or 'o' leaves the pixel transparent.
            const char c = Rows[y][x];
            if (c == 'X') img.setPixel(x, y, 0xFF000000u);
            if (c == 'o') img.setPixel(x, y, 0xFFFFFFFFu);
        }
    return img;
}

QImage Derived(const QImage& src, TDerive How) {
    // No fill is needed because the loop writes every pixel.
    QImage img(Side, Side, QImage::Format_ARGB32);
    for (int y = 0; y < Side; ++y)
        for (int x = 0; x < Side; ++x) {
            QRgb p = 0;
            switch (How) {
                case TDerive::Invert:
                    p = src.pixel(x, y);
                    // Flipping the colour bits while keeping alpha swaps black and white;
                    // 0xFF000000 becomes 0xFFFFFFFF. Transparent pixels are left alone so the
                    // background stays clear.
                    if (qAlpha(p) != 0) p ^= 0x00FFFFFFu;
                    break;
                case TDerive::Mirror:
                    // Mirrors left to right.
                    p = src.pixel(Side - 1 - x, y);
                    break;
                case TDerive::Transpose:
                    // Transposing swaps x and y, reflecting the picture across the diagonal from
                    // the top-left corner.
                    p = src.pixel(y, x);
                    break;
            }
            img.setPixel(x, y, p);
        }
    return img;
}

}  // namespace

// The image is built anew on each call, not cached.
QImage CursorBitmap(int Kind) {
    for (const TCursorArt& a : CursorArts)
        if (a.Kind == Kind) return FromRows(a.Rows);
    for (const TCursorDerived& d : CursorDerived)
        if (d.Kind == Kind) return Derived(CursorBitmap(d.From), d.How);
    return {};
}

QPointF CursorHotSpot(int Kind) {
    if (!IsKind(Kind) || TipIsHotSpot(Kind)) return {0, 0};
    // The centre of the 16-pixel image.
    return {8, 8};
}

void FMXCursorFormCreate(const TControls& Controls) {
    // Null entries are skipped.
    for (TControl* c : Controls)
        if (c) FMXCursorSet(*c, 1);
}

void FMXCursorSet(TControl& Control, int Kind) {
    if (IsKind(Kind) && Control.SetCursor) {
        const QPointF h = CursorHotSpot(Kind);
        Control.SetCursor(QCursor(QPixmap::fromImage(CursorBitmap(Kind)), int(h.x()), int(h.y())));
    }
    // The kind is recorded even when nothing could be shown, so a later FMXCursorEnter tries it
    // again.
    Control.Tag = Kind;
}

void FMXCursorEnter(TControl& Control) { FMXCursorSet(Control, Control.Tag); }

void FMXCursorInit() {}

}  // namespace quorin
