// Operations on the whole grid or the whole selection: flips, mirrors, grid
// rotation, cyclic offset, inside-out, magnet, smoothing, pole averaging and
// equal-distance respacing of a polyline. The caller takes the pre-edit
// snapshot before and runs the after-edit step afterwards. A routine answers
// false when it could not act: a closed chooser, an unknown kernel, nothing
// selected to move, a line without length.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "uCSType.h"

namespace quorin {

// Scratch copy of the used grid while an operation reads old values and writes
// new ones; shared with the subdivision and the free-form respacing, which
// never run at the same time.
inline TACP256& CPWork = *new TACP256();

// Asks the user for a symmetry plane: shows the caption with button
// `preselected` focused and answers the tag 0, 1 or 2 of the pressed button,
// or -1 when closed without a choice.
using TMirrorChooser = std::function<int(const std::string& caption, int preselected)>;

inline constexpr const char* FlipVerticalCaption = "Flip Virtical";
inline constexpr const char* FlipHorizontalCaption = "Flip Horizontal";
inline constexpr const char* MirrorVCaption = "Mirror 08-GG From 00-G7";
inline constexpr const char* MirrorHCaption = "Mirror 80-GG From 00-7G";

// A polyline of up to 257 points; the first n are meaningful.
struct TDbl3DLine {
    int32_t n;
    std::array<TDbl3D, CPGridMax> P;
};

// Half turn about the chosen axis with both grid directions reversed, so the
// surface keeps facing outward. Locked targets are not written.
bool CSFlipVertical(TCS& CS, const TMirrorChooser& Choose);
// Mirror along the chosen axis with the column order reversed.
bool CSFlipHorizontal(TCS& CS, const TMirrorChooser& Choose);
// Fills the low half of the rows (CSMirrorV) or the high half of the columns
// (CSMirrorH) with the mirror image of the other half about the middle line;
// the choice 0, 1, 2 mirrors z, x, y, and the flattest axis of the middle
// line is preselected.
bool CSMirrorV(TCS& CS, const TMirrorChooser& Choose);
bool CSMirrorH(TCS& CS, const TMirrorChooser& Choose);

// Re-indexes CP by a quarter turn (exchanging CPMaxI and CPMaxJ) or a half
// turn; flags and groups keep their grid positions.
bool CSRotate(TCS& CS, bool Quarter, bool Half);
// Shifts CP cyclically by dx columns and dy rows over the stitching type's
// wrap sizes; any shift, also of a whole width or more, wraps.
bool CSOffset(TCS& CS, int dx, int dy);
// Reverses the column order, locked points too.
bool CSInsideOut(TCS& CS);
// Moves every selected, unlocked point to the centroid of the selection.
bool CSMagnet(TCS& CS);
// Smooths the selected, unlocked points with kernel FIRType (0 Gauss, 1 moving
// average, 2 along rows, 3 along columns), reading only the old values; then
// averages the sphere poles. False for an unknown FIRType.
bool CSFIR(TCS& CS, int FIRType);
// Sphere only: each pole row becomes its mean point.
bool CSAverage(TCS& CS);
// The smoothing neighbour [i, j] read from CPWork with the index wrapped or
// clamped by stitching type; answers whether it is selected and unlocked.
bool DblGet(const TCS& CS, int i, int j, TDbl3D& p);
// Respaces the inner points of the polyline to equal arc length; the ends
// stay, and a line of zero length is left as it is.
bool EqDistance(TDbl3DLine& L);

}  // namespace quorin
