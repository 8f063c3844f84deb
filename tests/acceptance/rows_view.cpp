// The View menu on a 9 by 9 sphere: the zoom steps, the grid snap (none on
// the sweep page), the texture's mesh overlay, the free-form page's edit
// lines, symmetry on the extrusion page, the levels of detail, and the
// background pictures loaded and switched.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "edit_pane.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uEditLineDlg.h"
#include "uMainFrm.h"
#include "uScBase.h"
#include "uScPALVEN.h"

namespace quorin::test {

namespace {

namespace fs = std::filesystem;

constexpr TRowState FreeFormPage{.Page = pPALVEN};
constexpr TRowState ExtrusionPage{.Page = pBRELLOWIN};

bool Ticked(const TAcceptance& A, const char* Command) { return A.Frm.Ed.Commands->Action(Command)->isChecked(); }

// Of a family of check commands, exactly the one named is ticked.
void ExpectOnlyTicked(const TAcceptance& A, std::span<const char* const> Family, const std::string& On) {
    for (const char* c : Family) EXPECT_EQ(Ticked(A, c), On == c) << c;
}

constexpr const char* Zooms[] = {"AViewZoom2", "AViewZoom3", "AViewZoom4", "AViewZoom5",
                                 "AViewZoom6", "AViewZoom7", "AViewZoom8"};
constexpr const char* Grids[] = {"AViewGridNone", "AViewGrid1", "AViewGrid4", "AViewGrid8"};
constexpr const char* Symmetries[] = {"AViewSymmetryNone", "AViewSymmetryMirror", "AViewSymmetryRotation",
                                      "AViewSymmetry4Mirror", "AViewSymmetry4Rotation"};
constexpr const char* Levels[] = {"AViewLOD1", "AViewLOD2", "AViewLOD3"};

// x2 .. x8: the page's scale is the tag times 128, and only its item is ticked.
TAcceptanceRow Zoom(const char* Command, int Tag) {
    return {.Command = Command, .State = FreeFormPage, .Undo = TUndo::Keeps, .Check = [Command, Tag](TAcceptance& A) {
                EXPECT_EQ(A.Frm.Ed.EditPage->ZoomGet(), Tag);
                EXPECT_EQ(A.Frm.Ed.EditPage->Edit_Zoom, Tag * 128.0);
                ExpectOnlyTicked(A, Zooms, Command);
            }};
}

// The grid step set, handed to the page's snap, and ticked.
TAcceptanceRow Grid(const char* Command, int Tag) {
    return {.Command = Command, .State = FreeFormPage, .Undo = TUndo::Keeps, .Check = [Command, Tag](TAcceptance& A) {
                EXPECT_EQ(Settings.Grid, Tag);
                EXPECT_EQ(A.Frm.Ed.ScPage->_Grid, Tag);
                ExpectOnlyTicked(A, Grids, Command);
            }};
}

TAcceptanceRow Symmetry(const char* Command, int Tag) {
    return {.Command = Command, .State = ExtrusionPage, .Undo = TUndo::Keeps, .Check = [Command, Tag](TAcceptance& A) {
                EXPECT_EQ(Settings.SymmetryMode, Tag);
                ExpectOnlyTicked(A, Symmetries, Command);
                EXPECT_TRUE(SameRecord(CS, A.Before()));
            }};
}

// The view level and the edit level both follow; the level box shows it.
TAcceptanceRow Level(const char* Command, int Tag, const char* Caption) {
    return {.Command = Command,
            .State = FreeFormPage,
            .Undo = TUndo::Keeps,
            .Check = [Command, Tag, Caption](TAcceptance& A) {
                EXPECT_EQ(Settings.ViewLevel, Tag);
                EXPECT_EQ(Settings.EditLevel, Tag);
                EXPECT_EQ(A.Frm.Controller.CbEv->currentText(), Caption);
                ExpectOnlyTicked(A, Levels, Command);
            }};
}

// Display Mesh: the flag flips, the tick follows and the preview texture shows the change.
TAcceptanceRow DispMeshRow() {
    auto was = std::make_shared<bool>();
    auto texture = std::make_shared<QImage>();
    return {.Command = "AViewDispMesh",
            .State = FreeFormPage,
            .Answer =
                [was, texture](TAcceptance&) {
                    *was = DispMesh;
                    *texture = TxCtrlBmp.copy();
                },
            .Undo = TUndo::Keeps,
            .Check =
                [was, texture](TAcceptance& A) {
                    EXPECT_NE(DispMesh, *was);
                    EXPECT_EQ(Ticked(A, "AViewDispMesh"), DispMesh);
                    EXPECT_NE(TxCtrlBmp, *texture);
                }};
}

// The pane's picture just before the trigger, for the background rows.
struct TPanePicture {
    QImage Before;
    void Take(TAcceptance& A) { Before = A.Frm.Middle.Image1->Image.Bitmap.copy(); }
    bool Changed(TAcceptance& A) const { return A.Frm.Middle.Image1->Image.Bitmap != Before; }
};

// Display Background with a background loaded: switched to On, the pane redrawn.
TAcceptanceRow BackgroundDisp(bool On) {
    auto pane = std::make_shared<TPanePicture>();
    return {.Command = "AViewBackgroundDisp",
            .State = FreeFormPage,
            .Answer = [pane](TAcceptance& A) { pane->Take(A); },
            .Undo = TUndo::Keeps,
            .Check =
                [pane, On](TAcceptance& A) {
                    EXPECT_TRUE(A.Frm.Ed.ScPage->bkLoaded);
                    EXPECT_EQ(A.Frm.Ed.ScPage->isBitmap, On);
                    EXPECT_EQ(Ticked(A, "AViewBackgroundDisp"), On);
                    EXPECT_TRUE(pane->Changed(A));
                }};
}

// The current page's backgrounds: the free-form page keeps one per view.
std::vector<QImage> Backgrounds(const TAcceptance& A) {
    if (const auto* palven = dynamic_cast<const TScPALVEN*>(A.Frm.Ed.ScPage))
        return {palven->bgBitmaps.begin(), palven->bgBitmaps.end()};
    return {A.Frm.Ed.ScPage->bgBitmap};
}

// A picture of the pass's own: a colour ramp, written as a BMP.
fs::path OwnPicture(const TAcceptance& A) {
    const fs::path file = A.Dir / "background.bmp";
    QImage ramp(96, 64, QImage::Format_RGB32);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x) ramp.setPixel(x, y, qRgb(x * 2, y * 4, 255 - x));
    EXPECT_TRUE(ramp.save(QString::fromStdString(file.string()), "BMP"));
    return file;
}

}  // namespace

