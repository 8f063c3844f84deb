#include "uScPALVEN.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#include "inbetween.h"
#include "pick_square.h"
#include "point_flags.h"
#include "settings.h"
#include "vector_ops.h"

namespace quorin {

double TScPALVEN::D3ToDZ(const TDbl3D& P) const { return P[CMode.Z] * CMode.p[2]; }

// The normal (a - b) x (c - a) against the view vector, which has only a
// depth component: that component of the normal alone decides, computed as
// VectorN computes it (the others would only add zeros).
bool TScPALVEN::Faces(const TDbl3D& a, const TDbl3D& b, const TDbl3D& c) const {
    const int x = (CMode.Z + 1) % 3, y = (CMode.Z + 2) % 3;
    const Ext ux = a[x] - b[x], uy = a[y] - b[y], vx = c[x] - a[x], vy = c[y] - a[y];
    const double depth = static_cast<double>(ux * vy - uy * vx);
    return static_cast<Ext>(depth) * CMode.p[2] < 0;
}

bool TScPALVEN::isShown(int i, int j) const {
    return (PalvenLnI[i] || PalvenLnJ[j]) && (!Settings.PalvenSurface || FP[i][j]);
}

template <typename F>
void TScPALVEN::ForShown(TCS& CS, F f) {
    for (int j = 0; j < CS.CPMaxJ; ++j)
        for (int i = 0; i < CS.CPMaxI; ++i)
            if (isShown(i, j)) f(i, j, D3ToI2(CS.CP[i][j]));
}

bool TScPALVEN::CheckMode(TCS& CS, float x, float y) {
    const int t = Settings.PointerSize;
    bool hit = false;
    ForShown(CS, [&](int, int, const QPoint& p) { hit = hit || PickSquare(p, x, y, t); });
    return hit;
}

bool TScPALVEN::_CheckOne(TCS& CS, bool ss, float x, float y, bool& b) {
    const int t = Settings.PointerSize;
    // Points may lie deeper than -2 in the wide edit area, so any depth beats the start.
    double best = -std::numeric_limits<double>::infinity();
    int bi = -1, bj = -1;
    ForShown(CS, [&](int i, int j, const QPoint& p) {
        if (!PickSquare(p, x, y, t)) return;
        const double z = D3ToDZ(CS.CP[i][j]);
        if (z > best) {
            best = z;
            bi = i;
            bj = j;
        }
    });
    if (bi < 0) return false;
    if (ss) {
        b = !CS.SP[bi][bj];
    } else {
        SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
        b = true;
    }
    CS.SP[bi][bj] = b;
    return true;
}

bool TScPALVEN::_CheckM0(TCS& CS, float x0, float y0, float x1, float y1) {
    bool r = false;
    ForShown(CS, [&](int i, int j, const QPoint& p) { r = r || (PickInRect(p, x0, y0, x1, y1) && !CS.SP[i][j]); });
    return r;
}

void TScPALVEN::_CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) {
    ForShown(CS, [&](int i, int j, const QPoint& p) {
        if (PickInRect(p, x0, y0, x1, y1)) CS.SP[i][j] = b;
    });
}

void TScPALVEN::D2DbgDisp(TCanvas& Canvas) {
    const QImage& b = ViewBackground();
    if (b.width() > 0) D2DbgDraw(Canvas, b);
}

void TScPALVEN::D2DCtrlDisp(TCS& CS, TCanvas& Canvas) {
    F2WorkSet(CS);
    QuadFacesSet(CS);
    LinesDraw(CS, Canvas);
    FPSet(CS);
    PointsDraw(CS, Canvas);
}

