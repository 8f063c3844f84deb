#include "uFileIO.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "grid.h"
#include "point_flags.h"
#include "rounding.h"
#include "settings.h"
#include "shape_size.h"
#include "text_numbers.h"
#include "whole_file.h"

namespace quorin {

namespace fs = std::filesystem;

namespace {

// A lathe profile is a few dozen lines; the text around it may be longer, but
// not without end.
constexpr std::uintmax_t MaxTextSize = 64u << 20;

constexpr std::array<std::string_view, 3> StartMarkers{"--TORVEL DATA V1", "--TORVEL DATA V2", "--TORVEL DATA V3"};
constexpr std::array<std::string_view, 3> EndMarkers{"--END OF TORVEL DATA V1", "--END OF TORVEL DATA V2",
                                                     "--END OF TORVEL DATA V3"};
// Data lines a block must hold, by version; V1 and V2 repeat their last point.
constexpr std::array<std::array<int, 3>, 3> BlockLines{{{16, 32, 64}, {16, 32, 64}, {17, 33, 65}}};
constexpr int RepeatLastBelowVersion = 2;

// An unreadable number stands for the byte value of the axis (radius 0) or of height 0.
constexpr double Unreadable = 127.0;

constexpr int RTMPPointsMin = 5;  // 1024 div 4 + 1 = 257 columns

// Lines without their line ends, so that files written with CR LF or with a
// byte-order mark still show their markers.
std::vector<std::string_view> SplitLines(std::string_view Text) {
    if (Text.starts_with("\xEF\xBB\xBF")) Text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!Text.empty()) {
        const size_t end = std::min(Text.find('\n'), Text.size());
        std::string_view line = Text.substr(0, end);
        if (line.ends_with('\r')) line.remove_suffix(1);
        lines.push_back(line);
        Text.remove_prefix(std::min(end + 1, Text.size()));
    }
    return lines;
}

int MarkerVersion(std::string_view Line, const std::array<std::string_view, 3>& Markers) {
    for (size_t v = 0; v < Markers.size(); ++v)
        if (Line == Markers[v]) return int(v);
    return -1;
}

double ProfileNumber(std::string_view Text) {
    double v;
    return ParseFiniteLocale(Text, v) ? v : Unreadable;
}

}  // namespace

bool CSLoadFromRTMP(TCS& CS, TDbl2DAry& Profile) {
    if (Profile.size() < RTMPPointsMin || Profile.size() > CPGridMax) return false;
    const int n = int(Profile.size());
    CS.CPMaxJ = n;
    CS.CPMaxI = 1024 / (n - 1) + 1;
    CS.ScType = SCTYPE_SPHERE;
    ARSet(CS);
    if (Settings.FixedToAxis) Profile.front()[0] = Profile.back()[0] = 0.0;
    for (int j = 0; j < n; ++j) {
        const auto [r, h] = Profile[j];
        for (int i = 0; i <= CS.CPMaxI - 2; ++i) {
            const double a = 2 * std::numbers::pi * i / (CS.CPMaxI - 1);
            CS.CP[i][j] = {DblZero(r * std::cos(a)), DblZero(r * std::sin(a)), DblZero(h)};
        }
    }
    return true;
}

bool CSLoadFromTXT(TCS& CS, const fs::path& FileName, std::string* Why) {
    const auto fail = [Why](std::string Reason) {
        if (Why) *Why = std::move(Reason);
        return false;
    };
    std::string text;
    if (!ReadWholeFile(FileName, text, MaxTextSize)) return fail("the file cannot be read or is too large");
    const std::vector<std::string_view> lines = SplitLines(text);

    // The last marker of each kind counts.
    int start = -1, end = -1, startVersion = -1, endVersion = -1;
    for (int k = 0; k < int(lines.size()); ++k) {
        if (const int v = MarkerVersion(lines[k], StartMarkers); v >= 0) start = k, startVersion = v;
        if (const int v = MarkerVersion(lines[k], EndMarkers); v >= 0) end = k, endVersion = v;
    }
    if (start < 0 || end < 0) return fail("no lathe profile between \"--TORVEL DATA\" and \"--END OF TORVEL DATA\"");
    if (startVersion != endVersion) return fail("the profile's start and end markers differ");
    const int count = end - start - 1;  // negative when the end marker comes first
    const auto& allowed = BlockLines[startVersion];
    if (std::find(allowed.begin(), allowed.end(), count) == allowed.end())
        return fail("the profile has " + std::to_string(std::max(count, 0)) + " lines, not a lathe profile's count");

    TDbl2DAry profile;
    for (int k = start + 1; k < end; ++k) {
        const std::vector<std::string_view> parts = SplitBlanks(lines[k]);
        if (parts.size() < 2) return fail("line " + std::to_string(k + 1) + " holds fewer than two numbers");
        profile.push_back({ProfileNumber(parts[0]) / 128, (ProfileNumber(parts[1]) - 127) / 128});
    }
    if (startVersion < RepeatLastBelowVersion) profile.push_back(profile.back());

    if (!CSLoadFromRTMP(CS, profile)) return fail("the profile cannot be revolved");
    // Merges the seam and the poles from column 0 and counts the selection anew
    // for the new grid.
    CSGetCount(CS);
    CSOptimize(CS);
    return true;
}

}  // namespace quorin
