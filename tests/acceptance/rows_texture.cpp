// The Texture menu: pictures written by other tools and by the pass loaded,
// the texture saved whole and divided, the grid drawn over it, its placement
// changed and reset.
#include <gtest/gtest.h>

#include <QDoubleSpinBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <memory>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uMainFrm.h"
#include "uPropertyDlg.h"

namespace quorin::test {

namespace {

namespace fs = std::filesystem;

// Every texture save in these rows goes through SaveTextureRow, so all of them pick this filter.
constexpr int PNG = 1;  // the texture save dialog's filter index

// Joining with A.Dir puts a bare name such as "texture.png" in the pass's folder, while an
// absolute TestData path replaces A.Dir entirely, as std::filesystem's operator/ does.
TAcceptanceRow LoadRow(fs::path File) {
    return {.Command = "ATextureLoad",
            .Open =
                [File](TAcceptance& A, TOpenDlg& Dialog) {
                    Dialog.FileName = QString::fromStdString((A.Dir / File).string());
                    Dialog.FilterIndex = 1;
                    return true;
                },
            .Undo = TUndo::Keeps,
            .Check =
                [File](TAcceptance& A) {
                    // The setting must hold the full path built the same way, so a load that
                    // recorded only the file name would fail here.
                    EXPECT_EQ(Settings.TxtrFile, (A.Dir / File).string());
                    EXPECT_FALSE(TxBmp.isNull());
                }};
}

// State lets a row set the grid before saving, as the divided save needs its 65 by 33 cells; Check
// inspects what was written.
TAcceptanceRow SaveTextureRow(const char* Command, const char* Name, TRowState State,
                              std::function<void(TAcceptance&)> Check) {
    return {.Command = Command,
            .State = State,
            .Save =
                [Name](TAcceptance& A, TSaveDlg& Dialog) {
                    Dialog.FileName = QString::fromStdString((A.Dir / Name).string());
                    Dialog.FilterIndex = PNG;
                    return true;
                },
            .Undo = TUndo::Keeps,
            .Check = std::move(Check)};
}

}  // namespace

TRows TextureRows() {
    TRows rows;
    // Each successful load replaces the current texture, so the order matters: after these three
    // rows the .tga is current, and the failing loads and Load Last below expect exactly that
    // file.
    rows.push_back(LoadRow(TAcceptance::TestData("images/hopper.psd")));
    rows.push_back(LoadRow(TAcceptance::TestData("images/negative_layer_count.psd")));
    rows.push_back(LoadRow(TAcceptance::TestData("images/200x32_rgb_bl_rle.tga")));
    // Pictures that cannot be read, among them those made malformed on
    // purpose: a message naming the file, the texture, its file and its
    // status as they were.
    for (const char* bad :
         {"images/cross_scan_line_truncated.tga", "images/combined_larger_than_size.psd", "images/psd-oob-write.psd",
          "images/timeout-dedc7a4ebd856d79b4359bbcc79e8ef231ce38f6.psd"}) {
        // Answer fills these snapshots and Check compares against them; both lambdas share them
        // through the pointers, since each holds its own copy of its captures.
        const auto texture = std::make_shared<QImage>();
        const auto status = std::make_shared<QString>();
        rows.push_back({.Command = "ATextureLoad",
                        .Boxes = {{u'"' + QString::fromStdString(fs::path(bad).filename().string()) +
                                   QStringLiteral("\" can't be loaded as Texture.")}},
                        .Open =
                            [bad](TAcceptance&, TOpenDlg& Dialog) {
                                // Unlike LoadRow, the path is passed as is and the filter index is
                                // left untouched.
                                Dialog.FileName = QString::fromStdString(TAcceptance::TestData(bad).string());
                                return true;
                            },
                        .Answer =
                            [texture, status](TAcceptance& A) {
                                *texture = TxBmp.copy();
                                *status = A.Frm.Status.StatusbarLabel3->text();
                            },
                        .Undo = TUndo::Keeps,
                        .Check =
                            [texture, status](TAcceptance& A) {
                                // The file setting still names the .tga, the last picture that
                                // loaded.
                                EXPECT_EQ(Settings.TxtrFile,
                                          TAcceptance::TestData("images/200x32_rgb_bl_rle.tga").string());
                                // An unchanged status text and texture show the failed load left
                                // no partial result.
                                EXPECT_EQ(A.Frm.Status.StatusbarLabel3->text(), *status);
                                EXPECT_EQ(TxBmp, *texture);
                            }});
    }
    // Load Last must bring back the .tga, so the failed loads cannot have become the remembered
    // file.
    rows.push_back({.Command = "ATextureLoadLast", .Undo = TUndo::Keeps, .Check = [](TAcceptance&) {
                        EXPECT_EQ(Settings.TxtrFile, TAcceptance::TestData("images/200x32_rgb_bl_rle.tga").string());
                        EXPECT_FALSE(TxBmp.isNull());
                    }});
    // Saving also makes the written PNG the texture's file, which the reload and the reset below
    // rely on.
    rows.push_back(SaveTextureRow("ATextureSave", "texture.png", {}, [](TAcceptance& A) {
        EXPECT_TRUE(fs::is_regular_file(A.Dir / "texture.png"));
        EXPECT_EQ(Settings.TxtrFile, (A.Dir / "texture.png").string());
    }));
    // A bare name, so it resolves inside A.Dir, where the save above just wrote it.
    rows.push_back(LoadRow("texture.png"));
    // Two sculpt maps' worth of cells: a band of the texture per map, the
    // pictures numbered from the top.
    rows.push_back(SaveTextureRow("ATextureDivSave", "divided.png", {.Columns = 65, .Rows = 33}, [](TAcceptance& A) {
        // Output names come from "divided.png" with a two-digit number before the extension: -01,
        // -02, and so on.
        const QImage first(QString::fromStdString((A.Dir / "divided-01.png").string()));
        const QImage second(QString::fromStdString((A.Dir / "divided-02.png").string()));
        EXPECT_FALSE(first.isNull());
        EXPECT_FALSE(second.isNull());
        EXPECT_EQ(first.size(), second.size());
        // No third file, so the grid yields exactly two pictures.
        EXPECT_FALSE(fs::exists(A.Dir / "divided-03.png"));
    }));
    // Selecting all points gives the grid lines something to draw, so the copy taken before must
    // differ afterwards.
    auto drawn = std::make_shared<QImage>();
    rows.push_back({.Command = "ATextureDrawGrid",
                    .State = {.Select = TSelect::All},
                    .Answer = [drawn](TAcceptance&) { *drawn = TxBmp.copy(); },
                    .Undo = TUndo::Keeps,
                    .Check = [drawn](TAcceptance&) { EXPECT_NE(TxBmp, *drawn); }});
    rows.push_back({.Command = "ATextureProperty",
                    .Answer =
                        [](TAcceptance&) {
                            WhenModal<TPropertyDlg>([](TPropertyDlg& Dlg) {
                                // Only the X scale changes; OK applies it to the document's UV
                                // profile.
                                Dlg.SpinBoxScaleX->setValue(2.0);
                                Dlg.ButtonOK->click();
                            });
                        },
                    .Undo = TUndo::Keeps,
                    .Check = [](TAcceptance&) { EXPECT_EQ(CS.UVProf.ScaleX, 2.0); }});
    // Runs after the property change, so a reset that did nothing would leave ScaleX at 2.0; the
    // texture's file stays the PNG loaded above.
    rows.push_back({.Command = "ATextureReset", .Undo = TUndo::Keeps, .Check = [](TAcceptance& A) {
                        EXPECT_EQ(CS.UVProf.ScaleX, 1.0);
                        EXPECT_EQ(Settings.TxtrFile, (A.Dir / "texture.png").string());
                    }});
    return rows;
}

}  // namespace quorin::test