TRows ViewRows() {
    TRows rows;
    // Opening the Zoom submenu ticks the page's current step.
    rows.push_back({.Command = "AViewZoom",
                    .State = {.Columns = 9, .Rows = 9, .Page = pPALVEN},
                    .Answer = [](TAcceptance& A) { A.Frm.Ed.EditPage->ZoomAbs(8); },
                    .Undo = TUndo::Keeps,
                    .Check = [](TAcceptance& A) { ExpectOnlyTicked(A, Zooms, "AViewZoom8"); }});
    rows.push_back(Zoom("AViewZoom2", 2));
    rows.push_back(Zoom("AViewZoom3", 3));
    rows.push_back(Zoom("AViewZoom4", 4));
    rows.push_back(Zoom("AViewZoom5", 5));
    rows.push_back(Zoom("AViewZoom6", 6));
    rows.push_back(Zoom("AViewZoom7", 7));
    rows.push_back(Zoom("AViewZoom8", 8));

    rows.push_back({.Command = "AViewGrid", .State = FreeFormPage, .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
                        EXPECT_EQ(Settings.Grid, 0);
                        ExpectOnlyTicked(A, Grids, "AViewGridNone");
                    }});
    rows.push_back(Grid("AViewGrid1", 1));
    rows.push_back(Grid("AViewGrid8", 8));
    rows.push_back(Grid("AViewGrid4", 4));
    // The sweep page snaps to no grid: a step chosen there changes nothing, None stays ticked.
    rows.push_back(
        {.Command = "AViewGrid8", .State = {.Page = pSKELD}, .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
             EXPECT_EQ(Settings.Grid, 4);
             ExpectOnlyTicked(A, Grids, "AViewGridNone");
         }});
    rows.push_back(Grid("AViewGridNone", 0));

    rows.push_back(DispMeshRow());
    rows.push_back(DispMeshRow());

    // Edit Line: a column unticked in the dialog is no edit line any more;
    // Select All makes every line one again.
    auto lines = std::make_shared<std::pair<TPalvenLn, TPalvenLn>>();
    rows.push_back({.Command = "AViewEditLine",
                    .State = FreeFormPage,
                    .Answer =
                        [lines](TAcceptance&) {
                            *lines = {ScPALVEN->PalvenLnI, ScPALVEN->PalvenLnJ};
                            WhenModal<TEditLineDlg>([](TEditLineDlg& Dlg) {
                                EXPECT_EQ(Dlg.CLBLnI->count(), CS.CPMaxI - 1);  // the seam column is not listed
                                EXPECT_EQ(Dlg.CLBLnJ->count(), CS.CPMaxJ);
                                Dlg.CLBLnI->item(2)->setCheckState(Qt::Unchecked);
                                Dlg.BOK->click();
                            });
                        },
                    .Undo = TUndo::Keeps,
                    .Check =
                        [lines](TAcceptance&) {
                            TPalvenLn expected = lines->first;
                            expected[2] = false;
                            EXPECT_EQ(ScPALVEN->PalvenLnI, expected);
                            EXPECT_EQ(ScPALVEN->PalvenLnJ, lines->second);
                        }});
    rows.push_back({.Command = "AViewEditLine",
                    .State = FreeFormPage,
                    .Answer =
                        [](TAcceptance&) {
                            WhenModal<TEditLineDlg>([](TEditLineDlg& Dlg) {
                                Dlg.BSelectAll->click();
                                Dlg.BOK->click();
                            });
                        },
                    .Undo = TUndo::Keeps,
                    .Check =
                        [](TAcceptance&) {
                            for (int i = 0; i < CS.CPMaxI; ++i) EXPECT_TRUE(ScPALVEN->PalvenLnI[i]) << "column " << i;
                            for (int j = 0; j < CS.CPMaxJ; ++j) EXPECT_TRUE(ScPALVEN->PalvenLnJ[j]) << "row " << j;
                        }});

    // Symmetry: offered on the extrusion page; each mode ticked alone.
    rows.push_back(
        {.Command = "AViewSymmetry", .State = ExtrusionPage, .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
             EXPECT_TRUE(A.Frm.Ed.Commands->Action("AViewSymmetry")->isVisible());
             ExpectOnlyTicked(A, Symmetries, "AViewSymmetryNone");
         }});
    rows.push_back(Symmetry("AViewSymmetryMirror", 1));
    rows.push_back(Symmetry("AViewSymmetryRotation", 2));
    rows.push_back(Symmetry("AViewSymmetry4Mirror", 3));
    rows.push_back(Symmetry("AViewSymmetry4Rotation", 4));
    rows.push_back(Symmetry("AViewSymmetryNone", 0));

    rows.push_back({.Command = "AViewLOD", .State = FreeFormPage, .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
                        ExpectOnlyTicked(A, Levels, "AViewLOD1");
                    }});
    rows.push_back(Level("AViewLOD3", 4, "Far"));
    rows.push_back(Level("AViewLOD2", 2, "Middle"));
    rows.push_back(Level("AViewLOD1", 1, "Near"));

    // No background loaded for the extrusion page yet: it cannot be switched on.
    rows.push_back(
        {.Command = "AViewBackgroundDisp", .State = ExtrusionPage, .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
             EXPECT_FALSE(A.Frm.Ed.ScPage->bkLoaded);
             EXPECT_FALSE(A.Frm.Ed.ScPage->isBitmap);
             EXPECT_FALSE(Ticked(A, "AViewBackgroundDisp"));
         }});
    // A picture written by another tool behind the free-form views: shown at once.
    auto pane = std::make_shared<TPanePicture>();
    rows.push_back({.Command = "AViewBackgroundLoad",
                    .State = FreeFormPage,
                    .Open =
                        [](TAcceptance&, TOpenDlg& Dialog) {
                            EXPECT_EQ(Dialog.Title, "Load PALVEN Background Picture");
                            EXPECT_EQ(Dialog.Filter, "All File|*.jpg;*.png;*.bmp;*.gif;*.psd");
                            Dialog.FileName =
                                QString::fromStdString(TAcceptance::TestData("images/hopper.png").string());
                            return true;
                        },
                    .Answer = [pane](TAcceptance& A) { pane->Take(A); },
                    .Undo = TUndo::Keeps,
                    .Check =
                        [pane](TAcceptance& A) {
                            EXPECT_EQ(Settings.BkgdFile, TAcceptance::TestData("images/hopper.png").string());
                            EXPECT_TRUE(A.Frm.Ed.ScPage->bkLoaded);
                            EXPECT_TRUE(A.Frm.Ed.ScPage->isBitmap);
                            EXPECT_TRUE(Ticked(A, "AViewBackgroundDisp"));
                            EXPECT_TRUE(pane->Changed(A));
                        }});
    rows.push_back(BackgroundDisp(false));
    rows.push_back(BackgroundDisp(true));
    // A picture of the pass's own behind the lathe page; the dialog starts at the last one.
    rows.push_back({.Command = "AViewBackgroundLoad",
                    .State = {.Page = pTORVEL},
                    .Open =
                        [](TAcceptance& A, TOpenDlg& Dialog) {
                            EXPECT_EQ(Dialog.Title, "Load TORVEL Background Picture");
                            EXPECT_EQ(Dialog.FileName.toStdString(), Settings.BkgdFile);
                            Dialog.FileName = QString::fromStdString(OwnPicture(A).string());
                            return true;
                        },
                    .Undo = TUndo::Keeps,
                    .Check =
                        [](TAcceptance& A) {
                            EXPECT_EQ(Settings.BkgdFile, (A.Dir / "background.bmp").string());
                            EXPECT_TRUE(A.Frm.Ed.ScPage->bkLoaded);
                            EXPECT_TRUE(A.Frm.Ed.ScPage->isBitmap);
                            EXPECT_FALSE(A.Frm.Ed.ScPage->bgBitmap.isNull());
                        }});
    // Pictures made malformed on purpose, behind the free-form views and the
    // lathe page: a message naming the file, the backgrounds as they were.
    for (const TRowState state : {FreeFormPage, TRowState{.Page = pTORVEL}})
        for (const char* bad :
             {"images/psd-oob-write.psd", "images/combined_larger_than_size.psd",
              "images/timeout-dedc7a4ebd856d79b4359bbcc79e8ef231ce38f6.psd", "images/cross_scan_line_truncated.tga"}) {
            const auto backgrounds = std::make_shared<std::vector<QImage>>();
            const auto last = std::make_shared<std::string>();
            rows.push_back({.Command = "AViewBackgroundLoad",
                            .State = state,
                            .Boxes = {{u'"' + QString::fromStdString(fs::path(bad).filename().string()) +
                                       QStringLiteral("\" can't be loaded as Background Picture.")}},
                            .Open =
                                [bad](TAcceptance&, TOpenDlg& Dialog) {
                                    Dialog.FileName = QString::fromStdString(TAcceptance::TestData(bad).string());
                                    return true;
                                },
                            .Answer =
                                [backgrounds, last](TAcceptance& A) {
                                    *backgrounds = Backgrounds(A);
                                    *last = Settings.BkgdFile;
                                },
                            .Undo = TUndo::Keeps,
                            .Check =
                                [backgrounds, last](TAcceptance& A) {
                                    EXPECT_EQ(Settings.BkgdFile, *last);
                                    EXPECT_TRUE(A.Frm.Ed.ScPage->bkLoaded);
                                    EXPECT_TRUE(A.Frm.Ed.ScPage->isBitmap);
                                    EXPECT_TRUE(Backgrounds(A) == *backgrounds);
                                }});
        }
    return rows;
}

}  // namespace quorin::test
