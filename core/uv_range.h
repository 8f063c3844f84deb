// The ranges a texture placement may take. The placement dialog offers exactly
// these, and the document reader clamps to them, so a file cannot place the
// texture where the dialog could not.
#pragma once

namespace quorin {

inline constexpr double UVScaleMin = 0.1, UVScaleMax = 32.0;
inline constexpr double UVOffsetMin = -1.0, UVOffsetMax = 1.0;

}  // namespace quorin
