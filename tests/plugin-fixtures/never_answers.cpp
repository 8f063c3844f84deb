// A name entry that never returns.
#include <unistd.h>

#include "uPluginDef.h"

QU7_EXPORT const char16_t* PluginNameQU7() noexcept {
    for (;;) pause();
}
