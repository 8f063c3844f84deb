// The table of shape formats: which reader a file name reaches, which writer a
// save-dialog entry reaches, and the type hints of the open dialog's entries.
#include <gtest/gtest.h>

#include <QString>

#include "file_formats.h"

namespace quorin {
namespace {

TEST(ShapeFormats, AFileNameReachesTheReaderOfItsExtensionInAnyCase) {
    struct Case {
        const char* Name;
        const char* Ext;  // of the row that reads it
    };
    const Case cases[] = {
        {"/d/a.obj", ".obj"},
        {"/d/a.OBJ", ".obj"},
        {"/d/a.Xml", ".xml"},
        {"/d/a.txt", ".txt"},
        {"/d/a.TXT", ".txt"},
        {"/d/a.bmp", ".bmp"},
        {"/d/a.JPG", ".jpg"},
        {"/d/a.png", ".png"},
        // Everything else is read as a sculpt map, with the TGA row's reader.
        {"/d/a.psd", ".tga"},
        {"/d/a.dae", ".tga"},
        {"/d/a", ".tga"},
        {"/d.obj/a", ".tga"},
        {"/d/.obj", ".tga"},
        {"/d/a.v2.tga", ".tga"},
        {"/d/a.obj.tga", ".tga"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TShapeFormat& f = ReadFormatOf(QString::fromLatin1(c.Name));
        EXPECT_STREQ(f.Ext, c.Ext);
        EXPECT_NE(f.Read, nullptr);
    }
}

TEST(ShapeFormats, EverySaveEntryHasAWriterAndAnIndexOutsideSavesAMap) {
    const char* const exts[] = {".tga", ".obj", ".obj", ".xml", ".dae"};
    for (int k = 1; k <= SaveFormatCount; ++k) {
        SCOPED_TRACE(k);
        const TShapeFormat& f = SaveFormat(k);
        EXPECT_STREQ(f.Ext, exts[k - 1]);
        EXPECT_NE(f.Names, nullptr);
        EXPECT_NE(f.Write, nullptr);
        EXPECT_EQ(f.Options, k == sfCollada);
    }
    EXPECT_NE(SaveFormat(sfOBJTriangles).Write, SaveFormat(sfOBJQuadrangles).Write);
    for (int outside : {-1, 0, SaveFormatCount + 1}) EXPECT_EQ(&SaveFormat(outside), &SaveFormat(sfTGA)) << outside;
}

TEST(ShapeFormats, TheOpenEntriesDetectTheTypeAndTheLastFourForceIt) {
    const int hints[] = {-7, -6, -5, -4, -3, -2, -1, 0, 1, 2, 3};
    for (int index = 1; index <= 11; ++index) EXPECT_EQ(OpenTypeHint(index), hints[index - 1]) << index;
}

}  // namespace
}  // namespace quorin
