// The plug-in name text: comma text split into a name and a type, and the
// settings base name from the library's file name.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "plugin_loader.h"
#include "utf16_text.h"

namespace quorin {
namespace {

std::string U8(std::u16string_view s) { return Utf16ToUtf8(s); }

TEST(PluginName, SplitsIntoNameAndType) {
    struct Case {
        std::u16string_view text;
        std::optional<std::pair<std::u16string_view, int32_t>> expected;
    };
    const Case cases[] = {
        {u"Polyhedron,1", {{u"Polyhedron", 1}}},
        {u"Stairs,2", {{u"Stairs", 2}}},
        {u"  Stairs , 2  ", {{u"Stairs", 2}}},
        {u"\tStairs,\t 2", {{u"Stairs", 2}}},
        {u"Cloth Sim,53", std::nullopt},              // a blank ends a field: three fields
        {u"\"Cloth Sim\",53", {{u"Cloth Sim", 53}}},  // quoted, the blank is kept
        {u"\"Say \"\"hi\"\"\",4", {{u"Say \"hi\"", 4}}},
        {u"Rough,10", {{u"Rough", 10}}},
        {u"Gear,x", {{u"Gear", 0}}},  // not a number: listed as type 0
        {u"Gear,6x", {{u"Gear", 0}}},
        {u"Gear,$10", {{u"Gear", 0}}},
        {u"Gear,", {{u"Gear", 0}}},  // the trailing comma adds an empty field
        {u"Gear,-7", {{u"Gear", -7}}},
        {u"Gear,+7", {{u"Gear", 7}}},
        {u"Gear,2147483647", {{u"Gear", 2147483647}}},
        {u"Gear,2147483648", {{u"Gear", 0}}},
        {u"Gear,-2147483648", {{u"Gear", INT32_MIN}}},
        {u",5", {{u"", 5}}},
        {u"Polyhedron", std::nullopt},     // one field
        {u"Polyhedron,1,", std::nullopt},  // a trailing comma after the type: three fields
        {u"Polyhedron,1,2", std::nullopt},
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"\"Open,3", std::nullopt},  // an unclosed quote runs to the end: one field
        {u"Mesa\u00E9,1", {{u"Mesa\u00E9", 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U8(c.text));
        const std::optional<TPluginName> n = PluginNameSplit(c.text);
        ASSERT_EQ(n.has_value(), c.expected.has_value());
        if (!n) continue;
        EXPECT_EQ(U8(n->Name), U8(c.expected->first));
        EXPECT_EQ(n->Type, c.expected->second);
    }
}

TEST(PluginName, CommaTextFields) {
    const std::pair<std::u16string_view, std::vector<std::u16string>> cases[] = {
        {u"a,b", {u"a", u"b"}},        {u"a b", {u"a", u"b"}}, {u"a,,b", {u"a", u"", u"b"}},
        {u"a, ,b", {u"a", u"", u"b"}},  // blanks after a comma are skipped, the next comma ends an empty field
        {u"a,", {u"a", u""}},          {u"a, ", {u"a"}},       {u"\"a\"b,c", {u"a", u"b", u"c"}},
        {u"\"\",x", {u"", u"x"}},
    };
    for (const auto& [text, fields] : cases) EXPECT_EQ(CommaTextSplit(text), fields) << U8(text);
}

TEST(PluginName, SettingsBaseNameIsTheFileNameWithoutSo) {
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/q/libFacetry.so", "libFacetry"},
        {"libTreadway.so", "libTreadway"},
        {"/x/a.b.so", "a.b"},
        {"/x/Plug In.so", "Plug In"},
    };
    for (const auto& [file, name] : cases) EXPECT_EQ(PluginSettingsName(file), name) << file;
}

}  // namespace
}  // namespace quorin
