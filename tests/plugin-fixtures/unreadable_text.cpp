// A name text without a terminator that runs into a page nobody may read:
// well inside the host's bound, the scan for the terminator meets the page.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

#include "uPluginDef.h"

QU7_EXPORT const char16_t* PluginNameQU7() noexcept {
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    void* two = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (two == MAP_FAILED) return nullptr;
    char* base = static_cast<char*>(two);
    mprotect(base + page, page, PROT_NONE);
    constexpr std::size_t units = 16;
    auto* text = reinterpret_cast<char16_t*>(base + page) - units;
    for (std::size_t k = 0; k < units; ++k) text[k] = u'a';
    return text;
}
