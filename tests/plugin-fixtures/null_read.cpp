// A name entry that reads through a null pointer.
#include "uPluginDef.h"

QU7_EXPORT const char16_t* PluginNameQU7() noexcept {
    const char16_t* volatile nowhere = nullptr;
    static char16_t first;
    first = *nowhere;
    return &first;
}
