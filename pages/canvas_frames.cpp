// TFrameCache: frames recorded call by call, compared with the last one, and
// redrawn only under what changed.
#include "canvas.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace quorin {

namespace {

// How a call is drawn: Raw calls go straight into the pixels (floats are what
// the raster routines take), the others through the painter (doubles).
enum class TKind : uint8_t {
    Clear,
    RawLine,
    Line,
    RawPolygon,
    Polygon,
    Rect,
    FillRect,
    Ellipse,
    FillEllipse,
    Bitmap,
    Sprite,
    RawFillRect,
    RawFrameRect,
    Text,
    // A group of calls kept in a frame of its own.
    Group
};

// The look of a call: its colour, stroke, opacity or marker.
struct TLook {
    TAlphaColor Color = 0;
    float Thickness = 0;
    bool Dotted = false;
    bool Aliased = false;
    double Opacity = 0;
    TMarker Marker;
    bool operator==(const TLook&) const = default;
};

struct TLookHash {
    size_t operator()(const TLook& l) const {
        uint64_t o;
        std::memcpy(&o, &l.Opacity, sizeof o);
        uint32_t t, r;
        std::memcpy(&t, &l.Thickness, sizeof t);
        std::memcpy(&r, &l.Marker.Radius, sizeof r);
        size_t h = std::hash<uint64_t>()(uint64_t(l.Color) << 32 | t) ^ (std::hash<uint64_t>()(o) * 31);
        h = h * 31 + std::hash<uint64_t>()(uint64_t(l.Marker.Color) << 32 | l.Marker.Fill);
        h = h * 31 + std::hash<uint64_t>()(uint64_t(l.Marker.Group) << 32 | r);
        return h * 31 +
               size_t(l.Dotted | l.Marker.Filled << 1 | l.Marker.Grouped << 2 | l.Marker.isRect << 3 | l.Aliased << 4);
    }
};

// One call of a frame and the pixels [X0, X1) x [Y0, Y1) it may touch,
// within the picture.
struct TCall {
    TKind Kind = TKind::Clear;
    uint8_t Count = 0;  // corners of a polygon
    uint16_t Look = 0;
    int32_t Data = 0;  // its first entry in Doubles, Floats or Images
    int16_t X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    union {
        float F[8];    // raw line ends, raw polygon corners (up to four)
        int32_t I[8];  // sprite position in quarter pixels, bitmap index
        double D[4];   // painter line ends, rectangles
    };
    TCall() : F{} {}
};
static_assert(sizeof(TCall) == 48, "calls are compared byte by byte");

// Calls whose record holds all they draw; the others keep more on the side
// (a polygon of more than four corners, a bitmap, a text, a group).
bool Inline(const TCall& c) {
    return c.Kind != TKind::Polygon && c.Kind != TKind::Bitmap && c.Kind != TKind::Text && c.Kind != TKind::Group &&
           !(c.Kind == TKind::RawPolygon && c.Count > 4);
}

// Doubles a call keeps on the side.
int DoublesOf(TKind Kind, int Count) { return Kind == TKind::Polygon ? 2 * Count : Kind == TKind::Bitmap ? 8 : 0; }

struct TGroup;

struct TFrame {
    // Calls in blocks of this many carry the pixels they may touch together.
    static constexpr size_t Block = 256;

    std::vector<TCall> Calls;
    std::vector<double> Doubles;
    std::vector<float> Floats;  // raw polygons of more than four corners
    std::vector<QImage> Images;
    std::vector<std::string> Texts;
    std::vector<uint32_t> Sided;  // the calls that keep something on the side, in order
    // Every group opened while the frame was recorded, in order, drawn or not;
    // a group's call holds its place here.
    std::vector<std::shared_ptr<const TGroup>> Groups;
    // Per block of calls: the pixels [X0, X1) x [Y0, Y1) they may touch.
    struct TBox {
        int16_t X0, Y0, X1, Y1;
    };
    std::vector<TBox> Blocks;

    void Clear() {
        Calls.clear();
        Doubles.clear();
        Floats.clear();
        Images.clear();
        Texts.clear();
        Sided.clear();
        Groups.clear();
        Blocks.clear();
    }

    void Push(const TCall& c) {
        if (Calls.size() % Block == 0) Blocks.push_back({c.X0, c.Y0, c.X1, c.Y1});
        if (!Inline(c)) Sided.push_back(uint32_t(Calls.size()));
        TBox& b = Blocks.back();
        b.X0 = std::min(b.X0, c.X0), b.Y0 = std::min(b.Y0, c.Y0);
        b.X1 = std::max(b.X1, c.X1), b.Y1 = std::max(b.Y1, c.Y1);
        Calls.push_back(c);
    }

