#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

#include "ImageTestSupport.h"
#include "uFMXBitmapEx.h"

namespace quorin {
namespace {

using test::CodecPicture;
using test::Opaque;
using test::ReadAll;
using test::SamePixels;
using test::WriteAll;

TEST(BitmapEx, CodecIsChosenByExtensionWithoutRegardToCase) {
    struct Case {
        const char* Name;
        TFileExtKind Kind;
    };
    for (const Case& c :
         {Case{"a.jpg", fekPlatform}, Case{"a.JPEG", fekPlatform}, Case{"/d/a.Png", fekPlatform},
          Case{"a.bmp", fekPlatform}, Case{"a.psd", fekPSD}, Case{"PICTURE.TGA", fekTGA}, Case{"/d.tga/a", fekNone},
          Case{"a.gif", fekNone}, Case{"a.tif", fekNone}, Case{"a.tga.bak", fekNone}, Case{"a", fekNone}}) {
        EXPECT_EQ(TFMXBitmapEx::FileExt(QString::fromLatin1(c.Name)), c.Kind) << c.Name;
    }
}

TEST(BitmapEx, FreshWrapperDefaults) {
    const TFMXBitmapEx empty;
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty.Author, QStringLiteral("PELMO PROJECT"));
    EXPECT_TRUE(empty.hasAlpha);
    const TFMXBitmapEx sized(4, 3);
    EXPECT_EQ(sized.size(), QSize(4, 3));
    EXPECT_EQ(sized.format(), QImage::Format_ARGB32);
}

// A new picture is transparent black, whatever the memory it was given held
// before: a picture just freed there is the likely neighbour.
TEST(BitmapEx, SizedWrapperStartsTransparentBlack) {
    for (const QSize size : {QSize(1, 1), QSize(4, 3), QSize(64, 64), QSize(300, 200)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        for (int round = 0; round < 3; ++round) {
            {
                QImage used(size, QImage::Format_ARGB32);
                used.fill(0xFFFFFFFFu);
            }
            const TFMXBitmapEx fresh(size.width(), size.height());
            ASSERT_EQ(fresh.size(), size);
            const uchar* bytes = fresh.constBits();
            EXPECT_TRUE(std::all_of(bytes, bytes + fresh.sizeInBytes(), [](uchar b) { return b == 0; }));
        }
    }
}

class BitmapExFiles : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const QString& Name) const { return dir.filePath(Name); }
};

// Each codec behind the wrapper, with what it keeps of a picture whose
// transparent pixels carry colour.
TEST_F(BitmapExFiles, RoundTripThroughEveryCodec) {
    const QImage picture = CodecPicture(64, 16);
    enum Keeps { Exact, Colours, SizeOnly };
    struct Case {
        const char* Name;
        bool HasAlpha;
        Keeps Kept;
    };
    for (const Case& c : {Case{"a.tga", true, Exact}, Case{"b.TGA", false, Colours}, Case{"c.png", true, Exact},
                          Case{"d.psd", true, Colours}, Case{"e.bmp", true, Colours}, Case{"f.jpg", true, SizeOnly}}) {
        SCOPED_TRACE(c.Name);
        TFMXBitmapEx out(picture);
        out.hasAlpha = c.HasAlpha;
        const QString file = Path(QString::fromLatin1(c.Name));
        const TIOResult w = out.SaveToFileEx(file);
        ASSERT_TRUE(w.Ok()) << w.Message.toStdString();
        TFMXBitmapEx in;
        const TIOResult r = in.LoadFromFileEx(file, 0);
        ASSERT_TRUE(r.Ok()) << r.Message.toStdString();
        EXPECT_EQ(in.format(), QImage::Format_ARGB32);
        if (c.Kept == SizeOnly) {
            EXPECT_EQ(in.size(), picture.size());
        } else {
            EXPECT_TRUE(SamePixels(in, c.Kept == Exact ? picture : Opaque(picture)));
        }
    }
}

