// Reading a whole file into memory with a size limit. Standard library only:
// the plug-ins use it too. Files are replaced through safe_write.h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace quorin {

// Whether a file name holds a NUL byte. The system (and Qt) would take it only
// up to there, for another file or the folder, so such a name names no file.
bool HoldsNul(const std::filesystem::path& FileName);

// Appends the file's bytes to Text. False when it cannot be read, its name
// holds a NUL, or it is larger than MaxSize bytes: such a file is not one of
// ours and is not loaded.
bool ReadWholeFile(const std::filesystem::path& FileName, std::string& Text, std::uintmax_t MaxSize);

}  // namespace quorin