    // Whether calls From .. From + N - 1 all hold everything in their records.
    bool AllInline(size_t From, size_t N) const {
        const auto it = std::lower_bound(Sided.begin(), Sided.end(), uint32_t(From));
        return it == Sided.end() || *it >= From + N;
    }
};

// The calls of a group and what they were drawn from. A group's calls are
// never changed once recorded: frames share them.
struct TGroup {
    uint64_t Id = 0;
    std::vector<std::byte> Key;
    TFrame Calls;
    // The pixels its calls may touch; Drawn when there are any.
    TFrame::TBox Box{};
    bool Drawn = false;
};

const TFrame& CallsOf(const TFrame& F, const TCall& c) { return F.Groups[size_t(c.Data)]->Calls; }

// Whether call a of frame A draws exactly what call b of frame B draws.
bool Same(const TFrame& A, const TCall& a, const TFrame& B, const TCall& b) {
    if (a.Kind != b.Kind || a.Look != b.Look || a.Count != b.Count) return false;
    switch (a.Kind) {
        case TKind::Clear:
            return true;
        case TKind::RawLine:
        case TKind::Sprite:
            return std::memcmp(a.F, b.F, 4 * sizeof(float)) == 0;
        case TKind::RawPolygon:
            if (a.Count <= 4) return std::memcmp(a.F, b.F, 2 * a.Count * sizeof(float)) == 0;
            return std::memcmp(A.Floats.data() + a.Data, B.Floats.data() + b.Data, 2 * a.Count * sizeof(float)) == 0;
        case TKind::Bitmap:
            if (A.Images[size_t(a.I[0])].cacheKey() != B.Images[size_t(b.I[0])].cacheKey()) return false;
            [[fallthrough]];
        case TKind::Polygon:
            return std::memcmp(A.Doubles.data() + a.Data, B.Doubles.data() + b.Data,
                               size_t(DoublesOf(a.Kind, a.Count)) * sizeof(double)) == 0;
        case TKind::Text:
            return A.Texts[size_t(a.Data)] == B.Texts[size_t(b.Data)] && std::memcmp(a.D, b.D, sizeof a.D) == 0;
        case TKind::Group:
            return A.Groups[size_t(a.Data)] == B.Groups[size_t(b.Data)];
        default:
            return std::memcmp(a.D, b.D, sizeof a.D) == 0;
    }
}

// Calls the painter draws give a pixel something else when drawn clipped;
// the raw ones do not.
bool Raw(TKind Kind) {
    return Kind == TKind::RawLine || Kind == TKind::RawPolygon || Kind == TKind::Sprite || Kind == TKind::RawFillRect ||
           Kind == TKind::RawFrameRect;
}

// Whole parts toward minus and plus infinity, for values well inside the int
// range (std::floor is a library call on the baseline x86-64).
inline int FloorInt(double v) {
    const int i = int(v);
    return i - (v < double(i));
}
inline int CeilInt(double v) { return -FloorInt(-v); }

// The looks calls are drawn with, numbered for the frames' records, and the
// sprite of every marker look at every phase.
struct TLooks {
    std::vector<TLook> List;
    std::unordered_map<TLook, uint16_t, TLookHash> Index;
    std::vector<const TSprite*> Sprites;  // [look * 16 + phase y * 4 + phase x]
    TMarkerSprites* SpritesOf = nullptr;

    void Clear() {
        List.clear();
        Index.clear();
        Sprites.clear();
    }
};

// Records the calls of a frame with the routes TPainterCanvas takes them by.
class TRecorder final : public TCanvas {
public:
    // Groups of Last recorded with the same looks and picture size serve again.
    TRecorder(TLooks& Looks, TFrame& Frame, const TFrame* Last, int W, int H, TMarkerSprites* Sprites)
        : looks(Looks), frame(&Frame), top(Frame), last(Last), width(W), height(H), sprites(Sprites) {}

    // Groups are matched with the last frame's by their place among the groups.
    bool Group(uint64_t Id, std::span<const std::byte> Key) override {
        if (depth++ > 0) return true;
        const size_t k = top.Groups.size();
        const TGroup* old = last && k < last->Groups.size() ? last->Groups[k].get() : nullptr;
        // An empty key has no bytes to compare (and may come without storage).
        if (old && old->Id == Id && old->Key.size() == Key.size() &&
            (Key.empty() || std::memcmp(old->Key.data(), Key.data(), Key.size()) == 0)) {
            top.Groups.push_back(last->Groups[k]);
            if (old->Drawn) PushGroup(*old);
            return false;
        }
        open = std::make_shared<TGroup>();
        open->Id = Id;
        open->Key.assign(Key.begin(), Key.end());
        frame = &open->Calls;
        return true;
    }

    void EndGroup() override {
        if (depth == 0 || --depth > 0 || !open) return;
        frame = &top;
        TGroup& g = *open;
        for (const TFrame::TBox& b : g.Calls.Blocks) {
            if (!g.Drawn) g.Box = b;
            g.Box.X0 = std::min(g.Box.X0, b.X0), g.Box.Y0 = std::min(g.Box.Y0, b.Y0);
            g.Box.X1 = std::max(g.Box.X1, b.X1), g.Box.Y1 = std::max(g.Box.Y1, b.Y1);
            g.Drawn = true;
        }
        top.Groups.push_back(std::move(open));
        if (g.Drawn) PushGroup(g);
    }

