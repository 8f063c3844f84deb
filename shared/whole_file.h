// Reading a whole file into memory with a size limit. Standard library only:
// the plug-ins use it too. Files are replaced through safe_write.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace quorin {

// Appends the file's bytes to Text. False when it cannot be read or is larger
// than MaxSize bytes: such a file is not one of ours and is not loaded.
bool ReadWholeFile(const std::filesystem::path& FileName, std::string& Text, std::uintmax_t MaxSize);

}  // namespace quorin
