// The bend page of sphere, cylinder and plane shapes: two grid columns half a
// turn apart (the first and the last column on a plane) are the outlines, and
// every row is rebuilt between its two outline points (the engine in
// bend_page.h). This page adds the plane's rule and its own spacing commands.
#pragma once

#include <memory>

#include "bend_page.h"
#include "run_respace.h"
#include "uCSType.h"
#include "uEditBase.h"

namespace quorin {

class TScVREN : public TBendPage {
public:
    TScVREN() : TBendPage(BendColumns) {}

    // The selected rows of each outline evenly on the line between its first
    // and last selected row; locked rows keep their turn.
    bool EditEQLine(TCS& CS) override;
    // Whether an outline has more than two selected points.
    bool EditEQLineCan(TCS& CS) override;
    // The selected rows of each outline at equal distances along their polyline.
    bool EditEQDist(TCS& CS) override;
    bool EditEQDistCan(TCS& CS) override;

    // Plane row j: the displacements of its two edge points blended over the row.
    void VrenModPlane(TCS& CS, int j);

protected:
    // A plane's rows follow VrenModPlane whatever the section type.
    void SectionMod(TCS& CS, int s, int Type) override;

private:
    bool Spacing(TCS& CS, TRespace How);
};

// The program's one bend page, set up when the program loads.
inline const std::unique_ptr<TScVREN> ScVREN = NewEditPage<TScVREN>();

}  // namespace quorin