    // Closes a group the scene left open.
    void Finish() {
        if (depth > 0) depth = 1, EndGroup();
    }

    void Clear(TAlphaColor Color) override {
        TLook l;
        l.Color = Color;
        TCall c;
        c.Kind = TKind::Clear;
        Add(c, LookOf(l), 0, 0, width, height);
    }

    void DrawLine(const QPointF& A, const QPointF& B, const TStroke& Stroke, double Opacity) override {
        Line(A, B, Stroke, StrokeLook(Stroke, Opacity));
    }

    // Many segments of one look, as a grid or the edit lines draw them.
    void DrawLines(std::span<const QLineF> Lines, const TStroke& Stroke, double Opacity) override {
        if (Lines.empty()) return;
        const uint16_t look = StrokeLook(Stroke, Opacity);
        for (const QLineF& l : Lines) Line(l.p1(), l.p2(), Stroke, look);
    }

    void FillPolygon(std::span<const QPointF> Points, TAlphaColor Color, double Opacity) override {
        if (Points.empty()) return;
        const int n = int(Points.size());
        double x0 = Points[0].x(), y0 = Points[0].y(), x1 = x0, y1 = y0;
        bool raw = n <= RasterPolygonMax;
        for (const QPointF& p : Points) {
            raw = raw && RasterReaches(float(p.x()), float(p.y()));
            x0 = std::min(x0, p.x()), y0 = std::min(y0, p.y()), x1 = std::max(x1, p.x()), y1 = std::max(y1, p.y());
        }
        TCall c;
        c.Count = uint8_t(std::min(n, 255));
        if (raw) {
            if (n < 3) return;  // nothing to fill
            if (!Visible(FloorInt(x0) - 1, FloorInt(y0) - 1, CeilInt(x1) + 1, CeilInt(y1) + 1, c)) return;
            c.Kind = TKind::RawPolygon;
            float* f = c.F;
            if (n > 4) {
                c.Data = int32_t(frame->Floats.size());
                frame->Floats.resize(frame->Floats.size() + size_t(2 * n));
                f = frame->Floats.data() + c.Data;
            }
            for (int k = 0; k < n; ++k) f[2 * k] = float(Points[k].x()), f[2 * k + 1] = float(Points[k].y());
            c.Look = FillLook(Color, Opacity);
            frame->Push(c);
            return;
        }
        if (n > 255) {
            // A polygon this large is not kept call by call: the frame is drawn in full.
            tooLarge = true;
            return;
        }
        c.Kind = TKind::Polygon;
        std::vector<double> d;
        for (const QPointF& p : Points) d.push_back(p.x()), d.push_back(p.y());
        AddPainter(c, FillLook(Color, Opacity), d, x0 - 2, y0 - 2, x1 + 2, y1 + 2);
    }

    void DrawRect(const QRectF& R, const TStroke& Stroke, double Opacity) override {
        const bool raw = Stroke.Aliased && Stroke.Thickness == 1 && !Stroke.Dotted && Opacity == 1 &&
                         RasterFrameRectFits(width, height, R, Stroke.Color);
        Shape(raw ? TKind::RawFrameRect : TKind::Rect, R, StrokeLook(Stroke, Opacity), Stroke.Thickness / 2.0 + 2);
    }
    void FillRect(const QRectF& R, TAlphaColor Color, double Opacity) override {
        const bool raw = Opacity == 1 && RasterFillRectFits(width, height, R, Color);
        Shape(raw ? TKind::RawFillRect : TKind::FillRect, R, FillLook(Color, Opacity), 2);
    }

    void DrawText(const QRectF& R, const std::string& Text, TAlphaColor Color) override {
        // The painter's text needs the platform's fonts.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
        TLook l;
        l.Color = Color;
        TCall c;
        c.Kind = TKind::Text;
        c.D[0] = R.x(), c.D[1] = R.y(), c.D[2] = R.width(), c.D[3] = R.height();
        c.Data = int32_t(frame->Texts.size());
        // A label is centred on R and may reach past it: a generous reach of
        // its small font per character.
        const double half = std::max(std::fabs(R.width()) / 2, 16.0 * double(Text.size())) + 2;
        const double tall = std::max(std::fabs(R.height()) / 2, 16.0) + 2;
        const QPointF m = R.center();
        if (Add(c, LookOf(l), FloorInt(std::clamp(m.x() - half, -1e6, 1e6)),
                FloorInt(std::clamp(m.y() - tall, -1e6, 1e6)), CeilInt(std::clamp(m.x() + half, -1e6, 1e6)) + 1,
                CeilInt(std::clamp(m.y() + tall, -1e6, 1e6)) + 1))
            frame->Texts.push_back(Text);
    }
    void DrawEllipse(const QRectF& R, const TStroke& Stroke, double Opacity) override {
        Shape(TKind::Ellipse, R, StrokeLook(Stroke, Opacity), Stroke.Thickness / 2.0 + 2);
    }
    void FillEllipse(const QRectF& R, TAlphaColor Color, double Opacity) override {
        Shape(TKind::FillEllipse, R, FillLook(Color, Opacity), 2);
    }

