// The particles, springs and triangles a simulation plug-in works on, built
// from the shape's control-point grid. Plug-ins index these arrays by the maps
// and orders below, so they are part of the plug-in protocol: particle order,
// spring order, triangle order and the ring order of the triangles around a
// particle never change.
//
// I = CPMaxI columns, J = CPMaxJ rows; a grid point is column i, row j. Every
// stitching type keeps each joined point once: a cylinder drops column I - 1
// (it is column 0), a torus also row J - 1, a sphere keeps one particle per
// pole (index 0 the north pole at row 0, the last index the south pole).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uPluginDef.h"

namespace quorin {

// Particle index of grid point (i, j) inside the unique range of each type.
int32_t IJ_PLANE(int32_t I, int32_t J, int32_t i, int32_t j);
int32_t IJ_CYLINDER(int32_t I, int32_t J, int32_t i, int32_t j);
int32_t IJ_TORUS(int32_t I, int32_t J, int32_t i, int32_t j);
int32_t IJ_SPHERE(int32_t I, int32_t J, int32_t i, int32_t j);

// The same for i and j up to one step outside the grid: columns wrap with
// the period I (plane) or I - 1, rows with J (plane, cylinder, sphere) or
// J - 1 (torus); on a sphere row 0 is the north pole and row J - 1 the south
// pole whatever the column.
int32_t NIJ_PLANE(int32_t I, int32_t J, int32_t i, int32_t j);
int32_t NIJ_CYLINDER(int32_t I, int32_t J, int32_t i, int32_t j);
int32_t NIJ_TORUS(int32_t I, int32_t J, int32_t i, int32_t j);
int32_t NIJ_SPHERE(int32_t I, int32_t J, int32_t i, int32_t j);
// The wrapping map of ScType.
int32_t NIJ(TScType ScType, int32_t I, int32_t J, int32_t i, int32_t j);

// Particles of an I x J grid of ScType: I J, (I - 1) J, (I - 1)(J - 1) or
// (J - 2)(I - 1) + 2.
int32_t ParticleCount(TScType ScType, int32_t I, int32_t J);

// Why the builders cannot make particles of CS (a ring of springs or
// triangles that meets itself: fewer than 3 columns, a sphere with fewer than
// 4 rows, a torus with fewer than 3), or empty when they can.
std::string SimulationGridFault(const TCS& CS);

// Particles with their springs, in particle order: position KP0 the control
// point, R its lock, KP5, KV0 and KV5 zero; springs in the order up-left, up,
// up-right, left, right, down-left, down, down-right (those that exist; on a
// sphere's first ring the north pole takes the place of the three above, on
// its last ring the south pole that of the three below; a pole has one
// spring to each point of its ring in column order), each with its rest
// length at build time. Whatever the array held is released first. False,
// with the array empty, for a grid SimulationGridFault refuses. Throws
// std::bad_alloc when memory runs out (nothing leaks).
bool PDArCreate(const TCS& CS, TPDAr& PD);
// PDArCreate on the records that also carry the triangles around each
// particle; NIAr stays empty (PDNIArCreate fills it).
bool PD2ArCreate(const TCS& CS, TPD2Ar& PD2);

// The triangles: for each quad (i, j), rows outer, four triangles
// A = (i, j), (i, j + 1), (i + 1, j + 1); B = (i, j), (i + 1, j + 1), (i + 1, j);
// C = (i + 1, j), (i, j), (i, j + 1); D = (i + 1, j), (i, j + 1), (i + 1, j + 1).
// A sphere has a fan at each pole instead of the first and last row of quads:
// (i, 0), (i, 1), (i + 1, 1) first, (i, J - 2), (i + 1, J - 1), (i + 1, J - 2)
// last. Normals zero. False, with the array empty, for a refused grid.
bool PNArCreate(const TCS& CS, TPNAr& PN);

// Finds triangles by their corners in any order. Built once over a triangle
// list (a hash table from the sorted corners to the first triangle that has
// them), it answers each question in constant time where a search through the
// list would take hours on a 257 x 257 grid.
class TNArIndex {
public:
    // PN must outlive the index and keep its triangles.
    explicit TNArIndex(const TPNAr& PN);
    // Index of the first triangle of the list whose corners are a, b and c in
    // any order; -1 when there is none.
    int32_t Find(int32_t a, int32_t b, int32_t c) const;

private:
    // Eight bytes a slot, half of the table empty: a 257 x 257 grid's index
    // stays at 4 MB. The tag, the hash's upper half, spares most visits to
    // the triangle list.
    struct TSlot {
        uint32_t Tag;
        int32_t Index;  // -1: empty slot
    };
    const TPNAr& FPN;
    std::vector<TSlot> FSlots;
    std::size_t FMask = 0;
};

inline int32_t NArIndex(const TNArIndex& Index, int32_t a, int32_t b, int32_t c) { return Index.Find(a, b, c); }

// Fills each particle's NIAr with the triangles around it: the triangle of the
// particle and each consecutive pair of its neighbours walked around it
// (clockwise from up, skipping the sides the grid lacks, from the pole on a
// sphere's first and last ring), -1 where the list has no such triangle.
// False, with nothing changed, when PD2 and PN do not belong to CS's grid.
bool PDNIArCreate(const TCS& CS, TPD2Ar& PD2, const TPNAr& PN);

// Empty every inner array, then the array itself.
void PDArFree(TPDAr& PD);
void PD2ArFree(TPD2Ar& PD2);
void PNArFree(TPNAr& PN);

}  // namespace quorin
