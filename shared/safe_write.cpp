#include "safe_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <random>
#include <set>
#include <string_view>
#include <system_error>

namespace quorin {

namespace fs = std::filesystem;

namespace {

// The endings of the side names: a new file until it is renamed, and the
// second name of an old file while its set is renamed.
constexpr const char* TempEnding = ".tmp";
constexpr const char* BackupEnding = ".old";

// A name beside Target that nobody uses ("<target>.<number><Ending>"); the
// files are created exclusively, so a clash fails instead of writing into
// another writer's file.
fs::path SideName(const fs::path& Target, const char* Ending) {
    std::random_device rd;
    fs::path tmp = Target;
    tmp += "." + std::to_string(uint64_t(rd()) << 32 | rd()) + Ending;
    return tmp;
}

// True when Name is a side name SideName can give the file named Target:
// the number as std::to_string writes a 64-bit one, without a sign or a
// leading zero.
bool IsSideNameOf(std::string_view Name, std::string_view Target) {
    if (!Name.starts_with(Target) || Name.size() <= Target.size() + 1 || Name[Target.size()] != '.') return false;
    std::string_view number = Name.substr(Target.size() + 1);
    bool ending = false;
    for (const std::string_view e : {TempEnding, BackupEnding})
        if (!ending && number.ends_with(e)) {
            number.remove_suffix(e.size());
            ending = true;
        }
    if (!ending) return false;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    return error == std::errc() && end == number.data() + number.size() && number == std::to_string(value);
}

// Removes the side names of Target that saves killed part-way left in its
// folder: regular files only, never anything that merely looks alike.
void RemoveLeftovers(const fs::path& Target) {
    const std::string name = Target.filename().string();
    const fs::path dir = Target.parent_path().empty() ? fs::path(".") : Target.parent_path();
    std::vector<fs::path> leftovers;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (IsSideNameOf(it->path().filename().string(), name) && it->is_regular_file(ec) && !it->is_symlink(ec))
            leftovers.push_back(it->path());
    for (const fs::path& f : leftovers) fs::remove(f, ec);
}

std::string ErrnoText(int Error) { return std::generic_category().message(Error); }

// The file a chain of symbolic links ends at (the name itself when it is no
// link); the link's target need not exist yet.
bool FollowLinks(const fs::path& FileName, fs::path& Target, std::string& Why) {
    Target = FileName;
    std::error_code ec;
    for (int hops = 0; fs::is_symlink(fs::symlink_status(Target, ec)); ++hops) {
        if (hops == 40) {
            Why = "too many levels of symbolic links";
            return false;
        }
        const fs::path next = fs::read_symlink(Target, ec);
        if (ec) {
            Why = ec.message();
            return false;
        }
        Target = next.is_absolute() ? next : Target.parent_path() / next;
    }
    return true;
}

// Makes what was written to Fd or to the folder Dir survive a power cut.
// Files and folders that cannot be synced (special file systems) are no error.
bool SyncFile(int Fd) { return fsync(Fd) == 0 || errno == EINVAL || errno == EROFS; }
bool SyncFolder(const fs::path& Dir) {
    // A folder the user may write but not list cannot be opened; its entry
    // reaches the disk with the file system's next flush.
    const int fd = open(Dir.empty() ? "." : Dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return true;
    const bool ok = SyncFile(fd);
    close(fd);
    return ok;
}

struct TPending {
    fs::path Target;  // the file replaced (the end of any link chain)
    fs::path Temp;    // the new content, until renamed
    fs::path Backup;  // a second name of the old file while the set is renamed
    bool Exists = false;
    fs::perms Mode = fs::perms::none;
};

bool Check(const fs::path& FileName, TPending& P, std::string& Why) {
    if (!FollowLinks(FileName, P.Target, Why)) return false;
    std::error_code ec;
    const fs::file_status st = fs::status(P.Target, ec);
    P.Exists = st.type() != fs::file_type::not_found;
    P.Mode = st.permissions();
    if (P.Exists && st.type() != fs::file_type::regular) {
        Why = "not a regular file";
        return false;
    }
    if (P.Exists && (st.permissions() & fs::perms::owner_write) == fs::perms::none) {
        Why = "the file is read-only";
        return false;
    }
    return true;
}

bool WriteTemp(const TSafeWriter& Write, TPending& P, std::string& Why) {
    P.Temp = SideName(P.Target, TempEnding);
    std::FILE* f = std::fopen(P.Temp.c_str(), "wbx");
    if (!f) {
        Why = "cannot create a file in its folder: " + ErrnoText(errno);
        P.Temp.clear();
        return false;
    }
    errno = 0;
    bool ok = Write(f);
    ok = std::fflush(f) == 0 && ok;
    ok = ok && SyncFile(fileno(f));
    const int writeError = errno;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) Why = writeError ? ErrnoText(writeError) : "the content could not be written";
    // Keep the mode the user gave the file.
    std::error_code ec;
    if (ok && P.Exists) fs::permissions(P.Temp, P.Mode, ec);
    return ok;
}

void Remove(fs::path& File) {
    std::error_code ec;
    if (!File.empty()) fs::remove(File, ec);
    File.clear();
}

}  // namespace

bool WriteFilesSafely(const std::vector<TSafeFile>& Files, std::string& Why) {
    std::vector<TPending> set(Files.size());
    const auto fail = [&](size_t K, const std::string& Reason) {
        Why = Files.size() > 1 ? Files[K].FileName.string() + ": " + Reason : Reason;
        for (TPending& p : set) Remove(p.Temp);
        return false;
    };
    std::string reason;
    for (size_t k = 0; k < Files.size(); ++k)
        if (!Check(Files[k].FileName, set[k], reason)) return fail(k, reason);
    for (size_t k = 0; k < Files.size(); ++k) {
        if (!WriteTemp(Files[k].Write, set[k], reason)) return fail(k, reason);
        if (SafeWriteStepHook) SafeWriteStepHook(TSafeWriteStep::Written, set[k].Target);
    }

    // The old files keep a second name until every new one is in place, so a
    // rename that fails half-way puts the set back as it was.
    for (TPending& p : set)
        if (p.Exists && Files.size() > 1) {
            p.Backup = SideName(p.Target, BackupEnding);
            if (link(p.Target.c_str(), p.Backup.c_str()) != 0) p.Backup.clear();
        }
    std::error_code ec;
    for (size_t k = 0; k < set.size(); ++k) {
        fs::rename(set[k].Temp, set[k].Target, ec);
        if (!ec) {
            if (SafeWriteStepHook) SafeWriteStepHook(TSafeWriteStep::Renamed, set[k].Target);
            continue;
        }
        reason = ec.message();
        for (size_t b = 0; b < k; ++b) {
            if (!set[b].Backup.empty()) {
                fs::rename(set[b].Backup, set[b].Target, ec);
                if (!ec) set[b].Backup.clear();
            } else if (!set[b].Exists) {
                fs::remove(set[b].Target, ec);
            }
        }
        for (size_t b = k; b < set.size(); ++b) Remove(set[b].Temp);
        for (TPending& p : set) Remove(p.Backup);
        Why = Files.size() > 1 ? Files[k].FileName.string() + ": " + reason : reason;
        return false;
    }
    std::set<fs::path> folders;
    for (TPending& p : set) {
        p.Temp.clear();
        Remove(p.Backup);
        RemoveLeftovers(p.Target);
        folders.insert(p.Target.parent_path());
    }
    bool synced = true;
    for (const fs::path& dir : folders) synced = SyncFolder(dir) && synced;
    if (!synced) Why = "the folder could not be flushed to the disk";
    return synced;
}

bool WriteFileSafely(const fs::path& FileName, const TSafeWriter& Write, std::string& Why) {
    return WriteFilesSafely({{FileName, Write}}, Why);
}

TSafeWriter BytesWriter(std::string_view Bytes) {
    return [Bytes](std::FILE* File) { return std::fwrite(Bytes.data(), 1, Bytes.size(), File) == Bytes.size(); };
}

bool WriteFileSafely(const fs::path& FileName, std::string_view Bytes) {
    std::string why;
    return WriteFileSafely(FileName, BytesWriter(Bytes), why);
}

}  // namespace quorin
