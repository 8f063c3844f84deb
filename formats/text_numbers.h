// Number text of the document and exchange formats: written with "." whatever
// the process locale, read strictly (the whole text, finite values only, no
// overflow), and split into blank-separated fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// Blanks and control characters around a field.
std::string_view TrimBlanks(std::string_view Text);
// Fields separated by runs of blanks and control characters; none at either end.
std::vector<std::string_view> SplitBlanks(std::string_view Text);

// A decimal integer with an optional sign; false when it overflows 32 bits.
bool ParseInt32(std::string_view Text, int32_t& Value);
// A decimal number with "." as separator; "nan", "inf" and values beyond the
// double range are not numbers.
bool ParseFinite(std::string_view Text, double& Value);
// The same with the decimal separator of the process locale, as the user's
// own text files use it.
bool ParseFiniteLocale(std::string_view Text, double& Value);

// Shortest text that reads back to the same double.
std::string FormatShortest(double Value);
// Fixed notation with Decimals digits after the point.
std::string FormatFixed(double Value, int Decimals);
// The same appended to Out, for writers of many numbers.
void AppendFixed(std::string& Out, double Value, int Decimals);

}  // namespace quorin
