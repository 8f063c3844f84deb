// A name whose terminator lies just past the host's bound: refused.
#include <array>

#include "uPluginDef.h"

namespace {
const auto LongName = [] {
    std::array<char16_t, quorin::PluginNameMax + 1> text{};
    text.fill(u'a');
    text[5] = u',';
    text[6] = u'1';
    text.back() = u'\0';
    return text;
}();
}  // namespace

QU7_EXPORT const char16_t* PluginNameQU7() noexcept { return LongName.data(); }