    void DrawBitmap(const QImage& Bitmap, const QRectF& Src, const QRectF& Dst, double Opacity) override {
        TLook l;
        l.Opacity = Opacity;
        TCall c;
        c.Kind = TKind::Bitmap;
        c.I[0] = int32_t(frame->Images.size());
        frame->Images.push_back(Bitmap);
        if (!AddPainter(c, LookOf(l),
                        {Src.x(), Src.y(), Src.width(), Src.height(), Dst.x(), Dst.y(), Dst.width(), Dst.height()},
                        Dst.left() - 2, Dst.top() - 2, Dst.right() + 2, Dst.bottom() + 2))
            frame->Images.pop_back();
    }

    void DrawMarker(const QPointF& P, const TMarker& M) override {
        int qx, qy;
        if (!sprites || !TPainterCanvas::SpritePosition(P, qx, qy)) {
            TCanvas::DrawMarker(P, M);
            return;
        }
        constexpr int n = TMarkerSprites::Phases;
        const int px = qx >= 0 ? qx / n : -((-qx + n - 1) / n), py = qy >= 0 ? qy / n : -((-qy + n - 1) / n);
        if (!(M == lastMarker && haveMarker)) {
            TLook l;
            l.Marker = M;
            lastMarker = M;
            markerLook = LookOf(l);
            haveMarker = true;
        }
        const int phase = (qy - py * n) * n + (qx - px * n);
        const size_t at = size_t(markerLook) * n * n + size_t(phase);
        if (looks.Sprites.size() <= at) looks.Sprites.resize(at + 1, nullptr);
        const TSprite*& s = looks.Sprites[at];
        if (!s) s = &sprites->Sprite(M, qx - px * n, qy - py * n);
        TCall c;
        c.Kind = TKind::Sprite;
        c.I[0] = qx, c.I[1] = qy;
        Add(c, markerLook, px + s->Left, py + s->Top, px + s->Left + s->Width, py + s->Top + s->Height);
    }

    // A call whose look table or polygon would not fit a frame record.
    bool tooLarge = false;

private:
    // The call that holds the place of the last group in top.Groups.
    void PushGroup(const TGroup& g) {
        TCall c;
        c.Kind = TKind::Group;
        c.Data = int32_t(top.Groups.size() - 1);
        c.X0 = g.Box.X0, c.Y0 = g.Box.Y0, c.X1 = g.Box.X1, c.Y1 = g.Box.Y1;
        top.Push(c);
    }

    void Line(const QPointF& A, const QPointF& B, const TStroke& Stroke, uint16_t Look) {
        const float x0 = float(A.x()), y0 = float(A.y()), x1 = float(B.x()), y1 = float(B.y());
        TCall c;
        if (Stroke.Thickness == 1 && !Stroke.Dotted && RasterReaches(x0, y0) && RasterReaches(x1, y1)) {
            c.Kind = TKind::RawLine;
            c.F[0] = x0, c.F[1] = y0, c.F[2] = x1, c.F[3] = y1;
            // The two pixels across the line at each column (or row) it
            // crosses, half a pixel past its ends, and a pixel for rounding.
            Add(c, Look, FloorInt(std::min(x0, x1)) - 2, FloorInt(std::min(y0, y1)) - 2, FloorInt(std::max(x0, x1)) + 3,
                FloorInt(std::max(y0, y1)) + 3);
            return;
        }
        c.Kind = TKind::Line;
        c.D[0] = A.x(), c.D[1] = A.y(), c.D[2] = B.x(), c.D[3] = B.y();
        const double m = Stroke.Thickness / 2.0 + 2;  // square caps reach half the width past the ends
        AddPainter(c, Look, {}, std::min(A.x(), B.x()) - m, std::min(A.y(), B.y()) - m, std::max(A.x(), B.x()) + m,
                   std::max(A.y(), B.y()) + m);
    }

    uint16_t StrokeLook(const TStroke& Stroke, double Opacity) {
        TLook l;
        l.Color = Stroke.Color;
        l.Thickness = Stroke.Thickness;
        l.Dotted = Stroke.Dotted;
        l.Aliased = Stroke.Aliased;
        l.Opacity = Opacity;
        return LookOf(l);
    }
    uint16_t FillLook(TAlphaColor Color, double Opacity) {
        if (haveFill && Color == fillColor && Opacity == fillOpacity) return fillLook;
        TLook l;
        l.Color = Color;
        l.Opacity = Opacity;
        fillColor = Color, fillOpacity = Opacity, fillLook = LookOf(l), haveFill = true;
        return fillLook;
    }