// Each quad splits along its diagonal from [i+1, j] to [i, j+1] into
// triangle A (bit 1) and triangle B (bit 2).
void TScPALVEN::QuadFacesSet(TCS& CS) {
    const int nI = CS.CPMaxI - 1, nJ = CS.CPMaxJ - 1;
    const size_t quads = size_t(std::max(nI, 0)) * std::max(nJ, 0);
    const auto quad = [&](int i, int j) {
        return uint8_t((Faces(CS.CP[i][j], CS.CP[i + 1][j], CS.CP[i][j + 1]) ? 1 : 0) |
                       (Faces(CS.CP[i + 1][j + 1], CS.CP[i][j + 1], CS.CP[i + 1][j]) ? 2 : 0));
    };
    const size_t points = size_t(CS.CPMaxI) * CS.CPMaxJ;
    // A quad's flags come from its corners and the view's depth axis and sign alone.
    const bool kept = facesFrom.size() == points && QuadFaces.size() == quads && facesAxis == CMode.Z &&
                      std::memcmp(&facesSign, &CMode.p[2], sizeof facesSign) == 0;
    if (!kept) {
        QuadFaces.assign(quads, 0);
        for (int i = 0; i < nI; ++i)
            for (int j = 0; j < nJ; ++j) QuadFaces[size_t(i) * nJ + j] = quad(i, j);
        facesFrom.resize(points);
        for (int i = 0; i < CS.CPMaxI; ++i)
            std::memcpy(&facesFrom[size_t(i) * CS.CPMaxJ], &CS.CP[i][0], sizeof(TDbl3D) * CS.CPMaxJ);
        facesAxis = CMode.Z;
        facesSign = CMode.p[2];
        return;
    }
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j) {
            TDbl3D& from = facesFrom[size_t(i) * CS.CPMaxJ + j];
            if (std::memcmp(&from, &CS.CP[i][j], sizeof from) == 0) continue;
            from = CS.CP[i][j];
            for (int a = std::max(i - 1, 0); a <= std::min(i, nI - 1); ++a)
                for (int b = std::max(j - 1, 0); b <= std::min(j, nJ - 1); ++b)
                    QuadFaces[size_t(a) * nJ + b] = quad(a, b);
        }
}

// The coarse cells of the view level, each split into two triangles; a
// triangle on the visible surface draws its two grid edges when they belong
// to edit lines, or all of them with PalvenLine.
void TScPALVEN::LinesDraw(TCS& CS, TCanvas& Canvas) {
    const int sI = LvIJGet(Settings.ViewLevel, CS.CPMaxI), sJ = LvIJGet(Settings.ViewLevel, CS.CPMaxJ);
    const bool all = Settings.PalvenLine, surface = Settings.PalvenSurface;
    // Segments are gathered per colour and drawn in one call each: a 257 x 257
    // shape has over 100,000 of them in a handful of colours.
    for (auto& batch : lineBatches) batch.Lines.clear(), batch.Rows.clear();
    const auto batchOf = [&](TAlphaColor c) {
        auto it = std::find_if(lineBatches.begin(), lineBatches.end(), [c](const auto& e) { return e.Colour == c; });
        if (it == lineBatches.end()) it = lineBatches.insert(lineBatches.end(), TLineBatch{c, {}, {}});
        return int(it - lineBatches.begin());
    };
    std::array<int, CPGridMax> batchI, batchJ;
    for (int i = 0; i < CS.CPMaxI; ++i) batchI[i] = batchOf(CPPenColor(i, CS.CPMaxI, 0));
    for (int j = 0; j < CS.CPMaxJ; ++j) batchJ[j] = batchOf(CPPenColor(j, CS.CPMaxJ, 1));
    const auto at = [&](int i, int j) { return F2Work[size_t(i) * CS.CPMaxJ + j]; };
    const auto segment = [&](int b, int ia, int ja, int ib, int jb) {
        lineBatches[b].Lines.emplace_back(at(ia, ja), at(ib, jb));
    };
    // On the fine lattice the facing flags of the quads serve.
    const bool fine = sI == 1 && sJ == 1;
    const int nJ = CS.CPMaxJ - 1;
    const int rows = (CS.CPMaxJ - 1) / sJ;
    for (int jj = 0; jj < rows; ++jj) {
        if (jj % GroupRows == 0)
            for (auto& batch : lineBatches) batch.Rows.push_back(batch.Lines.size());
        for (int ii = 0; ii < (CS.CPMaxI - 1) / sI; ++ii) {
            const int i0 = ii * sI, i1 = i0 + sI, j0 = jj * sJ, j1 = j0 + sJ;
            const TDbl3D &p00 = CS.CP[i0][j0], &p10 = CS.CP[i1][j0], &p01 = CS.CP[i0][j1], &p11 = CS.CP[i1][j1];
            const uint8_t q = fine ? QuadFaces[size_t(i0) * nJ + j0] : 0;
            if (!surface || (fine ? (q & 1) != 0 : Faces(p00, p10, p01))) {
                if (all || PalvenLnI[i0]) segment(batchI[i0], i0, j0, i0, j1);
                if (all || PalvenLnJ[j0]) segment(batchJ[j0], i0, j0, i1, j0);
            }
            if (!surface || (fine ? (q & 2) != 0 : Faces(p11, p01, p10))) {
                if (all || PalvenLnI[i1]) segment(batchI[i1], i1, j0, i1, j1);
                if (all || PalvenLnJ[j1]) segment(batchJ[j1], i0, j1, i1, j1);
            }
        }
    }
    // Each colour's segments go out row group by row group, in the order
    // they were gathered; a group is drawn from its segments alone.
    for (auto& batch : lineBatches) {
        batch.Rows.push_back(batch.Lines.size());
        const std::span<const QLineF> lines(batch.Lines);
        for (size_t g = 0; g + 1 < batch.Rows.size(); ++g) {
            const auto part = lines.subspan(batch.Rows[g], batch.Rows[g + 1] - batch.Rows[g]);
            if (Canvas.Group(GroupId(GroupLines, int(g), batch.Colour), std::as_bytes(part)))
                Canvas.DrawLines(part, TStroke{batch.Colour, 1, false}, 1);
            Canvas.EndGroup();
        }
    }
}

