/*
 * Parses and formats numbers with from_chars and to_chars, which ignore the C locale. Parsers trim
 * blanks, accept one leading '+', and fail unless the whole remaining text is read.
 * ParseFiniteLocale turns the locale's decimal separator into '.' before calling ParseFinite.
 * Formatters append nothing when conversion fails.
 */
#include "text_numbers.h"

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <system_error>

namespace quorin {

namespace {

// Every control byte and the space count as blank; the unsigned cast keeps bytes above 127, such
// as UTF-8, from being blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

std::string_view TrimBlanks(std::string_view Text) {
    while (!Text.empty() && IsBlank(Text.front())) Text.remove_prefix(1);
    while (!Text.empty() && IsBlank(Text.back())) Text.remove_suffix(1);
    return Text;
}

std::vector<std::string_view> SplitBlanks(std::string_view Text) {
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < Text.size()) {
        while (i < Text.size() && IsBlank(Text[i])) ++i;
        const size_t start = i;
        while (i < Text.size() && !IsBlank(Text[i])) ++i;
        // Runs of blanks give no empty parts, so all-blank text gives an empty list.
        if (i > start) parts.push_back(Text.substr(start, i - start));
    }
    return parts;
}

bool ParseInt32(std::string_view Text, int32_t& Value) {
    Text = TrimBlanks(Text);
    // from_chars rejects a '+', so one is removed here, and the next check refuses "++5".
    if (!Text.empty() && Text[0] == '+') Text.remove_prefix(1);
    if (Text.empty() || Text[0] == '+') return false;
    int32_t v = 0;
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), v);
    // Trailing text such as "12x" and out-of-range values both fail.
    if (ec != std::errc{} || end != Text.data() + Text.size()) return false;
    Value = v;
    return true;
}

bool ParseFinite(std::string_view Text, double& Value) {
    Text = TrimBlanks(Text);
    if (!Text.empty() && Text[0] == '+') Text.remove_prefix(1);
    if (Text.empty() || Text[0] == '+') return false;
    double v = 0;
    const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), v, std::chars_format::general);
    // from_chars reads "inf" and "nan", so the finiteness test is needed to refuse them.
    if (ec != std::errc{} || end != Text.data() + Text.size() || !std::isfinite(v)) return false;
    Value = v;
    return true;
}

bool ParseFiniteLocale(std::string_view Text, double& Value) {
    const char* point = std::localeconv()->decimal_point;
    // An empty decimal point counts as '.'.
    const char sep = point && point[0] ? point[0] : '.';
    if (sep == '.') return ParseFinite(Text, Value);
    // Under a comma locale "1.5" is not a number, as the user's own programs read it.
    if (Text.find('.') != std::string_view::npos) return false;
    std::string s(Text);
    // Under a comma locale "1,5" becomes "1.5"; only the separator's first byte is used.
    std::replace(s.begin(), s.end(), sep, '.');
    return ParseFinite(s, Value);
}

std::string FormatShortest(double Value) {
    char buf[64];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, Value);
    // A failed conversion gives an empty string.
    return std::string(buf, ec == std::errc{} ? end : buf);
}

std::string FormatFixed(double Value, int Decimals) {
    std::string s;
    AppendFixed(s, Value, Decimals);
    return s;
}

void AppendFixed(std::string& Out, double Value, int Decimals) {
    // Fixed notation of a double needs at most 309 digits before the point.
    char buf[400];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::fixed, Decimals);
    // On failure, such as too many decimals for the buffer, nothing is appended.
    Out.append(buf, ec == std::errc{} ? end : buf);
}

}  // namespace quorin
