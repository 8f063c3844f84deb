// The undo ring: up to 256 saved states of the shape record, stored only when
// the shape changed. A state keeps the used part of the grid in per-column
// chunks that are shared with the state before it while their bytes stay the
// same, so a drag that moves one column costs about one column.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "uCSType.h"

namespace quorin {

// Immutable once stored; shared by every state whose data has these bytes.
template <typename T>
using TUChunk = std::shared_ptr<const std::vector<T>>;

struct TUbufState {
    TScType ScType = SCTYPE_SPHERE;
    int32_t CPMaxI = 0;
    int32_t CPMaxJ = 0;
    int32_t Count = 0;
    TRengeD R0{};
    TRengeD R1{};
    // One chunk of CPMaxJ entries per used column. A DP column usually is the
    // very chunk of its CP column (the pre-edit copy is taken before storing).
    std::vector<TUChunk<TDbl3D>> CP;
    std::vector<TUChunk<TDbl3D>> DP;
    // Selection and lock flags of the used grid, one bit per point, column after column.
    TUChunk<uint64_t> SP;
    TUChunk<uint64_t> RP;
    std::vector<TUChunk<int32_t>> GP;
};

inline constexpr int UBufSlots = 256;

// The ring: p0 is the slot of the current state, p1 that of the newest; b
// marks the slots that hold a state. The main window owns one.
struct TUBuf {
    int32_t p0 = 0;
    int32_t p1 = 0;
    std::array<int32_t, UBufSlots> b{};
    std::array<TUbufState, UBufSlots> d;
};

// Copies the shape into S. Data bit-identical to Prev's (the state stored
// before) is shared with it instead of copied.
void SPCtrlStatePush(const TCS& CS, TUbufState& S, const TUbufState* Prev = nullptr);
// Restores the state's bytes into the shape; points outside its grid size keep
// what they held.
void SPCtrlStatePop(const TUbufState& S, TCS& CS);
// Whether the shape differs from the state in what the ring tracks: header,
// flags, groups, control points (compared as numbers) and the range pivot.
bool isNotSameCS(const TCS& CS, const TUbufState& S);

void UBufInit(TUBuf& U, const TCS& CS);
// Stores CS as the newest state when it differs from the current one. States
// undone before are dropped for good.
void UBufSet(TUBuf& U, const TCS& CS);
bool UBufUndoCan(const TUBuf& U);
void UBufUndo(TUBuf& U, TCS& CS);
bool UBufRedoCan(const TUBuf& U);
void UBufRedo(TUBuf& U, TCS& CS);

}  // namespace quorin
