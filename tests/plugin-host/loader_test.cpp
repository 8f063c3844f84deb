// PluginLoad over a folder of test plug-ins: what qualifies, the order and
// indices, what is unloaded again, the tables the later calls use, and what
// becomes of libraries that throw, crash or never answer while they are
// identified.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <memory>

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

TEST_F(PluginLoadTest, ProbeIsTheEnvironmentsOrBesideTheExecutable) {
    {
        const test::ScopedEnv env("QUORIN7_PLUGIN_PROBE", "/opt/probe");
        EXPECT_EQ(PluginProbeProgram(), "/opt/probe");
    }
    for (const char* unset : {static_cast<const char*>(nullptr), ""}) {
        const test::ScopedEnv env("QUORIN7_PLUGIN_PROBE", unset);
        EXPECT_EQ(PluginProbeProgram(), fs::read_symlink("/proc/self/exe").parent_path() / "QUORIN7-plugin-probe");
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

// Under the sanitizers a bad read is their report and their exit (a signal
// or an exit status, as their options say), not the plain SIGSEGV.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true;
#else
constexpr bool Sanitized = false;
#endif

// Whether a process started with File on its command line is still there.
bool ProcessNamesFile(const fs::path& File) {
    std::error_code ec;
    for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
        std::ifstream in(it->path() / "cmdline", std::ios::binary);
        const std::string line((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (line.find(File.string()) != std::string::npos) return true;
    }
    return false;
}

class PluginFailureTest : public test::PluginHostTest {
protected:
    // Target as the middle one of three libraries, between two that qualify.
    void AddBetweenGoodOnes(const std::string& Target) {
        AddPlugin("PlugGood", "a_good.so");
        AddPlugin(Target, "b_broken.so");
        AddPlugin("PlugQuoted", "c_quoted.so");
    }
    // The two good ones got consecutive indices, and the first one runs.
    void ExpectTheGoodOnesLoaded(const QStringList& Names) {
        EXPECT_EQ(Names, (QStringList{"Good", "Quoted Name"}));
        EXPECT_EQ(PluginTypes, (std::vector<int32_t>{1, 53}));
        EXPECT_EQ(PluginSettingsNames, (std::vector<std::string>{"a_good", "c_quoted"}));
        const TPluginExecProc exec = PluginExports(0).Exec;
        ASSERT_NE(exec, nullptr);
        auto cs = std::make_unique<TCS>();
        const char16_t* path = u"";
        exec(&path, cs.get());
        EXPECT_EQ(cs->ScType, SCTYPE_PLANE);
        EXPECT_EQ(cs->CPMaxI, 2);
        EXPECT_EQ(cs->CP[1][1], (TDbl3D{0.5, 0.5, 0.25}));
    }
};

// A library that throws or ends the process while it is loaded and named is
// left out of the tables, never loaded into this process, and reported with
// what happened; the libraries beside it load as if it were not there.
TEST_F(PluginFailureTest, ALibraryThatFailsWhileNamedIsLeftOutAndReported) {
    struct Case {
        const char* Target;
        const char* Why;
        bool BadRead;  // ends by a bad memory access
    };
    const Case cases[] = {
        {"PlugNameThrows", "threw \"no name table in this build\"", false},
        {"PlugNameAborts", "ended with signal 6 (SIGABRT)", false},
        {"PlugConstructorAborts", "ended with signal 6 (SIGABRT)", false},
        {"PlugNullRead", "ended with signal 11 (SIGSEGV)", true},
        {"PlugUnreadableText", "ended with signal 11 (SIGSEGV)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Target);
        PluginFree();
        fs::remove_all(folder);
        fs::create_directory(folder);
        AddBetweenGoodOnes(c.Target);

        QStringList names;
        const std::vector<TPluginFailure> failures = PluginLoad(names, folder);

        ExpectTheGoodOnesLoaded(names);
        EXPECT_FALSE(IsLoaded(folder / "b_broken.so"));
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].File, folder / "b_broken.so");
        if (c.BadRead && Sanitized)
            EXPECT_THAT(failures[0].Why,
                        ::testing::MatchesRegex(
                            "ended with (signal [0-9]+ \\(SIG[A-Z]+\\)|exit status [0-9]+ without answering)"));
        else
            EXPECT_EQ(failures[0].Why, c.Why);
    }
}

// Libraries that never answer are ended once the time limit has passed; the
// ones that answered are kept.
TEST_F(PluginFailureTest, ALibraryThatNeverAnswersIsEndedAtTheLimit) {
    AddBetweenGoodOnes("PlugNeverAnswers");
    AddPlugin("PlugNeverAnswers", "d_silent.so");
    QStringList names;
    const std::vector<TPluginFailure> failures =
        PluginLoad(names, folder, {.Program = {}, .TimeLimit = std::chrono::seconds(3)});
    ExpectTheGoodOnesLoaded(names);
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(failures[0].File, folder / "b_broken.so");
    EXPECT_EQ(failures[0].Why, "did not answer within 3 seconds");
    EXPECT_EQ(failures[1].File, folder / "d_silent.so");
    EXPECT_EQ(failures[1].Why, "did not answer within 3 seconds");
    EXPECT_FALSE(ProcessNamesFile(folder / "b_broken.so"));
    EXPECT_FALSE(ProcessNamesFile(folder / "d_silent.so"));
}

// What a plug-in writes to its standard output is not taken for its answer.
TEST_F(PluginFailureTest, WhatAPluginPrintsIsNoAnswer) {
    AddPlugin("PlugChatty", "chatty.so");
    QStringList names;
    EXPECT_TRUE(PluginLoad(names, folder).empty());
    EXPECT_EQ(names, QStringList{"Chatty"});
    EXPECT_EQ(PluginTypes, std::vector<int32_t>{2});
}

// A probe program that ends without an answer, answers nonsense or cannot
// be started leaves the library out, reported.
TEST_F(PluginFailureTest, AProbeWithoutAProperAnswerIsReported) {
    AddPlugin("PlugGood", "a_good.so");
    const fs::path nonsense = dir / "nonsense.sh";
    test::WriteFileText(nonsense, "#!/bin/sh\necho Good,1 >&3\n");
    ASSERT_EQ(chmod(nonsense.c_str(), 0755), 0);
    const struct {
        std::string Program;
        std::string Why;
    } cases[] = {
        {"/bin/false", "ended with exit status 1 without answering"},
        {"/bin/true", "ended with exit status 0 without answering"},
        {nonsense.string(), "gave an answer that could not be read"},
        {(dir / "missing").string(),
         "could not be identified: " + (dir / "missing").string() + ": " + std::strerror(ENOENT)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Program);
        QStringList names;
        const std::vector<TPluginFailure> failures = PluginLoad(names, folder, {.Program = c.Program});
        EXPECT_TRUE(names.isEmpty());
        EXPECT_TRUE(PluginHandles.empty());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_EQ(failures[0].File, folder / "a_good.so");
        EXPECT_EQ(failures[0].Why, c.Why);
    }
}

TEST(PluginFailureText, NamesEachFileWithWhatHappened) {
    EXPECT_EQ(PluginFailureText({}), "");
    EXPECT_EQ(
        PluginFailureText({{"/opt/q/libA.so", "threw \"bad\""}, {"/opt/q/libB.so", "ended with signal 11 (SIGSEGV)"}}),
        "These plug-ins failed while they were being identified and were left out of the Tools menu. Remove or "
        "replace their files:\n/opt/q/libA.so: threw \"bad\"\n/opt/q/libB.so: ended with signal 11 (SIGSEGV)");
}

}  // namespace
}  // namespace quorin
