// A Wavefront OBJ with its material file: the input is the OBJ's text, then
// optionally a line "#MTL" and the material file "in.mtl" it may name.
#include "FuzzSupport.h"
#include "uFileIO.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace quorin;
    const std::string_view text = fuzz::AsText(Data, Size);
    const size_t split = text.find("\n#MTL\n");
    fuzz::PutFile("in.mtl", split == std::string_view::npos ? std::string_view() : text.substr(split + 6));
    const auto file = fuzz::PutFile("in.obj", text.substr(0, split));
    TCS& cs = fuzz::Shape();
    std::filesystem::path mtl, texture;
    if (CSLoadFromOBJ(cs, file, mtl, -1) == 0 && !mtl.empty()) GetTxFileFromMTL(mtl, texture);
    fuzz::CheckShape(cs);
    return 0;
}
