// A modifier (type 10) whose name holds an "&" and whose run the test chooses
// through the key "Script" of its settings file, which the host's dialog
// keeps: empty moves every used point by 1/8 along x; "size", "type" and
// "nan" spoil the result in one way each; "wait" moves the points, then
// leaves the file <settings>.written and holds the run until the test leaves
// <settings>.release (30 s at most, so a failed test cannot hang).
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "ini_file.h"
#include "uPluginDef.h"
#include "utf16_text.h"

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return u"\"Rough & Ready\",10"; }

QU7_EXPORT void PluginExecQU7(quorin::TPluginPathRef PathRef, quorin::TCS* CS) noexcept {
    try {
        const std::string path = quorin::Utf16ToUtf8(*PathRef);
        const std::string script =
            quorin::TMemIniFile(path, quorin::TIniAccess::ReadOnly).ReadString("Setup", "Script", "");
        for (int i = 0; i < CS->CPMaxI; ++i)
            for (int j = 0; j < CS->CPMaxJ; ++j) CS->CP[i][j][0] += 0.125;
        if (script == "size") CS->CPMaxI = 258;
        if (script == "type") CS->ScType = quorin::TScType(7);
        if (script == "nan") CS->CP[1][1][1] = std::nan("");
        if (script == "wait") {
            std::ofstream(path + ".written").put('1');
            const std::filesystem::path release = path + ".release";
            for (int k = 0; k < 3000 && !std::filesystem::exists(release); ++k)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    } catch (...) {
    }
}
