// What both bend pages share: the rebuild from the pre-edit copy, the side
// kept on the grid, Same Width and the section menu's rebuild.
#include <gtest/gtest.h>

#include <memory>

#include "BendFixture.h"
#include "undo_ring.h"

namespace quorin::test {
namespace {

template <class TPage>
class BendBoth : public BendFixture<TPage> {};
using BendPages = ::testing::Types<TScVREN, TScVRENTorus>;
TYPED_TEST_SUITE(BendBoth, BendPages);

// Rows (columns on a torus) 10, 12, 14 and 20 with both outline points selected.
template <class F>
void BothOutlines(F f) {
    for (int s : {10, 12, 14, 20})
        for (int o : {0, 1}) f(o, s);
}

// A drag step starts again from the press: the same step twice gives the same
// shape, and a step back to the press point gives the shape of the press.
TYPED_TEST(BendBoth, EveryDragStepStartsFromThePreEditCopy) {
    struct Case {
        int type, level, rule;
    } cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 1, 1}, {3, 2, 1}, {4, 4, 2}, {5, 2, 3}, {6, 4, 3}, {7, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level << " rule " << c.rule);
        this->Shape(TestFixture::Torus ? SCTYPE_TORUS : SCTYPE_CYLINDER);
        VrenType = c.type;
        Settings.EditLevel = c.level;
        Settings.RearrangeType = c.rule;
        SRPInit(this->cs->SP, this->cs->CPMaxI, this->cs->CPMaxJ, false);
        BothOutlines([&](int o, int s) {
            const auto [i, j] = this->Outline(o, s);
            this->cs->SP[i][j] = 1;
        });
        this->page->CheckAfter(*this->cs, true);
        CSBackup(*this->cs);
        *this->before = *this->cs;
        const QPoint from(200, 200), to(230, 185);
        this->DragStep(from, to);
        auto once = std::make_unique<TCS>(*this->cs);
        EXPECT_FALSE(this->SameGrid(once->CP, this->before->CP));
        this->DragStep(from, to);
        EXPECT_TRUE(this->SameGrid(this->cs->CP, once->CP));
        // (On the bend page the in-between points follow selected editable
        // points, and the subdivision smooths them, even where they stand.)
        if (c.level == 1 || TestFixture::Torus) {
            this->DragStep(from, from);
            EXPECT_TRUE(this->SameGrid(this->cs->CP, this->before->CP));
        }
    }
}

// Undo across a size change, or a quarter turn of the grid, leaves a side
// that is not a quarter of the new size: it goes back to side 0 and the
// sides keep turning within the grid.
TYPED_TEST(BendBoth, ASideLeftOffTheQuartersByUndoGoesBackToSideZero) {
    const TScType type = TestFixture::Torus ? SCTYPE_TORUS : SCTYPE_SPHERE;
    struct Case {
        int from, side, to;
    } cases[] = {{65, 48, 33}, {33, 8, 65}, {65, 16, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " side " << c.side << " to " << c.to);
        auto ubuf = std::make_unique<TUBuf>();
        this->Shape(type, c.to, c.to);
        UBufInit(*ubuf, *this->cs);
        this->Shape(type, c.from, c.from);
        UBufSet(*ubuf, *this->cs);
        while (this->page->CrSide != c.side) this->page->SideUp(*this->cs);
        this->Refresh();
        UBufUndo(*ubuf, *this->cs);
        ASSERT_EQ(this->cs->CPMaxI, c.to);
        this->Refresh();
        EXPECT_EQ(this->page->CrSide, 0);
        EXPECT_EQ(this->page->CModeIndex, this->page->Layout.InitView);
        const int q = (c.to - 1) / 4;
        for (int k = 0; k < 40; ++k) {
            this->page->SideUp(*this->cs);
            ASSERT_EQ(this->page->CrSide % q, 0);
            ASSERT_LE(this->page->CrSide, 3 * q);
        }
        this->Refresh();
        for (int k = c.to; k < CPGridMax; ++k) {
            EXPECT_EQ(CrsI[k], crNone) << k;
            EXPECT_EQ(CrsJ[k], crNone) << k;
        }
    }
}

TYPED_TEST(BendBoth, SameWidthGivesTheSelectedSectionsTheirMeanWidthLockedPointsStaying) {
    TCS& cs = *this->cs;
    // Narrow section 12 by a quarter of its width.
    TDbl3D& p = this->OutlinePoint(0, 12);
    const TDbl3D q = this->OutlinePoint(1, 12);
    for (int m = 0; m < 3; ++m) p[m] += (q[m] - p[m]) / 4;
    CSBackup(cs);
    const auto [li, lj] = this->Outline(0, 14);
    this->Select({this->Outline(0, 12)});
    EXPECT_FALSE(this->page->EditSameWidthCan(cs));
    EXPECT_FALSE(this->page->EditSameWidth(cs));
    this->Select({this->Outline(0, 10), this->Outline(1, 10), this->Outline(0, 12), this->Outline(1, 12),
                  this->Outline(0, 14), this->Outline(1, 14)});
    cs.RP[li][lj] = 1;
    const double w10 = Dist3(this->OutlinePoint(0, 10), this->OutlinePoint(1, 10));
    const double w12 = Dist3(this->OutlinePoint(0, 12), this->OutlinePoint(1, 12));
    const double w14 = Dist3(this->OutlinePoint(0, 14), this->OutlinePoint(1, 14));
    const double w = (w10 + w12 + w14) / 3;
    ASSERT_TRUE(this->page->EditSameWidthCan(cs));
    EXPECT_TRUE(this->page->EditSameWidth(cs));
    EXPECT_NEAR(Dist3(this->OutlinePoint(0, 10), this->OutlinePoint(1, 10)), w, 1e-12);
    EXPECT_NEAR(Dist3(this->OutlinePoint(0, 12), this->OutlinePoint(1, 12)), w, 1e-12);
    EXPECT_TRUE(BitIdentical(cs.CP[li][lj], this->before->CP[li][lj])) << "locked";
    // Its partner still moved about the old midpoint.
    EXPECT_FALSE(BitIdentical(this->OutlinePoint(1, 14), this->page->At(this->before->CP, 14, this->page->CrSides[1])));
}

TYPED_TEST(BendBoth, SectionModAllRebuildsEverySectionOnlyForAProfileOrTheChamfer) {
    TCS& cs = *this->cs;
    *this->before = cs;
    VrenType = 0;
    EXPECT_FALSE(this->page->SectionModAll(cs));
    EXPECT_TRUE(this->SameGrid(cs.CP, this->before->CP));
    int first, last;
    this->page->SectionRange(cs, first, last);
    for (int type = 1; type < 8; ++type) {
        SCOPED_TRACE(type);
        VrenType = type;
        CSBackup(cs);
        *this->before = cs;
        EXPECT_TRUE(this->page->SectionModAll(cs));
        for (int s = first; s <= last; ++s) EXPECT_FALSE(this->SameSection(s)) << s;
        EXPECT_TRUE(this->page->DormisAr.empty());
        // Once built, the sections already have that shape; the rebuild still
        // answers that it ran.
        CSBackup(cs);
        *this->before = cs;
        EXPECT_TRUE(this->page->SectionModAll(cs));
        EXPECT_TRUE(this->SameGrid(cs.CP, this->before->CP));
    }
    if (!TestFixture::Torus) {
        EXPECT_TRUE(this->SameSection(0)) << "the poles stay";
        EXPECT_TRUE(this->SameSection(32));
    }
}

}  // namespace
}  // namespace quorin::test
