// The Bitmap menu on the point table of a 9 by 9 plane, every point
// selected: the block copied to the clipboard, the four smoothings, equal
// distances and intervals, the magnet, and the block pasted back over what
// they made.
#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "AcceptanceTable.h"
#include "uClipBrd.h"
#include "uMainFrm.h"

namespace quorin::test {

namespace {

constexpr TRowState Table{.ScType = SCTYPE_PLANE, .Columns = 9, .Rows = 9, .Page = pBMP, .Select = TSelect::All};

double Dist(const TDbl3D& a, const TDbl3D& b) { return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

TDbl3D Mean(const TCS& Shape) {
    TDbl3D c{0, 0, 0};
    for (int i = 0; i < Shape.CPMaxI; ++i)
        for (int j = 0; j < Shape.CPMaxJ; ++j)
            for (int k = 0; k < 3; ++k) c[k] += Shape.CP[i][j][k];
    for (double& v : c) v /= Shape.CPMaxI * Shape.CPMaxJ;
    return c;
}

bool Enabled(const TAcceptance& A, const char* Command) { return A.Frm.Ed.Commands->Action(Command)->isEnabled(); }

// Every point moved, if at all, along the line its row (or column) stood on.
void ExpectMovedAlong(const TAcceptance& A, bool Rows) {
    const TCS& was = A.Before();
    const int mi = CS.CPMaxI - 1, mj = CS.CPMaxJ - 1;
    for (int i = 0; i <= mi; ++i)
        for (int j = 0; j <= mj; ++j) {
            const TDbl3D& a = Rows ? was.CP[0][j] : was.CP[i][0];
            const TDbl3D& b = Rows ? was.CP[mi][j] : was.CP[i][mj];
            const TDbl3D u{b[0] - a[0], b[1] - a[1], b[2] - a[2]};
            TDbl3D d;
            for (int k = 0; k < 3; ++k) d[k] = CS.CP[i][j][k] - was.CP[i][j][k];
            const TDbl3D cross{u[1] * d[2] - u[2] * d[1], u[2] * d[0] - u[0] * d[2], u[0] * d[1] - u[1] * d[0]};
            EXPECT_LT(std::hypot(cross[0], cross[1], cross[2]), Tol) << i << "," << j;
        }
}

// A smoothing: every point stays inside the box the points spanned (the
// kernels only average), the rule of the kind holds, and an edge moved inwards.
TAcceptanceRow Smooth(const char* Command, std::function<void(TAcceptance&)> Rule) {
    return {.Command = Command, .State = Table, .Undo = TUndo::Stores, .Check = [Rule](TAcceptance& A) {
                TDbl3D lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
                for (int i = 0; i < CS.CPMaxI; ++i)
                    for (int j = 0; j < CS.CPMaxJ; ++j)
                        for (int k = 0; k < 3; ++k) {
                            lo[k] = std::min(lo[k], A.Before().CP[i][j][k]);
                            hi[k] = std::max(hi[k], A.Before().CP[i][j][k]);
                        }
                for (int i = 0; i < CS.CPMaxI; ++i)
                    for (int j = 0; j < CS.CPMaxJ; ++j)
                        for (int k = 0; k < 3; ++k) {
                            EXPECT_GE(CS.CP[i][j][k], lo[k] - Tol) << i << "," << j;
                            EXPECT_LE(CS.CP[i][j][k], hi[k] + Tol) << i << "," << j;
                        }
                Rule(A);
            }};
}

// Point (I, J) came nearer to its neighbour (I + dI, J + dJ).
void ExpectCloser(const TAcceptance& A, int I, int J, int dI, int dJ) {
    const TCS& was = A.Before();
    EXPECT_LT(Dist(CS.CP[I][J], CS.CP[I + dI][J + dJ]), Dist(was.CP[I][J], was.CP[I + dI][J + dJ]) - Tol)
        << I << "," << J;
}

}  // namespace

TRows BitmapRows() {
    TRows rows;
    // The menu of the main bar while the point table has its own tab, and the third pane's twins.
    rows.push_back({.Command = "ABitmap", .State = Table, .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
                        EXPECT_TRUE(A.Frm.Menus.MBitmap->menuAction()->isVisible());
                        EXPECT_TRUE(A.Frm.Menus.MBitmap->menuAction()->isEnabled());
                        EXPECT_TRUE(A.Frm.Menus.MBitmap3->actions().contains(A.Frm.Ed.Commands->Action("ABitmapCopy")));
                        // The third pane's pop-up offers the table's own edits.
                        for (const char* c : {"ABitmapEqIntervals", "ABitmapEqDistance", "ABitmapMagnet"})
                            EXPECT_TRUE(A.Frm.Menus.PopupMenu2->actions().contains(A.Frm.Ed.Commands->Action(c))) << c;
                        for (const char* c : {"ABitmapCopy", "ABitmapEqIntervals", "ABitmapEqDistance", "ABitmapSmooth",
                                              "ABitmapMagnet"})
                            EXPECT_TRUE(Enabled(A, c)) << c;
                    }});
    // The whole plane as one block on the clipboard, kept for the paste at the end.
    auto copied = std::make_shared<TCS>();
    rows.push_back({.Command = "ABitmapCopy", .State = Table, .Undo = TUndo::Keeps, .Check = [copied](TAcceptance& A) {
                        *copied = CS;
                        EXPECT_TRUE(SameRecord(CS, A.Before()));
                        EXPECT_TRUE(CanBitmapClipPaste());
                        TPointBlock block;
                        ASSERT_TRUE(ClipboardPasteCustom(block));
                        ASSERT_EQ(block.W, CS.CPMaxI);
                        ASSERT_EQ(block.H, CS.CPMaxJ);
                        for (int j = 0; j < CS.CPMaxJ; ++j)
                            for (int i = 0; i < CS.CPMaxI; ++i)
                                EXPECT_EQ(block.Points[size_t(j * block.W + i)], CS.CP[i][j]) << i << "," << j;
                        EXPECT_TRUE(Enabled(A, "AbitmapPaste"));
                    }});
    rows.push_back(
        {.Command = "ABitmapSmooth", .State = Table, .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
             for (const char* c : {"ABitmapSmoothGauss", "ABitmapSmoothMAv", "ABitmapSmoothMAvH", "ABitmapSmoothMAvV"})
                 EXPECT_TRUE(Enabled(A, c)) << c;
         }});
    // Along the rows only: the points slide on their rows, the edge columns draw in.
    rows.push_back(Smooth("ABitmapSmoothMAvH", [](TAcceptance& A) {
        ExpectMovedAlong(A, true);
        ExpectCloser(A, 0, 4, 1, 0);
        ExpectCloser(A, CS.CPMaxI - 1, 4, -1, 0);
    }));
    // The rows' points at equal distances, their ends where they were.
    rows.push_back({.Command = "ABitmapEqDistance", .State = Table, .Undo = TUndo::Stores, .Check = [](TAcceptance& A) {
                        for (int j = 0; j < CS.CPMaxJ; ++j) {
                            const double step = Dist(CS.CP[0][j], CS.CP[1][j]);
                            EXPECT_GT(step, 0.01);
                            for (int i = 1; i + 1 < CS.CPMaxI; ++i)
                                EXPECT_NEAR(Dist(CS.CP[i][j], CS.CP[i + 1][j]), step, Tol) << i << "," << j;
                            EXPECT_LT(Dist(CS.CP[0][j], A.Before().CP[0][j]), Tol) << j;
                            EXPECT_LT(Dist(CS.CP[CS.CPMaxI - 1][j], A.Before().CP[CS.CPMaxI - 1][j]), Tol) << j;
                        }
                    }});
    // Along the columns only: the points slide on their columns, the edge rows draw in.
    rows.push_back(Smooth("ABitmapSmoothMAvV", [](TAcceptance& A) {
        ExpectMovedAlong(A, false);
        ExpectCloser(A, 4, 0, 0, 1);
        ExpectCloser(A, 4, CS.CPMaxJ - 1, 0, -1);
    }));
    // The rectangle filled in from its four corners, which stay.
    rows.push_back(
        {.Command = "ABitmapEqIntervals", .State = Table, .Undo = TUndo::Stores, .Check = [](TAcceptance& A) {
             const int mi = CS.CPMaxI - 1, mj = CS.CPMaxJ - 1;
             const TCS& was = A.Before();
             for (int i = 0; i <= mi; ++i)
                 for (int j = 0; j <= mj; ++j) {
                     const double s = double(i) / mi, t = double(j) / mj;
                     for (int k = 0; k < 3; ++k) {
                         const double left = (1 - t) * was.CP[0][0][k] + t * was.CP[0][mj][k];
                         const double right = (1 - t) * was.CP[mi][0][k] + t * was.CP[mi][mj][k];
                         EXPECT_NEAR(CS.CP[i][j][k], (1 - s) * left + s * right, Tol) << i << "," << j;
                     }
                 }
         }});
    rows.push_back(Smooth("ABitmapSmoothMAv", [](TAcceptance& A) { ExpectCloser(A, 0, 0, 1, 1); }));
    rows.push_back(Smooth("ABitmapSmoothGauss", [](TAcceptance& A) {
        ExpectCloser(A, 0, 0, 1, 1);
        ExpectCloser(A, CS.CPMaxI - 1, CS.CPMaxJ - 1, -1, -1);
    }));
    // Every selected point drawn to the selection's centroid.
    rows.push_back({.Command = "ABitmapMagnet", .State = Table, .Undo = TUndo::Stores, .Check = [](TAcceptance& A) {
                        const TDbl3D c = Mean(A.Before());
                        for (int i = 0; i < CS.CPMaxI; ++i)
                            for (int j = 0; j < CS.CPMaxJ; ++j) EXPECT_LT(Dist(CS.CP[i][j], c), Tol) << i << "," << j;
                    }});
    // The block copied at first laid back over the whole selection, exactly.
    rows.push_back({.Command = "AbitmapPaste", .State = Table, .Undo = TUndo::Stores, .Check = [copied](TAcceptance&) {
                        ASSERT_EQ(copied->CPMaxI, CS.CPMaxI);
                        for (int i = 0; i < CS.CPMaxI; ++i)
                            for (int j = 0; j < CS.CPMaxJ; ++j)
                                EXPECT_EQ(CS.CP[i][j], copied->CP[i][j]) << i << "," << j;
                        EXPECT_EQ(CS.Count, CS.CPMaxI * CS.CPMaxJ);
                    }});
    return rows;
}

}  // namespace quorin::test
