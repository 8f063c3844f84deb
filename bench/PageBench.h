// What the page benchmarks share: a default 257 x 257 shape in a 1200 x 900
// pane with the page initialised and set up as before a redraw.
#pragma once

#include <memory>

#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"
#include "uEditBase.h"

namespace quorin::bench {

template <class TPage>
struct TPageBench {
    std::unique_ptr<TCS> cs = std::make_unique<TCS>();
    TEditImage image;
    std::unique_ptr<TPage> page = NewEditPage<TPage>();

    // Side: the side to edit instead of the one Init chooses, when not negative.
    explicit TPageBench(TScType Type, int Side = -1) {
        Settings = TSettings{};
        CSInit(*cs, Type, 257, 257);
        image.Width = 1200;
        image.Height = 900;
        page->Init(*cs);
        if (Side >= 0) page->CrSide = Side;
        page->Setup(*cs);
        page->EditZXYSet(image);
        page->CrIJSet(cs->CPMaxI, cs->CPMaxJ);
    }

    // Ends a selection marked in SP as a pick does, and takes the pre-edit copy.
    void Picked() {
        page->CheckAfter(*cs, true);
        page->RgSet(*cs, true);
        CSBackup(*cs);
    }
};

}  // namespace quorin::bench