TEST_F(BitmapExFiles, AuthorComesFromTgaFilesOnly) {
    TFMXBitmapEx out(CodecPicture(8, 8));
    out.Author = QStringLiteral("PELMO PROJECT Ver.3.0");
    ASSERT_TRUE(out.SaveToFileEx(Path(QStringLiteral("map.tga"))).Ok());
    ASSERT_TRUE(out.SaveToFileEx(Path(QStringLiteral("map.png"))).Ok());

    TFMXBitmapEx in;
    ASSERT_TRUE(in.LoadFromFileEx(Path(QStringLiteral("map.tga")), 0).Ok());
    EXPECT_EQ(in.Author, QStringLiteral("PELMO PROJECT Ver.3.0"));

    TFMXBitmapEx png;
    ASSERT_TRUE(png.LoadFromFileEx(Path(QStringLiteral("map.png")), 0).Ok());
    EXPECT_EQ(png.Author, QStringLiteral("PELMO PROJECT"));

    // A TGA without an extension area leaves the author empty.
    QByteArray bare(18, '\0');
    bare[2] = 2;
    bare[12] = 1;
    bare[14] = 1;
    bare[16] = 24;
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("bare.tga")), bare + QByteArray(3, '\x40')));
    TFMXBitmapEx noFooter;
    ASSERT_TRUE(noFooter.LoadFromFileEx(Path(QStringLiteral("bare.tga")), 0).Ok());
    EXPECT_TRUE(noFooter.Author.isEmpty());
}

TEST_F(BitmapExFiles, FailedLoadsLeaveThePictureEmpty) {
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("garbage.png")), "this is not a picture"));
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("some.gif")), "GIF89a"));
    // A real PNG cut short: its codec knows it and cannot decode it.
    const QString whole = Path(QStringLiteral("whole.png"));
    ASSERT_TRUE(TFMXBitmapEx(CodecPicture(30, 30)).SaveToFileEx(whole).Ok());
    ASSERT_TRUE(WriteAll(Path(QStringLiteral("cut.png")), ReadAll(whole).left(100)));
    struct Case {
        const char* Name;
        TIOStatus Status;
    };
    for (const Case& c : {Case{"missing.png", TIOStatus::Failed}, Case{"missing.tga", TIOStatus::Failed},
                          Case{"missing.psd", TIOStatus::Failed}, Case{"cut.png", TIOStatus::Failed},
                          Case{"garbage.png", TIOStatus::Unsupported}, Case{"some.gif", TIOStatus::Unsupported}}) {
        SCOPED_TRACE(c.Name);
        TFMXBitmapEx bmp(5, 5);
        bmp.Author = QStringLiteral("kept");
        const TIOResult r = bmp.LoadFromFileEx(Path(QString::fromLatin1(c.Name)), 0);
        EXPECT_EQ(r.Status, c.Status);
        EXPECT_FALSE(r.Message.isEmpty());
        EXPECT_TRUE(bmp.isNull());
        if (!QString::fromLatin1(c.Name).endsWith(QLatin1String(".tga"))) {
            EXPECT_EQ(bmp.Author, QStringLiteral("kept"));
        }
    }
}

TEST_F(BitmapExFiles, WritesAreReportedOrSkipped) {
    const TFMXBitmapEx bmp(CodecPicture(8, 8));
    EXPECT_EQ(bmp.SaveToFileEx(Path(QStringLiteral("x.gif"))).Status, TIOStatus::Unsupported);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("x.gif"))));

    ASSERT_TRUE(WriteAll(Path(QStringLiteral("plain")), "x"));
    for (const char* name : {"plain/x.png", "plain/x.tga", "plain/x.psd"}) {
        const TIOResult r = bmp.SaveToFileEx(Path(QString::fromLatin1(name)));
        EXPECT_EQ(r.Status, TIOStatus::Failed) << name;
        EXPECT_FALSE(r.Message.isEmpty()) << name;
    }
}

TEST_F(BitmapExFiles, AngleRotatesTgaAndPsdPictures) {
    TFMXBitmapEx out(CodecPicture(6, 2));
    for (const char* name : {"r.tga", "r.psd", "r.png"}) {
        SCOPED_TRACE(name);
        const QString file = Path(QString::fromLatin1(name));
        ASSERT_TRUE(out.SaveToFileEx(file).Ok());
        TFMXBitmapEx straight, turned;
        ASSERT_TRUE(straight.LoadFromFileEx(file, 0).Ok());
        ASSERT_TRUE(turned.LoadFromFileEx(file, 90).Ok());
        EXPECT_EQ(straight.size(), QSize(6, 2));
        EXPECT_EQ(turned.size(), TFMXBitmapEx::FileExt(file) == fekPlatform ? QSize(6, 2) : QSize(2, 6));
    }
}

}  // namespace
}  // namespace quorin
