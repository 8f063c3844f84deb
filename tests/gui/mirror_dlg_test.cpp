/*
 * Tests the mirror dialog and the choosers through which shape operations ask it for an axis.
 * Execute takes a caption and the index of the button to focus, and returns the tag of the pressed
 * button, or -1 when the dialog is closed. MirrorChoiceToTag and MirrorTagToChoice translate
 * between that tag and an operation's own choice number, which differs for the mirror captions and
 * is the identity for the flips. The shape tests run CSMirrorH, CSFlipHorizontal and CSMirrorV
 * through MirrorChooser on a 5 × 5 plane and check the resulting control points.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <array>
#include <memory>

#include "DialogTest.h"
#include "TestShape.h"
#include "grid.h"
#include "shape_ops.h"
#include "shape_size.h"
#include "uMirrorDlg.h"

namespace quorin {
namespace {

class MirrorDlgTest : public test::SettingsTest {
protected:
    QMainWindow main;
    TMirrorDlg dlg{&main};
    // The index is the tag each button answers with: Button1 is 0, Button2 is 1, Button3 is 2.
    std::array<QPushButton*, 3> byTag{dlg.Button1, dlg.Button2, dlg.Button3};

    void SetUp() override {
        SettingsTest::SetUp();
        // A fixed parent rectangle gives ExpectCentredOn a known centre to check against.
        main.setGeometry(0, 0, 1023, 767);
    }
};

TEST_F(MirrorDlgTest, AnswersThePressedButtonsTagWithTheCallersCaption) {
    for (int tag = 0; tag < 3; ++tag) {
        test::WhenShown(dlg, [&] {
            EXPECT_EQ(dlg.windowTitle(), "Flip Horizontal");
            EXPECT_EQ(dlg.Label1->text(), "Please choose a symmetry plane.");
            // The focus index given to Execute is one ahead of the tag, so in every round the
            // focused button differs from the pressed one.
            EXPECT_EQ(dlg.focusWidget(), byTag[(tag + 1) % 3]);
            test::ExpectCentredOn(dlg, main);
            byTag[tag]->click();
        });
        EXPECT_EQ(dlg.Execute("Flip Horizontal", (tag + 1) % 3), tag);
        EXPECT_EQ(dlg.Select_Tag, tag);
    }
    test::WhenShown(dlg, [&] { dlg.close(); });
    EXPECT_EQ(dlg.Execute("Mirror", 1), -1);
}

TEST(MirrorTranslation, MirrorsNameTheirChoicesZXYAndFlipsByAxis) {
    const std::string mirrors[] = {MirrorVCaption, MirrorHCaption};
    const std::string flips[] = {FlipVerticalCaption, FlipHorizontalCaption};
    for (const std::string& caption : mirrors) {
        // For the mirror captions choices 0, 1, 2 map to tags 2, 0, 1: choice 0 is z, 1 is x, 2 is
        // y.
        EXPECT_EQ(MirrorChoiceToTag(caption, 0), 2);
        EXPECT_EQ(MirrorChoiceToTag(caption, 1), 0);
        EXPECT_EQ(MirrorChoiceToTag(caption, 2), 1);
        for (int tag = 0; tag < 3; ++tag) EXPECT_EQ(MirrorChoiceToTag(caption, MirrorTagToChoice(caption, tag)), tag);
        EXPECT_EQ(MirrorTagToChoice(caption, -1), -1);
    }
    for (const std::string& caption : flips)
        for (int v = -1; v < 3; ++v) {
            EXPECT_EQ(MirrorChoiceToTag(caption, v), v);
            EXPECT_EQ(MirrorTagToChoice(caption, v), v);
        }
}

// A 5 x 5 plane whose x depends on the column only, quadratically, and whose
// y and z depend on the row: the middle column is flat along x.
std::unique_ptr<TCS> QuadraticPlane() {
    auto cs = std::make_unique<TCS>();
    CSInit(*cs, SCTYPE_PLANE, 5, 5);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) cs->CP[i][j] = {0.05 * i * i, 0.1 * j - 0.3, 0.5 - 0.2 * j};
    return cs;
}

// The x button mirrors x and the z button z, whatever numbering the
// operation uses; the button of the flattest axis has the focus.
TEST_F(MirrorDlgTest, TheChooserMirrorsTheAxisOfThePressedButton) {
    const TMirrorChooser choose = MirrorChooser(dlg);
    struct Case {
        int tag;
        double column4x;  // x of column 4 after the mirror
    };
    // Case 0 mirrors x: column 0's x of 0.0 is reflected about 0.2, the x of the flat middle
    // column, giving 2 × 0.2 − 0.0 = 0.4. Case 2 mirrors z, which is equal along each row, so
    // column 4 simply takes column 0's x of 0.0.
    for (const Case c : {Case{0, 2 * 0.2 - 0.0}, Case{2, 0.0}}) {
        auto cs = QuadraticPlane();
        const auto before = std::make_unique<TCS>(*cs);
        test::WhenShown(dlg, [&] {
            EXPECT_EQ(dlg.windowTitle(), MirrorHCaption);
            EXPECT_EQ(dlg.focusWidget(), dlg.Button1);
            byTag[c.tag]->click();
        });
        ASSERT_TRUE(CSMirrorH(*cs, choose));
        for (int j = 0; j < 5; ++j) {
            EXPECT_DOUBLE_EQ(cs->CP[4][j][0], c.column4x) << j;
            EXPECT_DOUBLE_EQ(cs->CP[4][j][1], before->CP[0][j][1]);
            EXPECT_DOUBLE_EQ(cs->CP[4][j][2], before->CP[0][j][2]);
        }
    }
}

TEST_F(MirrorDlgTest, TheChooserFlipsByAxisAndAClosedChooserChangesNothing) {
    const TMirrorChooser choose = MirrorChooser(dlg);
    auto cs = QuadraticPlane();
    const auto before = std::make_unique<TCS>(*cs);
    test::WhenShown(dlg, [&] {
        EXPECT_EQ(dlg.focusWidget(), dlg.Button2);
        dlg.Button2->click();  // y
    });
    ASSERT_TRUE(CSFlipHorizontal(*cs, choose));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            // Flipping by y reverses the column order and negates y, while x is just the reversed
            // column's x.
            EXPECT_DOUBLE_EQ(cs->CP[i][j][0], before->CP[4 - i][j][0]);
            EXPECT_DOUBLE_EQ(cs->CP[i][j][1], -before->CP[4 - i][j][1]);
        }

    *cs = *before;
    test::WhenShown(dlg, [&] { dlg.close(); });
    // The closed dialog makes the chooser fail, so CSMirrorV returns false and every point must
    // stay bit-identical.
    EXPECT_FALSE(CSMirrorV(*cs, choose));
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_TRUE(test::BitIdentical(cs->CP[i][j], before->CP[i][j]));
}

}  // namespace
}  // namespace quorin
