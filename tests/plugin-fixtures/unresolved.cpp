// A library that needs a symbol nothing provides: it cannot load.
#include "uPluginDef.h"

extern "C" const char16_t* QuorinFixtureMissingSymbol();

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return QuorinFixtureMissingSymbol(); }
