// PluginLoad over a folder of test plug-ins: what qualifies, the order and
// indices, what is unloaded again, and the tables the later calls use.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>

#include "ChildProcess.h"
#include "PluginHostFixture.h"
#include "uFMXUtils.h"

namespace quorin {
namespace {

namespace fs = std::filesystem;

// Whether the library at File is loaded in this process now.
bool IsLoaded(const fs::path& File) {
    void* h = dlopen(File.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

class PluginLoadTest : public test::PluginHostTest {};

TEST_F(PluginLoadTest, KeepsQualifiedLibrariesInNameOrder) {
    AddPlugin("PlugNoType", "l_notype.so");
    AddPlugin("PlugGood", "a_good.so");
    AddPlugin("PlugNoName", "b_no_name_export.so");
    AddPlugin("PlugQuoted", "c_quoted.so");
    AddPlugin("PlugUnresolved", "d_unresolved.so");
    AddPlugin("PlugThreeFields", "e_three_fields.so");
    AddPlugin("PlugUnterminated", "f_unterminated.so");
    AddPlugin("PlugNullName", "g_null_name.so");
    fs::create_directory(folder / "h_directory.so");
    AddPlugin("PlugGood", "i_good.so.1");
    AddPlugin("PlugGood", "i_good.SO");
    test::WriteFileText(folder / "j_notes.txt", "not a library");
    test::WriteFileText(folder / "k_text.so", "not a library either");

    QStringList names;
    PluginLoad(names, folder);

    // Rejected files between accepted ones leave no gap in the indices.
    EXPECT_EQ(names, (QStringList{"Good", "Quoted Name", "NoType"}));
    EXPECT_EQ(PluginNames, (std::vector<QString>{"Good", "Quoted Name", "NoType"}));
    EXPECT_EQ(PluginTypes, (std::vector<int32_t>{1, 53, 0}));
    EXPECT_EQ(PluginSettingsNames, (std::vector<std::string>{"a_good", "c_quoted", "l_notype"}));
    ASSERT_EQ(PluginHandles.size(), 3u);
    for (const char* kept : {"a_good.so", "c_quoted.so", "l_notype.so"}) EXPECT_TRUE(IsLoaded(folder / kept)) << kept;
    for (const char* dropped : {"b_no_name_export.so", "e_three_fields.so", "f_unterminated.so", "g_null_name.so",
                                "i_good.so.1", "i_good.SO"})
        EXPECT_FALSE(IsLoaded(folder / dropped)) << dropped;

    EXPECT_EQ(PluginSettingsPath(0), GetApplicationPath() + "a_good.ini");
    EXPECT_EQ(PluginSettingsPath(2), GetApplicationPath() + "l_notype.ini");
    EXPECT_EQ(PluginSettingsPath(3), "");
    EXPECT_EQ(PluginSettingsPath(-1), "");
    EXPECT_NE(PluginExports(0).Exec, nullptr);
    EXPECT_EQ(PluginExports(2).Exec, nullptr);  // listed all the same
    EXPECT_EQ(PluginExports(3).Exec, nullptr);

    PluginFree();
    EXPECT_TRUE(PluginHandles.empty() && PluginTypes.empty() && PluginNames.empty() && PluginSettingsNames.empty());
    for (const char* kept : {"a_good.so", "c_quoted.so", "l_notype.so"}) EXPECT_FALSE(IsLoaded(folder / kept)) << kept;
}

// A user without a home has no settings folder: a plug-in's settings file
// then has no name, rather than one in the working folder.
TEST_F(PluginLoadTest, WithoutASettingsFolderNoSettingsFile) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become a user without a password entry";
    AddPlugin("PlugGood", "a_good.so");
    QStringList names;
    PluginLoad(names, folder);
    ASSERT_EQ(names.size(), 1);
    ASSERT_FALSE(PluginSettingsPath(0).empty());
    const int code = test::InChildProcess(
        [] {
            unsetenv("XDG_CONFIG_HOME");
            unsetenv("HOME");
            return PluginSettingsPath(0).empty() ? 0 : 1;
        },
        test::UserWithoutPasswordEntry());
    EXPECT_EQ(code, 0);
}

TEST_F(PluginLoadTest, MissingOrEmptyFolderGivesNoPlugin) {
    for (const fs::path& f : {folder, folder / "missing", fs::path()}) {
        QStringList names;
        PluginLoad(names, f);
        EXPECT_TRUE(names.isEmpty()) << f;
        EXPECT_TRUE(PluginHandles.empty());
    }
}

// A second load starts from empty tables, so indices match the fresh list.
TEST_F(PluginLoadTest, LoadingAgainReplacesTheTables) {
    AddPlugin("PlugGood", "a.so");
    AddPlugin("PlugQuoted", "b.so");
    QStringList first, second;
    PluginLoad(first, folder);
    fs::remove(folder / "a.so");
    PluginLoad(second, folder);
    EXPECT_EQ(second, QStringList{"Quoted Name"});
    EXPECT_EQ(PluginTypes, std::vector<int32_t>{53});
}

TEST_F(PluginLoadTest, FolderIsTheEnvironmentsOrTheExecutables) {
    {
        const test::ScopedEnv env("QUORIN7_PLUGIN_DIR", folder.c_str());
        EXPECT_EQ(PluginFolder(), folder);
    }
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        const test::ScopedEnv env("QUORIN7_PLUGIN_DIR", unset);
        EXPECT_EQ(PluginFolder(), fs::read_symlink("/proc/self/exe").parent_path());
    }
}

// The delivered plug-ins in the build's output folder, as the editor finds them.
TEST_F(PluginLoadTest, FindsTheDeliveredPlugins) {
    QStringList names;
    PluginLoad(names, QUORIN_PLUGIN_BUILD_DIR);
    EXPECT_EQ(names, (QStringList{"Polyhedron", "Stairs"}));
    EXPECT_EQ(PluginTypes, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(PluginSettingsNames, (std::vector<std::string>{"libFacetry", "libTreadway"}));
}

}  // namespace
}  // namespace quorin
