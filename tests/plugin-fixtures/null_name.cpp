// A name entry that answers no text: refused.
#include "uPluginDef.h"

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return nullptr; }
