// A name with a blank inside, quoted: it stays one field.
#include "uPluginDef.h"

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return u"\"Quoted Name\",53"; }
