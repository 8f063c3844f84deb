// The legacy lathe-profile text.
#include "FuzzSupport.h"
#include "uFileIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace quorin;
    const auto file = fuzz::PutFile("in.txt", fuzz::AsText(Data, Size));
    TCS& cs = fuzz::Shape();
    CSLoadFromTXT(cs, file);
    // CSLoadFromTXT's result is not looked at: read or refused, the text must leave a usable
    // shape.
    fuzz::CheckShape(cs);
    return 0;
}
