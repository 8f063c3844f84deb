// The Edit menu on 9 by 9 grids: undo and redo, the edits of the selection on
// the pages that do them, the whole-shape operations with their dialogs
// answered, locks, selection, groups, the smoothing kernels and the magnet.
// Where a fresh shape would give a command nothing to do, the row first moves
// one point as a drag would.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTabBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "bend_page.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "uMainFrm.h"
#include "uMirrorDlg.h"
#include "uOffsetDlg.h"
#include "uScBase.h"
#include "uScDORMIS.h"

namespace quorin::test {

namespace {

// Tolerance for results that follow from an exact formula, such as projections, rotations and
// mirror images; the looser checks further down use their own bounds.
constexpr double Tight = 1e-9;

// Each state is a fresh shape that differs only in type, page and whether every point starts
// selected (All) or none (None); states without ScType keep the table's default type, which the
// selection counts below treat as a 9 by 9 sphere.
constexpr TRowState Sphere{.Select = TSelect::All, .Fresh = true};
constexpr TRowState SphereNone{.Select = TSelect::None, .Fresh = true};
constexpr TRowState Plane{.ScType = SCTYPE_PLANE, .Select = TSelect::All, .Fresh = true};
constexpr TRowState PlaneNone{.ScType = SCTYPE_PLANE, .Select = TSelect::None, .Fresh = true};
constexpr TRowState Lathe{.Page = pTORVEL, .Select = TSelect::All, .Fresh = true};
constexpr TRowState LatheNone{.Page = pTORVEL, .Select = TSelect::None, .Fresh = true};
constexpr TRowState Extrusion{.Page = pBRELLOWIN, .Select = TSelect::All, .Fresh = true};
constexpr TRowState ExtrusionNone{.Page = pBRELLOWIN, .Select = TSelect::None, .Fresh = true};
constexpr TRowState Bend{.Page = pVREN, .Select = TSelect::All, .Fresh = true};

// Hands the callback grid indices rather than points, so a check can read the same cell of the
// shape before and after; it visits every i below CPMaxI and, for each, every j below CPMaxJ.
template <typename F>
void ForUsed(const TCS& Shape, F f) {
    for (int i = 0; i < Shape.CPMaxI; ++i)
        for (int j = 0; j < Shape.CPMaxJ; ++j) f(i, j);
}

// A point the edit may move: selected (SP nonzero) and not locked (RP zero), judged on the shape
// before the command.
bool Movable(const TCS& Shape, int i, int j) { return Shape.SP[i][j] && !Shape.RP[i][j]; }

// Straight-line distance in 3D, using the three-argument std::hypot.
double Distance(const TDbl3D& a, const TDbl3D& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Linear interpolation without clamping: t = 0 gives a, t = 1 gives b, t = 0.5 the midpoint.
TDbl3D Lerp(const TDbl3D& a, const TDbl3D& b, double t) {
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t};
}

// The test uses <=, so a Tolerance of 0 demands an exact match; the message prints both points to
// show how far off the result is.
void ExpectNear(const TDbl3D& Got, const TDbl3D& Want, double Tolerance, int i, int j) {
    EXPECT_LE(Distance(Got, Want), Tolerance)
        << "point " << i << "," << j << ": (" << Got[0] << ", " << Got[1] << ", " << Got[2] << ") for (" << Want[0]
        << ", " << Want[1] << ", " << Want[2] << ")";
}

// Another command of the window, run as the user would run it.
void Press(TAcceptance& A, const char* Name) {
    // Looks the command up by name, as the menus do, so the same QAction and its enabled state are
    // used.
    QAction* action = A.Frm.Ed.Commands->Action(Name);
    // A failed ASSERT only leaves Press; the caller's preparation goes on with its next step.
    ASSERT_NE(action, nullptr) << Name;
    action->trigger();
    // Settling after the trigger lets the window finish the command before the next step reads or
    // changes the shape.
    A.Settle();
}

// The window describes the shape: its type and aspect labels, the visible
// tabs (Bend: the page behind "VREN"), the first tab and its page current.
void ExpectShownShape(TAcceptance& A, const char* Type, const char* Aspect, const QStringList& Tabs, TEPage Bend) {
    // The status bar's first label carries the type and the second the aspect, both compared as
    // full strings.
    EXPECT_EQ(A.Frm.Status.StatusbarLabel0->text().toStdString(), Type);
    EXPECT_EQ(A.Frm.Status.StatusbarLabel1->text().toStdString(), Aspect);
    QStringList tabs;
    // Hidden tabs are skipped, so Tabs must list only the tabs the type shows, in bar order.
    for (int k = 0; k < A.Frm.Middle.TabControl1->count(); ++k)
        if (A.Frm.Middle.TabControl1->isTabVisible(k)) {
            tabs << A.Frm.Middle.TabControl1->tabText(k);
            // The tab captioned VREN stands for different pages by shape type, so the page behind
            // it is checked against Bend.
            if (tabs.back() == "VREN") {
                EXPECT_EQ(int(A.Frm.Ed.SPage[k]), int(Bend));
            }
        }
    // Joining both lists with spaces makes a failure print the whole tab order in one readable
    // line.
    EXPECT_EQ(tabs.join(' ').toStdString(), Tabs.join(' ').toStdString());
    // A restored shape must open on its first tab, and that tab's page must be the current one.
    EXPECT_EQ(A.Frm.Middle.TabControl1->currentIndex(), 0);
    EXPECT_EQ(int(A.Frm.Ed.CrPage), int(pPALVEN));
}

// Point (i, j) moved by d and stored as an edit, as a drag of it would.
void Nudge(TAcceptance& A, int i, int j, const TDbl3D& d) {
    // The point is moved in the shared shape directly, without the view's mouse handling.
    for (int k = 0; k < 3; ++k) CS.CP[i][j][k] += d[k];
    // CSGetCount and UpdateAll run as after a drag, so that the window takes the moved point in as
    // an edit.
    CSGetCount(CS);
    A.Frm.Ed.UpdateAll();
    A.Settle();
}

// A submenu row: opening it leaves its items enabled and shown.
TAcceptanceRow Opens(const char* Submenu, TRowState State, std::vector<const char*> Items) {
    // Opening a submenu must not change the shape, hence Keeps.
    return {.Command = Submenu, .State = State, .Undo = TUndo::Keeps, .Check = [Items](TAcceptance& A) {
                for (const char* item : Items) {
                    const QAction* action = A.Frm.Ed.Commands->Action(item);
                    // A missing item stops this check at that item, so the items listed after it
                    // go unchecked.
                    ASSERT_NE(action, nullptr) << item;
                    EXPECT_TRUE(action->isEnabled()) << item;
                    EXPECT_TRUE(action->isVisible()) << item;
                }
            }};
}

// Every point the command could move has view coordinate Axis on the pivot.
TAcceptanceRow Aligns(const char* Command, int Axis) {
    // Axis 1 (view y) is used for the horizontal alignment and axis 0 (view x) for the vertical
    // one, so every movable point must end on the pivot's coordinate along that axis.
    return {.Command = Command, .State = Sphere, .Undo = TUndo::Stores, .Check = [Axis](TAcceptance& A) {
                // The pivot is read from the shape before, because the command may move it.
                const double pivot = A.Before().R0.rp[Axis];
                ForUsed(CS, [&](int i, int j) {
                    // Locked or unselected points are not checked.
                    if (!Movable(A.Before(), i, j)) return;
                    EXPECT_NEAR(A.Frm.Ed.ScPage->D3ToD2(CS.CP[i][j])[Axis], pivot, Tight) << i << "," << j;
                });
                // Guards against a pass where the command did nothing because every point already
                // sat on the pivot.
                EXPECT_FALSE(SameRecord(CS, A.Before()));
            }};
}

// Every movable point turned in the view by Sign times the rotation step
// about the pivot; a point turned out of the editable range stops on its edge.
TAcceptanceRow Turns(const char* Command, int Sign) {
    return {
        .Command = Command, .State = Sphere, .Undo = TUndo::Stores, .Check = [Sign](TAcceptance& A) {
            // The step from the settings, converted to radians; Sign +1 turns counter-clockwise in
            // the view, -1 clockwise.
            const double a = Sign * Settings.RotateDegreeF * std::numbers::pi / 180;
            // Points may not leave the editable range, whose bounds depend on whether the wide
            // edit area is on.
            const double lo = Settings.EditAreaWide ? ClampMinWide : ClampMin;
            const double hi = Settings.EditAreaWide ? ClampMaxWide : ClampMax;
            const TDbl2D c = A.Before().R0.rp;
            int inside = 0;
            ForUsed(CS, [&](int i, int j) {
                if (!Movable(A.Before(), i, j)) return;
                // Each point is projected to the view, turned about the pivot c by the usual 2D
                // rotation, then lifted back using the old point for the coordinate the view
                // hides; with a at 90 degrees, u = 1 and v = 0 give want = c + (0, 1).
                const TDbl2D q = A.Frm.Ed.ScPage->D3ToD2(A.Before().CP[i][j]);
                const double u = q[0] - c[0], v = q[1] - c[1];
                const TDbl2D want{c[0] + std::cos(a) * u - std::sin(a) * v, c[1] + std::sin(a) * u + std::cos(a) * v};
                const TDbl3D want3 = A.Frm.Ed.ScPage->D2ToD3(want, A.Before().CP[i][j]);
                // When the turned point would stay in range it must land there exactly.
                if (std::ranges::all_of(want3, [&](double x) { return x >= lo && x <= hi; })) {
                    ++inside;
                    ExpectNear(CS.CP[i][j], want3, Tight, i, j);
                } else {
                    // Otherwise the point must sit exactly on a bound in at least one coordinate,
                    // the edge it was stopped at.
                    EXPECT_TRUE(std::ranges::any_of(CS.CP[i][j], [&](double x) { return x == lo || x == hi; }))
                        << i << "," << j;
                }
            });
            // More than half the 81 cells (over 40) must have turned freely, so the clamped case
            // cannot be all that was tested.
            EXPECT_GT(inside, CS.CPMaxI * CS.CPMaxJ / 2);
            EXPECT_FALSE(SameRecord(CS, A.Before()));
        }};
}

// The position of p along the polyline, and how far p lies from it.
void AlongPolyline(const std::vector<TDbl3D>& Line, const TDbl3D& p, double& At, double& Off) {
    // Off starts at infinity so the first segment always wins; with fewer than two points no
    // segment runs, At is left unset and Off stays infinite.
    Off = INFINITY;
    double start = 0;
    // Each segment is tried in turn; start holds the arc length up to the segment's first point.
    for (size_t k = 0; k + 1 < Line.size(); ++k) {
        const TDbl3D& a = Line[k];
        const TDbl3D& b = Line[k + 1];
        const double len = Distance(a, b);
        double t = 0;
        // p is projected onto the segment and t clamped to [0, 1] so the foot stays on it; a
        // zero-length segment keeps t = 0, its single point.
        if (len > 0) {
            for (int c = 0; c < 3; ++c) t += (p[c] - a[c]) * (b[c] - a[c]);
            t = std::clamp(t / (len * len), 0.0, 1.0);
        }
        const double off = Distance(p, Lerp(a, b, t));
        // The nearest segment wins and, on a tie, the earlier one, because the test is strict; for
        // line (0,0,0), (1,0,0), (1,1,0) and p = (1,0.5,0.1), segment 0 gives t = 1 and off 0.51,
        // segment 1 gives t = 0.5 and off 0.1, so At = 1 + 0.5 = 1.5.
        if (off < Off) {
            Off = off;
            At = start + t * len;
        }
        start += len;
    }
}

// The twist of ring j about the z axis, from the ring's second column.
double TurnOf(const TCS& Before, const TCS& After, int j) {
    // Only column 1 of the ring is used, and its angle about z is read with atan2 in both shapes.
    const TDbl3D& p = Before.CP[1][j];
    const TDbl3D& q = After.CP[1][j];
    // std::remainder wraps the difference into [-pi, pi]: from 170 degrees to -170 degrees the raw
    // change is -340 degrees, and 20 degrees comes out.
    return std::remainder(std::atan2(q[1], q[0]) - std::atan2(p[1], p[0]), 2 * std::numbers::pi);
}

// The lathe page with nothing selected twists the whole height: ring j turns
// by (M - j) steps of the twist angle over M + 1, keeping its radius and height.
TAcceptanceRow Twists(const char* Command, int Sign) {
    return {.Command = Command, .State = LatheNone, .Undo = TUndo::Stores, .Check = [Sign](TAcceptance& A) {
                // M is the top ring's index: 8 on a 9-row grid.
                const int M = CS.CPMaxJ - 1;
                // One step is the twist angle over M + 1 rings, with Sign +1 turning clockwise
                // about z, so ring j expects (M - j) steps: on 9 rows ring 1 turns 7 steps and
                // ring 7 one step.
                const double step = -Sign * Settings.TwistDegreeF * std::numbers::pi / 180 / (M + 1);
                // The end rings j = 0 and j = M are not checked.
                for (int j = 1; j < M; ++j) {
                    const TDbl3D& p = A.Before().CP[1][j];
                    const TDbl3D& q = CS.CP[1][j];
                    EXPECT_NEAR(TurnOf(A.Before(), CS, j), (M - j) * step, 1e-9) << "ring " << j;
                    // A twist only turns a ring: its distance from the z axis and its height must
                    // not change.
                    EXPECT_NEAR(std::hypot(q[0], q[1]), std::hypot(p[0], p[1]), Tight) << "ring " << j;
                    EXPECT_NEAR(q[2], p[2], Tight) << "ring " << j;
                }
            }};
}

// A flip or mirror: its chooser, titled Caption, answered with the button of
// Axis (0 x, 1 y, 2 z).
std::function<void(TAcceptance&)> Choose(const char* Caption, int Axis) {
    // The callback becomes the row's Answer; it hands WhenModal a handler for the TMirrorDlg that
    // the command opens.
    return [Caption, Axis](TAcceptance&) {
        WhenModal<TMirrorDlg>([Caption, Axis](TMirrorDlg& Dlg) {
            // The title is compared before the click, so a dialog with another caption fails even
            // if the right button is pressed.
            EXPECT_EQ(Dlg.windowTitle(), Caption);
            // Buttons 1 to 3 stand for x, y and z, indexed by Axis.
            QPushButton* buttons[] = {Dlg.Button1, Dlg.Button2, Dlg.Button3};
            buttons[Axis]->click();
        });
    };
}

// Every point is Expected(i, j) of the shape before, locked points left as they were.
void ExpectMapped(const TAcceptance& A, const std::function<TDbl3D(int i, int j)>& Expected) {
    // Lock flags are read from the shape before, so a point locked there must keep its old
    // position while every other point must match Expected.
    ForUsed(CS, [&](int i, int j) {
        ExpectNear(CS.CP[i][j], A.Before().RP[i][j] ? A.Before().CP[i][j] : Expected(i, j), Tight, i, j);
    });
    // A mapping that left every point where it was would otherwise pass unnoticed.
    EXPECT_FALSE(SameRecord(CS, A.Before()));
}

// Mirror image of p about c along axis k.
TDbl3D Mirrored(TDbl3D p, const TDbl3D& c, int k) {
    // p is taken by value and changed only on axis k, mirrored about c: with c 0.5 and p 0.2 on
    // that axis, the result is 0.8.
    p[k] = 2 * c[k] - p[k];
    return p;
}

// Every used point's lock flag as Locked(the shape before, i, j) says.
TAcceptanceRow Locks(const char* Command, TRowState State, std::function<void(TAcceptance&)> Prepare,
                     std::function<bool(const TCS&, int i, int j)> Locked) {
    // Prepare runs before the command to give it locks to change; Locked decides each point's
    // wanted flag from the shape before.
    return {.Command = Command,
            .State = State,
            .Prepare = Prepare,
            .Undo = TUndo::Stores,
            .Check = [Locked](TAcceptance& A) {
                ForUsed(CS, [&](int i, int j) {
                    // RP is compared as a yes or no, so any nonzero value counts as locked.
                    EXPECT_EQ(CS.RP[i][j] != 0, Locked(A.Before(), i, j)) << i << "," << j;
                    // Locking and unlocking must leave every coordinate exactly as it was.
                    EXPECT_EQ(CS.CP[i][j], A.Before().CP[i][j]) << i << "," << j;
                });
            }};
}

// Every used point in group Group(the shape after), -1 for none; nothing but groups changed.
TAcceptanceRow Groups(const char* Command, TRowState State, std::function<void(TAcceptance&)> Prepare,
                      std::function<int32_t(const TCS&)> Group) {
    // Group reads the shape after, so a row can accept whatever group number the command assigns.
    return {.Command = Command,
            .State = State,
            .Prepare = Prepare,
            .Undo = TUndo::Stores,
            .Check = [Group](TAcceptance& A) {
                // The number is read once; every used point must carry that same value, -1 meaning
                // no group.
                const int32_t g = Group(CS);
                ForUsed(CS, [&](int i, int j) {
                    EXPECT_EQ(CS.GP[i][j], g) << i << "," << j;
                    // Grouping must leave every coordinate exactly as it was.
                    EXPECT_EQ(CS.CP[i][j], A.Before().CP[i][j]) << i << "," << j;
                });
            }};
}

// Distinct points of a 9 by 9 sphere: 8 columns of 7 rows and the two poles.
constexpr int SpherePoints = 8 * 7 + 2;

// A bump at the middle of a plane, smoothed along the columns (AlongI), the
// rows (AlongJ) or both: it sinks back, and only the neighbours along the
// kernel's directions rise with it.
TAcceptanceRow Smooths(const char* Command, bool AlongI, bool AlongJ) {
    // Every point of the plane is selected, so each kernel can reach the bump's neighbours.
    return {.Command = Command,
            .State = Plane,
            .Prepare =
                [](TAcceptance& A) {
                    // Point (4, 4), the middle of a 9 by 9 plane, is raised mostly in z, so the
                    // kernels have a peak to flatten.
                    Nudge(A, 4, 4, {0.05, 0.05, 0.25});
                },
            .Undo = TUndo::Stores,
            .Check =
                [AlongI, AlongJ](TAcceptance& A) {
                    const TCS& b = A.Before();
                    // The flat reference is the midpoint of the bump's neighbours along i, taken
                    // before smoothing.
                    const TDbl3D flat = Lerp(b.CP[3][4], b.CP[5][4], 0.5);
                    // Smoothing must bring the bump nearer that midpoint than it was.
                    EXPECT_LT(Distance(CS.CP[4][4], flat), Distance(b.CP[4][4], flat));
                    const struct {
                        int i, j;
                        bool Moves;
                    } neighbours[] = {{3, 4, AlongI}, {5, 4, AlongI}, {4, 3, AlongJ}, {4, 5, AlongJ}};
                    for (const auto& n : neighbours)
                        EXPECT_EQ(Distance(CS.CP[n.i][n.j], b.CP[n.i][n.j]) > 1e-6, n.Moves) << n.i << "," << n.j;
                }};
}

}  // namespace

TRows EditRows() {
    TRows rows;
    // Undo and redo step through the ring: two selections stored in turn.
    rows.push_back({.Command = "AEditUndo",
                    .State = {.Fresh = true},
                    .Prepare =
                        [](TAcceptance& A) {
                            // Three selection changes each store a state; the last one leaves
                            // every point selected, and Undo must go back to none.
                            Press(A, "AEditSelectAll");
                            Press(A, "AEditSelectNone");
                            Press(A, "AEditSelectAll");
                        },
                    .Check =
                        [](TAcceptance& A) {
                            // The before shape is the one Prepare left, all SpherePoints selected;
                            // after Undo the count must be zero.
                            EXPECT_EQ(A.Before().Count, SpherePoints);
                            EXPECT_EQ(CS.Count, 0);
                        }});
    rows.push_back({.Command = "AEditRedo",
                    .State = {.Fresh = true},
                    .Prepare =
                        [](TAcceptance& A) {
                            // None, all, then Undo returns to none, so Redo must bring back the
                            // full selection.
                            Press(A, "AEditSelectNone");
                            Press(A, "AEditSelectAll");
                            Press(A, "AEditUndo");
                        },
                    .Check =
                        [](TAcceptance& A) {
                            EXPECT_EQ(A.Before().Count, 0);
                            EXPECT_EQ(CS.Count, SpherePoints);
                        }});
    // Onto a shape of another type or size the window describes the restored
    // shape, as File > New leaves it: type and aspect labels, the type's tabs
    // (the torus's bend page behind "VREN"), the first tab current.
    rows.push_back({.Command = "AEditUndo",
                    .State = {.ScType = SCTYPE_TORUS, .Fresh = true},
                    .Prepare =
                        [](TAcceptance& A) {
                            // A 9 by 9 plane and then a torus of the same size are made in turn,
                            // so the torus replaced the plane and Undo restores the plane.
                            A.Frm.Ed.ShapeNew(SCTYPE_PLANE, 9, 9);
                            A.Settle();
                            A.Frm.Ed.ShapeNew(SCTYPE_TORUS, 9, 9);
                            A.Settle();
                            // Arranging the torus on its own bend page means Undo must also change
                            // the page the window shows.
                            A.Arrange({.ScType = SCTYPE_TORUS, .Page = pVRENTorus});
                        },
                    .Check =
                        [](TAcceptance& A) {
                            // The restored plane's aspect label shows one less than its columns
                            // and rows, 9 by 9 giving 8x8.
                            EXPECT_EQ(CS.ScType, SCTYPE_PLANE);
                            ExpectShownShape(A, "SculptType:PLANE", "Aspect Ratio:8x8",
                                             {"PALVEN", "VREN", "SKELD", "Bitmap", "Texture"}, pVREN);
                        }});
    rows.push_back({.Command = "AEditRedo",
                    .State = {.ScType = SCTYPE_PLANE, .Fresh = true},
                    .Prepare =
                        [](TAcceptance& A) {
                            // A 17 by 9 torus over the plane, then Undo, leaves the plane current;
                            // Redo must bring back the torus at its own size, 16x8.
                            A.Frm.Ed.ShapeNew(SCTYPE_TORUS, 17, 9);
                            A.Settle();
                            Press(A, "AEditUndo");
                        },
                    .Check =
                        [](TAcceptance& A) {
                            EXPECT_EQ(CS.ScType, SCTYPE_TORUS);
                            ExpectShownShape(A, "SculptType:TORUS", "Aspect Ratio:16x8",
                                             {"PALVEN", "TORVEL", "BRELLOWIN", "VREN", "SKELD", "Bitmap", "Texture"},
                                             pVRENTorus);
                        }});
    rows.push_back(Opens("MEditAlign", Sphere, {"AEditAlignH", "AEditAlignV"}));
    // AlignH lines every movable point up on the pivot's view y, AlignV on its view x.
    rows.push_back(Aligns("AEditAlignH", 1));
    rows.push_back(Aligns("AEditAlignV", 0));
    rows.push_back(Opens("MEditRotate", Sphere, {"AEditRotate0", "AEditRotate1"}));
    // The two rotate commands turn by the same step in opposite directions.
    rows.push_back(Turns("AEditRotate0", 1));
    rows.push_back(Turns("AEditRotate1", -1));
    // The whole plane selected is one rectangle: filled again from its corners.
    rows.push_back({.Command = "AEditEqIntervals",
                    .State = Plane,
                    .Prepare =
                        [](TAcceptance& A) {
                            // An interior point is pushed off the plane so the command has a point
                            // to put back.
                            Nudge(A, 4, 4, {0.1, 0.05, 0.2});
                        },
                    .Undo = TUndo::Stores,
                    .Check =
                        [](TAcceptance& A) {
                            const TCS& b = A.Before();
                            // N and M are the last column and row: 8 each on this grid.
                            const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
                            ForUsed(CS, [&](int i, int j) {
                                // Each point is placed by interpolating between the four corners
                                // of the shape before: along i on the bottom and top edges, then
                                // along j between those two, so (4,4) lands on the mean of the
                                // corners.
                                const TDbl3D bottom = Lerp(b.CP[0][0], b.CP[N][0], double(i) / N);
                                const TDbl3D top = Lerp(b.CP[0][M], b.CP[N][M], double(i) / N);
                                ExpectNear(CS.CP[i][j], Lerp(bottom, top, double(j) / M), Tight, i, j);
                            });
                        }});
    // The lathe page respaces its meridian along the line it has, the poles kept.
    rows.push_back({.Command = "AEditEqDistance",
                    .State = Lathe,
                    .Prepare =
                        [](TAcceptance& A) {
                            // CrSide is the column the lathe page edits, so both Prepare and Check
                            // read the meridian there.
                            const int c = A.Frm.Ed.ScPage->CrSide;
                            const TDbl3D& p = CS.CP[c][3];
                            const TDbl3D& q = CS.CP[c][4];
                            // Row 3 is moved halfway towards row 4, so the rows stand unevenly
                            // along the meridian.
                            Nudge(A, c, 3, {(q[0] - p[0]) / 2, (q[1] - p[1]) / 2, (q[2] - p[2]) / 2});
                        },
                    .Undo = TUndo::Stores,
                    .Check =
                        [](TAcceptance& A) {
                            const int c = A.Frm.Ed.ScPage->CrSide, M = CS.CPMaxJ - 1;
                            std::vector<TDbl3D> line;
                            // The meridian before the command, as a polyline from pole to pole.
                            for (int j = 0; j <= M; ++j) line.push_back(A.Before().CP[c][j]);
                            double length = 0;
                            for (int j = 0; j < M; ++j) length += Distance(line[j], line[j + 1]);
                            for (int j = 0; j <= M; ++j) {
                                double at, off;
                                // Each new point must lie on that old polyline (off below 1e-9) at
                                // arc length j/M of its length; j = 0 gives 0 and j = M the full
                                // length, so the poles stay.
                                AlongPolyline(line, CS.CP[c][j], at, off);
                                EXPECT_LT(off, 1e-9) << "row " << j;
                                EXPECT_NEAR(at, length * j / M, 1e-9) << "row " << j;
                            }
                            // The nudge made the spacing uneven, so the respacing must change
                            // something.
                            EXPECT_FALSE(SameRecord(CS, A.Before()));
                        }});
    // The extrusion page rounds its edited ring into an evenly spaced circle.
    rows.push_back({.Command = "AEditEqCurves",
                    .State = Extrusion,
                    .Prepare =
                        [](TAcceptance& A) {
                            const TDbl3D& p = CS.CP[2][A.Frm.Ed.ScPage->CrSide];
                            // Column 2 of the edited ring is pushed out by a quarter of its x and
                            // y, breaking the ring's roundness.
                            Nudge(A, 2, A.Frm.Ed.ScPage->CrSide, {p[0] / 4, p[1] / 4, 0});
                        },
                    .Undo = TUndo::Stores,
                    .Check =
                        [](TAcceptance& A) {
                            // The ring is the row CrSide picks on this page; N is the last column.
                            const int j = A.Frm.Ed.ScPage->CrSide, N = CS.CPMaxI - 1;
                            TDbl3D centre{0, 0, 0};
                            // The centre is the mean of columns 0 to N - 1; column N is not
                            // counted.
                            for (int i = 0; i < N; ++i)
                                for (int k = 0; k < 3; ++k) centre[k] += CS.CP[i][j][k] / N;
                            const double radius = Distance(CS.CP[0][j], centre);
                            const double chord = Distance(CS.CP[0][j], CS.CP[1][j]);
                            // A ring shrunk to one point would pass both checks, so a real radius
                            // is required first.
                            ASSERT_GT(radius, 0.01);
                            // Every column must lie on one circle with equal chords; the chord
                            // from column N - 1 to column N is included.
                            for (int i = 0; i < N; ++i) {
                                EXPECT_NEAR(Distance(CS.CP[i][j], centre), radius, 1e-9) << "column " << i;
                                EXPECT_NEAR(Distance(CS.CP[i][j], CS.CP[i + 1][j]), chord, 1e-9) << "column " << i;
                            }
                            EXPECT_FALSE(SameRecord(CS, A.Before()));
                        }});
    // The sphere's sections on the bend page all take their mean width.
    rows.push_back({.Command = "AEditSameWidth", .State = Bend, .Undo = TUndo::Stores, .Check = [](TAcceptance& A) {
                        // SectionRange, At and CrSides belong to the bend page, so the row ends if
                        // another page is the edit page.
                        const auto* page = dynamic_cast<const TBendPage*>(A.Frm.Ed.EditPage);
                        ASSERT_NE(page, nullptr);
                        int first, last;
                        page->SectionRange(CS, first, last);
                        // A section's width is RGet of its two points on the two sides CrSides
                        // names.
                        auto width = [&](const TCS& Shape, int s) {
                            return RGet(page->At(Shape.CP, s, page->CrSides[0]),
                                        page->At(Shape.CP, s, page->CrSides[1]));
                        };
                        ASSERT_LT(first, last);
                        double lo = INFINITY, hi = 0, before = 0;
                        for (int s = first; s <= last; ++s) {
                            lo = std::min(lo, width(CS, s));
                            hi = std::max(hi, width(CS, s));
                            // before holds how far any section's width strayed from the first
                            // section's in the shape before, proving the widths really differed.
                            before = std::max(before, std::abs(width(A.Before(), s) - width(A.Before(), first)));
                        }
                        EXPECT_GT(before, 0.01);
                        // After the command, the smallest and largest widths must agree.
                        EXPECT_NEAR(lo, hi, 1e-9);
                    }});
    rows.push_back(Opens("AEditTwist", Lathe, {"AEditTwist0", "AEditTwist1"}));
    // The two twist commands turn in opposite directions by the same step.
    rows.push_back(Twists("AEditTwist0", 1));
    rows.push_back(Twists("AEditTwist1", -1));
    rows.push_back(Opens("MEditFlip", SphereNone, {"AEditFlipH", "AEditFlipV"}));
    // Flip Horizontal about x: x negated, the column order reversed.
    rows.push_back({.Command = "AEditFlipH",
                    .State = SphereNone,
                    .Answer = Choose("Flip Horizontal", 0),
                    .Undo = TUndo::Stores,
                    .Check = [](TAcceptance& A) {
                        // With nothing selected, the flip acts on the whole shape.
                        const int N = CS.CPMaxI - 1;
                        ExpectMapped(A, [&](int i, int j) {
                            // Point (i, j) after the flip is the old point of column N - i with x
                            // negated, so the column order runs backwards.
                            const TDbl3D& p = A.Before().CP[N - i][j];
                            return TDbl3D{-p[0], p[1], p[2]};
                        });
                    }});
    // Flip Vertical about z: a half turn, both grid directions reversed.
    rows.push_back({.Command = "AEditFlipV",
                    .State = SphereNone,
                    .Answer = Choose("Flip Virtical", 2),
                    .Undo = TUndo::Stores,
                    .Check = [](TAcceptance& A) {
                        // Both grid directions are reversed and x and y negated while z is kept: a
                        // half turn about z.
                        const int N = CS.CPMaxI - 1, M = CS.CPMaxJ - 1;
                        ExpectMapped(A, [&](int i, int j) {
                            const TDbl3D& p = A.Before().CP[N - i][M - j];
                            return TDbl3D{-p[0], -p[1], p[2]};
                        });
                    }});
    // A turned sphere no longer fills the sculpt range; Maximize stretches it back.
    rows.push_back({.Command = "AEditMaximize",
                    .State = Sphere,
                    .Prepare =
                        [](TAcceptance& A) {
                            // Rotating with all points selected pulls the sphere off the sculpt
                            // range; selecting none afterwards lets Maximize act on the whole
                            // shape.
                            Press(A, "AEditRotate0");
                            Press(A, "AEditSelectNone");
                        },
                    .Undo = TUndo::Stores,
                    .Check =
                        [](TAcceptance& A) {
                            // The span to fill depends on MaximizeWithSymmetry.
                            const double span = Settings.MaximizeWithSymmetry ? 1.984375 : 1.9921875;
                            for (int k = 0; k < 3; ++k) {
                                double lo, hi;
                                // On every axis the shape must then run from SculptMin to
                                // SculptMin plus that span.
                                CSAxisRange(CS, k, lo, hi);
                                EXPECT_NEAR(lo, SculptMin, 1e-9) << "axis " << k;
                                EXPECT_NEAR(hi, SculptMin + span, 1e-9) << "axis " << k;
                            }
                            EXPECT_FALSE(SameRecord(CS, A.Before()));
                        }});
    // The top pole band's spokes become straight, evenly spaced, at their
    // heights: a point pushed out of its spoke goes back.
    rows.push_back({.Command = "AEditOptimize",
                    .State = ExtrusionNone,
                    .Prepare =
                        [](TAcceptance& A) {
                            // j is the row just below the top pole.
                            const int j = CS.CPMaxJ - 2;
                            const TDbl3D& p = CS.CP[2][j];
                            // Column 2 of that row is pushed outwards and sideways, off the
                            // straight line the optimization restores.
                            Nudge(A, 2, j, {p[0] / 4 + 0.05, p[1] / 4, 0});
                        },
                    .Undo = TUndo::Stores,
                    .Check =
                        [](TAcceptance& A) {
                            // P is the number of pole-cap rows and T the row the spokes run to
                            // from the pole row M.
                            const int M = CS.CPMaxJ - 1, P = PoleCapRows, T = PoleCapTopRow;
                            // With P of 1 the loop would check nothing.
                            ASSERT_GT(P, 1);
                            for (int i = 0; i < CS.CPMaxI; ++i)
                                for (int k = 1; k < P; ++k) {
                                    const TDbl3D& p = CS.CP[i][M - k];
                                    // Row M - k must lie in x and y at fraction k/P of the way
                                    // from the pole to row T; with P = 3, rows M - 1 and M - 2 lie
                                    // at one third and two thirds.
                                    const TDbl3D spoke = Lerp(CS.CP[i][M], CS.CP[i][T], double(k) / P);
                                    EXPECT_NEAR(p[0], spoke[0], Tight) << i << "," << M - k;
                                    EXPECT_NEAR(p[1], spoke[1], Tight) << i << "," << M - k;
                                    // Heights must not change at all, so z is compared exactly.
                                    EXPECT_EQ(p[2], A.Before().CP[i][M - k][2]) << i << "," << M - k;
                                }
                            EXPECT_FALSE(SameRecord(CS, A.Before()));
                        }});
    // The captions name the halves of a 17 by 9 grid.
    rows.push_back({.Command = "MEditMirror",
                    .State = {.ScType = SCTYPE_PLANE, .Columns = 17, .Rows = 9, .Fresh = true},
                    .Undo = TUndo::Keeps,
                    .Check = [](TAcceptance& A) {
                        // Only the menu texts are read; opening the menu must leave the shape as
                        // it was, hence Keeps.
                        EXPECT_EQ(A.Frm.Ed.Commands->Action("AEditMirrorH")->text(), "Mirror 40-GG from 00-3G...");
                        EXPECT_EQ(A.Frm.Ed.Commands->Action("AEditMirrorV")->text(), "Mirror 02-GG from 00-G1...");
                    }});
    // The high columns become the mirror image in x of the low ones about the middle column.
    rows.push_back({.Command = "AEditMirrorH",
                    .State = PlaneNone,
                    .Prepare =
                        [](TAcceptance& A) {
                            // A point in the low half is moved so that the mirror has something
                            // that differs from the other half.
                            Nudge(A, 1, 2, {0.05, 0.03, 0.02});
                        },
                    .Answer = Choose("Mirror 80-GG From 00-7G", 0),
                    .Undo = TUndo::Stores,
                    .Check =
                        [](TAcceptance& A) {
                            // h is the middle column, 4 when N is 8.
                            const int N = CS.CPMaxI - 1, h = N / 2;
                            ExpectMapped(A, [&](int i, int j) {
                                const TCS& b = A.Before();
                                // Columns above N - h, 5 to 8, are rebuilt from column N - i
                                // mirrored in x about the middle column's point; the moved point
                                // (1,2) must show again at (7,2).
                                return i > N - h ? Mirrored(b.CP[N - i][j], b.CP[h][j], 0) : b.CP[i][j];
                            });
                        }});
    // The low rows become the mirror image in z of the high ones about the middle row.
    rows.push_back({.Command = "AEditMirrorV",
                    .State = PlaneNone,
                    .Prepare =
                        [](TAcceptance& A) {
                            // A point in the high half is moved so that the mirror has a change to
                            // copy.
                            Nudge(A, 2, 7, {0.02, 0.05, 0.03});
                        },
                    .Answer = Choose("Mirror 08-GG From 00-G7", 2),
                    .Undo = TUndo::Stores,
                    .Check =
                        [](TAcceptance& A) {
                            // h is the middle row, 4 when M is 8.
                            const int M = CS.CPMaxJ - 1, h = M / 2;
                            ExpectMapped(A, [&](int i, int j) {
                                const TCS& b = A.Before();
                                // Rows below h, 0 to 3, are rebuilt from row M - j mirrored in z
                                // about the middle row's point; the moved point (2,7) must show
                                // again at (2,1).
                                return j < h ? Mirrored(b.CP[i][M - j], b.CP[i][h], 2) : b.CP[i][j];
                            });
                        }});
    // Two columns round the sphere.
    rows.push_back({.Command = "AEditOffset",
                    .State = SphereNone,
                    .Answer =
                        [](TAcceptance&) {
                            WhenModal<TOffsetDlg>([](TOffsetDlg& Dlg) {
                                // The offset's combo box is set to 2 by its text, then the dialog
                                // is confirmed.
                                Dlg.ComboBox1->setCurrentIndex(Dlg.ComboBox1->findText("2"));
                                Dlg.ButtonOK->click();
                            });
                        },
                    .Undo = TUndo::Stores,
                    .Check =
                        [](TAcceptance& A) {
                            const int N = CS.CPMaxI - 1;
                            ForUsed(CS, [&](int i, int j) {
                                // Tolerance 0 demands exact copies; with N = 8, column 2 takes old
                                // column 0, column 0 takes old column 6 and column 8 old column 6
                                // again, because the last column repeats the first.
                                ExpectNear(CS.CP[i][j], A.Before().CP[(i + N - 2) % N][j], 0, i, j);
                            });
                        }});
    rows.push_back(
        {.Command = "AEditInsideOut", .State = SphereNone, .Undo = TUndo::Stores, .Check = [](TAcceptance& A) {
             const int N = CS.CPMaxI - 1;
             // Inside-out reverses the column order and leaves each point's coordinates as they
             // were.
             ExpectMapped(A, [&](int i, int j) { return A.Before().CP[N - i][j]; });
         }});
    rows.push_back(Opens("MEditLock", Sphere, {"AEditLock", "AEditUnlock", "AEditUnlockAll", "AEditLockReverse"}));
    // Every lock is cleared first, so locking all the selected points makes every flag true.
    rows.push_back(Locks(
        "AEditLock", Sphere, [](TAcceptance& A) { Press(A, "AEditUnlockAll"); },
        [](const TCS&, int, int) { return true; }));
    // All the selected points are locked first, so Unlock must clear every flag.
    rows.push_back(Locks(
        "AEditUnlock", Sphere, [](TAcceptance& A) { Press(A, "AEditLock"); },
        [](const TCS&, int, int) { return false; }));
    // With nothing selected, every point's lock flag must be the opposite of the one it had
    // before.
    rows.push_back(Locks("AEditLockReverse", SphereNone, {}, [](const TCS& b, int i, int j) { return !b.RP[i][j]; }));
    rows.push_back(Locks(
        "AEditUnlockAll", SphereNone,
        [](TAcceptance& A) {
            // All points are locked and then deselected, so Unlock All must clear the locks
            // without needing a selection.
            Press(A, "AEditSelectAll");
            Press(A, "AEditLock");
            Press(A, "AEditSelectNone");
        },
        [](const TCS&, int, int) { return false; }));
    rows.push_back(Opens("MEditSelect", Sphere, {"AEditSelectAll", "AEditSelectNone", "AEditSelectReverse"}));
    rows.push_back({.Command = "AEditSelectAll", .State = SphereNone, .Undo = TUndo::Stores, .Check = [](TAcceptance&) {
                        // Selecting all must count SpherePoints, not every grid cell, while every
                        // used cell's SP flag is set.
                        EXPECT_EQ(CS.Count, SpherePoints);
                        ForUsed(CS, [](int i, int j) { EXPECT_TRUE(CS.SP[i][j]) << i << "," << j; });
                    }});
    rows.push_back({.Command = "AEditSelectNone", .State = Sphere, .Undo = TUndo::Stores, .Check = [](TAcceptance&) {
                        EXPECT_EQ(CS.Count, 0);
                        ForUsed(CS, [](int i, int j) { EXPECT_FALSE(CS.SP[i][j]) << i << "," << j; });
                    }});
    // From one selected point: all the others.
    rows.push_back({.Command = "AEditSelectReverse",
                    .State = SphereNone,
                    .Prepare =
                        [](TAcceptance& A) {
                            // The point is selected by its screen position, as a click on it
                            // would.
                            const QPointF at = A.Frm.Ed.ScPage->D3ToF2(CS.CP[3][4]);
                            ASSERT_TRUE(A.Frm.Ed.ScPage->CheckOne(CS, float(at.x()), float(at.y()), false));
                            // CSGetCount and UpdateLight then run after the click.
                            CSGetCount(CS);
                            A.Frm.Ed.UpdateLight();
                            A.Settle();
                        },
                    .Undo = TUndo::Stores,
                    .Check =
                        [](TAcceptance& A) {
                            EXPECT_GT(A.Before().Count, 0);
                            // Reverse selection must leave exactly the points that were not
                            // selected, the count being the total less the one before.
                            EXPECT_EQ(CS.Count, SpherePoints - A.Before().Count);
                            ForUsed(CS, [&](int i, int j) {
                                EXPECT_EQ(CS.SP[i][j] != 0, A.Before().SP[i][j] == 0) << i << "," << j;
                            });
                        }});
    rows.push_back(Opens("MEditGroup", Sphere, {"AEditGroup", "AEditUngroup", "AEditUngroupAll"}));
    // Every group is cleared first; after grouping, all points must share the number cell (0,0)
    // got, which must not be negative.
    rows.push_back(Groups(
        "AEditGroup", Sphere, [](TAcceptance& A) { Press(A, "AEditUngroupAll"); },
        [](const TCS& Shape) {
            EXPECT_GE(Shape.GP[0][0], 0);
            return Shape.GP[0][0];
        }));
    // All selected points are grouped first, so Ungroup must give every point -1.
    rows.push_back(Groups(
        "AEditUngroup", Sphere, [](TAcceptance& A) { Press(A, "AEditGroup"); }, [](const TCS&) { return -1; }));
    rows.push_back(Groups(
        "AEditUngroupAll", SphereNone,
        [](TAcceptance& A) {
            // All points are grouped and then deselected, so Ungroup All must clear the groups
            // without needing a selection.
            Press(A, "AEditSelectAll");
            Press(A, "AEditGroup");
            Press(A, "AEditSelectNone");
        },
        [](const TCS&) { return -1; }));
    rows.push_back(
        Opens("AEditSmooth", Plane, {"AEditSmoothGauss", "AEditSmoothMAv", "AEditSmoothMAvH", "AEditSmoothMAvV"}));
    // Gauss and the plain moving average reach the neighbours along both i and j; H reaches only
    // along i and V only along j.
    rows.push_back(Smooths("AEditSmoothGauss", true, true));
    rows.push_back(Smooths("AEditSmoothMAv", true, true));
    rows.push_back(Smooths("AEditSmoothMAvH", true, false));
    rows.push_back(Smooths("AEditSmoothMAvV", false, true));
    // Every selected point drawn onto the pivot in the view.
    rows.push_back({.Command = "AEditMagnet", .State = Plane, .Undo = TUndo::Stores, .Check = [](TAcceptance& A) {
                        // The pivot comes from the shape before, in view coordinates.
                        const TDbl2D pivot = A.Before().R0.rp;
                        ForUsed(CS, [&](int i, int j) {
                            if (!Movable(A.Before(), i, j)) return;
                            // Each movable point is projected back into the view, where both of
                            // its coordinates must match the pivot.
                            const TDbl2D p = A.Frm.Ed.ScPage->D3ToD2(CS.CP[i][j]);
                            EXPECT_NEAR(p[0], pivot[0], Tight) << i << "," << j;
                            EXPECT_NEAR(p[1], pivot[1], Tight) << i << "," << j;
                        });
                        EXPECT_FALSE(SameRecord(CS, A.Before()));
                    }});
    return rows;
}

}  // namespace quorin::test
