// Whole files in and out: reading one into memory with a size limit, and
// replacing one without ever leaving a half-written file in its place.
// Standard library only: the plug-ins use it too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorin {

// Appends the file's bytes to Text. False when it cannot be read or is larger
// than MaxSize bytes: such a file is not one of ours and is not loaded.
bool ReadWholeFile(const std::filesystem::path& FileName, std::string& Text, std::uintmax_t MaxSize);

// Writes Bytes to a temporary file beside FileName and renames it over
// FileName, so the file is either the old one or the new one. False, with the
// old file untouched, when the target is not a regular file, is read-only, or
// any step of the write fails (no permission, disk full).
bool WriteFileSafely(const std::filesystem::path& FileName, std::string_view Bytes);

}  // namespace quorin
