// Any picture file through the bitmap wrapper; the first byte chooses the
// extension and with it the codec (the platform's for PNG, JPEG and BMP).
#include "FuzzSupport.h"
#include "file_bytes.h"
#include "picture_limit.h"
#include "uFMXBitmapEx.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace quorin;
    static constexpr const char* Names[] = {"in.png", "in.jpg", "in.bmp", "in.psd", "in.tga"};
    if (Size == 0) return 0;
    const auto file = fuzz::PutFile(Names[Data[0] % 5], fuzz::AsText(Data + 1, Size - 1));
    TFMXBitmapEx picture;
    const TIOResult r = picture.LoadFromFileEx(ToQString(file), 0);
    if (r.Ok() && PictureTooLarge(picture.width(), picture.height())) fuzz::Fail("a picture over the limit");
    if (!r.Ok() && !picture.isNull()) fuzz::Fail("a picture from a failed read");
    return 0;
}
