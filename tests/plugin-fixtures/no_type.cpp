// A type that is not a number: listed with type 0. It has no run entry either.
#include "uPluginDef.h"

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return u"NoType,x1"; }
