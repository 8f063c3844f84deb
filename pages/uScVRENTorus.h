// The bend page of torus shapes: the bend page with rows and columns
// exchanged. Two rows half a turn apart around the tube (from above: the
// inner and the outer rim) are the outlines, and every column, one cross-
// section of the tube, is rebuilt between its two outline points (the engine
// in bend_page.h). This page adds the View > Symmetry rule around the ring
// and spacing commands that treat a whole outline as a closed ring.
#pragma once

#include <memory>

#include "bend_page.h"
#include "run_respace.h"
#include "uCSType.h"
#include "uEditBase.h"

namespace quorin {

class TScVRENTorus : public TBendPage {
public:
    TScVRENTorus() : TBendPage(BendRows) {}

    // A whole outline ring selected becomes a circle in the view; one selected
    // run of more than two points is spaced evenly on the chord between its
    // ends. False, nothing changed, when no outline qualifies.
    bool EditEQLine(TCS& CS) override;
    // Whether an outline is selected whole, or in one run of more than two points.
    bool EditEQLineCan(TCS& CS) override;
    // The same outlines respaced to equal distances along them.
    bool EditEQDist(TCS& CS) override;
    bool EditEQDistCan(TCS& CS) override;
    // Repeats the moved point (i, j) in row j at the columns of the
    // SymmetryMode setting, mirrored or turned about the ring's axis in world
    // x and y whatever the view; a partner keeps its own height plus the moved
    // point's change of height. Selected and locked partners stay.
    void CSSymmetry(TCS& CS, int i, int j) override;

    // Outline row r (columns 0 .. CPMaxI - 2) becomes a circle in the view.
    void VrenTorusCircle(TCS& CS, int r);

private:
    // How many points of row r are selected, over all columns.
    int SelectedInRow(const TCS& CS, int r) const;
    bool Spacing(TCS& CS, TRespace How);
};

// The program's one torus bend page, set up when the program loads.
inline const std::unique_ptr<TScVRENTorus> ScVRENTorus = NewEditPage<TScVRENTorus>();

}  // namespace quorin
