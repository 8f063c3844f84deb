// The state rules of the Edit, Shape and Bitmap menus and the pop-ups as pure
// functions of the command context, without a window; the shortcuts and the
// mirror captions the rows give.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "editor.h"

namespace quorin {
namespace {

// Scans every group from CommandGroups in order and returns the first row whose Name matches, or
// nullptr; a later row with the same name would never be found.
const TCommand* RowNamed(const std::string& Name) {
    for (const TCommandGroup& g : quorin::CommandGroups())
        for (const TCommand& row : g.Rows)
            if (Name == row.Name) return &row;
    return nullptr;
}

// Asks TCommandList::StateOf with the row's own Tag. An unknown name records a failure naming it
// and yields a default state instead of dereferencing null, so the calling loop runs on.
TCommandState StateOf(const std::string& Name, const TCommandContext& C) {
    const TCommand* row = RowNamed(Name);
    EXPECT_NE(row, nullptr) << Name;
    return row ? TCommandList::StateOf(*row, C, row->Tag) : TCommandState{};
}

// Pages other than pDraw and pBMP count as having a shape editor. Count is the selection size. The
// 33 by 33 grid gives the mirror captions a fixed size, and other fields keep their defaults.
TCommandContext Context(TEPage Page, int Count, TScType Type = SCTYPE_SPHERE) {
    TCommandContext c;
    c.CrPage = Page;
    c.HasShapeEditor = Page != pDraw && Page != pBMP;
    c.Count = Count;
    c.ScType = Type;
    c.CPMaxI = c.CPMaxJ = 33;
    return c;
}

// The eight pages that every page loop runs through.
constexpr TEPage AllPages[] = {pPALVEN, pTORVEL, pBRELLOWIN, pVREN, pVRENTorus, pSKELD, pDraw, pBMP};

TEST(EditRules, CountAndSmoothRulesByPageAndSelection) {
    struct Case {
        const char* Commands;  // several rows that share the rule, by name
        int Count;
        bool OnShapePage, OnTexture, OnTable;
    };
    const std::vector<std::string> countRule = {"AEditAlignH", "AEditAlignV", "AEditRotate0", "AEditRotate1",
                                                "AEditMagnet"};
    const std::vector<std::string> smoothRule = {"AEditSmooth", "AEditSmoothGauss", "AEditSmoothMAv", "AEditSmoothMAvH",
                                                 "AEditSmoothMAvV"};
    struct Rule {
        const std::vector<std::string>* Names;
        int Count;
        bool Enabled;  // on a shape page and the point table; never on the texture page
    };
    // The count rule turns on from 2 selected points and the smooth rule from 3; 500 shows there
    // is no upper bound.
    const Rule cases[] = {
        {&countRule, 0, false},  {&countRule, 1, false}, {&countRule, 2, true},
        {&smoothRule, 2, false}, {&smoothRule, 3, true}, {&smoothRule, 500, true},
    };
    for (const Rule& r : cases)
        for (const std::string& name : *r.Names)
            for (TEPage page : AllPages) {
                SCOPED_TRACE(name + " page " + std::to_string(int(page)) + " count " + std::to_string(r.Count));
                const TCommandState s = StateOf(name, Context(page, r.Count));
                // Expected enabled exactly when the row says so and the page is not pDraw. For
                // example, AEditAlignH with count 2 is expected on for pBMP and off for pDraw.
                EXPECT_EQ(s.Enabled, r.Enabled && page != pDraw);
                EXPECT_TRUE(s.Visible);
            }
}

// The four whole-shape commands are expected to run on any page but pDraw and pBMP, whatever the
// selection.
TEST(EditRules, WholeShapeCommandsNeedAShapePage) {
    for (const char* name : {"AEditMaximize", "AEditOffset", "AEditInsideOut", "AEditOptimize"})
        for (TEPage page : AllPages)
            for (bool can : {false, true}) {
                SCOPED_TRACE(std::string(name) + " page " + std::to_string(int(page)) + " can " + std::to_string(can));
                TCommandContext c = Context(page, 0);
                c.Can.EditOptimaizeCan = can;
                const bool shapePage = page != pDraw && page != pBMP;
                // Only Optimize asks its page.
                const bool needsCan = std::string(name) == "AEditOptimize";
                // For example, on pPALVEN with the flag false, AEditOptimize is expected off
                // (needsCan) while AEditOffset is expected on; on pBMP both are off.
                EXPECT_EQ(StateOf(name, c).Enabled, shapePage && (can || !needsCan));
            }
    // The operations that bring their own chooser or touch only flags are always there.
    for (const char* name : {"AEditFlipH", "AEditFlipV", "AEditLock", "AEditUnlock", "AEditUnlockAll",
                             "AEditLockReverse", "AEditSelectAll", "AEditSelectNone", "AEditSelectReverse",
                             "AEditGroup", "AEditUngroup", "AEditUngroupAll", "APopupResetPosition", "APopupResetZoom"})
        for (TEPage page : AllPages) {
            const TCommandState s = StateOf(name, Context(page, 0));
            EXPECT_TRUE(s.Enabled && s.Visible) << name << " page " << int(page);
        }
}

TEST(EditRules, PageAnswersEnableTheirCommands) {
    struct Case {
        const char* Command;
        // Pointers to members of TPageCan let one loop set any answer by name, with Also left null
        // when a command needs only one.
        bool TPageCan::*Can;
        bool TPageCan::*Also;  // a second answer the command needs, if any
    };
    const Case cases[] = {
        {"AEditEqIntervals", &TPageCan::EditEQLineCan, nullptr},
        {"AEditEqDistance", &TPageCan::EditEQDistCan, nullptr},
        {"AEditEqCurves", &TPageCan::EditEQCurvesCan, nullptr},
        {"AEditTwist", &TPageCan::EditTwistCanV, nullptr},
        {"AEditTwist0", &TPageCan::EditTwistCanV, &TPageCan::EditTwistCanE},
        {"AEditTwist1", &TPageCan::EditTwistCanV, &TPageCan::EditTwistCanE},
        {"ABitmapEqIntervals", &TPageCan::BitmapEQLineCan, nullptr},
        // Equal Distance of the point table asks the point table's own answer.
        {"ABitmapEqDistance", &TPageCan::BitmapEQDistCan, nullptr},
    };
    for (const Case& c : cases)
        for (int bits = 0; bits < 4; ++bits) {
            SCOPED_TRACE(std::string(c.Command) + " " + std::to_string(bits));
            TCommandContext ctx = Context(pPALVEN, 3);
            // Every other answer says yes, so only the command's own ones decide.
            for (const Case& other : cases) {
                // All answers are set true first, so a command that wrongly consulted another
                // answer would not be caught out by a false one.
                ctx.Can.*other.Can = true;
                if (other.Also) ctx.Can.*other.Also = true;
            }
            // Bit 0 drives the command's main answer and bit 1 its second. For AEditTwist0 with
            // bits 1, EditTwistCanV is true and EditTwistCanE false, so want is false; without
            // Also, bits 2 and 3 repeat 0 and 1.
            ctx.Can.*c.Can = bits & 1;
            if (c.Also) ctx.Can.*c.Also = bits & 2;
            const bool want = (bits & 1) && (!c.Also || (bits & 2));
            EXPECT_EQ(StateOf(c.Command, ctx).Enabled, want);
        }
}

// Same Width is expected visible only on pVREN and pVRENTorus, yet its enabled state follows the
// flag alone on every page; the three mirror rows hide only on pDraw.
TEST(EditRules, SameWidthOnTheBendPagesAndMirrorOffTheTexturePage) {
    for (TEPage page : AllPages)
        for (bool can : {false, true}) {
            SCOPED_TRACE(std::to_string(int(page)) + " " + std::to_string(can));
            TCommandContext c = Context(page, 4);
            c.Can.EditSameWidthCan = can;
            const TCommandState same = StateOf("AEditSameWidth", c);
            EXPECT_EQ(same.Visible, page == pVREN || page == pVRENTorus);
            EXPECT_EQ(same.Enabled, can);
            for (const char* mirror : {"MEditMirror", "AEditMirrorH", "AEditMirrorV"})
                EXPECT_EQ(StateOf(mirror, c).Visible, page != pDraw) << mirror;
        }
}

TEST(EditRules, ProfilePresetsByStitchingType) {
    struct Case {
        const char* Command;
        bool Sphere, Torus, Plane, Cylinder;
    };
    const Case cases[] = {
        {"AShapeFillPillar", true, false, true, true},
        {"AShapeCushion", true, false, false, false},
        {"AShapeBevel", true, false, false, true},
        {"AShapeBall", true, true, true, true},
        {"AShapeCap", true, true, true, true},
        {"AShapeCone", true, true, true, true},
        // Section presets have no rule of their own: the page decides when they run.
        {"AShapeCylinder", true, true, true, true},
        {"AShapeOctagon", true, true, true, true},
    };
    for (const Case& c : cases) {
        const bool want[4] = {c.Sphere, c.Torus, c.Plane, c.Cylinder};
        // The loop casts 0 to 3 to TScType and reads want in the order Sphere, Torus, Plane,
        // Cylinder. Every page must give the same answer, so the stitching type alone decides.
        for (int t = 0; t < 4; ++t)
            for (TEPage page : AllPages)
                EXPECT_EQ(StateOf(c.Command, Context(page, 0, TScType(t))).Enabled, want[t])
                    << c.Command << " type " << t << " page " << int(page);
    }
    // Crystallized gets no enabled rule here; its check mark is expected to mirror the setting
    // reached through the context's Settings pointer.
    TSettings settings;
    TCommandContext c = Context(pPALVEN, 0);
    c.Settings = &settings;
    for (bool on : {false, true}) {
        settings.Crystallized = on;
        EXPECT_EQ(StateOf("AShapeCrystallized", c).Checked, on);
    }
}

TEST(EditRules, BitmapCommandsFollowThePointTableAndTheClipboard) {
    struct Case {
        TEPage Page;
        bool Image2Visible;
        int Count;
        bool ClipPasteCan;
        bool Copy, Paste;
    };
    // Copy is expected when the point table shows (pBMP, or Image2Visible elsewhere) and at least
    // one point is selected. Paste also needs ClipPasteCan. For example, pPALVEN with the second
    // image hidden and 5 selected gives neither.
    const Case cases[] = {
        {pBMP, false, 1, true, true, true},    {pBMP, false, 0, true, false, false},
        {pBMP, false, 5, false, true, false},  {pPALVEN, false, 5, true, false, false},
        {pPALVEN, true, 5, true, true, true},  {pDraw, true, 1, true, true, true},
        {pSKELD, true, 0, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(int(k.Page)) + " " + std::to_string(k.Image2Visible) + " " +
                     std::to_string(k.Count) + " " + std::to_string(k.ClipPasteCan));
        TCommandContext c = Context(k.Page, k.Count);
        c.Image2Visible = k.Image2Visible;
        c.ClipPasteCan = k.ClipPasteCan;
        EXPECT_EQ(StateOf("ABitmapCopy", c).Enabled, k.Copy);
        EXPECT_EQ(StateOf("AbitmapPaste", c).Enabled, k.Paste);
    }
    // On the point table, Magnet needs 2 selected points and the smoothing rows need 3, the same
    // thresholds as the shape page.
    for (int count : {1, 2, 3}) {
        const TCommandContext c = Context(pBMP, count);
        EXPECT_EQ(StateOf("ABitmapMagnet", c).Enabled, count > 1);
        EXPECT_EQ(StateOf("ABitmapSmooth", c).Enabled, count > 2);
        EXPECT_EQ(StateOf("ABitmapSmoothMAvV", c).Enabled, count > 2);
    }
    TSettings settings;
    for (bool three : {false, true})
        for (TEPage page : AllPages) {
            // The Bitmap menu is expected enabled only on pBMP and hidden whenever the three-pane
            // display is on, whatever the page.
            settings.ThreePanesDisplay = three;
            TCommandContext c = Context(page, 0);
            c.Settings = &settings;
            const TCommandState menu = StateOf("ABitmap", c);
            EXPECT_EQ(menu.Enabled, page == pBMP);
            EXPECT_EQ(menu.Visible, !three);
        }
}

// All four combinations check that Undo and Redo each follow only their own flag.
TEST(EditRules, UndoAndRedoFollowTheRing) {
    for (bool undo : {false, true})
        for (bool redo : {false, true}) {
            TCommandContext c = Context(pPALVEN, 0);
            c.UndoCan = undo;
            c.RedoCan = redo;
            EXPECT_EQ(StateOf("AEditUndo", c).Enabled, undo);
            EXPECT_EQ(StateOf("AEditRedo", c).Enabled, redo);
        }
}

// The H caption follows only CPMaxI and the V caption only CPMaxJ. The rows 17x65 and 65x65 share
// a V caption, and 65x9 and 65x65 share an H caption.
TEST(EditRules, MirrorCaptionsNameTheHalvesOfTheGrid) {
    struct Case {
        int MaxI, MaxJ;
        const char* H;
        const char* V;
    };
    const Case cases[] = {
        {33, 33, "Mirror 80-GG from 00-7G...", "Mirror 08-GG from 00-G7..."},
        // Labels count in pairs of lines and wrap every 32 lines.
        {65, 65, "Mirror 00-GG from 00-FG...", "Mirror 00-GG from 00-GF..."},
        {17, 65, "Mirror 40-GG from 00-3G...", "Mirror 00-GG from 00-GF..."},
        {65, 9, "Mirror 00-GG from 00-FG...", "Mirror 02-GG from 00-G1..."},
        {257, 129, "Mirror 00-GG from 00-FG...", "Mirror 00-GG from 00-GF..."},
        {9, 3, "Mirror 20-GG from 00-1G...", "Mirror 00-GG from 00-G0..."},
    };
    for (const Case& c : cases) {
        TCommandContext ctx = Context(pPALVEN, 0);
        ctx.CPMaxI = c.MaxI;
        ctx.CPMaxJ = c.MaxJ;
        EXPECT_EQ(StateOf("AEditMirrorH", ctx).Caption.toStdString(), c.H) << c.MaxI << "x" << c.MaxJ;
        EXPECT_EQ(StateOf("AEditMirrorV", ctx).Caption.toStdString(), c.V) << c.MaxI << "x" << c.MaxJ;
    }
}

// The first loop checks the four menu groups row by row: a listed row must carry exactly its
// shortcut, and any other row must carry none.
TEST(EditRules, ShortcutsAreTheGivenOnesAndAllDistinct) {
    const std::map<std::string, std::string> given = {
        {"AEditUndo", "Ctrl+Z"},
        {"AEditRedo", "Ctrl+Y"},
        {"AEditAlignH", "Ctrl+W"},
        {"AEditAlignV", "Ctrl+E"},
        {"AEditRotate0", "Ctrl+R"},
        {"AEditRotate1", "Ctrl+T"},
        {"AEditEqIntervals", "Ctrl+D"},
        {"AEditEqDistance", "Ctrl+Shift+D"},
        {"AEditEqCurves", "Ctrl+Alt+D"},
        {"AEditLock", "Ctrl+L"},
        {"AEditUnlock", "Ctrl+Shift+L"},
        {"AEditSelectAll", "Ctrl+A"},
        {"AEditSelectNone", "Ctrl+N"},
        {"AEditSmoothGauss", "Ctrl+F"},
        {"AEditSmoothMAv", "Ctrl+Shift+F"},
        {"AEditMagnet", "Ctrl+B"},
        {"ABitmapCopy", "Ctrl+C"},
        {"AbitmapPaste", "Ctrl+V"},
    };
    // A row missing from the map is compared with the empty string, so an unexpected shortcut on
    // any row fails here.
    for (const TCommandGroup& g :
         {quorin::EditCommands(), quorin::ShapeCommands(), quorin::BitmapCommands(), quorin::PopupCommands()})
        for (const TCommand& row : g.Rows) {
            const auto it = given.find(row.Name);
            EXPECT_EQ(std::string(row.ShortCut), it == given.end() ? "" : it->second) << row.Name;
        }
    // No two commands of the whole table share a key.
    std::set<QKeySequence> keys;
    // This loop covers every group in CommandGroups, not only the four above, so a clash with any
    // other group is caught too.
    for (const TCommandGroup& g : quorin::CommandGroups())
        for (const TCommand& row : g.Rows) {
            // Rows without a shortcut have an empty text and are passed over.
            if (!*row.ShortCut) continue;
            // Parsing as PortableText reads the same text on every platform. An empty result means
            // the row's text is not a key sequence.
            const QKeySequence key(QString::fromLatin1(row.ShortCut), QKeySequence::PortableText);
            EXPECT_FALSE(key.isEmpty()) << row.Name;
            // A repeated key makes the set insertion return false, for example two rows both on
            // Ctrl+D.
            EXPECT_TRUE(keys.insert(key).second) << row.Name << " " << row.ShortCut;
        }
}

}  // namespace
}  // namespace quorin
