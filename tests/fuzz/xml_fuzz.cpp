// The native XML document.
#include "FuzzSupport.h"
#include "uFileIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace quorin;
    const auto file = fuzz::PutFile("in.xml", fuzz::AsText(Data, Size));
    TCS& cs = fuzz::Shape();
    // Even lengths pass true and odd lengths false, so both settings of the third argument get
    // fuzzed.
    CSLoadFromXML(cs, file, Size % 2 == 0);
    fuzz::CheckShape(cs);
    return 0;
}
