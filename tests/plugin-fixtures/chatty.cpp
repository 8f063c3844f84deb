// A plug-in that writes to its standard output and error as it loads and as
// it is named, some of it like a name; none of it is its answer.
#include <cstdio>

#include "uPluginDef.h"

namespace {
[[gnu::constructor]] void Greet() {
    std::fputs("Chatty loaded\n", stdout);
    std::fflush(stdout);
}
}  // namespace

QU7_EXPORT const char16_t* PluginNameQU7() noexcept {
    std::fputs("Chatty,999\n", stdout);
    std::fputs("Chatty names itself\n", stderr);
    std::fflush(stdout);
    return u"Chatty,2";
}
