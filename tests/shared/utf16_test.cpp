/*
 * Tests conversion between UTF-16 and UTF-8 in both directions, including broken input that
 * becomes the replacement character. Also tests BoundedText, which looks for a terminator within a
 * bound.
 */
#include <gtest/gtest.h>

#include "utf16_text.h"

namespace quorin {
namespace {

TEST(Utf16Text, RoundTripsAndReplacesWhatIsBroken) {
    const std::pair<std::u16string, std::string> both[] = {
        {u"", ""},
        {u"/home/a/Setup.ini", "/home/a/Setup.ini"},
        {u"/tmp/\u00FCber/\u6587.ini",
         "/tmp/\xC3\xBC"
         "ber/\xE6\x96\x87.ini"},
        {u"\U0001F600", "\xF0\x9F\x98\x80"},
    };
    // Each pair must convert exactly in both directions; the four-byte case goes through a
    // surrogate pair.
    for (const auto& [u16, u8] : both) {
        EXPECT_EQ(Utf16ToUtf8(u16), u8);
        EXPECT_EQ(Utf8ToUtf16(u8), u16);
    }
    // An unpaired high surrogate becomes one replacement character, and the following 'a' is kept.
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD800)) + u"a"),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xEF\xBF\xBD");
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              u"a\uFFFDb");
    EXPECT_EQ(Utf8ToUtf16("\xC3"), u"\uFFFD");          // cut short
    EXPECT_EQ(Utf8ToUtf16("\xC0\xAF"), u"\uFFFD");      // overlong
    EXPECT_EQ(Utf8ToUtf16("\xED\xA0\x80"), u"\uFFFD");  // a surrogate
}

TEST(Utf16Text, BoundedTextStopsAtTheBound) {
    const char16_t text[] = u"abc";
    EXPECT_EQ(BoundedText(text, 4), std::u16string_view(u"abc"));
    // A bound of 3 covers indices 0 to 2 only, so the terminator at index 3 is not found.
    EXPECT_EQ(BoundedText(text, 3), std::nullopt);  // the terminator lies at the bound
    EXPECT_EQ(BoundedText(text, 0), std::nullopt);
    EXPECT_EQ(BoundedText(nullptr, 10), std::nullopt);
    // When the terminator is the first unit, the result is an empty view and not nullopt.
    EXPECT_EQ(BoundedText(u"", 1), std::u16string_view());
}

}  // namespace
}  // namespace quorin
