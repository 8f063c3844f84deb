// What the probe program answers the host about one library: one mark, then
// what it carries, then the end of the pipe. Both sides include this; the
// probe program sees nothing else of the host.
#pragma once

#include <cstddef>

#include "uPluginDef.h"

namespace quorin {

// The probe answers on this descriptor, never on its standard output, where
// the plug-in may write what it likes.
inline constexpr int ProbeAnswerFd = 3;

inline constexpr char ProbeNamed = 'N';       // the name text's UTF-16 code units
inline constexpr char ProbeNotAPlugin = 'S';  // nothing: no library, no name entry or no terminated text
inline constexpr char ProbeThrew = 'T';       // the exception's message, UTF-8
inline constexpr char ProbeThrewOther = 'U';  // nothing: the exception was no std::exception

// The longest exception message passed on, in bytes.
inline constexpr std::size_t ProbeWhatMax = 200;
// No answer is longer.
inline constexpr std::size_t ProbeAnswerMax = 1 + PluginNameMax * sizeof(char16_t) + ProbeWhatMax;

}  // namespace quorin
