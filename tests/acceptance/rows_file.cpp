// The File menu: a new shape, the shape saved in each format and what was
// written opened again, a sculpt map from another tool, Save Last, and Exit
// answered No.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AcceptanceTable.h"
#include "DialogTest.h"
#include "settings.h"
#include "texture_bitmaps.h"
#include "uColladaDlg.h"
#include "uFileFormatDlg.h"
#include "uMainFrm.h"
#include "uNewDlg.h"

namespace quorin::test {

namespace {

namespace fs = std::filesystem;

// The save formats in the order of the format chooser (its item index + 1).
enum { TGA = 1, OBJTriangles, OBJQuadrangles, XML, Collada };

// File > Save: the format chooser set to Format, the save dialog given Name;
// a COLLADA save's options confirmed as they are.
// A sculpt map holds 1024 cells: the shapes saved are 33 by 33.
constexpr TRowState MapSphere{.Columns = 33, .Rows = 33};

TAcceptanceRow SaveRow(int Format, const char* Name, TRowState State = MapSphere) {
    TAcceptanceRow row{.Command = "AFileSave", .State = State};
    row.Answer = [Format](TAcceptance&) {
        WhenModal<TFileFormatForm>([Format](TFileFormatForm& Dlg) {
            Dlg.ComboBox1->setCurrentIndex(Format - 1);
            if (Format == Collada) WhenModal<TColladaDlg>([](TColladaDlg& Options) { Options.ButtonOK->click(); }, 400);
            Dlg.BOK->click();
        });
    };
    row.Save = [Name](TAcceptance& A, TSaveDlg& Dialog) {
        EXPECT_EQ(Dialog.Title, "Save Sclpted Prims");
        Dialog.FileName = QString::fromStdString((A.Dir / Name).string());
        return true;
    };
    row.Undo = TUndo::Keeps;
    row.Check = [Format, Name](TAcceptance& A) {
        const fs::path file = A.Dir / Name;
        // A COLLADA save writes a document per level of detail, each named by its level.
        const fs::path written = Format == Collada ? WrittenDocument(A) : file;
        std::error_code ec;
        EXPECT_GT(fs::file_size(written, ec), 0u) << written;
        EXPECT_EQ(Settings.SclpFile, file.string());
        EXPECT_EQ(Settings.FilterIndex, Format);
        EXPECT_EQ(A.Frm.Ed.StType, Format);
        if (Format == Collada) {
            EXPECT_TRUE(fs::is_regular_file(A.Dir / "shape-tx.png"));
        }
    };
    return row;
}

// File > Open of File (a name in the pass's folder, or a path); Check sees what was opened.
TAcceptanceRow OpenRow(fs::path File, std::function<void(TAcceptance&)> Check, TRowState State = MapSphere) {
    TAcceptanceRow row{.Command = "AFileLoad", .State = State};
    row.Open = [File](TAcceptance& A, TOpenDlg& Dialog) {
        EXPECT_EQ(Dialog.Title, "Load Scultped Prim Texture");
        Dialog.FileName = QString::fromStdString((A.Dir / File).string());
        Dialog.FilterIndex = 1;  // "All File": the stitching type is detected
        return true;
    };
    row.Undo = TUndo::Stores;
    row.Check = [File, Check](TAcceptance& A) {
        EXPECT_EQ(Settings.SclpFile, (A.Dir / File).string());
        Check(A);
    };
    return row;
}

// The shape has the size and the points of Expected, within Tolerance.
void ExpectSameGrid(const TCS& Expected, double Tolerance) {
    ASSERT_EQ(CS.ScType, Expected.ScType);
    ASSERT_EQ(CS.CPMaxI, Expected.CPMaxI);
    ASSERT_EQ(CS.CPMaxJ, Expected.CPMaxJ);
    double worst = 0;
    for (int i = 0; i < CS.CPMaxI; ++i)
        for (int j = 0; j < CS.CPMaxJ; ++j)
            for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(CS.CP[i][j][k] - Expected.CP[i][j][k]));
    EXPECT_LE(worst, Tolerance);
}

// File > Open of a picture that cannot be read as a sculpt map: a message
// naming the file, and the shape, the last file and the undo ring as they were.
TAcceptanceRow RefusedOpenRow(const char* File) {
    const fs::path file = TAcceptance::TestData(File);
    const auto last = std::make_shared<std::string>();
    return {.Command = "AFileLoad",
            .State = MapSphere,
            .Boxes = {{u'"' + QString::fromStdString(file.filename().string()) +
                       QStringLiteral("\" can't be opened as Sculpted Prim.")}},
            .Open =
                [file](TAcceptance&, TOpenDlg& Dialog) {
                    Dialog.FileName = QString::fromStdString(file.string());
                    Dialog.FilterIndex = 1;
                    return true;
                },
            .Answer = [last](TAcceptance&) { *last = Settings.SclpFile; },
            .Undo = TUndo::Keeps,
            .Check =
                [last](TAcceptance& A) {
                    EXPECT_EQ(Settings.SclpFile, *last);
                    ExpectSameGrid(A.Before(), 0);
                }};
}

// The files in the pass's folder whose names start with Prefix.
std::vector<std::string> FilesStartingWith(const TAcceptance& A, const std::string& Prefix) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(A.Dir))
        if (e.path().filename().string().starts_with(Prefix)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A COLLADA save confirms its options dialog as it stands.
void ConfirmCollada() {
    WhenModal<TColladaDlg>([](TColladaDlg& Options) { Options.ButtonOK->click(); });
}

}  // namespace

