// The Target menu: a model written by another exporter and the shape the
// pass wrote opened as targets, and the target hidden and shown again.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QLabel>
#include <filesystem>
#include <memory>

#include "AcceptanceTable.h"
#include "preview_3d.h"
#include "uMainFrm.h"

namespace quorin::test {

namespace {

namespace fs = std::filesystem;

// Target > Open of the file File names (a name in the pass's folder, or a path).
TAcceptanceRow OpenTargetRow(std::function<fs::path(const TAcceptance&)> Name) {
    return {
        .Command = "ATargetOpen",
        .State = {.Columns = 0, .Page = pNone},
        .Open =
            [Name](TAcceptance& A, TOpenDlg& Dialog) {
                Dialog.FileName = QString::fromStdString((A.Dir / Name(A)).string());
                Dialog.FilterIndex = 1;
                return true;
            },
        .Undo = TUndo::Keeps,
        .Check =
            [Name](TAcceptance& A) {
                const fs::path File = Name(A);
                EXPECT_FALSE(A.Frm.Left.Viewport3D1->Target().Positions.empty());
                EXPECT_TRUE(A.Frm.Target.GbTarget->isEnabled());
                EXPECT_TRUE(A.Frm.Target.LbTargetName->text().contains(QString::fromStdString(File.stem().string())));
                EXPECT_TRUE(A.Frm.Left.Viewport3D1->TargetVisible());
            }};
}

TAcceptanceRow Display(bool Shown) {
    return {.Command = "ATargetDisp",
            .State = {.Columns = 0, .Page = pNone},
            .Undo = TUndo::Keeps,
            .Check = [Shown](TAcceptance& A) {
                EXPECT_EQ(A.Frm.Left.Viewport3D1->TargetVisible(), Shown);
                A.Frm.Ed.ActionListUpdate();
                EXPECT_EQ(A.Frm.Menus.ATargetDisp->isChecked(), Shown);
            }};
}

}  // namespace

TRows TargetRows() {
    const auto file = [](fs::path File) { return [File](const TAcceptance&) { return File; }; };
    TRows rows;
    // Models of other exporters: relative indices, normal indices without
    // normals, no final newline, a concave polygon, odd number formats.
    for (const char* model :
         {"obj/tinyobjloader/cornell_box.obj", "obj/tinyobjloader/catmark_torus_creases0.obj",
          "obj/assimp/regr_3429812.obj", "obj/assimp/concave_polygon.obj", "obj/assimp/number_formats.obj"})
        rows.push_back(OpenTargetRow(file(TAcceptance::TestData(model))));
    rows.push_back(Display(false));
    rows.push_back(Display(true));
    rows.push_back(OpenTargetRow(file("shape-tri.obj")));
    rows.push_back(OpenTargetRow(WrittenDocument));
    return rows;
}

}  // namespace quorin::test
