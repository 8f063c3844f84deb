// A shape page for tests and benchmarks: the plain projection of the view
// plane, every used point pickable within PointerSize pixels, and a log of the
// after-edit hooks so tests can see their order.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "point_flags.h"
#include "settings.h"
#include "uScBase.h"

namespace quorin::test {

class TTestPage : public TScBase {
public:
    std::vector<std::string> Log;
    // Runs inside CSMod, for tests that need the hook to do something.
    std::function<void(TCS&)> OnMod;

    void Setup(TCS& CS) override {
        TScBase::Setup(CS);
        bx = by = 1;
    }
    void CSGridMod(TCS& CS) override {
        Log.push_back("CSGridMod");
        TScBase::CSGridMod(CS);
    }
    void CSMod(TCS& CS) override {
        Log.push_back("CSMod");
        if (OnMod) OnMod(CS);
    }
    void CSModScType(TCS&) override { Log.push_back("CSModScType"); }

    bool CheckMode(TCS& CS, float x, float y) override {
        int i, j;
        return Under(CS, x, y, i, j);
    }
    bool _CheckOne(TCS& CS, bool ss, float x, float y, bool& b) override {
        int i, j;
        if (!Under(CS, x, y, i, j)) return false;
        if (ss) {
            b = !CS.SP[i][j];
        } else {
            SRPInit(CS.SP, CS.CPMaxI, CS.CPMaxJ, false);
            b = true;
        }
        CS.SP[i][j] = b;
        return true;
    }
    // Selects unless every point inside is selected already.
    bool _CheckM0(TCS& CS, float x0, float y0, float x1, float y1) override {
        bool r = false;
        ForInside(CS, x0, y0, x1, y1, [&](int i, int j) { r = r || !CS.SP[i][j]; });
        return r;
    }
    void _CheckM1(TCS& CS, bool b, float x0, float y0, float x1, float y1) override {
        ForInside(CS, x0, y0, x1, y1, [&](int i, int j) { CS.SP[i][j] = b; });
    }
    // Row and column lines, and a marker for every point that is selected,
    // locked or grouped.
    void D2DCtrlDisp(TCS& CS, TCanvas& Canvas) override {
        for (int j = 0; j < CS.CPMaxJ; ++j)
            for (int i = 0; i < CS.CPMaxI; ++i) {
                const QPointF p = D3ToF2(CS.CP[i][j]);
                if (i + 1 < CS.CPMaxI)
                    Canvas.DrawLine(p, D3ToF2(CS.CP[i + 1][j]), TStroke{CPPenColor(j, CS.CPMaxJ, 1)}, 1);
                if (j + 1 < CS.CPMaxJ)
                    Canvas.DrawLine(p, D3ToF2(CS.CP[i][j + 1]), TStroke{CPPenColor(i, CS.CPMaxI, 0)}, 1);
            }
        for (int j = 0; j < CS.CPMaxJ; ++j)
            for (int i = 0; i < CS.CPMaxI; ++i)
                if (CS.SP[i][j] || CS.RP[i][j] || CS.GP[i][j] != -1)
                    D2DCPDraw(Canvas, CPPenColor(i, CS.CPMaxI, 0), CS.RP[i][j], CS.SP[i][j], CS.GP[i][j],
                              D3ToF2(CS.CP[i][j]), true);
    }
    TATrans RgTrans0(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, TFTrans FTrans, TRTrans RTrans,
                     bool isGrid) override {
        TATrans a = FTrans(CS, d0, d1, isGrid);
        ForMovable(CS, [&](int i, int j) {
            TDbl2D q = D3ToD2(CS.DP[i][j]);
            RTrans(a, q, q);
            CS.CP[i][j] = D2ToD3(q, CS.DP[i][j]);
        });
        return a;
    }
    void RgTrans1(TCS& CS, TBTrans BTrans) override {
        ForMovable(CS,
                   [&](int i, int j) { CS.CP[i][j] = D2ToD3(BTrans(CS.R0, CS.R1, D3ToD2(CS.DP[i][j])), CS.DP[i][j]); });
    }

    // The first point, rows outer, whose pixel lies within PointerSize of (x, y).
    bool Under(TCS& CS, float x, float y, int& si, int& sj) {
        const int t = Settings.PointerSize;
        for (int j = 0; j < CS.CPMaxJ; ++j)
            for (int i = 0; i < CS.CPMaxI; ++i) {
                const QPoint p = D3ToI2(CS.CP[i][j]);
                if (std::abs(p.x() - x) <= t && std::abs(p.y() - y) <= t) {
                    si = i;
                    sj = j;
                    return true;
                }
            }
        return false;
    }

private:
    template <typename F>
    void ForInside(TCS& CS, float x0, float y0, float x1, float y1, F f) {
        for (int j = 0; j < CS.CPMaxJ; ++j)
            for (int i = 0; i < CS.CPMaxI; ++i) {
                const QPoint p = D3ToI2(CS.CP[i][j]);
                if (x0 <= p.x() && p.x() <= x1 && y0 <= p.y() && p.y() <= y1) f(i, j);
            }
    }
    template <typename F>
    void ForMovable(TCS& CS, F f) {
        for (int i = 0; i < CS.CPMaxI; ++i)
            for (int j = 0; j < CS.CPMaxJ; ++j)
                if (CS.SP[i][j] && !CS.RP[i][j]) f(i, j);
    }
};

}  // namespace quorin::test
