// The target's place in the preview and the Target panel's boxes, without a window.
#include "target_transform.h"

#include <gtest/gtest.h>

#include <QVector3D>

namespace quorin {
namespace {

void ExpectNear(const QVector3D& Got, const QVector3D& Want) {
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(Got[a], Want[a], 1e-5) << "axis " << a;
}

TEST(TargetTransform, EachChoiceHasItsRangeAndStep) {
    struct Case {
        int Prm;
        double Min, Max, Step;
    };
    const Case cases[] = {{tpOffset, -100, 100, 0.1},
                          {tpRotate, -180, 180, 10},
                          {tpZoom, 0.01, 100, 0.1},
                          // A choice that cannot come from the panel edits the position.
                          {-1, -100, 100, 0.1},
                          {3, -100, 100, 0.1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Prm);
        const TTargetBoxRange r = TargetBoxRange(c.Prm);
        EXPECT_EQ(r.Min, c.Min);
        EXPECT_EQ(r.Max, c.Max);
        EXPECT_EQ(r.Step, c.Step);
    }
}

TEST(TargetTransform, TheBoxesShowAndSetTheScenesXZY) {
    for (const int prm : {tpOffset, tpRotate, tpZoom}) {
        SCOPED_TRACE(prm);
        TTargetTransform t;
        TargetBoxSet(t, prm, 0, 1.5);
        TargetBoxSet(t, prm, 1, 2.5);
        TargetBoxSet(t, prm, 2, 3.5);
        const TTargetAxes& edited = prm == tpOffset ? t.Position : prm == tpRotate ? t.Rotation : t.Scale;
        EXPECT_EQ(edited, (TTargetAxes{1.5, 3.5, 2.5}));
        EXPECT_EQ(TargetBoxValue(t, prm, 0), 1.5);
        EXPECT_EQ(TargetBoxValue(t, prm, 1), 2.5);
        EXPECT_EQ(TargetBoxValue(t, prm, 2), 3.5);
        // The other two transforms are untouched.
        for (const TTargetAxes* other : {&t.Position, &t.Rotation, &t.Scale}) {
            if (other != &edited) {
                EXPECT_EQ(*other, (TTargetAxes{0, 0, 0}));
            }
        }
    }
}

TEST(TargetTransform, AModelStandsUprightAndTheBoxesMoveItAlongTheirAxes) {
    TTargetTransform t;
    t.Scale = {1, 1, 1};
    // The model's up is the scene's up, which is its -Y.
    ExpectNear(TargetMatrix(t).map(QVector3D(0, 1, 0)), {0, -1, 0});
    ExpectNear(TargetMatrix(t).map(QVector3D(1, 0, 0)), {1, 0, 0});

    // The Y box moves the model along the scene's Z axis, the Z box along its vertical.
    TargetBoxSet(t, tpOffset, 1, 2);
    ExpectNear(TargetMatrix(t).map(QVector3D(0, 0, 0)), {0, 0, -2});
    TargetBoxSet(t, tpOffset, 2, 3);
    ExpectNear(TargetMatrix(t).map(QVector3D(0, 0, 0)), {0, -3, -2});

    // Zoom scales about the model's own origin, before it is placed.
    TargetBoxSet(t, tpZoom, 0, 2);
    ExpectNear(TargetMatrix(t).map(QVector3D(1, 0, 0)), {2, -3, -2});

    // A quarter turn about the vertical (the Z box under Rotate) turns X into the depth.
    TTargetTransform r;
    r.Scale = {1, 1, 1};
    TargetBoxSet(r, tpRotate, 2, 90);
    ExpectNear(TargetMatrix(r).map(QVector3D(1, 0, 0)), {0, 0, 1});

    // Before a target is opened its scale is 0: it takes no room at all.
    ExpectNear(TargetMatrix(TTargetTransform{}).map(QVector3D(5, 6, 7)), {0, 0, 0});
}

}  // namespace
}  // namespace quorin
