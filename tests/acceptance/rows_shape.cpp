// The Shape menu on a 17 by 17 sphere: every section preset turns the rows
// into a circle or a regular polygon (a torus on the lathe page its tube
// sections), Crystallized puts a side's points on its first corner, and the
// profile presets rebuild the columns.
#include <gtest/gtest.h>

#include <QAction>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "AcceptanceTable.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "uMainFrm.h"

namespace quorin::test {

namespace {

constexpr TRowState FreeFormSphere{.Columns = 17, .Rows = 17, .Page = pPALVEN};
constexpr TRowState TorusLathe{.ScType = SCTYPE_TORUS, .Columns = 17, .Rows = 17, .Page = pTORVEL};

struct TP2 {
    double x, y;
};

double Radius(const TDbl3D& p) { return std::hypot(p[0], p[1]); }
double FlatDist(TP2 a, TP2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

double SegmentDist(TP2 q, TP2 a, TP2 b) {
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const double t = len2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / len2, 0.0, 1.0) : 0.0;
    return FlatDist(q, {a.x + t * dx, a.y + t * dy});
}

// Where a point stands against a closed polygon: on a corner, on a side, or off it.
enum class TOn { Corner, Side, Off };

TOn Against(TP2 q, const std::vector<TP2>& Corners) {
    for (const TP2& c : Corners)
        if (FlatDist(q, c) < Tol) return TOn::Corner;
    for (size_t k = 0; k < Corners.size(); ++k)
        if (SegmentDist(q, Corners[k], Corners[(k + 1) % Corners.size()]) < Tol) return TOn::Side;
    return TOn::Off;
}

// The points of one ring (a row, or a torus column's tube section) as plane
// points, checked against the n-gon: each on it, every corner carried by a
// point, and (Crystallized) all of them on corners or (not) some between.
void ExpectPolygon(const std::vector<TP2>& Ring, const std::vector<TP2>& Corners, bool OnCornersOnly, const char* What,
                   int Index) {
    bool between = false;
    for (size_t k = 0; k < Ring.size(); ++k) {
        const TOn on = Against(Ring[k], Corners);
        EXPECT_NE(on, TOn::Off) << What << " " << Index << " point " << k << " off the polygon";
        between |= on == TOn::Side;
    }
    for (size_t k = 0; k < Corners.size(); ++k)
        EXPECT_TRUE(std::any_of(Ring.begin(), Ring.end(), [&](TP2 q) { return FlatDist(q, Corners[k]) < Tol; }))
            << What << " " << Index << ": no point on corner " << k;
    EXPECT_EQ(between, !OnCornersOnly) << What << " " << Index;
}

// A row section preset on the free-form page: every row an n-gon of the
// radius and height of its column-0 point before.
TAcceptanceRow RowPolygon(const char* Command, int n, bool Crystallized = false) {
    return {
        .Command = Command, .State = FreeFormSphere, .Undo = TUndo::Stores, .Check = [n, Crystallized](TAcceptance& A) {
            EXPECT_EQ(Settings.Crystallized, Crystallized);
            for (int j = 1; j < CS.CPMaxJ - 1; ++j) {
                const TDbl3D& p0 = A.Before().CP[0][j];
                const double r = Radius(p0);
                std::vector<TP2> corners, ring;
                for (int k = 0; k < n; ++k)
                    corners.push_back(
                        {r * std::cos(2 * std::numbers::pi * k / n), r * std::sin(2 * std::numbers::pi * k / n)});
                for (int i = 0; i < CS.CPMaxI; ++i) {
                    ring.push_back({CS.CP[i][j][0], CS.CP[i][j][1]});
                    EXPECT_NEAR(CS.CP[i][j][2], p0[2], Tol) << "row " << j;
                }
                EXPECT_LT(FlatDist(ring.front(), corners.front()), Tol) << "row " << j << " starts off corner 0";
                ExpectPolygon(ring, corners, Crystallized, "row", j);
            }
        }};
}

TAcceptanceRow Crystallized() {
    auto was = std::make_shared<bool>();
    return {.Command = "AShapeCrystallized",
            .State = FreeFormSphere,
            .Answer = [was](TAcceptance&) { *was = Settings.Crystallized; },
            .Undo = TUndo::Keeps,
            .Check =
                [was](TAcceptance& A) {
                    EXPECT_NE(Settings.Crystallized, *was);
                    EXPECT_EQ(A.Frm.Ed.Commands->Action("AShapeCrystallized")->isChecked(), Settings.Crystallized);
                    EXPECT_TRUE(SameRecord(CS, A.Before()));
                }};
}

// R of each column: the distance of its pole-cap row's point from the axis, before.
std::vector<double> ColumnRadii(const TCS& Before) {
    std::vector<double> r;
    for (int i = 0; i < Before.CPMaxI; ++i) r.push_back(Radius(Before.CP[i][PoleCapRows]));
    return r;
}

double Length(const TDbl3D& p) { return std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]); }
TDbl3D Sub(const TDbl3D& a, const TDbl3D& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }

