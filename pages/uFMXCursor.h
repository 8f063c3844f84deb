// The drawn mouse cursors of the edit panes: 18 small images with hot spots.
// A pane keeps the kind it shows in its Tag, so re-entering the pane shows the
// kind chosen last. No widget is known here: a control hands the cursor to
// its widget through SetCursor.
#pragma once

#include <QCursor>
#include <QImage>
#include <QPointF>
#include <functional>
#include <vector>

namespace quorin {

inline constexpr int CursorCount = 18;

// What the cursor routines need of a control.
struct TControl {
    // The cursor kind shown last (0..18); other values are kept but show nothing.
    int Tag = 0;
    // Makes the cursor the control's mouse cursor; unset, nothing is shown.
    std::function<void(const QCursor&)> SetCursor;
};
using TControls = std::vector<TControl*>;

// The 16 x 16 image of kind 1..18 (transparent background); a null image for other kinds.
QImage CursorBitmap(int Kind);
// The hot spot of kind 1..18 in image pixels from the top-left corner; (0, 0) for other kinds.
QPointF CursorHotSpot(int Kind);

// Every control shows the arrow (kind 1) from now on.
void FMXCursorFormCreate(const TControls& Controls);
// Shows kind 1..18 on the control; any other kind leaves the visible cursor
// as it is. The kind is recorded in the control's Tag in every case.
void FMXCursorSet(TControl& Control, int Kind);
// Shows again the kind chosen last for the control.
void FMXCursorEnter(TControl& Control);
void FMXCursorInit();

}  // namespace quorin