    uint16_t LookOf(const TLook& l) {
        if (haveLast && l == lastLook) return lastIndex;
        auto [it, added] = looks.Index.try_emplace(l, uint16_t(looks.List.size()));
        if (added) {
            if (looks.List.size() >= 65535) tooLarge = true;
            looks.List.push_back(l);
        }
        lastLook = l;
        lastIndex = it->second;
        haveLast = true;
        return lastIndex;
    }

    void Shape(TKind Kind, const QRectF& R, uint16_t Look, double m) {
        TCall c;
        c.Kind = Kind;
        c.D[0] = R.x(), c.D[1] = R.y(), c.D[2] = R.width(), c.D[3] = R.height();
        AddPainter(c, Look, {}, std::min(R.left(), R.right()) - m, std::min(R.top(), R.bottom()) - m,
                   std::max(R.left(), R.right()) + m, std::max(R.top(), R.bottom()) + m);
    }

    bool AddPainter(TCall& c, uint16_t Look, const std::vector<double>& D, double x0, double y0, double x1, double y1) {
        // Far beyond the picture is nowhere near it.
        const auto clamp = [](double v) { return std::clamp(v, -1e6, 1e6); };
        if (!D.empty()) c.Data = int32_t(frame->Doubles.size());
        if (!Add(c, Look, FloorInt(clamp(x0)), FloorInt(clamp(y0)), CeilInt(clamp(x1)) + 1, CeilInt(clamp(y1)) + 1))
            return false;
        frame->Doubles.insert(frame->Doubles.end(), D.begin(), D.end());
        return true;
    }

    // Sets the call's corners to the pixels it may touch within the picture;
    // false when there are none.
    bool Visible(int x0, int y0, int x1, int y1, TCall& c) const {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width), y1 = std::min(y1, height);
        if (x0 >= x1 || y0 >= y1) return false;
        c.X0 = int16_t(x0), c.Y0 = int16_t(y0), c.X1 = int16_t(x1), c.Y1 = int16_t(y1);
        return true;
    }

    // Keeps the call unless it lies outside the picture; false when it does.
    bool Add(TCall& c, uint16_t Look, int x0, int y0, int x1, int y1) {
        if (!Visible(x0, y0, x1, y1, c)) return false;
        c.Look = Look;
        frame->Push(c);
        return true;
    }

    TLooks& looks;
    // The frame calls go to: the top one, or the group being recorded.
    TFrame* frame;
    TFrame& top;
    // Groups of the last frame that may be used again, or none.
    const TFrame* last;
    std::shared_ptr<TGroup> open;
    int depth = 0;
    int width, height;
    TMarkerSprites* sprites;
    TLook lastLook;
    uint16_t lastIndex = 0;
    bool haveLast = false;
    TMarker lastMarker;
    uint16_t markerLook = 0;
    bool haveMarker = false;
    TAlphaColor fillColor = 0;
    double fillOpacity = 0;
    uint16_t fillLook = 0;
    bool haveFill = false;
};

// Which tiles of the picture changed.
class TDirtyTiles {
public:
    static constexpr int Tile = 32;

    TDirtyTiles(int W, int H)
        : width(W),
          height(H),
          columns((W + Tile - 1) / Tile),
          rows((H + Tile - 1) / Tile),
          tiles(size_t(columns) * rows, 0) {}

    void Mark(const TCall& c) {
        for (int ty = c.Y0 / Tile; ty <= (c.Y1 - 1) / Tile; ++ty)
            for (int tx = c.X0 / Tile; tx <= (c.X1 - 1) / Tile; ++tx) {
                uint8_t& t = tiles[size_t(ty) * columns + tx];
                count += t == 0;
                t = 1;
            }
    }
    // Whether any tile under c changed.
    bool Touches(const TCall& c) const {
        for (int ty = c.Y0 / Tile; ty <= (c.Y1 - 1) / Tile; ++ty)
            for (int tx = c.X0 / Tile; tx <= (c.X1 - 1) / Tile; ++tx)
                if (tiles[size_t(ty) * columns + tx]) return true;
        return false;
    }
    int64_t Count() const { return count; }
    // Beyond this share of the picture a full drawing is as quick.
    bool TooMany() const { return count * 5 > int64_t(tiles.size()) * 2; }

    // Runs of changed tiles along each row of tiles, as rectangles, and the
    // run of every tile (-1 for tiles that did not change).
    void Runs(std::vector<QRect>& Rects, std::vector<int>& Of) const {
        Of.assign(tiles.size(), -1);
        for (int ty = 0; ty < rows; ++ty)
            for (int tx = 0; tx < columns; ++tx) {
                const size_t k = size_t(ty) * columns + tx;
                if (!tiles[k]) continue;
                if (tx > 0 && tiles[k - 1]) {
                    Of[k] = Of[k - 1];
                    Rects[size_t(Of[k])].setRight(std::min((tx + 1) * Tile, width) - 1);
                    continue;
                }
                Of[k] = int(Rects.size());
                Rects.push_back(QRect(QPoint(tx * Tile, ty * Tile), QPoint(std::min((tx + 1) * Tile, width) - 1,
                                                                           std::min((ty + 1) * Tile, height) - 1)));
            }
    }

