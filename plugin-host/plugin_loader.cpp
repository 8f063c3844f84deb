/*
 * Finds plug-in libraries in a folder, has the probe identify them, and loads with dlopen those
 * that named themselves, recording each in the parallel tables whose position is the plug-in
 * index. PluginLoad first empties the tables through PluginFree. It then lists and sorts the
 * candidates, probes them all at once, and for each named answer splits the text, opens the
 * library and checks the name export before appending. All four tables grow in one step, so
 * PluginIndexValid checks only PluginHandles, and the other lookups rely on the tables' equal
 * length.
 */
#include "plugin_loader.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "uFMXUtils.h"

namespace quorin {

namespace fs = std::filesystem;

namespace {

// Every code unit up to and including the space counts as blank, control characters too.
bool Blank(char16_t c) { return c <= u' '; }

// Optional sign and decimal digits only, within the 32-bit range.
std::optional<int32_t> DecimalInt32(std::u16string_view Text) {
    bool negative = false;
    if (!Text.empty() && (Text[0] == u'-' || Text[0] == u'+')) {
        negative = Text[0] == u'-';
        Text.remove_prefix(1);
    }
    if (Text.empty()) return std::nullopt;
    int64_t v = 0;
    for (char16_t c : Text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        v = v * 10 + (c - u'0');
        // The bound INT32_MAX + 1 lets "-2147483648" through, since 2147483648 is negated to
        // INT32_MIN, while "+2147483648" is refused below. Stopping early keeps v from overflowing
        // on a long run of digits.
        if (v > int64_t(INT32_MAX) + 1) return std::nullopt;
    }
    if (negative) v = -v;
    if (v > INT32_MAX) return std::nullopt;
    return int32_t(v);
}

template <class F>
F Export(void* Handle, const char* Name) {
    // dlsym answers null for a missing export, so such an entry stays null.
    return reinterpret_cast<F>(dlsym(Handle, Name));
}

// Empty when it cannot be told.
fs::path ExecutableFolder() {
    std::error_code ec;
    // Reads the Linux link to the running executable; any error gives the empty path.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// Regular files ending in ".so" (not "x.so.1", not a directory), by name.
std::vector<fs::path> Candidates(const fs::path& Folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    // A listing error ends the loop and keeps what was gathered. The length test rejects a file
    // named just ".so". is_regular_file follows symbolic links, and its own error code makes an
    // unreadable entry count as not regular.
    for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code typeEc;
        if (name.size() > 3 && name.ends_with(".so") && it->is_regular_file(typeEc)) files.push_back(it->path());
    }
    // Sorting makes the indices the same from run to run for an unchanged folder.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

fs::path PluginFolder() {
    if (const char* dir = std::getenv("QUORIN7_PLUGIN_DIR"); dir && *dir) return dir;
    return ExecutableFolder();
}

fs::path PluginProbeProgram() {
    if (const char* probe = std::getenv("QUORIN7_PLUGIN_PROBE"); probe && *probe) return probe;
    const fs::path folder = ExecutableFolder();
    return folder.empty() ? fs::path() : folder / PluginProbeName;
}

// For example, text "a""b", c, gives three fields: a"b, c and an empty one. "a,,b" gives a, an
// empty field and b. An unclosed quote runs to the end. A comma between fields is optional, so "x
// y" gives the two fields x and y.
std::vector<std::u16string> CommaTextSplit(std::u16string_view Text) {
    std::vector<std::u16string> fields;
    const std::size_t n = Text.size();
    std::size_t p = 0;
    const auto skipBlanks = [&] {
        while (p < n && Blank(Text[p])) ++p;
    };
    skipBlanks();
    while (p < n) {
        std::u16string field;
        if (Text[p] == u'"') {
            for (++p; p < n; ++p) {
                if (Text[p] != u'"') {
                    field += Text[p];
                } else if (p + 1 < n && Text[p + 1] == u'"') {
                    field += u'"';
                    ++p;
                } else {
                    ++p;
                    break;
                }
            }
        } else {
            const std::size_t begin = p;
            while (p < n && !Blank(Text[p]) && Text[p] != u',') ++p;
            field.assign(Text.substr(begin, p - begin));
        }
        fields.push_back(std::move(field));
        skipBlanks();
        if (p < n && Text[p] == u',') {
            if (p + 1 == n) fields.emplace_back();
            ++p;
            skipBlanks();
        }
    }
    return fields;
}

std::optional<TPluginName> PluginNameSplit(std::u16string_view Text) {
    std::vector<std::u16string> fields = CommaTextSplit(Text);
    if (fields.size() != 2) return std::nullopt;
    // A bad type becomes 0, which has no dialog row, so the plug-in is listed but refused.
    return TPluginName{std::move(fields[0]), DecimalInt32(fields[1]).value_or(0)};
}

std::string PluginSettingsName(const fs::path& LibraryFile) {
    std::string name = LibraryFile.filename().string();
    if (name.ends_with(".so")) name.resize(name.size() - 3);
    return name;
}

std::vector<TPluginFailure> PluginLoad(QStringList& Names, const fs::path& Folder, const TPluginProbe& Probe) {
    // Emptying first closes the old handles, so a second load does not append to the previous
    // tables.
    PluginFree();
    const std::vector<fs::path> files = Candidates(Folder);
    TPluginProbe probe = Probe;
    if (probe.Program.empty()) probe.Program = PluginProbeProgram();
    const std::vector<TPluginProbeAnswer> answers = PluginProbeAll(files, probe);
    std::vector<TPluginFailure> failures;
    for (std::size_t k = 0; k < files.size(); ++k) {
        const TPluginProbeAnswer& answer = answers[k];
        // PluginProbeAll answers once per file in order, so k indexes both vectors.
        if (answer.Kind == TPluginProbeAnswer::Failed) failures.push_back({files[k], answer.Why});
        if (answer.Kind != TPluginProbeAnswer::Named) continue;
        std::optional<TPluginName> name = PluginNameSplit(answer.Text);
        if (!name) continue;
        // RTLD_LOCAL keeps this library's symbols from resolving other libraries' references.
        void* handle = dlopen(files[k].c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) continue;
        // Still a plug-in: the file may have been replaced since it answered.
        if (!dlsym(handle, PluginNameExport)) {
            dlclose(handle);
            continue;
        }
        // The four tables and Names grow together, so a name's position in Names is its index when
        // the caller passed Names empty.
        PluginHandles.push_back(handle);
        PluginTypes.push_back(name->Type);
        PluginNames.push_back(QString::fromStdU16String(name->Name));
        PluginSettingsNames.push_back(PluginSettingsName(files[k]));
        Names.append(PluginNames.back());
    }
    return failures;
}

QString PluginFailureText(const std::vector<TPluginFailure>& Failures) {
    if (Failures.empty()) return {};
    QString text = QStringLiteral(
        "These plug-ins failed while they were being identified and were left out of the Tools menu. "
        "Remove or replace their files:");
    for (const TPluginFailure& f : Failures)
        text += u'\n' + QString::fromStdString(f.File.string()) + QStringLiteral(": ") + QString::fromStdString(f.Why);
    return text;
}

void PluginFree() {
    for (void* handle : PluginHandles) dlclose(handle);
    PluginHandles.clear();
    PluginTypes.clear();
    PluginNames.clear();
    PluginSettingsNames.clear();
}

bool PluginIndexValid(int Index) { return Index >= 0 && std::size_t(Index) < PluginHandles.size(); }

std::string PluginSettingsPath(int Index) {
    const std::string folder = GetApplicationPath();
    // Without a settings folder the name alone would land in the working folder.
    if (!PluginIndexValid(Index) || folder.empty()) return {};
    // The folder is joined to the name with no separator added here.
    return folder + PluginSettingsNames[Index] + ".ini";
}

TPluginExports PluginExports(int Index) {
    if (!PluginIndexValid(Index)) return {};
    void* handle = PluginHandles[Index];
    // The order matches TPluginExports: Exec, Init, Step, Done.
    return {Export<TPluginExecProc>(handle, PluginExecExport), Export<TPluginAnyProc>(handle, PluginInitExport),
            Export<TPluginAnyProc>(handle, PluginStepExport), Export<TPluginAnyProc>(handle, PluginDoneExport)};
}

}  // namespace quorin
