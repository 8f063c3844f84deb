// A simulation plug-in of type 51, as a third party would write one: it reads
// its loop count from the settings file the host's dialog wrote, lowers every
// unlocked particle by 1/1024 at each step (taking 10 ms, so a test can watch
// the progress and cancel), and in its finishing call writes the particles of
// a plane back into the shape.
#include <chrono>
#include <thread>

#include "ini_file.h"
#include "uPluginDef.h"
#include "utf16_text.h"

using quorin::TCS;
using quorin::TPDAr;
using quorin::TPrm51;

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return u"Cloth,51"; }

QU7_EXPORT void PluginExecQU71(quorin::TPluginPathRef PathRef, TCS*, TPDAr*, TPrm51* Params) noexcept {
    try {
        const quorin::TMemIniFile ini(quorin::Utf16ToUtf8(*PathRef), quorin::TIniAccess::ReadOnly);
        Params->Cloth_k0 = ini.ReadFloat("Setup", "ClothK0", 0.15);
        Params->Cloth_k1 = ini.ReadFloat("Setup", "ClothK1", 0.25);
        Params->Cloth_c = ini.ReadFloat("Setup", "ClothC", 5.0);
        Params->Cloth_t0 = ini.ReadInteger("Setup", "ClothT0", 2000);
        Params->Cloth_Method = ini.ReadInteger("Setup", "ClothMethod", 0);
    } catch (...) {
        Params->Cloth_t0 = 0;
    }
}

QU7_EXPORT void PluginExecQU72(TCS*, TPDAr* Particles, TPrm51*) noexcept {
    for (quorin::TPD& p : *Particles)
        if (!p.R) p.KP0[2] -= 1.0 / 1024;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

QU7_EXPORT void PluginExecQU73(TCS* CS, TPDAr* Particles) noexcept {
    if (CS->ScType != quorin::SCTYPE_PLANE || Particles->Length() != CS->CPMaxI * CS->CPMaxJ) return;
    for (int j = 0; j < CS->CPMaxJ; ++j)
        for (int i = 0; i < CS->CPMaxI; ++i) CS->CP[i][j] = (*Particles)[i + j * CS->CPMaxI].KP0;
}
