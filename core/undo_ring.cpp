#include "undo_ring.h"

#include <cstring>
#include <initializer_list>
#include <utility>

#include "grid.h"
#include "shape_size.h"

namespace quorin {

namespace {

int Next(int k) { return (k + 1) % UBufSlots; }
int Previous(int k) { return (k + UBufSlots - 1) % UBufSlots; }

template <typename T>
bool SameBytes(const TUChunk<T>& c, const T* data, size_t n) {
    return c && c->size() == n && (n == 0 || std::memcmp(c->data(), data, n * sizeof(T)) == 0);
}

// The first candidate chunk that holds exactly these bytes, else a new copy.
template <typename T>
TUChunk<T> ShareOrCopy(const T* data, size_t n, std::initializer_list<const TUChunk<T>*> candidates) {
    for (const TUChunk<T>* c : candidates)
        if (c && SameBytes(*c, data, n)) return *c;
    return std::make_shared<const std::vector<T>>(data, data + n);
}

// Column i of one field of a state, or nothing when the state has no such column.
template <typename T>
const TUChunk<T>* ColumnOf(const TUbufState* S, const std::vector<TUChunk<T>> TUbufState::*field, int i) {
    if (!S || i >= static_cast<int>((S->*field).size())) return nullptr;
    return &(S->*field)[i];
}

std::vector<uint64_t> PackFlags(const TASP256& A, int MaxI, int MaxJ) {
    std::vector<uint64_t> bits((static_cast<size_t>(MaxI) * MaxJ + 63) / 64, 0);
    size_t k = 0;
    for (int i = 0; i < MaxI; ++i)
        for (int j = 0; j < MaxJ; ++j, ++k)
            if (A[i][j]) bits[k / 64] |= uint64_t{1} << (k % 64);
    return bits;
}

bool FlagBit(const std::vector<uint64_t>& bits, size_t k) { return (bits[k / 64] >> (k % 64)) & 1; }

void UnpackFlags(const std::vector<uint64_t>& bits, TASP256& A, int MaxI, int MaxJ) {
    size_t k = 0;
    for (int i = 0; i < MaxI; ++i)
        for (int j = 0; j < MaxJ; ++j, ++k) A[i][j] = FlagBit(bits, k);
}

TUChunk<uint64_t> ShareFlags(const TASP256& A, int MaxI, int MaxJ, const TUChunk<uint64_t>* prev) {
    const std::vector<uint64_t> bits = PackFlags(A, MaxI, MaxJ);
    return ShareOrCopy(bits.data(), bits.size(), {prev});
}

void Restore(TUBuf& U, int slot, TCS& CS) {
    U.p0 = slot;
    SPCtrlStatePop(U.d[slot], CS);
    // The restored state may have another grid size.
    ARSet(CS);
}

}  // namespace

void SPCtrlStatePush(const TCS& CS, TUbufState& S, const TUbufState* Prev) {
    // Built aside so that Prev may be S itself.
    TUbufState N;
    const int MaxI = CS.CPMaxI, MaxJ = CS.CPMaxJ;
    N.ScType = CS.ScType;
    N.CPMaxI = MaxI;
    N.CPMaxJ = MaxJ;
    N.Count = CS.Count;
    N.CP.resize(MaxI);
    N.DP.resize(MaxI);
    N.GP.resize(MaxI);
    for (int i = 0; i < MaxI; ++i) {
        const auto* prevCP = ColumnOf(Prev, &TUbufState::CP, i);
        N.CP[i] = ShareOrCopy(&CS.CP[i][0], MaxJ, {prevCP});
        // Without a fresh pre-edit copy DP still holds an earlier shape, often
        // the one stored just before.
        N.DP[i] = ShareOrCopy(&CS.DP[i][0], MaxJ, {&N.CP[i], ColumnOf(Prev, &TUbufState::DP, i), prevCP});
        N.GP[i] = ShareOrCopy(&CS.GP[i][0], MaxJ, {ColumnOf(Prev, &TUbufState::GP, i)});
    }
    N.SP = ShareFlags(CS.SP, MaxI, MaxJ, Prev ? &Prev->SP : nullptr);
    N.RP = ShareFlags(CS.RP, MaxI, MaxJ, Prev ? &Prev->RP : nullptr);
    N.R1 = CS.R1;
    N.R0 = CS.R0;
    S = std::move(N);
}

void SPCtrlStatePop(const TUbufState& S, TCS& CS) {
    CS.ScType = S.ScType;
    CS.CPMaxI = S.CPMaxI;
    CS.CPMaxJ = S.CPMaxJ;
    CS.Count = S.Count;
    const size_t n = S.CPMaxJ;
    for (int i = 0; i < S.CPMaxI; ++i) {
        std::memcpy(&CS.CP[i][0], S.CP[i]->data(), n * sizeof(TDbl3D));
        std::memcpy(&CS.DP[i][0], S.DP[i]->data(), n * sizeof(TDbl3D));
        std::memcpy(&CS.GP[i][0], S.GP[i]->data(), n * sizeof(int32_t));
    }
    UnpackFlags(*S.SP, CS.SP, S.CPMaxI, S.CPMaxJ);
    UnpackFlags(*S.RP, CS.RP, S.CPMaxI, S.CPMaxJ);
    CS.R1 = S.R1;
    CS.R0 = S.R0;
}

bool isNotSameCS(const TCS& CS, const TUbufState& S) {
    if (CS.ScType != S.ScType || CS.CPMaxI != S.CPMaxI || CS.CPMaxJ != S.CPMaxJ || CS.Count != S.Count) return true;
    size_t k = 0;
    for (int i = 0; i < S.CPMaxI; ++i) {
        const TDbl3D* cp = S.CP[i]->data();
        const int32_t* gp = S.GP[i]->data();
        for (int j = 0; j < S.CPMaxJ; ++j, ++k) {
            if (CS.RP[i][j] != FlagBit(*S.RP, k) || CS.SP[i][j] != FlagBit(*S.SP, k) || CS.GP[i][j] != gp[j])
                return true;
            // Numeric comparison: -0.0 and 0.0 count as the same coordinate.
            const TDbl3D& p = CS.CP[i][j];
            if (p[0] != cp[j][0] || p[1] != cp[j][1] || p[2] != cp[j][2]) return true;
        }
    }
    return CS.R1.rp[0] != S.R1.rp[0] || CS.R1.rp[1] != S.R1.rp[1];
}

void UBufInit(TUBuf& U, const TCS& CS) {
    U.b.fill(0);
    for (TUbufState& s : U.d) s = TUbufState{};
    U.p0 = 0;
    U.p1 = 0;
    SPCtrlStatePush(CS, U.d[0]);
    U.b[0] = 1;
}

void UBufSet(TUBuf& U, const TCS& CS) {
    const bool changed = U.b[U.p0] == 0 || isNotSameCS(CS, U.d[U.p0]);
    if (!changed) return;
    // The states undone since the newest one can never be redone once a new
    // state is stored; emptying their slots also keeps undo from reaching them
    // after the ring has wrapped.
    for (int k = U.p0; k != U.p1;) {
        k = Next(k);
        U.b[k] = 0;
        U.d[k] = TUbufState{};
    }
    const int q = Next(U.p0);
    SPCtrlStatePush(CS, U.d[q], U.b[U.p0] ? &U.d[U.p0] : nullptr);
    U.b[q] = 1;
    U.p0 = q;
    U.p1 = q;
}

bool UBufUndoCan(const TUBuf& U) {
    const int q = Previous(U.p0);
    return q != U.p1 && U.b[q] != 0;
}

void UBufUndo(TUBuf& U, TCS& CS) {
    if (UBufUndoCan(U)) Restore(U, Previous(U.p0), CS);
}

bool UBufRedoCan(const TUBuf& U) { return U.p0 != U.p1; }

void UBufRedo(TUBuf& U, TCS& CS) {
    const int q = Next(U.p0);
    if (UBufRedoCan(U) && U.b[q] != 0) Restore(U, q, CS);
}

}  // namespace quorin
