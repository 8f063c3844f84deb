// What both delivered plug-ins share: their names, what they export, which
// bytes of the host's shape they write and that they never write their
// settings file.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>
#include <vector>

#include "PluginLibrary.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Each delivered library with the name it must answer and the settings it is run with; every test
// below loops over all entries.
struct Delivered {
    const char* file;
    std::u16string_view name;
    std::string defaults;               // the settings a missing file stands for
    std::vector<std::string> settings;  // a few runs that differ in grid size and kind
};

// Setting strings are the lines after "[Setup]", which the tests add themselves. The last entry of
// each list must end with a newline, because ReadTheirSettingsFileWithoutWritingIt appends
// "Extra=yes" straight after it.
const Delivered kDelivered[] = {
    {"libFacetry.so",
     u"Polyhedron,1",
     "Type=0\nSize=10\n",
     {"Type=0\nSize=10\n", "Type=10\nSize=3\n", "Type=16\nSize=-4\n"}},
    {"libTreadway.so",
     u"Stairs,2",
     "AR=0\nType=0\nSteps=16\nSleeveHeight=0\nSleeveWidth=2\n",
     {"AR=0\n", "AR=2\nType=1\nSteps=4\n", "AR=4\nType=3\nSteps=64\nSleeveHeight=16\n",
      "AR=3\nType=2\nSteps=5\nSleeveWidth=16\n"}},
};

// Runs a shell command and keeps only its standard output, read in 4096-byte chunks until fread
// returns 0. If popen fails, the result is empty, so a caller's comparison fails instead of
// crashing.
std::string CommandOutput(const std::string& Command) {
    std::string out;
    if (FILE* p = popen(Command.c_str(), "r")) {
        std::array<char, 4096> buf;
        while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
        pclose(p);
    }
    return out;
}

// The names of the library's defined dynamic symbols.
std::set<std::string> ExportedSymbols(const fs::path& File) {
    std::set<std::string> names;
    // nm prints address, type letter and name on each line, so the name is whatever follows the
    // last space; lines without a space add nothing.
    std::istringstream lines(CommandOutput("nm -D --defined-only '" + File.string() + "'"));
    for (std::string line; std::getline(lines, line);) {
        const auto blank = line.find_last_of(' ');
        if (blank != std::string::npos) names.insert(line.substr(blank + 1));
    }
    return names;
}

TEST(DeliveredPlugins, AnswerTheirNamesAndExportNothingElse) {
    for (const Delivered& d : kDelivered) {
        SCOPED_TRACE(d.file);
        const test::PluginLibrary lib(d.file);
        ASSERT_TRUE(lib.Loaded()) << dlerror();
        EXPECT_EQ(std::u16string_view(lib.Name()), d.name);
        // The set must match exactly, so any other defined dynamic symbol fails the test, whatever
        // library it came from.
        EXPECT_EQ(ExportedSymbols(test::BuiltPlugin(d.file)),
                  (std::set<std::string>{"PluginExecQU7", "PluginNameQU7"}));
        // Standard library only: neither Qt nor the host.
        const std::string needed = CommandOutput("readelf -d '" + test::BuiltPlugin(d.file).string() + "'");
        // readelf -d lists the dynamic section, including its NEEDED libraries; the text must
        // mention libc.so and must not contain "Qt" anywhere.
        EXPECT_NE(needed.find("libc.so"), std::string::npos) << needed;
        EXPECT_EQ(needed.find("Qt"), std::string::npos) << needed;
    }
}

