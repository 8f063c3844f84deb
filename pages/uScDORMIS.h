// Section profiles of the bend pages: the current section type, the names of
// the eight types, the normalised profile of a section and two point helpers.
// A profile is a closed polyline of N points (x, y): x runs across the section
// from its first outline point (0) to its second (1), y is the depth from -1
// to 1. It starts at (0, 0) and runs through (0.5, -1), (1, 0) and (0.5, 1)
// back to (0, 0).
#pragma once

#include <array>
#include <cstdint>

#include "uCSType.h"

namespace quorin {

// The current section type 0..7; the Section menu sets it, the bend pages
// read it at every rebuild.
inline int32_t VrenType = 0;

inline constexpr int VrenTypeCount = 8;
inline constexpr std::array<const char*, VrenTypeCount> VrenTypeNames{
    "Normal", "Chamfer", "SQUARE", "ROUND", "ROUND-SQUARE1", "ROUND-SQUARE2", "BLADE", "Fin"};

// Ar := the profile of section type Type with N points. For N - 1 a power of
// two of at least 4 (every grid size the editor makes, and the menu's 33) the
// profile is built directly; any other count of at least 1 follows the
// outline of the next larger such profile, each half resampled evenly along
// its length, so point (N - 1) div 2 is (1, 0) like the second outline
// point of a section. N below 1 gives an empty profile.
void DormisArGetA(int Type, int N, TDbl2DAry& Ar);
// The profile of the current VrenType, read at the call.
void DormisArGet(int N, TDbl2DAry& Ar);

// C := the midpoint of A and B.
void CGet(const TDbl3D& A, const TDbl3D& B, TDbl3D& C);
// The distance between A and B.
double RGet(const TDbl3D& A, const TDbl3D& B);

}  // namespace quorin
