/*
 * Checks that NameFilters turns a pipe-separated run of description and pattern pairs into one
 * line per pair, with the semicolon-separated patterns space-joined in parentheses. A trailing
 * lone description and an empty filter give no lines.
 */
#include <gtest/gtest.h>

#include "file_dialogs.h"

namespace quorin {
namespace {

TEST(NameFilters, PairsBecomeThePlatformsFilterLines) {
    struct Case {
        QString Filter;
        QStringList Lines;
    };
    const Case cases[] = {
        {"All File|*.tga;*.bmp;*.jpg|BMP File|*.bmp", {"All File (*.tga *.bmp *.jpg)", "BMP File (*.bmp)"}},
        {"OBJ File(Mesh of Triangles)|*.obj", {"OBJ File(Mesh of Triangles) (*.obj)"}},
        // A description without its pattern is left out.
        {"TGA File|*.tga|Lonely", {"TGA File (*.tga)"}},
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(NameFilters(c.Filter), c.Lines) << c.Filter.toStdString();
}

}  // namespace
}  // namespace quorin
