// The shape record and its value types. TCS is also a wire format: plug-in
// libraries built separately receive a pointer to the host's record, so its
// byte layout is fixed and asserted below. Standard library only.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace quorin {

static_assert(std::endian::native == std::endian::little, "the shape record and every file format are little-endian");

using TDbl3D = std::array<double, 3>;
using TDbl2D = std::array<double, 2>;
using TDbl2DAry = std::vector<TDbl2D>;
using TLst = std::vector<int32_t>;

// One byte; plug-ins may store any byte value, so an unscoped enum with a fixed
// underlying type keeps such values defined.
enum TScType : uint8_t {
    SCTYPE_SPHERE = 0,
    SCTYPE_TORUS = 1,
    SCTYPE_PLANE = 2,
    SCTYPE_CYLINDER = 3,
};

constexpr int CPGridMax = 257;

// Grids are indexed [column][row]; one column of 257 rows is contiguous.
template <typename T>
using TGrid256 = std::array<std::array<T, CPGridMax>, CPGridMax>;

using TACP256 = TGrid256<TDbl3D>;
// Flags are bytes that hold only 0 or 1.
using TASP256 = TGrid256<uint8_t>;
using TAGP256 = TGrid256<int32_t>;

struct TRengeD {
    TDbl2D r00, r01, r10, r11;
    TDbl2D rp;
    TDbl2D b0, b1, b2, b3, b4, b5, b6, b7;
};

struct TUVProf {
    double ScaleX, ScaleY;
    double OffsetX, OffsetY;
};

struct TCS {
    TScType ScType;
    uint8_t Filler0[3];
    int32_t CPMaxI;
    int32_t CPMaxJ;
    int32_t Count;
    TRengeD R0;
    TRengeD R1;
    TACP256 CP;
    TACP256 DP;
    TASP256 SP;
    TASP256 RP;
    uint8_t Filler1[2];
    TAGP256 GP;
    TUVProf UVProf;
};

enum TCrI : uint8_t {
    crNone = 0,
    crSelected = 1,
    crCurrent = 2,
    crSide0 = 3,
    crSide1 = 4,
};
using TCrIs = std::array<TCrI, CPGridMax>;

struct TATrans {
    double x0, y0, x1, y1, x2, y2;
};
using TFTrans = TATrans (*)(TCS& CS, const TDbl2D& d0, const TDbl2D& d1, bool isGrid);
using TRTrans = void (*)(TATrans& a, const TDbl2D& s, TDbl2D& d);
using TBTrans = TDbl2D (*)(const TRengeD& R0, const TRengeD& R1, const TDbl2D& d);

static_assert(sizeof(TDbl3D) == 24 && sizeof(TDbl2D) == 16);
static_assert(sizeof(TACP256) == 1585176);
static_assert(sizeof(TASP256) == 66049);
static_assert(sizeof(TAGP256) == 264196);
static_assert(sizeof(TRengeD) == 208);
static_assert(sizeof(TUVProf) == 32);
static_assert(sizeof(TATrans) == 48);
static_assert(sizeof(TCrIs) == 257);
static_assert(std::is_standard_layout_v<TCS> && std::is_trivially_copyable_v<TCS>);
static_assert(offsetof(TCS, ScType) == 0);
static_assert(offsetof(TCS, CPMaxI) == 4);
static_assert(offsetof(TCS, CPMaxJ) == 8);
static_assert(offsetof(TCS, Count) == 12);
static_assert(offsetof(TCS, R0) == 16);
static_assert(offsetof(TCS, R1) == 224);
static_assert(offsetof(TCS, CP) == 432);
static_assert(offsetof(TCS, DP) == 1585608);
static_assert(offsetof(TCS, SP) == 3170784);
static_assert(offsetof(TCS, RP) == 3236833);
static_assert(offsetof(TCS, GP) == 3302884);
static_assert(offsetof(TCS, UVProf) == 3567080);
static_assert(sizeof(TCS) == 3567112);

}  // namespace quorin