    int Columns() const { return columns; }

private:
    int width, height, columns, rows;
    std::vector<uint8_t> tiles;
    int64_t count = 0;
};

// Marks every call of A and B that the other frame does not draw the same
// at the same place in the order; false when too much changed. Calls are
// matched in order: after a difference the next few calls of either frame
// are searched for the other's, so that calls added or left out shift the
// rest without marking it. Unexplained counts the differences in a row that
// no lookahead explained, through groups too.
bool Compare(const TFrame& A, const TFrame& B, TDirtyTiles& Dirty, int& Unexplained) {
    constexpr size_t Lookahead = 24;
    // Differences in a row that no lookahead explained mean calls changing in
    // place (a whole shape moved): beyond a few, looking ahead at each would
    // cost more than it could save, so it is tried only now and then until
    // calls match again.
    constexpr int InPlace = 4, Retry = 16;
    // So many in a row, and the frame is drawn anew whatever follows.
    constexpr int GiveUp = 2048;
    const std::vector<TCall>&a = A.Calls, &b = B.Calls;
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        // Runs of calls that hold all they draw compare byte by byte.
        const size_t n = std::min({size_t(64), a.size() - i, b.size() - j});
        if (A.AllInline(i, n) && B.AllInline(j, n) && std::memcmp(&a[i], &b[j], n * sizeof(TCall)) == 0) {
            i += n, j += n;
            Unexplained = 0;
            continue;
        }
        if (Same(A, a[i], B, b[j])) {
            ++i, ++j;
            Unexplained = 0;
            continue;
        }
        // Groups in the same place whose calls differ: their calls are matched.
        if (a[i].Kind == TKind::Group && b[j].Kind == TKind::Group) {
            if (!Compare(CallsOf(A, a[i]), CallsOf(B, b[j]), Dirty, Unexplained)) return false;
            ++i, ++j;
            continue;
        }
        size_t skipA = 0, skipB = 0;
        if (Unexplained < InPlace || Unexplained % Retry == 0)
            for (size_t d = 1; d <= Lookahead && !skipA && !skipB; ++d) {
                if (j + d < b.size() && Same(A, a[i], B, b[j + d]))
                    skipB = d;
                else if (i + d < a.size() && Same(A, a[i + d], B, b[j]))
                    skipA = d;
            }
        if (!skipA && !skipB) {
            skipA = skipB = 1;
            if (++Unexplained > GiveUp) return false;
        } else {
            Unexplained = 0;
        }
        for (; skipA > 0; --skipA) Dirty.Mark(a[i++]);
        for (; skipB > 0; --skipB) Dirty.Mark(b[j++]);
        if (Dirty.TooMany()) return false;
    }
    for (; i < a.size(); ++i) Dirty.Mark(a[i]);
    for (; j < b.size(); ++j) Dirty.Mark(b[j]);
    return !Dirty.TooMany();
}

void Replay(const TFrame& F, const TCall& c, const std::vector<TLook>& Looks, TPainterCanvas& Canvas) {
    if (c.Kind == TKind::Group) {
        const TFrame& g = CallsOf(F, c);
        for (const TCall& k : g.Calls) Replay(g, k, Looks, Canvas);
        return;
    }
    const TLook& l = Looks[c.Look];
    const double* d = Inline(c) || c.Kind == TKind::Text ? c.D : F.Doubles.data() + c.Data;
    const TStroke stroke{l.Color, l.Thickness, l.Dotted, l.Aliased};
    switch (c.Kind) {
        case TKind::Clear:
            Canvas.Clear(l.Color);
            break;
        case TKind::RawLine:
            Canvas.DrawLine(QPointF(c.F[0], c.F[1]), QPointF(c.F[2], c.F[3]), stroke, l.Opacity);
            break;
        case TKind::Line:
            Canvas.DrawLine(QPointF(d[0], d[1]), QPointF(d[2], d[3]), stroke, l.Opacity);
            break;
        case TKind::RawPolygon:
        case TKind::Polygon: {
            QPointF p[256];
            const float* f = c.Count <= 4 ? c.F : F.Floats.data() + c.Data;
            for (int k = 0; k < c.Count; ++k)
                p[k] = c.Kind == TKind::Polygon ? QPointF(d[2 * k], d[2 * k + 1]) : QPointF(f[2 * k], f[2 * k + 1]);
            Canvas.FillPolygon(std::span<const QPointF>(p, c.Count), l.Color, l.Opacity);
            break;
        }
        case TKind::Rect:
        case TKind::RawFrameRect:
            Canvas.DrawRect(QRectF(d[0], d[1], d[2], d[3]), stroke, l.Opacity);
            break;
        case TKind::FillRect:
        case TKind::RawFillRect:
            Canvas.FillRect(QRectF(d[0], d[1], d[2], d[3]), l.Color, l.Opacity);
            break;
        case TKind::Text:
            Canvas.DrawText(QRectF(d[0], d[1], d[2], d[3]), F.Texts[size_t(c.Data)], l.Color);
            break;
        case TKind::Ellipse:
            Canvas.DrawEllipse(QRectF(d[0], d[1], d[2], d[3]), stroke, l.Opacity);
            break;
        case TKind::FillEllipse:
            Canvas.FillEllipse(QRectF(d[0], d[1], d[2], d[3]), l.Color, l.Opacity);
            break;
        case TKind::Bitmap:
            Canvas.DrawBitmap(F.Images[size_t(c.I[0])], QRectF(d[0], d[1], d[2], d[3]), QRectF(d[4], d[5], d[6], d[7]),
                              l.Opacity);
            break;
        case TKind::Sprite:
            Canvas.DrawSprite(l.Marker, c.I[0], c.I[1]);
            break;
        case TKind::Group:
            break;
    }
}

}  // namespace

