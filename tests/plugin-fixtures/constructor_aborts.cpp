// A library whose constructor aborts the process as it is loaded; its name
// entry is valid and never called.
#include <cstdlib>

#include "uPluginDef.h"

namespace {
[[gnu::constructor]] void AbortOnLoad() { std::abort(); }
}  // namespace

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return u"Never Named,1"; }
