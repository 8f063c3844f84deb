// An unquoted name with a blank splits into three fields: refused.
#include "uPluginDef.h"

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return u"Bad Name,53"; }
