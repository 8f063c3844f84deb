/*
 * Checks the small helpers behind colours, folders and version text. FMXRGB packs three channel
 * bytes under an opaque alpha byte. The config folder comes from XDG_CONFIG_HOME when that is
 * absolute, and otherwise from HOME plus ".config". The settings folder adds a fixed vendor folder
 * and the program name. AppVersionText trims at most one final point.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "ScopedEnv.h"
#include "uFMXUtils.h"

namespace quorin {
namespace {

TEST(FMXUtils, RGBIsAlwaysOpaque) {
    // Bytes from high to low are alpha, red, green, blue: (255, 0, 128) gives FF FF 00 80.
    EXPECT_EQ(FMXRGB(255, 0, 128), 0xFFFF0080u);
    EXPECT_EQ(FMXRGB(0, 0, 0), 0xFF000000u);
    EXPECT_EQ(FMXRGB(1, 2, 3), 0xFF010203u);
}

TEST(FMXUtils, ConfigFolderFollowsXdgThenHome) {
    struct Case {
        const char *xdg, *home, *expected;
    };
    // A trailing slash is dropped from either variable, and an empty or relative XDG value falls
    // back to HOME/.config.
    const Case cases[] = {
        {"/tmp/cfg", "/home/u", "/tmp/cfg"},
        {"/tmp/cfg/", "/home/u", "/tmp/cfg"},
        {"", "/home/u", "/home/u/.config"},
        {nullptr, "/home/u/", "/home/u/.config"},
        {"relative/cfg", "/home/u", "/home/u/.config"},
    };
    for (const Case& c : cases) {
        // A null value is printed as "(unset)" so a failing case can be told apart from an empty
        // string.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        test::ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(GetApplicationDirectry(), c.expected);
    }
}

TEST(FMXUtils, SettingsFolderEndsInTheProgramName) {
    test::ScopedEnv xdg("XDG_CONFIG_HOME", "/tmp/cfg");
    // Precondition: no application object exists yet, so the fallback name QUORIN7 is used.
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    EXPECT_EQ(GetApplicationPath(), "/tmp/cfg/PELMO PROJECT/QUORIN7/");

    // With an application object the program file's own name is used.
    int argc = 1;
    char name[] = "ignored";
    char* argv[] = {name, nullptr};
    // The expected name "test_core" is not argv[0] ("ignored"), so the name comes from the program
    // file.
    QCoreApplication app(argc, argv);
    EXPECT_EQ(GetApplicationPath(), "/tmp/cfg/PELMO PROJECT/test_core/");
}

TEST(FMXUtils, VersionDropsOneFinalPoint) {
    EXPECT_EQ(AppVersionText("1.2.3."), "1.2.3");
    EXPECT_EQ(AppVersionText("1.2.3"), "1.2.3");
    // Only one point is removed, so "1.2.." keeps its second point.
    EXPECT_EQ(AppVersionText("1.2.."), "1.2.");
    EXPECT_EQ(AppVersionText("."), "");
    EXPECT_EQ(AppVersionText(""), "");
    EXPECT_EQ(AppVersion(), QUORIN_VERSION);
    EXPECT_FALSE(AppVersion().empty());
}

}  // namespace
}  // namespace quorin
