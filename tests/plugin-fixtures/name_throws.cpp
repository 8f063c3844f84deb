// A name entry that is not noexcept and throws, as a library built elsewhere
// may: it must not take the editor down.
#include <stdexcept>

#define THROWING_EXPORT extern "C" __attribute__((visibility("default")))

THROWING_EXPORT const char16_t* PluginNameQU7() { throw std::runtime_error("no name table in this build"); }
