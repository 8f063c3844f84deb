// A name entry that aborts the process.
#include <cstdlib>

#include "uPluginDef.h"

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { std::abort(); }
