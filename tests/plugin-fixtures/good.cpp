// A plug-in that qualifies: type 1, and a run that makes a 2 x 2 plane.
#include "uPluginDef.h"

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return u" Good , 1 "; }

QU7_EXPORT void PluginExecQU7(quorin::TPluginPathRef, quorin::TCS* CS) noexcept {
    CS->ScType = quorin::SCTYPE_PLANE;
    CS->CPMaxI = 2;
    CS->CPMaxJ = 2;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) CS->CP[i][j] = {i - 0.5, j - 0.5, 0.25};
}
