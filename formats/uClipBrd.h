// The point block that the point table copies and pastes through the system
// clipboard, and its bytes under the clipboard format "PELMO_QUORIN_FORMAT":
// a 32-bit width W, a 32-bit height H, then W x H points of three 64-bit
// floats, row after row, all little-endian, nothing before or after.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "uCSType.h"

namespace quorin {

inline constexpr char ClipboardFormatName[] = "PELMO_QUORIN_FORMAT";

// A block cell whose point was not selected carries this x; paste skips it.
inline constexpr double ClipSkipX = -100.0;

// W columns by H rows; Points[(j - j0) * W + (i - i0)], so i runs fastest.
struct TPointBlock {
    int32_t W = 0;
    int32_t H = 0;
    std::vector<TDbl3D> Points;
};

// The largest block: the whole grid.
inline constexpr int32_t ClipBlockMax = CPGridMax;
inline constexpr size_t ClipHeaderBytes = 8;
inline constexpr size_t ClipPointBytes = 24;

// The clipboard bytes of a block whose Points hold W x H entries.
std::vector<uint8_t> PointBlockToBytes(const TPointBlock& Block);
// Reads a block from clipboard bytes. False, with Block emptied, unless the
// length is exactly 8 + 24 x W x H with 1 <= W, H <= 257: another program's
// or a damaged block pastes nothing. A point that is not finite becomes a
// skipped cell.
bool PointBlockFromBytes(std::span<const uint8_t> Bytes, TPointBlock& Block);

// The bounding box of the selected points, closing column and (on a torus)
// closing row left out since they repeat the first; i1 = -1 when nothing is
// selected.
void SelectRengeGet(const TCS& CS, int& i0, int& i1, int& j0, int& j1);
// The selection's bounding box as a block, unselected cells as markers;
// false, Block empty, when nothing is selected.
bool PointBlockCut(const TCS& CS, TPointBlock& Block);
// Lays Block into the grid at the current selection: its first column at the
// selection's first column and its last row on the selection's last row (a
// torus whose selection touches row 0 lays from row 0), wrapping round closed
// columns and torus rows. Written cells become the selection; markers, cells
// off the grid and locked points are skipped. Then clamps and recounts. False,
// the shape untouched, when Block is empty or nothing is selected.
bool PointBlockLay(TCS& CS, const TPointBlock& Block);

// The system clipboard (a QGuiApplication must exist). Setting a block
// replaces whatever the clipboard held.
void ClipboardCopyCustom(const TPointBlock& Block);
// False, Block empty, when the clipboard holds no valid block.
bool ClipboardPasteCustom(TPointBlock& Block);
// Whether the clipboard holds the block format. Asked on every refresh of the
// commands and possibly answered by another process, so the answer is kept
// and renewed only when the clipboard reports a change.
bool CanBitmapClipPaste();
// Copies the selection to the clipboard; false when nothing is selected.
bool BitmapClipCopy(const TCS& CS);
// Pastes the clipboard's block into the selection; false, the shape
// untouched, when there is no valid block or no selection.
bool BitmapClipPaste(TCS& CS);

// The kept answer of CanBitmapClipPaste: valid while ClipFormatKnown, which
// the clipboard's change signal clears (ClipboardWatched once connected).
inline bool ClipFormatKnown = false;
inline bool ClipFormatHas = false;
inline bool ClipboardWatched = false;

}  // namespace quorin