// A point faces when one of the triangles of its quads does.
void TScPALVEN::FPSet(TCS& CS) {
    SRPInit(FP, CS.CPMaxI, CS.CPMaxJ, false);
    const int nJ = CS.CPMaxJ - 1;
    for (int j = 0; j + 1 < CS.CPMaxJ; ++j)
        for (int i = 0; i + 1 < CS.CPMaxI; ++i) {
            const uint8_t q = QuadFaces[size_t(i) * nJ + j];
            const bool a = q & 1, b = q & 2;
            if (a) FP[i][j] = 1;
            if (a || b) FP[i][j + 1] = FP[i + 1][j] = 1;
            if (b) FP[i + 1][j + 1] = 1;
        }
}

namespace {

// A marker and where it goes, as a group's key holds it.
struct TMarkerAt {
    double X, Y;
    TAlphaColor Color, Fill, Group;
    float Radius;
    uint32_t Flags;
    uint32_t Unused = 0;
};
static_assert(sizeof(TMarkerAt) == 40, "keys are compared byte by byte");

}  // namespace

// A group of rows of points is drawn from its markers alone.
void TScPALVEN::PointsDraw(TCS& CS, TCanvas& Canvas) {
    for (int j0 = 0; j0 < CS.CPMaxJ; j0 += GroupRows) {
        GroupKey.clear();
        for (int j = j0; j < std::min(j0 + GroupRows, CS.CPMaxJ); ++j)
            for (int i = 0; i < CS.CPMaxI; ++i)
                if (isShown(i, j)) {
                    const TMarker m = CPMarker(CPPenColor(i, CS.CPMaxI, 0), CS.RP[i][j], CS.SP[i][j], CS.GP[i][j],
                                               i % 2 == 0 && j % 2 == 0);
                    const QPointF p = F2Work[size_t(i) * CS.CPMaxJ + j];
                    GroupKeyAdd(TMarkerAt{p.x(), p.y(), m.Color, m.Fill, m.Group, m.Radius,
                                          uint32_t(m.Filled | m.Grouped << 1 | m.isRect << 2)});
                }
        if (Canvas.Group(GroupId(GroupPoints, j0), GroupKey))
            for (size_t at = 0; at < GroupKey.size(); at += sizeof(TMarkerAt)) {
                TMarkerAt e;
                std::memcpy(&e, GroupKey.data() + at, sizeof e);
                TMarker m;
                m.Color = e.Color, m.Fill = e.Fill, m.Group = e.Group, m.Radius = e.Radius;
                m.Filled = e.Flags & 1, m.Grouped = e.Flags & 2, m.isRect = e.Flags & 4;
                Canvas.DrawMarker(QPointF(e.X, e.Y), m);
            }
        Canvas.EndGroup();
    }
}

}  // namespace quorin
