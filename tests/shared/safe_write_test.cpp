#include "safe_write.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "TempDir.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;
using test::ReadFileText;
using test::WriteFileText;

class SafeWrite : public ::testing::Test {
protected:
    int FilesInFolder() const {
        int n = 0;
        for (const auto& e : fs::directory_iterator(dir.Path())) n += e.path().filename() != "elsewhere";
        return n;
    }
    test::TempDir dir;
};

// A settings file or document kept elsewhere and linked in stays linked: the
// file the link points to is replaced, through relative links, chains of
// links and a link whose file does not exist yet.
TEST_F(SafeWrite, SymbolicLinksAreWrittenThrough) {
    fs::create_directory(dir / "elsewhere");
    WriteFileText(dir / "elsewhere/real.ini", "old");
    fs::create_symlink("elsewhere/real.ini", dir / "relative.ini");
    fs::create_symlink(dir / "relative.ini", dir / "chain.ini");
    fs::create_symlink(dir / "elsewhere/new.ini", dir / "dangling.ini");
    fs::permissions(dir / "elsewhere/real.ini", fs::perms::owner_read | fs::perms::owner_write);

    for (const char* link : {"relative.ini", "chain.ini"}) {
        SCOPED_TRACE(link);
        const std::string content = std::string("through ") + link;
        ASSERT_TRUE(WriteFileSafely(dir / link, content));
        EXPECT_TRUE(fs::is_symlink(dir / link));
        EXPECT_EQ(ReadFileText(dir / "elsewhere/real.ini"), content);
        EXPECT_EQ(fs::status(dir / "elsewhere/real.ini").permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write);
    }
    ASSERT_TRUE(WriteFileSafely(dir / "dangling.ini", "created"));
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.ini"));
    EXPECT_EQ(ReadFileText(dir / "elsewhere/new.ini"), "created");

    // A loop of links is refused, not followed for ever.
    fs::create_symlink(dir / "loop-b", dir / "loop-a");
    fs::create_symlink(dir / "loop-a", dir / "loop-b");
    EXPECT_FALSE(WriteFileSafely(dir / "loop-a", "x"));
    EXPECT_TRUE(fs::is_symlink(dir / "loop-a"));
}

