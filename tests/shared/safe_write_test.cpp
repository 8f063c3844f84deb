#include "safe_write.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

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

}  // namespace
}  // namespace quorin
