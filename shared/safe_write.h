// The program's one way of replacing a file: the new content goes to a
// temporary file beside the target, which is renamed over it only once every
// byte was written, so the file is always either the old one or the new one.
// Every writer goes through WriteFileSafely; the picture codecs reach it
// through SaveFileSafely (file_bytes.h), which only adapts it to Qt devices.
// Standard library only: the plug-ins' ini store uses it too.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace quorin {

// Writes the new content into the open temporary file; false when it could not.
using TSafeWriter = std::function<bool(std::FILE* File)>;

// Runs Write on a temporary file beside FileName, then renames the temporary
// over FileName, keeping the mode of the file it replaces. False, with the old
// file untouched and no temporary left behind, when the target is not a
// regular file or is read-only, when Write answers false, or when any step
// fails (no permission, disk full); Why then says what went wrong.
bool WriteFileSafely(const std::filesystem::path& FileName, const TSafeWriter& Write, std::string& Why);

// The same for content that is already in memory.
bool WriteFileSafely(const std::filesystem::path& FileName, std::string_view Bytes);

}  // namespace quorin