struct TFrameCache::TState {
    TLooks Looks;
    TFrame Last, Next;
    // The picture as the last frame left it.
    qint64 Key = 0;
    QSize Size;
    QImage::Format Format = QImage::Format_Invalid;
    bool Valid = false;
    // The picture after the frame's first calls up to its first raw one
    // (clear, background pictures), when the painter drew more than the
    // clear, and those calls.
    QImage Base;
    TFrame BaseCalls;
};

namespace {

// Calls before the first raw one or group.
size_t BaseLength(const TFrame& F) {
    size_t n = 0;
    while (n < F.Calls.size() && !Raw(F.Calls[n].Kind) && F.Calls[n].Kind != TKind::Group) ++n;
    return n;
}

bool SamePrefix(const TFrame& A, const TFrame& B, size_t N) {
    if (A.Calls.size() < N || B.Calls.size() < N) return false;
    for (size_t k = 0; k < N; ++k)
        if (!Same(A, A.Calls[k], B, B.Calls[k])) return false;
    return true;
}

// The painter draws a call unclipped, so every tile under a painter call
// that reaches a changed tile is drawn again; that may reach further
// painter calls.
// Marks the tiles of the painter calls of F from From on that reach a
// changed tile; true when that marked more.
bool MarkPainterCalls(const TFrame& F, size_t From, TDirtyTiles& Dirty) {
    bool grown = false;
    for (size_t k = From; k < F.Calls.size(); ++k) {
        const TCall& c = F.Calls[k];
        if (Raw(c.Kind) || !Dirty.Touches(c)) continue;
        if (c.Kind == TKind::Group) {
            grown = MarkPainterCalls(CallsOf(F, c), 0, Dirty) || grown;
            continue;
        }
        const int64_t before = Dirty.Count();
        Dirty.Mark(c);
        grown = grown || Dirty.Count() != before;
    }
    return grown;
}

void GrowOverPainterCalls(const TFrame& F, size_t From, TDirtyTiles& Dirty) {
    while (!Dirty.TooMany() && MarkPainterCalls(F, From, Dirty)) {
    }
}

// The picture as the base calls of the frame being drawn left it.
void KeepBase(TFrameCache::TState& S, const QImage& Image, size_t Base) {
    S.Base = Image.copy();
    S.BaseCalls.Clear();
    S.BaseCalls.Calls.assign(S.Next.Calls.begin(), S.Next.Calls.begin() + ptrdiff_t(Base));
    // Base calls come first, so what they keep on the side is at the front.
    S.BaseCalls.Doubles = S.Next.Doubles;
    S.BaseCalls.Images = S.Next.Images;
    S.BaseCalls.Texts = S.Next.Texts;
}

}  // namespace

TFrameCache::TFrameCache() : state(std::make_unique<TState>()) {}
TFrameCache::~TFrameCache() = default;

void TFrameCache::Reset() { state->Valid = false; }

