// The Section menu's pictures of the section profiles.
#pragma once

#include <QImage>

namespace quorin {

inline constexpr int SectionIconSize = 16;
// The profile points drawn in an icon.
inline constexpr int SectionIconPoints = 33;

// A 16 x 16 white square with the profile of section type Type drawn as black
// one-pixel line segments from point to point, profile point (x, y) at pixel
// position (15x + 0.5, 7.5 - 7y).
QImage SectionIconImage(int Type);

}  // namespace quorin
