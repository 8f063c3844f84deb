// PSD bytes through the codec, which reads files.
#include <QImage>

#include "FuzzSupport.h"
#include "file_bytes.h"
#include "uFMXPSD.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace quorin;
    // The codec takes a file name, so the bytes first go to a file in the process's private
    // folder.
    const auto file = fuzz::PutFile("in.psd", fuzz::AsText(Data, Size));
    QImage picture;
    const TIOResult r = PSDLoadFrmoFile(ToQString(file), picture);
    if (r.Ok() && picture.isNull()) fuzz::Fail("no picture");
    // A failed read must leave the picture null.
    if (!r.Ok() && !picture.isNull()) fuzz::Fail("a picture from a failed read");
    return 0;
}
