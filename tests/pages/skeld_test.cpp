// The sweep page on the bent tube of SkeldFixture: the carry to the
// followers, symmetry, the Edit commands, picking, drawing and the sides.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "RecordCanvas.h"
#include "SkeldFixture.h"
#include "grid.h"
#include "mode_helpers.h"
#include "range_box.h"
#include "shape_size.h"
#include "undo_ring.h"

namespace quorin::test {
namespace {

::testing::AssertionResult Near(const TDbl3D& a, const TDbl3D& b, double tol = 1e-12) {
    for (int k = 0; k < 3; ++k)
        if (!(std::fabs(a[k] - b[k]) <= tol))
            return ::testing::AssertionFailure()
                   << ::testing::PrintToString(a) << " vs " << ::testing::PrintToString(b);
    return ::testing::AssertionSuccess();
}

TEST_F(SkeldFixture, ProgramPageIsSetUpAtLoad) {
    ASSERT_NE(ScSKELD, nullptr);
    EXPECT_TRUE(ScSKELD->Disp);
    EXPECT_TRUE(ScSKELD->D2DRgDisp);
    EXPECT_TRUE(ScSKELD->SidesDlgCan());
    EXPECT_FALSE(ScSKELD->SectionModAll(*cs));
    EXPECT_FALSE(ScSKELD->EditSameWidthCan(*cs));
    EXPECT_FALSE(ScSKELD->EditTwistCanE(*cs));
}

TEST_F(SkeldFixture, InitEditsTheTopCapsFirstRingWithEveryRingFollowing) {
    page->CrSide = 3;
    page->SKELDCrs.fill(crNone);
    page->CModeSet(4);
    Shape(SCTYPE_SPHERE, 17, 65);
    EXPECT_EQ(page->CrSide, PoleCapTopRow);
    EXPECT_EQ(page->CrSide, 64 - 8);
    EXPECT_EQ(page->CModeIndex, 0);
    for (int j = 0; j < CPGridMax; ++j) EXPECT_EQ(page->SKELDCrs[j], crSelected) << j;
}

// The edited ring's column 5 is moved out and along the ring; each follower's
// column 5 takes the same change in its own plane, turned to its own column 0
// and scaled by its radius.
TEST_F(SkeldFixture, ADragIsCarriedToEveryFollowerInItsOwnPlaneScaledAndTurned) {
    page->SKELDCrs[20] = crNone;
    cs->RP[5][25] = 1;
    Select({5});
    *before = *cs;
    const double out = 1.3, along = 0.2;
    const TTubeRing r = TubeRing(12);
    const TDbl3D Q = r.At(r.Angle(5) + along, r.Rho * out);
    Move(ViewTo(5, Q));

    EXPECT_TRUE(Near(cs->CP[5][12], Q));
    for (int j = 0; j < 33; ++j) {
        SCOPED_TRACE(j);
        const TTubeRing t = TubeRing(j);
        for (int i = 0; i < 33; ++i) {
            if (i != 5) {
                ASSERT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i;
            }
        }
        if (j == 12) continue;
        if (j == 20 || j == 25) {
            EXPECT_TRUE(BitIdentical(cs->CP[5][j], before->CP[5][j])) << "not following, or locked";
        } else {
            EXPECT_TRUE(Near(cs->CP[5][j], t.At(t.Angle(5) + along, t.Rho * out)));
        }
    }
}

TEST_F(SkeldFixture, ARingOfNoSizeCarriesNothing) {
    for (int i = 0; i < 33; ++i) cs->CP[i][12] = {0.25, 0.125, -0.0625};
    CSBackup(*cs);
    Refresh();
    ASSERT_EQ(page->CrWPrm.r, 0);
    Select({3});
    *before = *cs;
    Move({0.1, 0.05});
    EXPECT_FALSE(BitIdentical(cs->CP[3][12], before->CP[3][12]));
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) {
            if (j != 12) {
                ASSERT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
            }
        }
}

// Every drag step starts again from the pre-edit copy: the second of two
// equal steps changes nothing, whatever the in-between rule or symmetry.
TEST_F(SkeldFixture, TheSameDragStepTwiceGivesTheSameShape) {
    struct Case {
        int level, rule, symmetry;
    } cases[] = {{1, 1, 0}, {1, 1, 3}, {2, 1, 0}, {2, 2, 1}, {2, 3, 0}, {4, 1, 4}, {4, 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << " " << c.rule << " " << c.symmetry);
        Tube();
        Settings.EditLevel = c.level;
        Settings.RearrangeType = c.rule;
        Settings.SymmetryMode = c.symmetry;
        page->CrSide = 8;
        Refresh();
        Select({4, 8, 9});
        Move({0.05, -0.03});
        *before = *cs;
        Move({0.05, -0.03});
        for (int i = 0; i < 33; ++i)
            for (int j = 0; j < 33; ++j) ASSERT_TRUE(BitIdentical(cs->CP[i][j], before->CP[i][j])) << i << " " << j;
    }
}

TEST_F(SkeldFixture, InBetweenPointsOfTheRingFollowItsEditablePoints) {
    Settings.EditLevel = 2;
    Settings.RearrangeType = 1;
    page->SKELDCrs.fill(crNone);
    Refresh();
    Select({4});
    Move({0.1, 0});
    for (int m : {3, 5}) {
        const TDbl3D& a = cs->CP[m - 1][12];
        const TDbl3D& b = cs->CP[m + 1][12];
        EXPECT_TRUE(Near(cs->CP[m][12], Scale(Add(a, b), 0.5))) << m;
    }
    EXPECT_TRUE(BitIdentical(cs->CP[7][12], cs->DP[7][12]));
}

// The table's partner columns stand where column 0 lies on the mirror axis,
// as it does in the carrying frame; the view frame's vertical axis runs
// elsewhere on this ring.
TEST_F(SkeldFixture, SymmetryPlacesPartnersAboutTheRingsColumnZero) {
    const TTubeRing r = TubeRing(12);
    ASSERT_GT(std::fabs(WD3ToD2B(cs->CP[0][12], page->CrWPrm)[0]), 0.1) << "column 0 is off the vertical axis";
    const double out = 1.2, along = 0.1;
    const double a = 2 * std::numbers::pi * 3 / 32 + along;  // the moved point's angle from column 0
    struct Case {
        int mode;
        std::vector<std::pair<int, double>> partners;  // column and angle from column 0
    } cases[] = {
        {0, {}},
        {1, {{29, -a}}},
        {2, {{19, a + std::numbers::pi}}},
        {3, {{19, a + std::numbers::pi}, {29, -a}, {13, std::numbers::pi - a}}},
        {4, {{11, a + std::numbers::pi / 2}, {19, a + std::numbers::pi}, {27, a + 3 * std::numbers::pi / 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Tube();
        Settings.SymmetryMode = c.mode;
        Select({3});
        *before = *cs;
        Move(ViewTo(3, r.At(r.Phi + a, r.Rho * out)));
        std::vector<bool> moved(33, false);
        moved[3] = true;
        for (auto [t, angle] : c.partners) {
            moved[t] = true;
            EXPECT_TRUE(Near(cs->CP[t][12], r.At(r.Phi + angle, r.Rho * out))) << t;
            // Moved partners are carried too.
            const TTubeRing f = TubeRing(30);
            EXPECT_TRUE(Near(cs->CP[t][30], f.At(f.Phi + angle, f.Rho * out))) << t;
        }
        for (int i = 0; i < 33; ++i) {
            if (!moved[i]) {
                EXPECT_TRUE(BitIdentical(cs->CP[i][12], before->CP[i][12])) << i;
            }
        }
    }
    // A selected or locked partner stays; the others still move.
    Tube();
    Settings.SymmetryMode = 3;
    Select({3, 19});
    cs->RP[29][12] = 1;
    *before = *cs;
    page->CSSymmetry(*cs, 3, 12);
    EXPECT_TRUE(BitIdentical(cs->CP[19][12], before->CP[19][12]));
    EXPECT_TRUE(BitIdentical(cs->CP[29][12], before->CP[29][12]));
    EXPECT_FALSE(BitIdentical(cs->CP[13][12], before->CP[13][12]));
    // A plane has no ring to turn about.
    Shape(SCTYPE_PLANE);
    Select({3});
    *before = *cs;
    Move({0.1, 0});
    EXPECT_TRUE(BitIdentical(cs->CP[29][page->CrSide], before->CP[29][page->CrSide]));
}

TEST_F(SkeldFixture, EqualSpacingIsOfferedForTheWholeRingOrOneRun) {
    struct Case {
        TScType type;
        std::vector<int> columns;
        bool can;
    } cases[] = {
        {SCTYPE_CYLINDER, {3, 4, 5}, true},
        {SCTYPE_CYLINDER, {3, 4}, false},
        {SCTYPE_CYLINDER, {30, 31, 32, 0, 1}, true},  // one run across the seam
        {SCTYPE_CYLINDER, {3, 4, 5, 10}, false},
        {SCTYPE_SPHERE, {3, 4, 5}, true},
        {SCTYPE_TORUS, {3, 4, 5}, true},
        {SCTYPE_PLANE, {3, 10, 20}, true},
        {SCTYPE_PLANE, {3, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.columns.size());
        Shape(c.type);
        SRPInit(cs->SP, 33, 33, false);
        for (int i : c.columns) cs->SP[i][page->CrSide] = 1;
        cs->SP[7][page->CrSide + 1] = 1;  // another ring does not count
        EXPECT_EQ(page->EditEQLineCan(*cs), c.can);
        EXPECT_EQ(page->EditEQDistCan(*cs), c.can);
    }
    Shape(SCTYPE_CYLINDER);
    SRPInit(cs->SP, 33, 33, false);
    for (int i = 0; i < 33; ++i) cs->SP[i][page->CrSide] = 1;
    EXPECT_TRUE(page->EditEQLineCan(*cs));
}

TEST_F(SkeldFixture, EqualIntervalsOnTheWholeRingMakeACircleInItsOwnPlane) {
    // The tilted ring 20 squashed to an ellipse in its plane, column 0 locked.
    const TTubeRing r = TubeRing(20);
    for (int i = 0; i < 33; ++i) {
        const double a = r.Angle(i);
        cs->CP[i][20] = Add(r.C, Add(Scale(r.E1, r.Rho * std::cos(a)), Scale(r.E2, 0.5 * r.Rho * std::sin(a))));
    }
    cs->CP[32][20] = cs->CP[0][20];
    cs->RP[0][20] = cs->RP[32][20] = 1;
    CSBackup(*cs);
    page->CrSide = 20;
    Refresh();
    SelectRing();
    *before = *cs;
    ASSERT_TRUE(page->EditEQLine(*cs));
    const TDbl3D n = r.Normal();
    const double R = Length(Sub(cs->CP[1][20], page->CrWPrm.p));
    EXPECT_GT(R, 0.5 * r.Rho);
    for (int i = 1; i < 32; ++i) {
        EXPECT_NEAR(Dot(Sub(cs->CP[i][20], r.C), n), 0, 1e-12) << i;
        EXPECT_NEAR(Length(Sub(cs->CP[i][20], page->CrWPrm.p)), R, 1e-12) << i;
    }
    EXPECT_TRUE(BitIdentical(cs->CP[0][20], before->CP[0][20]));
}

TEST_F(SkeldFixture, EqualIntervalsOnARunAcrossTheSeamAndEqualDistancesAsThePaneShowsThem) {
    // Columns 30, 31, 32 = 0, 1, 2 straight between columns 30 and 2.
    Select({30, 31, 32, 0, 1, 2});
    cs->RP[1][12] = 1;
    Settings.SymmetryMode = 1;
    *before = *cs;
    ASSERT_TRUE(page->EditEQLine(*cs));
    const TDbl3D A = before->CP[30][12], B = before->CP[2][12];
    const int cols[] = {30, 31, 0, 1, 2};
    for (int k = 0; k < 5; ++k) {
        const TDbl3D want = k == 3 ? before->CP[1][12] : Add(A, Scale(Sub(B, A), k / 4.0));
        EXPECT_TRUE(Near(cs->CP[cols[k]][12], want)) << cols[k];
    }
    EXPECT_TRUE(BitIdentical(cs->CP[32][12], cs->CP[0][12]));
    // Column 31's mirror partner is column 1, locked; column 0's is itself.
    EXPECT_TRUE(BitIdentical(cs->CP[1][12], before->CP[1][12]));

    // Equal distances on a tilted ring, whose view is taller than wide: columns
    // 3..9, bunched toward 3, are spread evenly by arc length along their
    // polyline as the pane shows it, which is to scale.
    Tube();
    page->CrSide = 30;
    Refresh();
    ASSERT_GT(page->RtY, 1.3 * page->RtX);
    const TTubeRing r = TubeRing(30);
    for (int i = 4; i < 9; ++i)
        cs->CP[i][30] = r.At(r.Angle(3) + (r.Angle(9) - r.Angle(3)) * std::pow((i - 3) / 6.0, 2), r.Rho);
    CSBackup(*cs);
    Select({3, 4, 5, 6, 7, 8, 9});
    *before = *cs;
    ASSERT_TRUE(page->EditEQDist(*cs));
    std::vector<double> at{0};  // arc length of the old polyline at each old point
    for (int i = 3; i < 9; ++i) at.push_back(at.back() + Length(Sub(before->CP[i + 1][30], before->CP[i][30])));
    for (int k = 0; k <= 6; ++k) {
        SCOPED_TRACE(k);
        const TDbl3D& X = cs->CP[3 + k][30];
        const double want = at.back() * k / 6;
        int s = 0;
        while (s < 5 && at[s + 1] < want) ++s;
        const TDbl3D& A = before->CP[3 + s][30];
        const TDbl3D& B = before->CP[4 + s][30];
        EXPECT_TRUE(Near(X, Add(A, Scale(Sub(B, A), (want - at[s]) / (at[s + 1] - at[s]))), 1e-12));
    }
}

TEST_F(SkeldFixture, OnAPlaneTheSelectedColumnsAreSpacedInColumnOrder) {
    Shape(SCTYPE_PLANE);
    const int c = page->CrSide;
    Select({2, 5, 6, 20});
    cs->RP[6][c] = 1;
    *before = *cs;
    ASSERT_TRUE(page->EditEQLine(*cs));
    const TDbl3D A = before->CP[2][c], B = before->CP[20][c];
    EXPECT_TRUE(Near(cs->CP[5][c], Add(A, Scale(Sub(B, A), 1 / 3.0))));
    EXPECT_TRUE(BitIdentical(cs->CP[6][c], before->CP[6][c])) << "locked, but counted";
    // A plane's row lies on a line: equal distances along it are equal steps.
    for (int i = 0; i < 33; ++i) cs->CP[i][c][0] = -0.8 + 1.6 * std::pow(i / 32.0, 3);
    CSBackup(*cs);
    Refresh();
    Select({0, 10, 11, 32});
    ASSERT_TRUE(page->EditEQDist(*cs));
    const double x0 = cs->CP[0][c][0], x1 = cs->CP[32][c][0];
    EXPECT_NEAR(cs->CP[10][c][0], x0 + (x1 - x0) / 3, 1e-12);
    EXPECT_NEAR(cs->CP[11][c][0], x0 + 2 * (x1 - x0) / 3, 1e-12);
    Select({0, 10});
    EXPECT_FALSE(page->EditEQDist(*cs));
}

TEST_F(SkeldFixture, SmoothingChangesOnlyTheRingAndItsFollowers) {
    page->SKELDCrs[20] = crNone;
    const TTubeRing r = TubeRing(12);
    cs->CP[8][12] = r.At(r.Angle(8), 1.6 * r.Rho);  // a bump on the ring
    for (int i = 0; i < 33; ++i) cs->SP[i][12] = cs->SP[i][13] = 1;
    CSGetCount(*cs);
    CSBackup(*cs);
    Refresh();
    *before = *cs;
    EXPECT_TRUE(page->EditSmooth(*cs, 0));
    EXPECT_LT(Length(Sub(cs->CP[8][12], r.C)), 1.6 * r.Rho);
    EXPECT_TRUE(BitIdentical(cs->CP[8][20], before->CP[8][20]));
    EXPECT_FALSE(BitIdentical(cs->CP[8][13], before->CP[8][13])) << "a follower takes the change";
}

TEST_F(SkeldFixture, MagnetAndRangeTransformsMoveTheRingsSelectedUnlockedPoints) {
    Select({3, 4, 5});
    cs->RP[5][12] = 1;
    cs->SP[7][20] = 1;  // selected on another ring: not this page's
    cs->R0.rp = {0.1, -0.2};
    *before = *cs;
    EXPECT_TRUE(page->EditMagnet(*cs));
    for (int i : {3, 4}) {
        const TDbl2D d = page->D3ToD2(cs->CP[i][12]);
        EXPECT_NEAR(d[0], 0.1, 1e-12);
        EXPECT_NEAR(d[1], -0.2, 1e-12);
    }
    EXPECT_TRUE(BitIdentical(cs->CP[5][12], before->CP[5][12]));
    EXPECT_TRUE(BitIdentical(cs->CP[7][20], before->CP[7][20]));

    Tube();
    Select({3, 4, 5});
    cs->RP[5][12] = 1;
    *before = *cs;
    const TDbl2D a = page->D3ToD2(cs->DP[3][12]);
    page->RgModify2(*cs, cs->R0.r11, {cs->R0.r11[0] + 0.25, cs->R0.r11[1]}, FTransARB, RTransA);
    EXPECT_FALSE(BitIdentical(cs->CP[4][12], before->CP[4][12]));
    EXPECT_TRUE(BitIdentical(cs->CP[5][12], before->CP[5][12]));
    EXPECT_NEAR(page->D3ToD2(cs->CP[3][12])[1], a[1], 1e-12) << "a horizontal stretch keeps the height";
    EXPECT_NEAR(Dot(Sub(cs->CP[4][12], TubeRing(12).C), TubeRing(12).Normal()), 0, 1e-12);
}

TEST_F(SkeldFixture, PickingSeesOnlyTheEditedRingFirstColumnWins) {
    const QPoint p = Pixel(5, 12);
    EXPECT_TRUE(page->CheckMode(*cs, float(p.x()), float(p.y())));
    const QPoint other = Pixel(5, 30);
    cs->CP[9][12] = cs->CP[5][12];  // two columns on one pixel
    CSBackup(*cs);
    bool b = false;
    ASSERT_TRUE(page->_CheckOne(*cs, false, float(p.x()), float(p.y()), b));
    EXPECT_TRUE(b);
    EXPECT_TRUE(cs->SP[5][12]);
    EXPECT_FALSE(cs->SP[9][12]);
    ASSERT_TRUE(page->_CheckOne(*cs, true, float(p.x()), float(p.y()), b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(cs->SP[5][12]);
    if (!page->CheckMode(*cs, float(other.x()), float(other.y()))) {
        EXPECT_FALSE(page->_CheckOne(*cs, false, float(other.x()), float(other.y()), b));
    }

    // A rubber band over the whole pane takes the ring, and again leaves it.
    EXPECT_TRUE(page->_CheckM0(*cs, 0, 0, 400, 400));
    page->_CheckM1(*cs, true, 0, 0, 400, 400);
    for (int i = 0; i < 33; ++i) EXPECT_TRUE(cs->SP[i][12]) << i;
    EXPECT_FALSE(cs->SP[5][30]);
    EXPECT_FALSE(page->_CheckM0(*cs, 0, 0, 400, 400));
}

TEST_F(SkeldFixture, DrawingShowsTheRingThroughItsEditablePoints) {
    Settings.EditLevel = 4;
    cs->SP[3][12] = 1;
    cs->RP[5][12] = 1;
    TRecordCanvas c;
    page->D2DCtrlDisp(*cs, c);
    const TAlphaColor pen = CPPenColor(12, 33, 1);
    EXPECT_EQ(c.Count([&](const TOp& o) { return o.Kind == TOpKind::Line && o.Color == pen; }), 8);
    EXPECT_EQ(c.Ops.front().Points[0], page->D3ToF2(cs->CP[0][12]));
    EXPECT_EQ(c.Ops[7].Points[1], page->D3ToF2(cs->CP[32][12]));
    EXPECT_EQ(c.Count(TOpKind::Rect) + c.Count(TOpKind::Ellipse), 33);
    EXPECT_EQ(c.Count(TOpKind::FillRect) + c.Count(TOpKind::FillEllipse), 2);
    EXPECT_EQ(c.Count(TOpKind::Rect), 17) << "even columns of an even ring are square";

    image.Bitmap = QImage(400, 400, QImage::Format_ARGB32_Premultiplied);
    page->MainDisp(*cs, image);
    EXPECT_NE(image.Bitmap.pixel(Pixel(8, 12)), 0xFFFFFFFFu);
}

TEST_F(SkeldFixture, CrIJSetPublishesTheFollowersAndTheEditedRing) {
    page->SKELDCrs[5] = crNone;
    CrsI.fill(crNone);
    page->CrIJSet(33, 33);
    EXPECT_EQ(CrsJ[5], crNone);
    EXPECT_EQ(CrsJ[12], crCurrent);
    EXPECT_EQ(CrsJ[13], crSelected);
    EXPECT_EQ(CrsI[17], crSelected);
}

TEST_F(SkeldFixture, RingsAreLabelledFromTheTopAndTheTorusSeamIsNeverOffered) {
    struct Case {
        TScType type;
        int last;
    } cases[] = {{SCTYPE_CYLINDER, 32}, {SCTYPE_SPHERE, 32}, {SCTYPE_PLANE, 32}, {SCTYPE_TORUS, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        Shape(c.type);
        page->CrSide = c.last;
        page->SideDn(*cs);
        EXPECT_EQ(page->CrSide, 0);
        page->SideUp(*cs);
        EXPECT_EQ(page->CrSide, c.last);
        page->CrSide = 5;
        page->SideDn(*cs);
        EXPECT_EQ(page->CrSide, 6);
        EXPECT_EQ(page->SideCaption(*cs), IntToMeshNo2(32 - 6, 33));
        page->CrSide = 0;
        EXPECT_EQ(page->SideCaption(*cs), c.type == SCTYPE_TORUS ? "00" : "G0");
        std::vector<std::string> items;
        page->SidesItems(*cs, items);
        ASSERT_EQ(int(items.size()), c.last + 1);
        EXPECT_EQ(items.front(), "00");
        EXPECT_EQ(items.back(), IntToMeshNo2(c.last, 33));
    }
}

TEST_F(SkeldFixture, SideCommandsSetTheFollowerMarks) {
    EXPECT_TRUE(page->SideisDn());
    page->SideMD();
    EXPECT_FALSE(page->SideisDn());
    EXPECT_EQ(page->SKELDCrs[12], crNone);
    // Unmarking the edited ring does not stop its own edits.
    Select({3});
    Move({0.1, 0});
    EXPECT_FALSE(BitIdentical(cs->CP[3][12], cs->DP[3][12]));
    EXPECT_FALSE(BitIdentical(cs->CP[3][13], cs->DP[3][13]));

    EXPECT_TRUE(page->SidesXX(4));
    EXPECT_EQ(page->SKELDCrs[3], crSelected);
    EXPECT_EQ(page->SKELDCrs[4], crNone);
    page->SKELDCrs[9] = crCurrent;
    EXPECT_TRUE(page->SideReverse());
    EXPECT_EQ(page->SKELDCrs[4], crSelected);
    EXPECT_EQ(page->SKELDCrs[9], crCurrent);
    EXPECT_FALSE(page->SidesXX(0));
    EXPECT_TRUE(page->SideAllNone(crNone));
    EXPECT_EQ(page->SKELDCrs[9], crNone);
}

// The list starts at the top; on a torus its first entry stands for ring 0
// (whose seam copy is the last row): read from ring 0, written to ring 0,
// and the seam row follows.
TEST_F(SkeldFixture, TheSidesListOfATorusReadsAndWritesRingZero) {
    Shape(SCTYPE_TORUS);
    page->CrSide = 0;
    page->SideMD();
    ASSERT_EQ(page->SKELDCrs[0], crNone);
    TCrIs buf = CrIsFilled(crSelected);
    page->SidesPush(buf, *cs);
    EXPECT_EQ(buf[0], crNone);
    EXPECT_EQ(buf[1], page->SKELDCrs[31]);
    EXPECT_EQ(buf[31], page->SKELDCrs[1]);

    buf[0] = crSelected;
    buf[31] = crNone;
    page->SKELDCrs[7] = crCurrent;  // a state the list does not own stays
    page->SidesPop(buf, *cs);
    EXPECT_EQ(page->SKELDCrs[0], crSelected);
    EXPECT_EQ(page->SKELDCrs[32], crSelected);
    EXPECT_EQ(page->SKELDCrs[1], crNone);
    EXPECT_EQ(page->SKELDCrs[7], crCurrent);
    buf[0] = crNone;
    page->SidesPop(buf, *cs);
    EXPECT_EQ(page->SKELDCrs[0], crNone);
    EXPECT_EQ(page->SKELDCrs[32], crNone);

    // Other types list every row from the top and have no seam row.
    Shape(SCTYPE_CYLINDER);
    page->SKELDCrs[32] = crNone;
    buf.fill(crSelected);
    page->SidesPush(buf, *cs);
    EXPECT_EQ(buf[0], crNone);
    EXPECT_EQ(buf[32], crSelected);
}

// The edited ring, not a follower, is refitted between the followers on
// rows 8, 16 and 24, which stay: the refit is no edit to carry to them.
TEST_F(SkeldFixture, FolderRefitsTheRingsBetweenTheFollowersAndLeavesThemAlone) {
    page->SKELDCrs.fill(crNone);
    page->SKELDCrs[8] = page->SKELDCrs[16] = page->SKELDCrs[24] = crSelected;
    Select({1, 2});
    *before = *cs;
    TCrIs marks = page->SKELDCrs;
    BrellowinFolder(*before, marks);
    EXPECT_TRUE(page->SidesFolder(*cs));
    for (int i = 0; i < 33; ++i)
        for (int j = 0; j < 33; ++j) {
            ASSERT_TRUE(Near(cs->CP[i][j], before->CP[i][j], 0)) << i << " " << j;
            if (j % 8 == 0 && j < 32) {
                ASSERT_TRUE(BitIdentical(cs->CP[i][j], cs->DP[i][j])) << i << " " << j;
            }
        }
    EXPECT_FALSE(BitIdentical(cs->CP[5][12], cs->DP[5][12]));
}

// Undo across a change of the grid size does not re-initialise the pages.
TEST_F(SkeldFixture, AnEditedRingLeftOffTheGridByUndoReturnsToTheInitRing) {
    auto ubuf = std::make_unique<TUBuf>();
    UBufInit(*ubuf, *cs);
    Shape(SCTYPE_SPHERE, 17, 65);
    UBufSet(*ubuf, *cs);
    page->CrSide = 60;
    UBufUndo(*ubuf, *cs);
    ARSet(*cs);
    ASSERT_EQ(cs->CPMaxJ, 33);
    page->Setup(*cs);
    EXPECT_EQ(page->CrSide, PoleCapTopRow);
    // A torus's seam row is no ring to edit either.
    Shape(SCTYPE_TORUS);
    page->CrSide = 32;
    page->Setup(*cs);
    EXPECT_EQ(page->CrSide, PoleCapTopRow);
    page->CrIJSet(cs->CPMaxI, cs->CPMaxJ);
    Select({3});
    Move({0.1, 0});
}

}  // namespace
}  // namespace quorin::test
