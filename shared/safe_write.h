// The program's one way of replacing files: the new content goes to a
// temporary file beside the target, reaches the disk, and is renamed over the
// target only once every byte was written, so a file is always either the old
// one or the new one, also after a power cut. A symbolic link stays a link:
// the file it points to is replaced. Several files can be replaced as one set:
// every new file is written and on the disk before the first is renamed, so
// when any step fails (a write, a full disk, a permission, a rename) none of
// them is replaced or created, and a save killed while it writes replaces
// nothing. Only a kill or a power cut during the last step, while the set's
// files are renamed into place one after another, leaves the files renamed so
// far new and the others old; the old content of each file of such a set then
// stays under a second name "<target>.<number>.old" beside it until the next
// successful save of that file. A killed save's temporary files
// ("<target>.<number>.tmp") likewise stay until then; that save removes both.
// Every writer goes through WriteFilesSafely; the picture codecs reach it
// through SaveFileSafely (file_bytes.h), which only adapts it to Qt devices.
// Standard library only: the plug-ins' ini store uses it too.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// Writes the new content into the open temporary file; false when it could not.
using TSafeWriter = std::function<bool(std::FILE* File)>;

// One file of a set and how to write it.
struct TSafeFile {
    std::filesystem::path FileName;
    TSafeWriter Write;
};

// Runs every Write on a temporary file beside its target (beside the file a
// symbolic link points to), flushes each to the disk, then renames them over
// their targets, keeping the modes of the files they replace, removes what
// killed saves of these targets left ("<target>.<number>.tmp" and the old
// files' second names "<target>.<number>.old", nothing else), and flushes the
// folders. False, with every old file untouched and no temporary left behind,
// when a target is not a regular file or is read-only, when a Write answers
// false, or when any step fails (no permission, disk full); Why then says what
// went wrong, naming the file when the set has more than one.
bool WriteFilesSafely(const std::vector<TSafeFile>& Files, std::string& Why);

// For tests that end a save part-way: when set, called with each target once
// its temporary file is complete (before any file of the set is renamed) and
// once it was renamed into place.
enum class TSafeWriteStep { Written, Renamed };
inline void (*SafeWriteStepHook)(TSafeWriteStep Step, const std::filesystem::path& Target) = nullptr;

// The same for one file.
bool WriteFileSafely(const std::filesystem::path& FileName, const TSafeWriter& Write, std::string& Why);

// The same for content that is already in memory.
bool WriteFileSafely(const std::filesystem::path& FileName, std::string_view Bytes);

// A writer that puts Bytes into the file.
TSafeWriter BytesWriter(std::string_view Bytes);

}  // namespace quorin
