// The settings file "Setup.ini": every value must end in its range.
#include <cmath>
#include <cstdlib>

#include "FuzzSupport.h"
#include "settings.h"
#include "uReg.h"

namespace {

// The settings folder lives in the private folder.
const bool ConfigHome = [] {
    setenv("XDG_CONFIG_HOME", quorin::fuzz::Folder.Path().c_str(), 1);
    std::filesystem::create_directories(quorin::fuzz::Folder.Path() / "PELMO PROJECT/QUORIN7");
    return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using namespace quorin;
    fuzz::PutFile("PELMO PROJECT/QUORIN7/Setup.ini", fuzz::AsText(Data, Size));
    Settings = TSettings{};
    LoadReg();
    for (double v : Settings.XYZSize)
        if (!std::isfinite(v) || v < 0.01 || v > 64) fuzz::Fail("object size out of range");
    if (!std::isfinite(Settings.GridRadStep) || Settings.GridRadStep <= 0) fuzz::Fail("grid step");
    if (!std::isfinite(Settings.PreViewZoom)) fuzz::Fail("preview zoom");
    return 0;
}
