// The program's own shape files and what their writers share.
#pragma once

#include <string>

namespace quorin {

// Written as the author of the XML and COLLADA documents; empty unless set.
inline std::string AuthorText;

}  // namespace quorin
