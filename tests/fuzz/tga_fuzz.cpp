// TGA bytes through the codec's stream reader.
#include <QBuffer>
#include <QImage>

#include "FuzzSupport.h"
#include "uFMXTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    // fromRawData wraps the input without copying, so the buffer reads libFuzzer's bytes in place
    // and must not outlive Data.
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    quorin::TTGAParamsVals params;
    QImage picture;
    const quorin::TIOResult r = quorin::ReadTGAStream(buffer, params, picture);
    // Success must give a non-null picture in ARGB32, whatever pixel layout the TGA bytes
    // describe.
    if (r.Ok() && (picture.isNull() || picture.format() != QImage::Format_ARGB32)) quorin::fuzz::Fail("no picture");
    if (!r.Ok() && !picture.isNull()) quorin::fuzz::Fail("a picture from a failed read");
    return 0;
}
