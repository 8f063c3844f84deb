// The side commands of the pages that edit one grid line (a column or a row)
// and carry its change to the lines marked as followers: lathe, extrusion,
// sweep and bend pages. One implementation serves them all. A page keeps its
// own follower marks (a TCrIs indexed by grid line) and its current side
// (CrSide, a grid line), and describes its sides with a TSideLines built from
// the grid size; its side overrides are then one call each:
//   SideDn  -> SideStepDn(CrSide, Lines(CS))     SideMD     -> SideToggle(Crs, CrSide)
//   SideUp  -> SideStepUp(CrSide, Lines(CS))     SideisDn   -> SideFollows(Crs, CrSide)
//   SideCaption -> SideLabel(Lines(CS), CrSide)  SidesItems -> SideLabels(Lines(CS), Items)
//   SidesPush -> SidePush(Crs, Lines(CS), Buf)   SidesPop   -> SidePop(Crs, Lines(CS), Buf)
//   SideAllNone, SidesXX, SideReverse -> CrIAll, CrIVal, CrIRev on Crs (side_states.h)
// and Setup keeps the current side on the grid with SideKeep.
#pragma once

#include <string>
#include <vector>

#include "rounding.h"
#include "uCSType.h"

namespace quorin {

struct TSideLines {
    // Entries of the sides list (the sides dialog, the labels): 0 .. Count - 1;
    // entry k stands for grid line Origin + Step·k (Step is +1 or -1, so rows
    // can be listed from the top).
    int Count = 0;
    int Origin = 0;
    int Step = 1;
    // The current side steps over the grid lines First .. Last, Stride lines
    // at a time (the bend pages turn by quarters), wrapping at both ends;
    // SideDn moves by DnStep (+1 or -1) strides, SideUp the other way.
    int First = 0;
    int Last = 0;
    int DnStep = -1;
    int Stride = 1;
    // Labels are IntToMeshNo2(entry, LabelMax).
    int LabelMax = 0;
    // A seam line that repeats another: after SidesPop marks[SeamTo] :=
    // marks[SeamFrom]. -1 for none.
    int SeamTo = -1;
    int SeamFrom = -1;
    // Above 0: entries and lines count modulo Cycle, so a list that starts at
    // a closed grid's seam line names the line it repeats (a torus's top row
    // is its row 0).
    int Cycle = 0;

    int Line(int k) const { return Wrap(Origin + Step * k); }
    // The list entry of grid line L; outside 0 .. Count - 1 for a line the list does not show.
    int Entry(int L) const { return Wrap((L - Origin) * Step); }
    int Wrap(int v) const { return Cycle > 0 ? int(PosMod(v, Cycle)) : v; }
};

// The lathe's sides: columns 0 .. N - 1 of a grid of N + 1 columns, the last
// repeating the first; SideDn steps to the lower column.
TSideLines ColumnSides(int MaxI);
// The extrusion's sides: rows listed from the top (entry k is row MaxJ - 1 - k)
// over rows 0 .. MaxJ - 1, or on a torus, whose last row repeats row 0, over
// rows 0 .. MaxJ - 2 with row 0 taking the last row's mark after a pop;
// SideDn steps to the higher row.
TSideLines RowSidesFromTop(int MaxJ, bool Torus);
// The bend pages' sides: the lines 0, q, 2q and 3q of a closed direction of
// Max lines, q = (Max - 1) div 4; SideDn turns a quarter back. Labels are the
// line numbers themselves.
TSideLines QuarterSides(int Max);

// The sweep's sides: the rings (rows) listed from the top, entry k for row
// MaxJ - 1 - k; SideDn steps to the higher row. On a torus, whose last row
// repeats row 0, rows 0 .. MaxJ - 2: entry 0 is row 0 itself, read and
// written there, and the seam row takes row 0's mark after a pop.
TSideLines RingSides(int MaxJ, bool Torus);

// One step of the current side, wrapping over First .. Last (CrIJChange).
void SideStepDn(int& Side, const TSideLines& L);
void SideStepUp(int& Side, const TSideLines& L);
// A current side outside First .. Last or off the stride (left behind by a
// change of the grid size that did not re-initialise the page) becomes Home;
// true when it did.
bool SideKeep(int& Side, const TSideLines& L, int Home);
// Toggles the follower mark of Side (CrIJFlip); a side off the array is ignored.
void SideToggle(TCrIs& Crs, int Side);
// Whether Side is marked crSelected.
bool SideFollows(const TCrIs& Crs, int Side);
// The label of grid line Side: IntToMeshNo2 of its entry.
std::string SideLabel(const TSideLines& L, int Side);
// Appends the labels of entries 0 .. Count - 1 to Items.
void SideLabels(const TSideLines& L, std::vector<std::string>& Items);
// Buf[k] := Crs[line of entry k] for every entry.
void SidePush(const TCrIs& Crs, const TSideLines& L, TCrIs& Buf);
// The mark of the line of entry k takes Buf[k] when it is crSelected or
// crNone (other states stay); then the seam copy.
void SidePop(TCrIs& Crs, const TSideLines& L, const TCrIs& Buf);

}  // namespace quorin
