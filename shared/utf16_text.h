// UTF-16 texts as they cross the plug-in boundary (zero-terminated char16_t),
// and their conversion to and from the UTF-8 the file system uses. Standard
// library only: the host and the plug-ins convert the same way.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorin {

// Invalid sequences (unpaired surrogates, malformed UTF-8) become U+FFFD.
std::string Utf16ToUtf8(std::u16string_view Text);
std::u16string Utf8ToUtf16(std::string_view Text);

// The text at P up to its terminator, when a terminator lies within the first
// Max code units; nothing for a null P or a text without one there. Reads no
// further than the terminator or Max code units.
std::optional<std::u16string_view> BoundedText(const char16_t* P, std::size_t Max);

}  // namespace quorin
