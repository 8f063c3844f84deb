/*
 * Collects runs of grid positions along one column or row and respaces their points as seen in a
 * page's view. RunView projects each control point of a run into 2D, Respace moves the 2D points
 * in place, and RunPut maps them back to 3D and writes positions From..To-1 through CPPut.
 * RespaceRun chains these three steps, and the TScBase overloads wrap a page's D3ToD2 and D2ToD3
 * in a TRunView.
 */
#include "run_respace.h"

#include <algorithm>

#include "point_put.h"
#include "rounding.h"
#include "shape_ops.h"
#include "shape_presets.h"

namespace quorin {

namespace {

// Positions s .. e of a line, wrapped over Wrap positions when Wrap > 0.
std::vector<int> Positions(int s, int e, int Wrap) {
    std::vector<int> r;
    if (Wrap > 0) {
        // The forward step count from s to e; for example s = 6, e = 1, Wrap = 8 gives 3 steps and
        // positions 6, 7, 0, 1.
        const int64_t steps = PosMod(int64_t(e) - s, Wrap);
        for (int64_t k = 0; k <= steps; ++k) r.push_back(int(PosMod(s + k, Wrap)));
    } else {
        // Without wrapping, e < s gives an empty run.
        for (int k = s; k <= e; ++k) r.push_back(k);
    }
    return r;
}

}  // namespace

TRun ColumnRun(int i, int s, int e, int Wrap) {
    TRun r;
    for (int j : Positions(s, e, Wrap)) r.push_back({i, j});
    return r;
}

TRun RowRun(int j, int s, int e, int Wrap) {
    TRun r;
    for (int i : Positions(s, e, Wrap)) r.push_back({i, j});
    return r;
}

TRun SelectedOf(const TCS& CS, const TRun& Run) {
    TRun r;
    for (const TGridPos& p : Run)
        if (CS.SP[p.i][p.j]) r.push_back(p);
    return r;
}

bool Respace(TRespace How, std::span<TDbl2D> P) {
    const int n = int(P.size());
    // A run longer than CPGridMax is refused and left unchanged.
    if (n > CPGridMax) return false;
    switch (How) {
        case TRespace::EqDistance: {
            TDbl3DLine L;
            L.n = n;
            // The points get z = 0 so EqDistance can work on them; afterwards only x and y are
            // copied back.
            for (int k = 0; k < n; ++k) L.P[k] = {P[k][0], P[k][1], 0};
            if (!EqDistance(L)) return false;
            for (int k = 0; k < n; ++k) P[k] = {L.P[k][0], L.P[k][1]};
            return true;
        }
        case TRespace::Line: {
            if (n < 2) return false;
            const TDbl2D A = P[0], B = P[n - 1];
            const int m = n - 1;
            // The ends stay fixed and the inner points are spread evenly; for n = 5 (m = 4), point
            // 1 becomes (3A + B) / 4.
            for (int k = 1; k < m; ++k) P[k] = {((m - k) * A[0] + k * B[0]) / m, ((m - k) * A[1] + k * B[1]) / m};
            return true;
        }
        case TRespace::Circle:
            if (n < 3) return false;
            CSCircle(n, P);
            return true;
    }
    // Reached only by a How outside the listed cases.
    return false;
}

TRunView PageRunView(TScBase& Page) {
    // Both lambdas hold the page by reference, so the view must not outlive the page.
    return {[&Page](const TDbl3D& P) { return Page.D3ToD2(P); },
            [&Page](const TDbl2D& d, const TDbl3D& Ref) { return Page.D2ToD3(d, Ref); }};
}

void RunView(const TRunView& View, const TCS& CS, const TRun& Run, std::vector<TDbl2D>& P) {
    P.resize(Run.size());
    for (size_t k = 0; k < Run.size(); ++k) P[k] = View.ToView(CS.CP[Run[k].i][Run[k].j]);
}

void RunView(TScBase& Page, const TCS& CS, const TRun& Run, std::vector<TDbl2D>& P) {
    RunView(PageRunView(Page), CS, Run, P);
}

void RunPut(const TRunView& View, TCS& CS, const TRun& Run, std::span<const TDbl2D> P, int From, int To) {
    // From is raised to 0 and To is capped at both sizes; when From >= To, nothing is written.
    To = std::min({To, int(Run.size()), int(P.size())});
    for (int k = std::max(From, 0); k < To; ++k) {
        const auto [i, j] = Run[k];
        CPPut(CS, i, j, View.ToGrid(P[k], CS.DP[i][j]));
    }
}

void RunPut(TScBase& Page, TCS& CS, const TRun& Run, std::span<const TDbl2D> P, int From, int To) {
    RunPut(PageRunView(Page), CS, Run, P, From, To);
}

bool RespaceRun(const TRunView& View, TCS& CS, const TRun& Run, TRespace How, int From, int To) {
    std::vector<TDbl2D> P;
    RunView(View, CS, Run, P);
    // On refusal nothing has been written to CS.
    if (!Respace(How, P)) return false;
    // The whole run is respaced, but only positions From..To-1 are written back.
    RunPut(View, CS, Run, P, From, To);
    return true;
}

bool RespaceRun(TScBase& Page, TCS& CS, const TRun& Run, TRespace How, int From, int To) {
    return RespaceRun(PageRunView(Page), CS, Run, How, From, To);
}

}  // namespace quorin