TRows FileRows() {
    TRows rows;
    rows.push_back({.Command = "AFileNew",
                    .Answer =
                        [](TAcceptance&) {
                            WhenModal<TNewDlg>([](TNewDlg& Dlg) {
                                Dlg.ComboBox1->setCurrentIndex(SCTYPE_CYLINDER);
                                Dlg.ComboBox2->setCurrentIndex(Dlg.ComboBox2->findText("16"));
                                // One sculpt map: the rows follow from the columns.
                                EXPECT_EQ(Dlg.ComboBox3->currentText(), "64");
                                Dlg.ButtonOK->click();
                            });
                        },
                    .Undo = TUndo::Stores,
                    .Check =
                        [](TAcceptance& A) {
                            EXPECT_EQ(CS.ScType, SCTYPE_CYLINDER);
                            EXPECT_EQ(CS.CPMaxI, 17);
                            EXPECT_EQ(CS.CPMaxJ, 65);
                            EXPECT_EQ(A.Frm.Ed.CrPage, A.Frm.Ed.SPage[0]);
                        }});
    rows.push_back(SaveRow(TGA, "shape.tga"));
    rows.push_back(SaveRow(OBJTriangles, "shape-tri.obj"));
    rows.push_back(SaveRow(OBJQuadrangles, "shape-quad.obj"));
    rows.push_back(SaveRow(Collada, "shape.dae"));
    rows.push_back(SaveRow(XML, "shape.xml"));
    // Save Last writes the last file again in the last format.
    rows.push_back({.Command = "AFileSaveLast",
                    .State = MapSphere,
                    .Answer = [](TAcceptance& A) { fs::remove(A.Dir / "shape.xml"); },
                    .Undo = TUndo::Keeps,
                    .Check =
                        [](TAcceptance& A) {
                            EXPECT_TRUE(fs::is_regular_file(A.Dir / "shape.xml"));
                            EXPECT_EQ(Settings.SclpFile, (A.Dir / "shape.xml").string());
                        }});
    // A taken name: replacing it answered No writes nothing, Yes writes the
    // file again; a cancelled chooser or save dialog writes nothing at all.
    const auto stamp = std::make_shared<fs::file_time_type>();
    for (const bool replace : {false, true}) {
        TAcceptanceRow again = SaveRow(TGA, "shape.tga");
        again.Boxes = {{"shape.tga already exists.", replace}};
        const auto answer = again.Answer;
        again.Answer = [answer, stamp](TAcceptance& A) {
            fs::last_write_time(A.Dir / "shape.tga", fs::file_time_type{});
            *stamp = fs::last_write_time(A.Dir / "shape.tga");
            answer(A);
        };
        const auto check = again.Check;
        again.Check = [check, stamp, replace](TAcceptance& A) {
            check(A);
            EXPECT_EQ(fs::last_write_time(A.Dir / "shape.tga") != *stamp, replace);
        };
        rows.push_back(again);
    }
    for (const bool chooser : {true, false}) {
        TAcceptanceRow cancelled = SaveRow(XML, "cancelled.xml");
        if (chooser)
            cancelled.Answer = [](TAcceptance&) {
                WhenModal<TFileFormatForm>([](TFileFormatForm& Dlg) { Dlg.BCancel->click(); });
            };
        else
            cancelled.Save = [](TAcceptance&, TSaveDlg&) { return false; };
        cancelled.Check = [](TAcceptance& A) {
            EXPECT_FALSE(fs::exists(A.Dir / "cancelled.xml"));
            EXPECT_EQ(Settings.SclpFile, (A.Dir / "shape.tga").string());
        };
        rows.push_back(cancelled);
    }
    // What was written opens again, to the precision of a sculpt map's bytes.
    rows.push_back(OpenRow("shape.xml", [](TAcceptance& A) { ExpectSameGrid(A.Before(), 1.0 / 128); }));
    // An XML document that cannot be read: one message with its name and the
    // reason, and nothing changes (shape, texture, status bar, last file, undo ring).
    {
        struct TKept {
            QString Status;
            QImage Texture;
            std::string Last;
        };
        const auto kept = std::make_shared<TKept>();
        TAcceptanceRow broken{.Command = "AFileLoad", .State = {.ScType = SCTYPE_TORUS, .Columns = 17, .Rows = 9}};
        broken.Prepare = [kept](TAcceptance& A) {
            std::ofstream(A.Dir / "broken.xml") << "<document><object>\n</vertex></document>\n";
            *kept = {A.Frm.Status.StatusbarLabel2->toolTip(), TxBmp.copy(), Settings.SclpFile};
        };
        broken.Open = [](TAcceptance& A, TOpenDlg& Dialog) {
            Dialog.FileName = QString::fromStdString((A.Dir / "broken.xml").string());
            Dialog.FilterIndex = 1;
            return true;
        };
        broken.Boxes = {{"\"broken.xml\" can't be opened as Sculpted Prim.\nXML Read Error: Start-end tags mismatch"}};
        broken.Undo = TUndo::Keeps;
        broken.Check = [kept](TAcceptance& A) {
            EXPECT_TRUE(SameRecord(CS, A.Before()));
            EXPECT_EQ(A.Frm.Status.StatusbarLabel2->toolTip().toStdString(), kept->Status.toStdString());
            EXPECT_TRUE(TxBmp == kept->Texture);
            EXPECT_EQ(Settings.SclpFile, kept->Last);
        };
        rows.push_back(broken);
    }
    // A sculpt map opens maximized (the setting "Auto Maximize"), its
    // stitching type detected from its edges.
    const auto maximized = [](TAcceptance& A) {
        EXPECT_TRUE(Settings.AutoMaximize);
        auto expected = std::make_unique<TCS>(A.Before());
        CSMaximize(*expected);
        ExpectSameGrid(*expected, 1.0 / 128);
    };
    rows.push_back(OpenRow("shape.tga", maximized));
    for (const auto& [type, name] : {std::pair{SCTYPE_TORUS, "torus.tga"}, std::pair{SCTYPE_PLANE, "plane.tga"},
                                     std::pair{SCTYPE_CYLINDER, "cylinder.tga"}}) {
        const TRowState state{.ScType = type, .Columns = 33, .Rows = 33};
        rows.push_back(SaveRow(TGA, name, state));
        rows.push_back(OpenRow(name, maximized, state));
    }
    rows.push_back(OpenRow("shape-quad.obj", [](TAcceptance& A) {
        EXPECT_EQ(CS.CPMaxI, A.Before().CPMaxI);
        EXPECT_EQ(CS.CPMaxJ, A.Before().CPMaxJ);
    }));
    // A lathe profile in the old text form (typed into the open dialog; the
    // filter lists no text files): 17 pairs revolve into a 65 x 17 sphere
    // whose rings keep the profile's proportions.
    {
        TAcceptanceRow profile = OpenRow("profile.txt", [](TAcceptance&) {
            ASSERT_EQ(CS.ScType, SCTYPE_SPHERE);
            ASSERT_EQ(CS.CPMaxI, 65);
            ASSERT_EQ(CS.CPMaxJ, 17);
            const auto radius = [](int i, int j) { return std::hypot(CS.CP[i][j][0], CS.CP[i][j][1]); };
            const double height = CS.CP[0][16][2] - CS.CP[0][0][2], middle = radius(0, 8);
            ASSERT_GT(height, 0);
            ASSERT_GT(middle, 0);
            for (int j = 0; j < 17; ++j) {
                EXPECT_NEAR((CS.CP[0][j][2] - CS.CP[0][0][2]) / height, j / 16.0, 1e-6) << j;
                for (int i = 0; i < 65; ++i) {
                    EXPECT_NEAR(radius(i, j) / middle, std::min(j, 16 - j) / 8.0, 1e-6) << i << ',' << j;
                    EXPECT_EQ(CS.CP[i][j][2], CS.CP[0][j][2]) << i << ',' << j;
                }
            }
        });
        profile.Prepare = [](TAcceptance& A) {
            std::ofstream text(A.Dir / "profile.txt");
            text << "written by hand\n--TORVEL DATA V3\n";
            for (int k = 0; k <= 16; ++k) text << 8 * std::min(k, 16 - k) << '\t' << 127 + 8 * (k - 8) << '\n';
            text << "--END OF TORVEL DATA V3\n";
        };
        rows.push_back(profile);
    }
    // Maps baked by another tool.
    for (const char* map : {"sculptmaps/primstar_Cube_Standard.png", "sculptmaps/primstar_Object_Garden_Mushroom.png",
                            "sculptmaps/rgbquant_demo_sculptmap.png"})
        rows.push_back(
            OpenRow(TAcceptance::TestData(map), [](TAcceptance&) { EXPECT_EQ(CS.CPMaxI * CS.CPMaxJ, 33 * 33); }));
    // Pictures made malformed on purpose by other programs' tests are refused.
    for (const char* bad : {"images/psd-oob-write.psd", "images/cross_scan_line_truncated.tga"})
        rows.push_back(RefusedOpenRow(bad));

    // A map opened from a picture and saved as COLLADA under the picture's
    // name: the save writes documents and a texture of other names, so it
    // asks nothing about the picture. Save Last asks once, naming each
    // document and the texture it would replace, also after File > New.
    {
        TAcceptanceRow open = OpenRow("mushroom.png", [](TAcceptance&) { EXPECT_EQ(CS.CPMaxI * CS.CPMaxJ, 33 * 33); });
        open.Prepare = [](TAcceptance& A) {
            fs::copy_file(TAcceptance::TestData("sculptmaps/primstar_Object_Garden_Mushroom.png"),
                          A.Dir / "mushroom.png", fs::copy_options::overwrite_existing);
        };
        rows.push_back(open);
        const auto picture = std::make_shared<std::string>();
        rows.push_back({.Command = "AFileSave",
                        .State = {.Columns = 0},
                        .Save =
                            [picture](TAcceptance& A, TSaveDlg& Dialog) {
                                EXPECT_EQ(Dialog.FileName.toStdString(), (A.Dir / "mushroom").string());
                                std::ifstream in(A.Dir / "mushroom.png", std::ios::binary);
                                *picture = std::string(std::istreambuf_iterator<char>(in), {});
                                Dialog.FileName = QString::fromStdString((A.Dir / "mushroom.png").string());
                                return true;
                            },
                        .Answer =
                            [](TAcceptance&) {
                                WhenModal<TFileFormatForm>([](TFileFormatForm& Dlg) {
                                    Dlg.ComboBox1->setCurrentIndex(Collada - 1);
                                    WhenModal<TColladaDlg>([](TColladaDlg& Options) { Options.ButtonOK->click(); },
                                                           400);
                                    Dlg.BOK->click();
                                });
                            },
                        .Undo = TUndo::Keeps,
                        .Check =
                            [picture](TAcceptance& A) {
                                EXPECT_EQ(Settings.SclpFile, (A.Dir / "mushroom.dae").string());
                                EXPECT_TRUE(fs::is_regular_file(A.Dir / "mushroom-tx.png"));
                                EXPECT_GE(FilesStartingWith(A, "mushroom-").size(), 2u);
                                std::ifstream in(A.Dir / "mushroom.png", std::ios::binary);
                                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), *picture);
                            }});
        for (const TRowState state :
             {TRowState{.Columns = 0}, TRowState{.ScType = SCTYPE_TORUS, .Columns = 33, .Rows = 33}})
            rows.push_back({.Command = "AFileSaveLast",
                            .State = state,
                            .Boxes = {{"mushroom-tx.png already exists.\r\n", true}},
                            .Answer = [](TAcceptance&) { ConfirmCollada(); },
                            .Undo = TUndo::Keeps,
                            .Check =
                                [](TAcceptance& A) {
                                    ASSERT_EQ(A.Shown.size(), 1u);
                                    const QString& question = A.Shown[0];
                                    EXPECT_FALSE(question.contains("mushroom.png")) << question.toStdString();
                                    for (const std::string& f : FilesStartingWith(A, "mushroom-"))
                                        EXPECT_TRUE(question.contains(QString::fromStdString(f) + " already exists."))
                                            << f << " in " << question.toStdString();
                                    EXPECT_TRUE(question.endsWith("Do you want to replace them?"));
                                    EXPECT_EQ(Settings.SclpFile, (A.Dir / "mushroom.dae").string());
                                }});
    }
    rows.push_back({.Command = "AFileExit",
                    .Boxes = {{"Close this Application?", false}},
                    .Undo = TUndo::Keeps,
                    .Check = [](TAcceptance& A) { EXPECT_TRUE(A.Frm.isVisible()); }});
    return rows;
}

}  // namespace quorin::test