// A set of files is replaced as one: any failure, before or during the
// renames, leaves every old file byte for byte and no temporary behind, and a
// file that did not exist before does not appear.
TEST_F(SafeWrite, ASetIsReplacedWhollyOrNotAtAll) {
    const std::vector<std::string> names = {"a.png", "a.mtl", "a.obj", "new.txt"};
    const auto reset = [&] {
        for (size_t k = 0; k + 1 < names.size(); ++k) {
            fs::remove(dir / names[k]);
            WriteFileText(dir / names[k], "old " + names[k]);
        }
        fs::remove_all(dir / names.back());
    };
    const auto writer = [](std::string Text) -> TSafeWriter {
        return [Text](std::FILE* File) { return std::fwrite(Text.data(), 1, Text.size(), File) == Text.size(); };
    };
    struct Case {
        const char* Name;
        std::function<void()> Prepare;
        std::function<bool(std::FILE*)> LastWrite;
    };
    const Case cases[] = {
        {"read-only OBJ", [&] { fs::permissions(dir / "a.obj", fs::perms::owner_read); }, nullptr},
        {"folder in the way", [&] { fs::create_directory(dir / "new.txt"); }, nullptr},
        {"writer fails", [] {}, [](std::FILE*) { return false; }},
        // Every check passed and every temporary is written when the last
        // target turns into a folder: its rename fails after the first ones
        // were done, and those are put back.
        {"rename fails half-way", [] {},
         [&](std::FILE*) {
             fs::create_directory(dir / "new.txt");
             WriteFileText(dir / "new.txt/inside", "x");
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        reset();
        c.Prepare();
        std::vector<TSafeFile> set;
        for (const std::string& n : names) set.push_back({dir / n, writer("new " + n)});
        if (c.LastWrite) set.back().Write = c.LastWrite;
        std::string why;
        EXPECT_FALSE(WriteFilesSafely(set, why));
        EXPECT_FALSE(why.empty());
        for (size_t k = 0; k + 1 < names.size(); ++k) EXPECT_EQ(ReadFileText(dir / names[k]), "old " + names[k]);
        EXPECT_FALSE(fs::is_regular_file(dir / "new.txt"));
        EXPECT_EQ(FilesInFolder(), int(names.size()) - (fs::exists(dir / "new.txt") ? 0 : 1)) << "a temporary was left";
        fs::permissions(dir / "a.obj", fs::perms::owner_read | fs::perms::owner_write);
    }

    reset();
    std::vector<TSafeFile> set;
    for (const std::string& n : names) set.push_back({dir / n, writer("new " + n)});
    std::string why;
    ASSERT_TRUE(WriteFilesSafely(set, why)) << why;
    for (const std::string& n : names) EXPECT_EQ(ReadFileText(dir / n), "new " + n);
    EXPECT_EQ(FilesInFolder(), int(names.size()));
}

// Files beside a save that only a killed save of that very name can have left
// are removed by the next save of the name that succeeds; anything that merely
// looks alike stays, and a failed save removes nothing.
TEST_F(SafeWrite, ASuccessfulSaveRemovesWhatKilledSavesOfThatNameLeft) {
    const std::vector<std::string> leftovers = {
        "doc.tga.0.tmp",
        "doc.tga.123.tmp",
        "doc.tga.18446744073709551615.tmp",
        "doc.tga.42.old",
    };
    const std::vector<std::string> lookAlikes = {
        "doc.tga.tmp",        "doc.tga..tmp",      "doc.tga.12a.tmp",  "doc.tga.-1.tmp",
        "doc.tga.+1.tmp",     "doc.tga.007.tmp",   "doc.tga.1 2.tmp",  "doc.tga.18446744073709551616.tmp",
        "doc.tga.123.TMP",    "doc.tga.123.tmpx",  "doc.tga.123.tmp~", "doc.tga.123.tmp.tmp",
        "doc.tga.123.bak",    "doc.tga.123",       "xdoc.tga.123.tmp", "doc.tg.123.tmp",
        "doc.tga-01.123.tmp", "other.tga.123.tmp", "doc.123.tmp",      "doc.tga.5.old.tmp",
    };
    WriteFileText(dir / "doc.tga", "old");
    for (const std::string& n : leftovers) WriteFileText(dir / n, "left by a killed save");
    for (const std::string& n : lookAlikes) WriteFileText(dir / n, "someone else's");
    // Only regular files: a folder or a link of the pattern is nobody's leftover.
    fs::create_directory(dir / "doc.tga.7.tmp");
    fs::create_symlink(dir / "doc.tga", dir / "doc.tga.8.tmp");

    fs::permissions(dir / "doc.tga", fs::perms::owner_read);
    std::string why;
    EXPECT_FALSE(WriteFileSafely(dir / "doc.tga", BytesWriter("new"), why));
    for (const std::string& n : leftovers) EXPECT_TRUE(fs::exists(dir / n)) << n << ": removed by a failed save";

    fs::permissions(dir / "doc.tga", fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileSafely(dir / "doc.tga", BytesWriter("new"), why)) << why;
    EXPECT_EQ(ReadFileText(dir / "doc.tga"), "new");
    for (const std::string& n : leftovers) EXPECT_FALSE(fs::exists(dir / n)) << n;
    for (const std::string& n : lookAlikes) EXPECT_EQ(ReadFileText(dir / n), "someone else's") << n;
    EXPECT_TRUE(fs::is_directory(dir / "doc.tga.7.tmp"));
    EXPECT_TRUE(fs::is_symlink(dir / "doc.tga.8.tmp"));

    // Through a link the leftovers lie beside the file it points to.
    fs::create_directory(dir / "elsewhere");
    WriteFileText(dir / "elsewhere/real.ini", "old");
    WriteFileText(dir / "elsewhere/real.ini.99.tmp", "left by a killed save");
    fs::create_symlink("elsewhere/real.ini", dir / "link.ini");
    ASSERT_TRUE(WriteFileSafely(dir / "link.ini", BytesWriter("new"), why)) << why;
    EXPECT_FALSE(fs::exists(dir / "elsewhere/real.ini.99.tmp"));
}

// The step of a save at which the child below ends itself, and how many of
// that step it lets pass first.
TSafeWriteStep killAt = TSafeWriteStep::Written;
int killAfter = 0;
void KillAtStep(TSafeWriteStep Step, const fs::path&) {
    if (Step == killAt && --killAfter == 0) std::raise(SIGKILL);
}

// A save killed part-way: killed while the new files are written, every old
// file stays; killed between two renames, each file is whole, old or new.
// Either way the next save of the set puts every new file in place and leaves
// nothing else in the folder.
TEST_F(SafeWrite, AKilledSaveLeavesWholeFilesAndTheNextSaveTidiesUp) {
    const std::vector<std::string> names = {"a.png", "a.mtl", "a.obj"};
    const auto newSet = [&] {
        std::vector<TSafeFile> set;
        for (const std::string& n : names)
            set.push_back({dir / n, [n](std::FILE* File) {
                               const std::string text = "new " + n;
                               return std::fwrite(text.data(), 1, text.size(), File) == text.size();
                           }});
        return set;
    };
    struct Case {
        TSafeWriteStep Step;
        int After;
        int Renamed;  // files that hold the new content after the kill
    };
    for (const Case c : {Case{TSafeWriteStep::Written, 1, 0}, Case{TSafeWriteStep::Written, 3, 0},
                         Case{TSafeWriteStep::Renamed, 1, 1}, Case{TSafeWriteStep::Renamed, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << (c.Step == TSafeWriteStep::Written ? "written " : "renamed ") << c.After);
        for (const std::string& n : names) WriteFileText(dir / n, "old " + n);
        killAt = c.Step;
        killAfter = c.After;
        const int code = test::InChildProcess([&] {
            SafeWriteStepHook = KillAtStep;
            std::string why;
            WriteFilesSafely(newSet(), why);
            return 0;
        });
        ASSERT_EQ(code, -1) << "the save was not killed";
        for (size_t k = 0; k < names.size(); ++k)
            EXPECT_EQ(ReadFileText(dir / names[k]), (int(k) < c.Renamed ? "new " : "old ") + names[k]);
        EXPECT_GT(FilesInFolder(), int(names.size())) << "the kill left no temporary file";

        std::string why;
        ASSERT_TRUE(WriteFilesSafely(newSet(), why)) << why;
        for (const std::string& n : names) EXPECT_EQ(ReadFileText(dir / n), "new " + n);
        EXPECT_EQ(FilesInFolder(), int(names.size()));
    }
}

}  // namespace
}  // namespace quorin