// A profile preset: the shape changed and Check's rule holds.
TAcceptanceRow Profile(const char* Command, std::function<void(TAcceptance&)> Check) {
    return {.Command = Command, .State = FreeFormSphere, .Undo = TUndo::Stores, .Check = std::move(Check)};
}

}  // namespace

TRows ShapeRows() {
    TRows rows;
    rows.push_back(RowPolygon("AShapePrism", 3));
    rows.push_back(RowPolygon("AShapePillar", 4));
    rows.push_back(RowPolygon("AShapePentagon", 5));
    rows.push_back(RowPolygon("AShapeHexagon", 6));
    rows.push_back(RowPolygon("AShapeHeptagon", 7));
    rows.push_back(RowPolygon("AShapeOctagon", 8));
    // Crystallized: a side's points all sit on its first corner.
    rows.push_back(Crystallized());
    rows.push_back(RowPolygon("AShapePrism", 3, true));
    rows.push_back(Crystallized());
    // Every row a circle again, its points at the columns' angles.
    rows.push_back(
        {.Command = "AShapeCylinder", .State = FreeFormSphere, .Undo = TUndo::Stores, .Check = [](TAcceptance& A) {
             for (int j = 0; j < CS.CPMaxJ; ++j) {
                 const double r = Radius(A.Before().CP[0][j]);
                 for (int i = 0; i < CS.CPMaxI; ++i) {
                     const double t = 2 * std::numbers::pi * i / (CS.CPMaxI - 1);
                     EXPECT_NEAR(CS.CP[i][j][0], r * std::cos(t), Tol) << i << "," << j;
                     EXPECT_NEAR(CS.CP[i][j][1], r * std::sin(t), Tol) << i << "," << j;
                     EXPECT_NEAR(CS.CP[i][j][2], A.Before().CP[0][j][2], Tol) << i << "," << j;
                 }
             }
         }});
    // A torus on the lathe page: every column's tube section becomes the
    // pentagon measured on column 0, in the column's own plane.
    rows.push_back(
        {.Command = "AShapePentagon", .State = TorusLathe, .Undo = TUndo::Stores, .Check = [](TAcceptance& A) {
             constexpr int n = 5;
             const TDbl3D& a = A.Before().CP[0][0];
             const TDbl3D& b = A.Before().CP[0][CPHalfJ];
             const TDbl3D mid{(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
             const double w = Length(Sub(b, a)) / 2, c = Length(mid);
             ASSERT_GT(w, 0.01);
             std::vector<TP2> corners;
             for (int k = 0; k < n; ++k)
                 corners.push_back(
                     {c - w * std::cos(2 * std::numbers::pi * k / n), -w * std::sin(2 * std::numbers::pi * k / n)});
             for (int i = 0; i < CS.CPMaxI; ++i) {
                 const double t = 2 * std::numbers::pi * i / (CS.CPMaxI - 1);
                 std::vector<TP2> section;
                 for (int j = 0; j < CS.CPMaxJ; ++j) {
                     const TDbl3D& p = CS.CP[i][j];
                     // In the column's plane: no sideways component.
                     EXPECT_NEAR(-p[0] * std::sin(t) + p[1] * std::cos(t), 0, Tol) << i << "," << j;
                     section.push_back({p[0] * std::cos(t) + p[1] * std::sin(t), p[2]});
                 }
                 ExpectPolygon(section, corners, false, "column", i);
             }
         }});

    // Profiles. "Cone": a disc on the lowest plane rising to the apex (0, 0, 1).
    rows.push_back(Profile("AShapeCone", [](TAcceptance& A) {
        const std::vector<double> R = ColumnRadii(A.Before());
        const double base = std::max(-1.0, Settings.EditAreaWide ? ClampMinWide : ClampMin);
        for (int i = 0; i < CS.CPMaxI; ++i) {
            for (int j = 0; j <= PoleCapRows; ++j) {
                EXPECT_NEAR(CS.CP[i][j][2], base, Tol) << i << "," << j;
                EXPECT_NEAR(Radius(CS.CP[i][j]), j * R[i] / PoleCapRows, Tol) << i << "," << j;
            }
            const TDbl3D& apex = CS.CP[i][CS.CPMaxJ - 1];
            EXPECT_NEAR(Radius(apex), 0, Tol);
            EXPECT_NEAR(apex[2], 1, Tol);
        }
    }));
    // "Cap": a flat disc at z = 0 under a half sphere of the column's radius.
    rows.push_back(Profile("AShapeCap", [](TAcceptance& A) {
        const std::vector<double> R = ColumnRadii(A.Before());
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j) {
                const TDbl3D& p = CS.CP[i][j];
                if (j <= PoleCapRows) {
                    EXPECT_NEAR(p[2], 0, Tol) << i << "," << j;
                } else {
                    EXPECT_NEAR(Length(p), R[i], Tol) << i << "," << j;
                    EXPECT_GE(p[2], -Tol) << i << "," << j;
                }
            }
    }));
    // "Ball": a sphere of the column's radius about the origin, its pole at -R.
    rows.push_back(Profile("AShapeBall", [](TAcceptance& A) {
        const std::vector<double> R = ColumnRadii(A.Before());
        ASSERT_GT(R[0], 0.1);
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j) EXPECT_NEAR(Length(CS.CP[i][j]), R[i], Tol) << i << "," << j;
        EXPECT_NEAR(CS.CP[0][0][2], -R[0], Tol);
    }));
    // "Bevel": only the two corner rows move, each onto the chamfer between its neighbours.
    rows.push_back(Profile("AShapeBevel", [](TAcceptance& A) {
        const TCS& was = A.Before();
        bool moved = false;
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j) {
                const TDbl3D& p = CS.CP[i][j];
                if (j != PoleCapRows && j != PoleCapTopRow) {
                    EXPECT_EQ(p, was.CP[i][j]) << i << "," << j;
                    continue;
                }
                moved |= p != was.CP[i][j];
                const TDbl3D &a = was.CP[i][j - 1], &b = was.CP[i][j + 1];
                EXPECT_GE(Radius(p), std::min(Radius(a), Radius(b)) - Tol) << i << "," << j;
                EXPECT_LE(Radius(p), std::max(Radius(a), Radius(b)) + Tol) << i << "," << j;
                EXPECT_GE(p[2], std::min(a[2], b[2]) - Tol) << i << "," << j;
                EXPECT_LE(p[2], std::max(a[2], b[2]) + Tol) << i << "," << j;
            }
        EXPECT_TRUE(moved);
    }));
    // "Fill Pillar": a square pillar, its corners on every quarter turn of columns.
    rows.push_back(Profile("AShapeFillPillar", [](TAcceptance&) {
        const int q = (CS.CPMaxI - 1) / 4;
        constexpr double lo = -127.0 / 128;
        const double cx[] = {1, lo, lo, 1}, cy[] = {1, 1, lo, lo};
        for (int ring : {PoleCapRows, PoleCapTopRow}) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_NEAR(CS.CP[k * q][ring][0], cx[k], Tol) << "corner " << k << " of row " << ring;
                EXPECT_NEAR(CS.CP[k * q][ring][1], cy[k], Tol) << "corner " << k << " of row " << ring;
            }
            const auto at = [](double v, double w) { return std::abs(v - w) < Tol; };
            for (int i = 0; i < CS.CPMaxI; ++i) {
                const TDbl3D& p = CS.CP[i][ring];
                EXPECT_TRUE(at(p[0], 1) || at(p[0], lo) || at(p[1], 1) || at(p[1], lo)) << i << " off the square";
            }
        }
        for (int i = 0; i < CS.CPMaxI; ++i) {
            EXPECT_NEAR(Length(Sub(CS.CP[i][0], {0, 0, lo})), 0, Tol) << "bottom pole " << i;
            EXPECT_NEAR(Length(Sub(CS.CP[i][CS.CPMaxJ - 1], {0, 0, 1})), 0, Tol) << "top pole " << i;
        }
    }));
    // "Cushion": the lower and upper faces collapse onto arcs in the plane y = 0.
    rows.push_back(Profile("AShapeCushion", [](TAcceptance&) {
        const int g = CPHalfJ / 2;
        ASSERT_GE(g, 1);
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int v = 0; v <= g; ++v) {
                EXPECT_NEAR(CS.CP[i][v][1], 0, Tol) << i << "," << v;
                EXPECT_NEAR(CS.CP[i][CS.CPMaxJ - 1 - v][1], 0, Tol) << i << "," << CS.CPMaxJ - 1 - v;
            }
        // The flanks open sideways: the equator reaches out in y.
        double reach = 0;
        for (int i = 0; i < CS.CPMaxI; ++i) reach = std::max(reach, std::abs(CS.CP[i][CPHalfJ][1]));
        EXPECT_GT(reach, 0.5);
    }));
    return rows;
}

}  // namespace quorin::test
