// A sculpt-map image read into the shape; the first byte chooses the
// extension, the second the type hint.
#include "FuzzSupport.h"
#include "file_bytes.h"
#include "sculpt_map.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace quorin;
    static constexpr const char* Names[] = {"map.tga", "map.png", "map.bmp", "map.psd", "map.jpg"};
    if (Size < 2) return 0;
    const auto file = fuzz::PutFile(Names[Data[0] % 5], fuzz::AsText(Data + 2, Size - 2));
    TCS& cs = fuzz::Shape();
    CSLoadFromBitmap(cs, ToQString(file), int(Data[1] % 6) - 1);
    fuzz::CheckShape(cs);
    return 0;
}