QRegion TFrameCache::Draw(QImage& Image, TMarkerSprites* Sprites, const std::function<void(TCanvas&)>& Scene) {
    TState& s = *state;
    const QImage::Format format = Image.format();
    const bool direct = format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32;
    // Other pictures, and sizes the records' 16-bit corners cannot hold, are drawn in full.
    if (Image.isNull() || !direct || Image.width() > SHRT_MAX || Image.height() > SHRT_MAX) {
        s.Valid = false;
        {
            TPainterCanvas canvas(Image, Sprites);
            Scene(canvas);
        }
        return Image.isNull() ? QRegion() : QRegion(Image.rect());
    }
    // Looks are numbered for good; a table grown too long (or sprites from
    // elsewhere) starts afresh with a full drawing.
    if (s.Looks.List.size() > 60000 || s.Looks.SpritesOf != Sprites) {
        s.Looks.Clear();
        s.Looks.SpritesOf = Sprites;
        s.BaseCalls.Clear();
        s.Last.Clear();
        s.Valid = false;
    }
    s.Next.Clear();
    bool tooLarge;
    {
        // The last frame's groups were recorded for a picture of s.Size.
        TRecorder recorder(s.Looks, s.Next, Image.size() == s.Size ? &s.Last : nullptr, Image.width(), Image.height(),
                           Sprites);
        Scene(recorder);
        recorder.Finish();
        tooLarge = recorder.tooLarge;
    }
    if (tooLarge) {
        // Calls no record can hold are drawn by the scene itself.
        s.Valid = false;
        s.Next.Clear();
        {
            TPainterCanvas canvas(Image, Sprites);
            Scene(canvas);
        }
        return QRegion(Image.rect());
    }

    const size_t base = BaseLength(s.Next);
    // A base of a clear alone is drawn again clipped; one the painter drew
    // more into is copied from its picture.
    const bool painterBase = base > 1 || (base == 1 && s.Next.Calls[0].Kind != TKind::Clear);
    const bool baseKept = !painterBase || (s.Base.size() == Image.size() && s.Base.format() == format &&
                                           s.BaseCalls.Calls.size() == base && SamePrefix(s.BaseCalls, s.Next, base));
    const bool comparable =
        s.Valid && baseKept && Image.cacheKey() == s.Key && Image.size() == s.Size && format == s.Format;
    TDirtyTiles dirty(Image.width(), Image.height());
    int unexplained = 0;
    bool full = !comparable || !Compare(s.Last, s.Next, dirty, unexplained);
    if (!full) {
        GrowOverPainterCalls(s.Next, base, dirty);
        full = dirty.TooMany();
    }
    QRegion changed;
    {
        TPainterCanvas canvas(Image, Sprites);
        if (full) {
            for (size_t k = 0; k < s.Next.Calls.size(); ++k) {
                if (k == base && painterBase) KeepBase(s, Image, base);
                Replay(s.Next, s.Next.Calls[k], s.Looks.List, canvas);
            }
            if (base == s.Next.Calls.size() && painterBase) KeepBase(s, Image, base);
            changed = QRegion(Image.rect());
        } else {
            std::vector<QRect> runs;
            std::vector<int> runOf;
            dirty.Runs(runs, runOf);
            const int columns = dirty.Columns();
            constexpr int t = TDirtyTiles::Tile;
            // Image and base have the same size and format.
            uchar* bits = painterBase ? Image.bits() : nullptr;
            const qsizetype stride = Image.bytesPerLine();
            for (const QRect& r : runs) {
                changed += r;
                if (!painterBase) continue;
                for (int y = r.top(); y <= r.bottom(); ++y)
                    std::memcpy(bits + y * stride + qsizetype(r.left()) * 4,
                                s.Base.constScanLine(y) + qsizetype(r.left()) * 4, size_t(r.width()) * 4);
            }
            QRect box;
            for (const QRect& r : runs) box |= r;
            const auto outside = [&](const auto& b) {
                return b.X1 <= box.left() || b.X0 > box.right() || b.Y1 <= box.top() || b.Y0 > box.bottom();
            };
            // The calls of F from From on that reach what changed, drawn
            // again; Top for the frame itself, whose first Base calls are
            // kept in the base picture.
            const auto redraw = [&](const auto& self, const TFrame& F, size_t From, bool Top) -> void {
                for (size_t k = From; k < F.Calls.size(); ++k) {
                    // Whole blocks of calls far from what changed are passed over.
                    if (k % TFrame::Block == 0 && outside(F.Blocks[k / TFrame::Block])) {
                        k += TFrame::Block - 1;
                        continue;
                    }
                    const TCall& c = F.Calls[k];
                    if (outside(c)) continue;
                    if (c.Kind == TKind::Group) {
                        self(self, CallsOf(F, c), 0, false);
                        continue;
                    }
                    if (!Raw(c.Kind) && (!Top || k >= base)) {
                        // All its tiles are drawn again; the painter draws it whole.
                        if (!dirty.Touches(c)) continue;
                        canvas.SetClip(QRect());
                        Replay(F, c, s.Looks.List, canvas);
                        continue;
                    }
                    for (int ty = c.Y0 / t; ty <= (c.Y1 - 1) / t; ++ty) {
                        int last = -1;
                        for (int tx = c.X0 / t; tx <= (c.X1 - 1) / t; ++tx) {
                            const int r = runOf[size_t(ty) * columns + tx];
                            if (r < 0 || r == last) continue;
                            last = r;
                            canvas.SetClip(runs[size_t(r)]);
                            Replay(F, c, s.Looks.List, canvas);
                        }
                    }
                }
            };
            redraw(redraw, s.Next, painterBase ? base : 0, true);
        }
    }
    std::swap(s.Last, s.Next);
    s.Key = Image.cacheKey();
    s.Size = Image.size();
    s.Format = format;
    s.Valid = true;
    return changed;
}

}  // namespace quorin
