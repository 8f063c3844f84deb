// A generator (type 1) built the way a library from elsewhere may be: its
// entries are not noexcept, and its run writes part of a shape, then throws.
// The key "Throw" of its settings file chooses what: empty a
// std::runtime_error, "int" a plain int (no std::exception at all).
#include <stdexcept>
#include <string>

#include "ini_file.h"
#include "uCSType.h"
#include "utf16_text.h"

#define THROWING_EXPORT extern "C" __attribute__((visibility("default")))

THROWING_EXPORT const char16_t* PluginNameQU7() { return u"Thrower,1"; }

THROWING_EXPORT void PluginExecQU7(const char16_t* const* PathRef, quorin::TCS* CS) {
    const std::string what = quorin::TMemIniFile(quorin::Utf16ToUtf8(*PathRef), quorin::TIniAccess::ReadOnly)
                                 .ReadString("Setup", "Throw", "");
    CS->ScType = quorin::SCTYPE_PLANE;
    CS->CPMaxI = 2;
    CS->CP[0][0] = {0.5, 0.5, 0.5};
    if (what == "int") throw 42;
    throw std::runtime_error("no polyhedron fits these settings");
}
