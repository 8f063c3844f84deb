/*
 * Turns the shape's control-point grid into the particle, spring and triangle arrays that
 * simulation plug-ins read, and provides the index maps behind them. TGrid tells which neighbours
 * a grid point has and finds their particle indices through NIJ. ForEachParticle walks the points
 * in the order the IJ maps number them, so its k is the array slot. The particle builders walk
 * twice, positions first and then springs. PDNIArCreate looks each particle's ring of triangles up
 * in a TNArIndex built over the list from PNArCreate.
 */
#include "sim_records.h"

#include <array>
#include <cmath>
#include <span>
#include <utility>

namespace quorin {

namespace {

// Neighbours of a particle: the eight grid directions in spring order, then
// the poles of a sphere.
enum TNb : uint8_t { UL, U, UR, L, R, DL, D, DR, PoleN, PoleS };
// Offsets are indexed by the first eight TNb values; row j - 1 is up, so UL is (i - 1, j - 1) and
// DR is (i + 1, j + 1).
constexpr int32_t NbDI[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
constexpr int32_t NbDJ[8] = {-1, -1, -1, 0, 0, 1, 1, 1};

using TNbPair = std::pair<TNb, TNb>;

// The rings of triangles around a particle, by where it lies on the grid.
constexpr TNbPair RingInner[] = {{U, UR}, {UR, R}, {R, DR}, {DR, D}, {D, DL}, {DL, L}, {L, UL}, {UL, U}};
// Each pair together with the centre particle makes one triangle. Edge rings keep the clockwise
// run of RingInner that stays on the grid; the first row, which has no up, starts at R and ends at
// L.
constexpr TNbPair RingFirstRow[] = {{R, DR}, {DR, D}, {D, DL}, {DL, L}};
constexpr TNbPair RingLastRow[] = {{L, UL}, {UL, U}, {U, UR}, {UR, R}};
constexpr TNbPair RingFirstCol[] = {{U, UR}, {UR, R}, {R, DR}, {DR, D}};
constexpr TNbPair RingLastCol[] = {{D, DL}, {DL, L}, {L, UL}, {UL, U}};
constexpr TNbPair RingTopLeft[] = {{R, DR}, {DR, D}};
constexpr TNbPair RingTopRight[] = {{D, DL}, {DL, L}};
constexpr TNbPair RingBottomLeft[] = {{U, UR}, {UR, R}};
constexpr TNbPair RingBottomRight[] = {{L, UL}, {UL, U}};
// The pole replaces UL, U and UR (or DL, D and DR), so it pairs with R and L and the ring has six
// triangles.
constexpr TNbPair RingSphereFirst[] = {{PoleN, R}, {R, DR}, {DR, D}, {D, DL}, {DL, L}, {L, PoleN}};
constexpr TNbPair RingSphereLast[] = {{PoleS, L}, {L, UL}, {UL, U}, {U, UR}, {UR, R}, {R, PoleS}};

// The springs of a sphere's first and last ring.
constexpr TNb SpringsSphereFirst[] = {PoleN, L, R, DL, D, DR};
constexpr TNb SpringsSphereLast[] = {UL, U, UR, L, R, PoleS};

// A pole's ring holds at most 256 particles; no list is longer.
using TNbList = std::array<int32_t, CPGridMax>;

struct TGrid {
    TScType Type;
    int32_t I, J;

    bool Sphere() const { return Type == SCTYPE_SPHERE; }
    int32_t SouthPole() const { return IJ_SPHERE(I, J, 0, J - 1); }
    bool IsPole(int32_t j) const { return Sphere() && (j == 0 || j == J - 1); }

    // Whether the grid has a point in direction d of (i, j): the plane ends
    // at its edges, the cylinder at its first and last row.
    bool Has(int32_t i, int32_t j, TNb d) const {
        if (d == PoleN || d == PoleS) return true;
        const int32_t ni = i + NbDI[d], nj = j + NbDJ[d];
        switch (Type) {
            case SCTYPE_PLANE:
                return ni >= 0 && ni < I && nj >= 0 && nj < J;
            case SCTYPE_CYLINDER:
            case SCTYPE_SPHERE:
                // Columns wrap on a cylinder and a sphere, so only the row can leave the grid; a
                // torus wraps both ways and has every neighbour.
                return nj >= 0 && nj < J;
            default:
                return true;
        }
    }

    int32_t Nb(int32_t i, int32_t j, TNb d) const {
        if (d == PoleN) return 0;
        if (d == PoleS) return SouthPole();
        // NIJ wraps the column and row by the type's period, so i = -1 on a cylinder becomes
        // column I - 2.
        return NIJ(Type, I, J, i + NbDI[d], j + NbDJ[d]);
    }
};

// Calls F(k, i, j) for every particle k in index order with its grid point;
// a pole at column 0.
template <class F>
void ForEachParticle(const TGrid& G, F f) {
    int32_t k = 0;
    if (G.Sphere()) {
        f(k++, 0, 0);
        for (int32_t j = 1; j < G.J - 1; ++j)
            for (int32_t i = 0; i < G.I - 1; ++i) f(k++, i, j);
        f(k, 0, G.J - 1);
        return;
    }
    // Cylinder and torus skip column I - 1 (column 0 again), and a torus also skips row J - 1. A 4
    // x 3 cylinder yields 3 x 3 = 9 particles.
    const int32_t columns = G.Type == SCTYPE_PLANE ? G.I : G.I - 1;
    const int32_t rows = G.Type == SCTYPE_TORUS ? G.J - 1 : G.J;
    for (int32_t j = 0; j < rows; ++j)
        for (int32_t i = 0; i < columns; ++i) f(k++, i, j);
}

// The particles at the other end of the springs of the particle at (i, j).
int32_t SpringEnds(const TGrid& G, int32_t i, int32_t j, TNbList& Ends) {
    int32_t n = 0;
    if (G.IsPole(j)) {
        // A pole links to every particle of the adjacent ring (row 1 for north, row J - 2 for
        // south), in column order 0 to I - 2.
        const int32_t ring = j == 0 ? 1 : G.J - 2;
        for (int32_t s = 0; s < G.I - 1; ++s) Ends[n++] = IJ_SPHERE(G.I, G.J, s, ring);
        return n;
    }
    std::span<const TNb> order;
    static constexpr TNb All[] = {UL, U, UR, L, R, DL, D, DR};
    // On the rings next to the poles the row beyond is the pole, so the fixed lists replace the
    // three springs toward it with one.
    if (G.Sphere() && j == 1)
        order = SpringsSphereFirst;
    else if (G.Sphere() && j == G.J - 2)
        order = SpringsSphereLast;
    else
        order = All;
    for (TNb d : order)
        if (G.Has(i, j, d)) Ends[n++] = G.Nb(i, j, d);
    return n;
}

using TRing = std::span<const TNbPair>;

TRing RingOf(const TGrid& G, int32_t i, int32_t j) {
    const bool first = j == 0, last = j == G.J - 1;
    if (G.Type == SCTYPE_TORUS) return RingInner;
    if (G.Type == SCTYPE_CYLINDER) {
        if (first) return RingFirstRow;
        if (last) return RingLastRow;
        return RingInner;
    }
    if (G.Sphere()) {
        if (j == 1) return RingSphereFirst;
        if (j == G.J - 2) return RingSphereLast;
        return RingInner;
    }
    const bool left = i == 0, right = i == G.I - 1;
    if (first) return left ? TRing(RingTopLeft) : right ? TRing(RingTopRight) : TRing(RingFirstRow);
    if (last) return left ? TRing(RingBottomLeft) : right ? TRing(RingBottomRight) : TRing(RingLastRow);
    return left ? TRing(RingFirstCol) : right ? TRing(RingLastCol) : TRing(RingInner);
}

double Distance(const TDbl3D& a, const TDbl3D& b) {
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

template <class P>
void FreeParticles(TDynArray<P>& A) {
    for (P& p : A) {
        DynArrayFree(p.KAr);
        if constexpr (requires { p.NIAr; }) DynArrayFree(p.NIAr);
    }
    DynArrayFree(A);
}

template <class P>
bool BuildParticles(const TCS& CS, TDynArray<P>& A) {
    FreeParticles(A);
    if (!SimulationGridFault(CS).empty()) return false;
    const TGrid g{CS.ScType, CS.CPMaxI, CS.CPMaxJ};
    try {
        DynArraySetLength(A, ParticleCount(g.Type, g.I, g.J));
        // Positions for every particle come first, because a spring's rest length reads the other
        // end's KP0, which may have a higher index.
        ForEachParticle(g, [&](int32_t k, int32_t i, int32_t j) {
            A[k].KP0 = CS.CP[i][j];
            A[k].R = CS.RP[i][j] != 0;
        });
        TNbList ends;
        ForEachParticle(g, [&](int32_t k, int32_t i, int32_t j) {
            P& p = A[k];
            const int32_t n = SpringEnds(g, i, j, ends);
            DynArraySetLength(p.KAr, n);
            // Rest length is the distance at build time: points (0,0,0) and (3,4,0) give 5.
            for (int32_t s = 0; s < n; ++s) p.KAr[s] = {ends[s], Distance(p.KP0, A[ends[s]].KP0)};
            p.C = n;
        });
    } catch (...) {
        // Frees whatever was set before the failure and rethrows, so the caller sees the exception
        // with an empty array.
        FreeParticles(A);
        throw;
    }
    return true;
}

// Brings a value up to one period outside back into range: Period(-1, 4) is 3 and Period(4, 4) is
// 0. It holds for v from -p upward.
int32_t Period(int32_t v, int32_t p) { return (v + p) % p; }

void Sort3(int32_t& a, int32_t& b, int32_t& c) {
    if (a > b) std::swap(a, b);
    if (b > c) std::swap(b, c);
    if (a > b) std::swap(a, b);
}

// Whether T's corners are a <= b <= c in some order.
bool SameCorners(const TNAr& T, int32_t a, int32_t b, int32_t c) {
    int32_t x = T.p[0], y = T.p[1], z = T.p[2];
    Sort3(x, y, z);
    return x == a && y == b && z == c;
}

// Each corner is multiplied by a different constant, so order matters and callers sort the corners
// first. The shift-and-multiply steps mix the bits so that the upper half, used as the tag,
// depends on all three.
uint64_t Hash3(int32_t a, int32_t b, int32_t c) {
    uint64_t h = uint64_t(uint32_t(a)) * 0x9E3779B97F4A7C15ull;
    h ^= uint64_t(uint32_t(b)) * 0xC2B2AE3D27D4EB4Full;
    h ^= uint64_t(uint32_t(c)) * 0x165667B19E3779F9ull;
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    return h;
}

}  // namespace

int32_t IJ_PLANE(int32_t I, int32_t, int32_t i, int32_t j) { return i + j * I; }
int32_t IJ_CYLINDER(int32_t I, int32_t, int32_t i, int32_t j) { return i + j * (I - 1); }
int32_t IJ_TORUS(int32_t I, int32_t, int32_t i, int32_t j) { return i + j * (I - 1); }
// Row 0 is the north pole whatever i is. With I = 5, (2, 3) gives 2 + 2 * 4 + 1 = 11.
int32_t IJ_SPHERE(int32_t I, int32_t, int32_t i, int32_t j) { return j == 0 ? 0 : i + (j - 1) * (I - 1) + 1; }

int32_t NIJ_PLANE(int32_t I, int32_t J, int32_t i, int32_t j) { return IJ_PLANE(I, J, Period(i, I), Period(j, J)); }
int32_t NIJ_CYLINDER(int32_t I, int32_t J, int32_t i, int32_t j) {
    return IJ_CYLINDER(I, J, Period(i, I - 1), Period(j, J));
}
int32_t NIJ_TORUS(int32_t I, int32_t J, int32_t i, int32_t j) {
    return IJ_TORUS(I, J, Period(i, I - 1), Period(j, J - 1));
}
int32_t NIJ_SPHERE(int32_t I, int32_t J, int32_t i, int32_t j) {
    j = Period(j, J);
    if (j == 0) return 0;
    if (j == J - 1) return IJ_SPHERE(I, J, 0, j);
    return IJ_SPHERE(I, J, Period(i, I - 1), j);
}

int32_t NIJ(TScType ScType, int32_t I, int32_t J, int32_t i, int32_t j) {
    switch (ScType) {
        case SCTYPE_SPHERE:
            return NIJ_SPHERE(I, J, i, j);
        case SCTYPE_TORUS:
            return NIJ_TORUS(I, J, i, j);
        case SCTYPE_CYLINDER:
            return NIJ_CYLINDER(I, J, i, j);
        default:
            return NIJ_PLANE(I, J, i, j);
    }
}

int32_t ParticleCount(TScType ScType, int32_t I, int32_t J) {
    switch (ScType) {
        case SCTYPE_SPHERE:
            return (J - 2) * (I - 1) + 2;
        case SCTYPE_TORUS:
            return (I - 1) * (J - 1);
        case SCTYPE_CYLINDER:
            return (I - 1) * J;
        default:
            return I * J;
    }
}

std::string SimulationGridFault(const TCS& CS) {
    static const char* const TypeNames[] = {"sphere", "torus", "plane", "cylinder"};
    if (CS.ScType > SCTYPE_CYLINDER) return "its stitching type " + std::to_string(int(CS.ScType)) + " is unknown";
    const int32_t minRows = CS.ScType == SCTYPE_SPHERE ? 4 : CS.ScType == SCTYPE_TORUS ? 3 : 2;
    const int32_t I = CS.CPMaxI, J = CS.CPMaxJ;
    // A 3 x 2 torus, for example, is refused with its minimum of 3 rows and its 3 x 2 points in
    // the message.
    if (I >= 3 && I <= CPGridMax && J >= minRows && J <= CPGridMax) return {};
    const std::string name = TypeNames[CS.ScType];
    return "a simulation needs at least 3 columns and, on a " + name + ", at least " + std::to_string(minRows) +
           " rows; this " + name + " has " + std::to_string(I) + " x " + std::to_string(J) + " points";
}

bool PDArCreate(const TCS& CS, TPDAr& PD) { return BuildParticles(CS, PD); }
bool PD2ArCreate(const TCS& CS, TPD2Ar& PD2) { return BuildParticles(CS, PD2); }

bool PNArCreate(const TCS& CS, TPNAr& PN) {
    PNArFree(PN);
    if (!SimulationGridFault(CS).empty()) return false;
    const TScType type = CS.ScType;
    const int32_t I = CS.CPMaxI, J = CS.CPMaxJ;
    const bool sphere = type == SCTYPE_SPHERE;
    // There are four triangles per quad. A sphere has J - 3 rows of quads between its pole rings
    // plus a fan of I - 1 at each pole; other types have (I - 1)(J - 1) quads, so a 3 x 3 plane
    // gives 16.
    DynArraySetLength(PN, sphere ? (I - 1) * (J - 3) * 4 + 2 * (I - 1) : (I - 1) * (J - 1) * 4);
    int32_t t = 0;
    // Corners go through NIJ, so that i + 1 = I - 1 or j + 1 = J - 1 wraps on a cylinder, torus or
    // sphere and stays in place on a plane.
    const auto add = [&](int32_t i0, int32_t j0, int32_t i1, int32_t j1, int32_t i2, int32_t j2) {
        int32_t* p = PN[t++].p;
        p[0] = NIJ(type, I, J, i0, j0);
        p[1] = NIJ(type, I, J, i1, j1);
        p[2] = NIJ(type, I, J, i2, j2);
    };
    if (sphere)
        for (int32_t i = 0; i < I - 1; ++i) add(i, 0, i, 1, i + 1, 1);
    for (int32_t j = sphere ? 1 : 0; j < (sphere ? J - 2 : J - 1); ++j)
        for (int32_t i = 0; i < I - 1; ++i) {
            // A and B split the quad along (i, j)-(i + 1, j + 1), and C and D along the other
            // diagonal, so each quad is covered twice.
            add(i, j, i, j + 1, i + 1, j + 1);
            add(i, j, i + 1, j + 1, i + 1, j);
            add(i + 1, j, i, j, i, j + 1);
            add(i + 1, j, i, j + 1, i + 1, j + 1);
        }
    if (sphere)
        for (int32_t i = 0; i < I - 1; ++i) add(i, J - 2, i + 1, J - 1, i + 1, J - 2);
    return true;
}

TNArIndex::TNArIndex(const TPNAr& PN) : FPN(PN) {
    const int32_t n = PN.Length();
    std::size_t capacity = 16;
    while (capacity < std::size_t(n) * 2) capacity <<= 1;
    FSlots.assign(capacity, TSlot{0, -1});
    FMask = capacity - 1;
    for (int32_t t = 0; t < n; ++t) {
        int32_t a = PN[t].p[0], b = PN[t].p[1], c = PN[t].p[2];
        Sort3(a, b, c);
        const uint64_t h = Hash3(a, b, c);
        const auto tag = uint32_t(h >> 32);
        for (std::size_t s = h & FMask;; s = (s + 1) & FMask) {
            TSlot& slot = FSlots[s];
            if (slot.Index < 0) {
                slot = {tag, t};
                break;
            }
            // A later triangle with the same corners is not stored, so Find returns the lowest
            // index.
            if (slot.Tag == tag && SameCorners(PN[slot.Index], a, b, c)) break;  // the first one stays
        }
    }
}

int32_t TNArIndex::Find(int32_t a, int32_t b, int32_t c) const {
    Sort3(a, b, c);
    const uint64_t h = Hash3(a, b, c);
    const auto tag = uint32_t(h >> 32);
    for (std::size_t s = h & FMask;; s = (s + 1) & FMask) {
        const TSlot& slot = FSlots[s];
        if (slot.Index < 0) return -1;
        if (slot.Tag == tag && SameCorners(FPN[slot.Index], a, b, c)) return slot.Index;
    }
}

bool PDNIArCreate(const TCS& CS, TPD2Ar& PD2, const TPNAr& PN) {
    if (!SimulationGridFault(CS).empty()) return false;
    const TGrid g{CS.ScType, CS.CPMaxI, CS.CPMaxJ};
    // This is checked before anything is written, so a mismatched array is left as it was.
    if (PD2.Length() != ParticleCount(g.Type, g.I, g.J)) return false;
    const TNArIndex index(PN);
    ForEachParticle(g, [&](int32_t k, int32_t i, int32_t j) {
        TIntAr& ni = PD2[k].NIAr;
        // A pole's triangles form a fan: the pole with ring points s and s + 1, the last pair
        // wrapping to column 0.
        if (g.IsPole(j)) {
            const int32_t ring = j == 0 ? 1 : g.J - 2;
            DynArraySetLength(ni, g.I - 1);
            for (int32_t s = 0; s < g.I - 1; ++s)
                ni[s] = NArIndex(index, k, NIJ_SPHERE(g.I, g.J, s, ring), NIJ_SPHERE(g.I, g.J, s + 1, ring));
            return;
        }
        const TRing ring = RingOf(g, i, j);
        DynArraySetLength(ni, int32_t(ring.size()));
        for (std::size_t n = 0; n < ring.size(); ++n)
            ni[int32_t(n)] = NArIndex(index, k, g.Nb(i, j, ring[n].first), g.Nb(i, j, ring[n].second));
    });
    return true;
}

void PDArFree(TPDAr& PD) { FreeParticles(PD); }
void PD2ArFree(TPD2Ar& PD2) { FreeParticles(PD2); }
void PNArFree(TPNAr& PN) { DynArrayFree(PN); }

}  // namespace quorin
