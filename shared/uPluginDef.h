// The plug-in interface: the exports a plug-in library offers, looked up by
// exact name, and the records that cross the boundary by pointer. Plug-ins are
// built separately against this header, so every layout is asserted.
//
// Ownership: the name text a plug-in returns stays the plug-in's and valid
// while the library is loaded; the settings-file path, the shape record, the
// growable arrays and the parameter blocks stay the host's and are valid for
// the duration of one call. Nothing is freed across the boundary.
//
// Texts are zero-terminated UTF-16 (char16_t). The standard-call convention of
// the 32-bit platform is empty on x86-64: these are plain C calls. Exports are
// extern "C" and noexcept: no exception may cross the boundary.
#pragma once

#include <cstddef>
#include <cstdint>

#include "growable_array.h"
#include "uCSType.h"

namespace quorin {

inline constexpr char PluginNameExport[] = "PluginNameQU7";
inline constexpr char PluginExecExport[] = "PluginExecQU7";
inline constexpr char PluginInitExport[] = "PluginExecQU71";
inline constexpr char PluginStepExport[] = "PluginExecQU72";
inline constexpr char PluginDoneExport[] = "PluginExecQU73";

// The host reads a plug-in's name only up to this many code units: a name
// without a terminator among them is refused.
constexpr std::size_t PluginNameMax = 1024;

// Records of the simulation types. Doubles lie on 4-byte boundaries; pointers
// are 8 bytes. Members that can fall on a 4-byte boundary are plain arrays,
// so that no object of a type aligned to 8 is ever misplaced.
#pragma pack(push, 4)

// One spring: the particle at the other end and the rest length.
struct TK {
    int32_t i;
    double L;
};
using TKAr = TDynArray<TK>;

struct TPD {
    TDbl3D KP0;  // position
    TDbl3D KP5;
    TDbl3D KV0;
    TDbl3D KV5;
    uint8_t R;  // the grid point is locked; 0 or 1
    uint8_t Filler0[3];
    int32_t C;  // number of springs
    TKAr KAr;
};
using TPDAr = TDynArray<TPD>;

using TIntAr = TDynArray<int32_t>;

// A TPD followed by the triangles around the particle (-1: not in the list).
struct TPD2 {
    TDbl3D KP0;
    TDbl3D KP5;
    TDbl3D KV0;
    TDbl3D KV5;
    uint8_t R;
    uint8_t Filler0[3];
    int32_t C;
    TKAr KAr;
    TIntAr NIAr;
};
using TPD2Ar = TDynArray<TPD2>;

// One triangle: three particle indices and a normal.
struct TNAr {
    int32_t p[3];
    double n[3];
};
using TPNAr = TDynArray<TNAr>;

struct TPrm51 {
    double Cloth_k0;
    double Cloth_k1;
    double Cloth_c;
    int32_t Cloth_t0;  // number of steps
    int32_t Cloth_Method;
};

struct TPrm52 {
    double Cloth_p;
    double Cloth_k0;
    double Cloth_k1;
    double Cloth_c;
    int32_t Cloth_t0;
    int32_t Cloth_Method;
};

constexpr int SheetSize = 256;

// 4 MB: only ever on the heap.
struct TPrm53 {
    double Cloth_k0;
    double Cloth_k1;
    double Cloth_c;
    int32_t Cloth_t0;
    int32_t Cloth_Method;
    int32_t Sheet_T;
    double Sheet_I;
    double Sheet_J;
    double Sheet_X;
    double Sheet_Y;
    uint8_t Sheet_R;  // 0 or 1
    uint8_t Filler0[3];
    // A 32-bit slot for the height image's path. The host sets it to 0 and
    // never reads or frees it: nothing is freed across the boundary, and a
    // 64-bit pointer does not fit it.
    uint32_t Sheet_F;
    double Sheet_H[SheetSize][SheetSize];  // [x][y]
    uint8_t Sheet_N[1560600];              // the plug-in's own
    uint8_t Sheet_Q[2097152];              // the plug-in's own
    double Sheet_HM;
};

#pragma pack(pop)

static_assert(sizeof(void*) == 8, "the records below are laid out for 64-bit pointers");
static_assert(sizeof(TK) == 12 && offsetof(TK, L) == 4);
static_assert(sizeof(TKAr) == 8 && sizeof(TIntAr) == 8 && sizeof(TPDAr) == 8);
static_assert(offsetof(TPD, KP0) == 0 && offsetof(TPD, KP5) == 24 && offsetof(TPD, KV0) == 48 &&
              offsetof(TPD, KV5) == 72 && offsetof(TPD, R) == 96 && offsetof(TPD, C) == 100 &&
              offsetof(TPD, KAr) == 104 && sizeof(TPD) == 112);
static_assert(offsetof(TPD2, KP0) == offsetof(TPD, KP0) && offsetof(TPD2, KP5) == offsetof(TPD, KP5) &&
              offsetof(TPD2, KV0) == offsetof(TPD, KV0) && offsetof(TPD2, KV5) == offsetof(TPD, KV5) &&
              offsetof(TPD2, R) == offsetof(TPD, R) && offsetof(TPD2, C) == offsetof(TPD, C) &&
              offsetof(TPD2, KAr) == offsetof(TPD, KAr) && offsetof(TPD2, NIAr) == 112 && sizeof(TPD2) == 120);
static_assert(offsetof(TNAr, p) == 0 && offsetof(TNAr, n) == 12 && sizeof(TNAr) == 36);
static_assert(offsetof(TPrm51, Cloth_k0) == 0 && offsetof(TPrm51, Cloth_k1) == 8 && offsetof(TPrm51, Cloth_c) == 16 &&
              offsetof(TPrm51, Cloth_t0) == 24 && offsetof(TPrm51, Cloth_Method) == 28 && sizeof(TPrm51) == 32);
static_assert(offsetof(TPrm52, Cloth_p) == 0 && offsetof(TPrm52, Cloth_k0) == 8 && offsetof(TPrm52, Cloth_k1) == 16 &&
              offsetof(TPrm52, Cloth_c) == 24 && offsetof(TPrm52, Cloth_t0) == 32 &&
              offsetof(TPrm52, Cloth_Method) == 36 && sizeof(TPrm52) == 40);
static_assert(offsetof(TPrm53, Cloth_k0) == 0 && offsetof(TPrm53, Cloth_t0) == 24 &&
              offsetof(TPrm53, Cloth_Method) == 28 && offsetof(TPrm53, Sheet_T) == 32 &&
              offsetof(TPrm53, Sheet_I) == 36 && offsetof(TPrm53, Sheet_J) == 44 && offsetof(TPrm53, Sheet_X) == 52 &&
              offsetof(TPrm53, Sheet_Y) == 60 && offsetof(TPrm53, Sheet_R) == 68 && offsetof(TPrm53, Sheet_F) == 72 &&
              sizeof(TPrm53::Sheet_F) == 4 && offsetof(TPrm53, Sheet_H) == 76 && offsetof(TPrm53, Sheet_N) == 524364 &&
              offsetof(TPrm53, Sheet_Q) == 2084964 && offsetof(TPrm53, Sheet_HM) == 4182116 &&
              sizeof(TPrm53) == 4182124);
static_assert(std::is_trivially_copyable_v<TPD> && std::is_trivially_copyable_v<TPD2> &&
              std::is_trivially_copyable_v<TNAr> && std::is_trivially_copyable_v<TPrm53>);

// The settings-file path: the address of a variable that holds the address of
// the zero-terminated UTF-16 path. A plug-in copies the path before use.
using TPluginPathRef = const char16_t* const*;

// The exports as the host calls them. The simulation entries take the
// particle array of their type (TPDAr for 51 and 53, TPD2Ar for 52), for 52
// also the triangle array, and the type's parameter block (TPrm51, TPrm52,
// TPrm53). The run entries are called as if they could throw: a library
// built elsewhere may break the rule above, and the host's worker catches
// what escapes (a noexcept call would end the program instead).
using TPluginNameProc = const char16_t* (*)() noexcept;
using TPluginExecProc = void (*)(TPluginPathRef PathRef, TCS* CS);
using TPluginInitProc = void (*)(TPluginPathRef PathRef, TCS* CS, TPDAr* Particles, void* Params);
using TPluginInitProc52 = void (*)(TPluginPathRef PathRef, TCS* CS, TPD2Ar* Particles, TPNAr* Triangles,
                                   TPrm52* Params);
using TPluginStepProc = void (*)(TCS* CS, TPDAr* Particles, void* Params);
using TPluginStepProc52 = void (*)(TCS* CS, TPD2Ar* Particles, TPNAr* Triangles, TPrm52* Params);
using TPluginDoneProc = void (*)(TCS* CS, TPDAr* Particles);
using TPluginDoneProc52 = void (*)(TCS* CS, TPD2Ar* Particles);

}  // namespace quorin

// The generator exports, as a plug-in library defines them. Default
// visibility: plug-ins are built with everything else hidden.
#define QU7_EXPORT extern "C" __attribute__((visibility("default")))

// The plug-in's name, a comma and its type in decimal digits ("Stairs,2").
QU7_EXPORT const char16_t* PluginNameQU7() noexcept;
// One run: reads the settings file, writes the result into *CS.
QU7_EXPORT void PluginExecQU7(quorin::TPluginPathRef PathRef, quorin::TCS* CS) noexcept;