// Every byte but the stitching type, the grid size and the used points keeps
// what the host left there; every used point is written.
TEST(DeliveredPlugins, WriteOnlyTypeSizeAndUsedPoints) {
    // Every byte outside the allowed ranges is compared with this value. The check therefore
    // relies on NewGarbageCS(Sentinel) starting every byte of the shape at it.
    constexpr unsigned char Sentinel = 0xA5;
    test::TempDir dir;
    for (const Delivered& d : kDelivered) {
        const test::PluginLibrary lib(d.file);
        ASSERT_TRUE(lib.Loaded()) << dlerror();
        for (const std::string& s : d.settings) {
            SCOPED_TRACE(std::string(d.file) + " with " + s);
            test::WriteFileText(dir / "p.ini", "[Setup]\n" + s);
            auto cs = test::NewGarbageCS(Sentinel);
            lib.Run(dir / "p.ini", *cs);
            // The size is checked before the loops below use it to index CP and to mark bytes.
            ASSERT_GE(cs->CPMaxI, 2);
            ASSERT_LE(cs->CPMaxI, 257);
            ASSERT_GE(cs->CPMaxJ, 2);
            ASSERT_LE(cs->CPMaxJ, 257);

            // One flag per byte offset of TCS. Padding between members is never marked, so it must
            // keep the sentinel too.
            std::vector<bool> mayChange(sizeof(TCS), false);
            // Turns a member's address into its offset from the start of the shape and marks n
            // bytes from there.
            const auto allow = [&](const void* p, std::size_t n) {
                const std::size_t at =
                    static_cast<const unsigned char*>(p) - reinterpret_cast<unsigned char*>(cs.get());
                std::fill_n(mayChange.begin() + at, n, true);
            };
            allow(&cs->ScType, sizeof cs->ScType);
            allow(&cs->CPMaxI, sizeof cs->CPMaxI);
            allow(&cs->CPMaxJ, sizeof cs->CPMaxJ);
            int unwritten = 0;
            // A point whose bits still match a fresh shape's point counts as one the plug-in never
            // wrote.
            const TDbl3D untouched = test::NewGarbageCS(Sentinel)->CP[0][0];
            for (int i = 0; i < cs->CPMaxI; ++i)
                for (int j = 0; j < cs->CPMaxJ; ++j) {
                    allow(&cs->CP[i][j], sizeof(TDbl3D));
                    unwritten += test::BitIdentical(cs->CP[i][j], untouched);
                }
            EXPECT_EQ(unwritten, 0);
            const auto* bytes = reinterpret_cast<const unsigned char*>(cs.get());
            std::size_t changed = 0;
            // For example, points beyond CPMaxI x CPMaxJ are unmarked, so any change to them is
            // counted here.
            for (std::size_t k = 0; k < sizeof(TCS); ++k) changed += !mayChange[k] && bytes[k] != Sentinel;
            EXPECT_EQ(changed, 0u);
        }
    }
}

TEST(DeliveredPlugins, ReadTheirSettingsFileWithoutWritingIt) {
    test::TempDir dir;
    const fs::path file = dir / "settings.ini";
    for (const Delivered& d : kDelivered) {
        SCOPED_TRACE(d.file);
        const test::PluginLibrary lib(d.file);
        ASSERT_TRUE(lib.Loaded()) << dlerror();
        // Neither normalised nor touched: comments, blanks, other sections.
        const std::string text = "; kept as written\n[Other]\nx = 1\n\n[Setup]\n" + d.settings.back() + "Extra=yes";
        test::WriteFileText(file, text);
        // The file's time is moved far into the past, so that rewriting it, even with the same
        // text, shows as a newer write time.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 400);
        fs::last_write_time(file, old);
        auto cs = test::NewGarbageCS();
        lib.Run(file, *cs);
        EXPECT_EQ(test::ReadFileText(file), text);
        EXPECT_EQ(fs::last_write_time(file), old);
        // Only the settings file may be in the folder, so a backup or temporary file would fail
        // the test.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
    }
}

// A missing file, or no path at all, gives the defaults and creates nothing.
TEST(DeliveredPlugins, MissingSettingsGiveTheDefaults) {
    test::TempDir dir;
    for (const Delivered& d : kDelivered) {
        SCOPED_TRACE(d.file);
        const test::PluginLibrary lib(d.file);
        ASSERT_TRUE(lib.Loaded()) << dlerror();
        test::WriteFileText(dir / "defaults.ini", "[Setup]\n" + d.defaults);
        auto expected = test::NewGarbageCS();
        // The reference shape comes from writing the defaults out explicitly.
        lib.Run(dir / "defaults.ini", *expected);

        auto missing = test::NewGarbageCS();
        lib.Run(dir / "none.ini", *missing);
        EXPECT_FALSE(fs::exists(dir / "none.ini"));
        auto noPath = test::NewGarbageCS();
        // A null pointer in place of the path text is the "no path at all" case.
        lib.Exec(nullptr, noPath.get());
        // The whole shape is compared, so this relies on each NewGarbageCS() call filling the
        // bytes the plug-in leaves alone in the same way.
        for (const TCS* cs : {missing.get(), noPath.get()})
            EXPECT_EQ(std::memcmp(static_cast<const void*>(cs), expected.get(), sizeof(TCS)), 0);
    }
}

}  // namespace
}  // namespace quorin
