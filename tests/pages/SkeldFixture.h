// The sweep page in a 400 x 400 pane at zoom 256 without scroll. Its shape is
// a bent, twisted and widening tube of 33 x 33 points (a cylinder): ring j is
// a circle about C(j) of radius Rho(j) in the plane spanned by E1 = +x and
// E2(j), a direction tilted further from +y the higher the ring, and its
// column i lies at the angle Phi(j) + 2 pi i / 32 from E1, so every ring's
// column 0 points its own way.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>

#include "SidePageFixture.h"
#include "uScSKELD.h"

namespace quorin::test {

inline TDbl3D Add(const TDbl3D& a, const TDbl3D& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
inline TDbl3D Sub(const TDbl3D& a, const TDbl3D& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
inline TDbl3D Scale(const TDbl3D& a, double k) { return {a[0] * k, a[1] * k, a[2] * k}; }
inline double Dot(const TDbl3D& a, const TDbl3D& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
inline double Length(const TDbl3D& a) { return std::sqrt(Dot(a, a)); }

struct TTubeRing {
    TDbl3D C, E1, E2;
    double Rho, Phi;
    // The point at angle a from E1 and distance r from the centre.
    TDbl3D At(double a, double r) const { return Add(C, Add(Scale(E1, r * std::cos(a)), Scale(E2, r * std::sin(a)))); }
    // The angle of column i.
    double Angle(int i) const { return Phi + 2 * std::numbers::pi * i / 32; }
    // The unit normal E1 x E2.
    TDbl3D Normal() const {
        return {E1[1] * E2[2] - E1[2] * E2[1], E1[2] * E2[0] - E1[0] * E2[2], E1[0] * E2[1] - E1[1] * E2[0]};
    }
};

inline TTubeRing TubeRing(int j) {
    const double t = j / 32.0, tilt = 1.2 * (t - 0.5);
    TTubeRing r;
    r.C = {0.1, 0.3 * std::sin(tilt), 0.8 * (t - 0.5)};
    r.E1 = {1, 0, 0};
    r.E2 = {0, std::cos(tilt), -std::sin(tilt)};
    r.Rho = 0.3 + 0.2 * t;
    r.Phi = 0.2 + 0.9 * t;
    return r;
}

class SkeldFixture : public SidePageFixture<TScSKELD> {
protected:
    void SetUp() override {
        SidePageFixture::SetUp();
        Tube();
    }
    // The bent tube with ring 12 edited.
    void Tube() {
        Shape(SCTYPE_CYLINDER);
        for (int j = 0; j < 33; ++j) {
            const TTubeRing r = TubeRing(j);
            for (int i = 0; i < 32; ++i) cs->CP[i][j] = r.At(r.Angle(i), r.Rho);
            cs->CP[32][j] = cs->CP[0][j];
        }
        CSBackup(*cs);
        page->CrSide = 12;
        Refresh();
    }
    // Selects columns of the edited ring, as a pick does, and takes the pre-edit copy.
    void Select(std::initializer_list<int> columns) {
        Unselect();
        for (int i : columns) cs->SP[i][page->CrSide] = 1;
        Picked();
    }
    void SelectRing() { SidePageFixture::SelectRing(page->CrSide); }
    // The view vector that takes the edited ring's point at column i to Q (in its plane).
    TDbl2D ViewTo(int i, const TDbl3D& Q) {
        const TDbl2D a = page->D3ToD2(cs->DP[i][page->CrSide]), b = page->D3ToD2(Q);
        return {b[0] - a[0], b[1] - a[1]};
    }
};

}  // namespace quorin::test
