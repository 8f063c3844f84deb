#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "TestShape.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"
#include "undo_ring.h"

namespace quorin {
namespace {

// Everything a state must give back, byte for byte: the header, both range
// boxes and the five grids over the used part.
struct Snap {
    std::vector<unsigned char> bytes;
    int MaxI = 0, MaxJ = 0;

    explicit Snap(const TCS& cs) : MaxI(cs.CPMaxI), MaxJ(cs.CPMaxJ) {
        Add(&cs, 16);  // ScType, filler, CPMaxI, CPMaxJ, Count; filler is compared below
        Add(&cs.R0, sizeof(TRengeD) * 2);
        for (int i = 0; i < MaxI; ++i) {
            Add(&cs.CP[i][0], sizeof(TDbl3D) * MaxJ);
            Add(&cs.DP[i][0], sizeof(TDbl3D) * MaxJ);
            Add(&cs.SP[i][0], MaxJ);
            Add(&cs.RP[i][0], MaxJ);
            Add(&cs.GP[i][0], sizeof(int32_t) * MaxJ);
        }
    }
    void Add(const void* p, size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), c, c + n);
    }
    // Writes the snapshot into a copy of another record: what a restore must produce.
    void ApplyTo(TCS& cs) const {
        size_t k = 0;
        auto take = [&](void* p, size_t n) {
            std::memcpy(p, bytes.data() + k, n);
            k += n;
        };
        unsigned char filler[3];
        std::memcpy(filler, cs.Filler0, 3);
        take(&cs, 16);
        std::memcpy(cs.Filler0, filler, 3);
        take(&cs.R0, sizeof(TRengeD) * 2);
        for (int i = 0; i < MaxI; ++i) {
            take(&cs.CP[i][0], sizeof(TDbl3D) * MaxJ);
            take(&cs.DP[i][0], sizeof(TDbl3D) * MaxJ);
            take(&cs.SP[i][0], MaxJ);
            take(&cs.RP[i][0], MaxJ);
            take(&cs.GP[i][0], sizeof(int32_t) * MaxJ);
        }
    }
};

class Undo : public ::testing::Test {
protected:
    void SetUp() override {
        Settings = TSettings{};
        CSInit(*cs, SCTYPE_SPHERE, 33, 33);
        CSBackup(*cs);
        UBufInit(*u, *cs);
    }
    void TearDown() override { Settings = TSettings{}; }

    // One finished edit as the main window does it: snapshot, then store.
    void Edit(double x) {
        cs->CP[3][5][0] = x;
        CSBackup(*cs);
        UBufSet(*u, *cs);
    }

    // Undoes and checks that the whole record equals the expected snapshot
    // written over what the record held before (outside the used grid nothing moves).
    void ExpectRestore(void (*step)(TUBuf&, TCS&), const Snap& expect) {
        std::memcpy(want.get(), cs.get(), sizeof(TCS));
        expect.ApplyTo(*want);
        step(*u, *cs);
        EXPECT_EQ(std::memcmp(want.get(), cs.get(), sizeof(TCS)), 0);
    }

    std::unique_ptr<TCS> cs = test::NewGarbageCS();
    std::unique_ptr<TUBuf> u = std::make_unique<TUBuf>();
    // One record for every expected state: a fresh 3.5 MB record per step made
    // the long undo walks slow under the address sanitizer.
    std::unique_ptr<TCS> want = std::make_unique<TCS>();
};

TEST_F(Undo, NothingIsStoredWhenOnlyUntrackedDataChanged) {
    UBufSet(*u, *cs);
    EXPECT_FALSE(UBufUndoCan(*u));

    cs->R1.r00 = {0.3, 0.4};  // corners and handles of the range box
    cs->R1.b5 = {-1, 1};
    cs->R0.rp = {5, 5};
    cs->DP[4][4] = {9, 9, 9};
    cs->UVProf.ScaleX = 4;
    cs->CP[40][3] = {1, 1, 1};  // outside the used grid
    ASSERT_EQ(cs->CP[0][0][0], 0.0);
    cs->CP[0][0][0] = -0.0;  // numerically the same coordinate
    UBufSet(*u, *cs);
    EXPECT_FALSE(UBufUndoCan(*u));
    EXPECT_FALSE(UBufRedoCan(*u));
}

TEST_F(Undo, EachTrackedFieldStoresAState) {
    struct Change {
        const char* name;
        void (*apply)(TCS&);
    };
    const Change changes[] = {
        {"pivot", [](TCS& c) { c.R1.rp[1] += 0.125; }},       {"point", [](TCS& c) { c.CP[7][9][2] = 0.5; }},
        {"selection", [](TCS& c) { c.SP[1][1] ^= 1; }},       {"lock", [](TCS& c) { c.RP[32][31] ^= 1; }},
        {"group", [](TCS& c) { c.GP[0][16] = 4; }},           {"count", [](TCS& c) { c.Count += 1; }},
        {"type", [](TCS& c) { c.ScType = SCTYPE_CYLINDER; }},
    };
    for (const Change& ch : changes) {
        SCOPED_TRACE(ch.name);
        SetUp();
        const Snap before(*cs);
        ch.apply(*cs);
        UBufSet(*u, *cs);
        ASSERT_TRUE(UBufUndoCan(*u));
        ExpectRestore(UBufUndo, before);
    }
}

TEST_F(Undo, AtMost255StepsBackAfterTheRingWrapped) {
    std::vector<Snap> snaps{Snap(*cs)};
    for (int k = 1; k <= 300; ++k) {
        Edit(k / 1024.0);
        snaps.emplace_back(*cs);
    }
    for (int k = 299; k >= 300 - 255; --k) {
        ASSERT_TRUE(UBufUndoCan(*u)) << k;
        ExpectRestore(UBufUndo, snaps[k]);
    }
    EXPECT_FALSE(UBufUndoCan(*u));
    const Snap oldest(*cs);
    UBufUndo(*u, *cs);  // refused
    EXPECT_EQ(Snap(*cs).bytes, oldest.bytes);

    for (int k = 300 - 254; k <= 300; ++k) {
        ASSERT_TRUE(UBufRedoCan(*u)) << k;
        ExpectRestore(UBufRedo, snaps[k]);
    }
    EXPECT_FALSE(UBufRedoCan(*u));
    UBufRedo(*u, *cs);  // refused by itself
    EXPECT_EQ(Snap(*cs).bytes, snaps[300].bytes);
}

TEST_F(Undo, AnEditAfterUndoDropsTheUndoneStatesForGood) {
    // States 0..300 were stored; the ring keeps 45..300.
    std::vector<double> value{cs->CP[3][5][0]};
    for (int k = 1; k <= 300; ++k) {
        Edit(k / 1024.0);
        value.push_back(k / 1024.0);
    }
    for (int k = 0; k < 10; ++k) UBufUndo(*u, *cs);
    EXPECT_EQ(cs->CP[3][5][0], value[290]);
    Edit(-0.5);
    EXPECT_FALSE(UBufRedoCan(*u));

    // Back through 290 .. 45 and no further: states 291..300 must not come back
    // after the walk wraps round the ring.
    int steps = 0;
    for (int k = 290; k >= 45; --k) {
        ASSERT_TRUE(UBufUndoCan(*u)) << k;
        UBufUndo(*u, *cs);
        ++steps;
        ASSERT_EQ(cs->CP[3][5][0], value[k]);
    }
    EXPECT_FALSE(UBufUndoCan(*u));
    EXPECT_EQ(steps, 246);

    // Redo leads back to the new edit only.
    while (UBufRedoCan(*u)) UBufRedo(*u, *cs);
    EXPECT_EQ(cs->CP[3][5][0], -0.5);

    // Before the ring wrapped, too.
    UBufInit(*u, *cs);
    Edit(0.25);
    Edit(0.375);
    UBufUndo(*u, *cs);
    UBufUndo(*u, *cs);
    Edit(0.125);
    EXPECT_FALSE(UBufRedoCan(*u));
    UBufUndo(*u, *cs);
    EXPECT_EQ(cs->CP[3][5][0], -0.5);
    EXPECT_FALSE(UBufUndoCan(*u));
}

TEST_F(Undo, GridSizeTypeAndDerivedValuesFollowUndoAndRedo) {
    const Snap sphere(*cs);
    CSInit(*cs, SCTYPE_PLANE, 65, 17);
    CSBackup(*cs);
    UBufSet(*u, *cs);
    const Snap plane(*cs);
    EXPECT_EQ(TxWidth, 1024);

    ExpectRestore(UBufUndo, sphere);
    EXPECT_EQ(cs->CPMaxI, 33);
    EXPECT_EQ(cs->ScType, SCTYPE_SPHERE);
    EXPECT_EQ(TxWidth, 512);
    EXPECT_EQ(TxHeight, 512);
    EXPECT_EQ(PoleCapTopRow, 24);

    ExpectRestore(UBufRedo, plane);
    EXPECT_EQ(cs->CPMaxJ, 17);
    EXPECT_EQ(TxHeight, 256);
    EXPECT_EQ(CPHalfI, 32);
    EXPECT_EQ(MapSplitStep, 16);
}

TEST_F(Undo, SignedZerosComeBackAsStored) {
    for (int j = 0; j < 33; ++j) cs->CP[6][j] = {0.0, 0.0, 0.0};
    Edit(0.5);
    // Numerically the same column as before; only another point makes it a new state.
    for (int j = 0; j < 33; ++j) cs->CP[6][j] = {-0.0, 0.0, -0.0};
    cs->CP[9][9][1] = 0.25;
    CSBackup(*cs);
    cs->DP[6][3] = {0.0, -0.0, 0.0};
    UBufSet(*u, *cs);
    const Snap signedZeros(*cs);
    Edit(0.75);
    ExpectRestore(UBufUndo, signedZeros);
    EXPECT_TRUE(std::signbit(cs->CP[6][3][0]));
    EXPECT_FALSE(std::signbit(cs->DP[6][3][0]));
    EXPECT_TRUE(std::signbit(cs->DP[6][3][1]));
}

TEST_F(Undo, TexturePlacementIsNotUndone) {
    cs->UVProf = {2, 3, 0.5, 0.25};
    Edit(0.75);
    cs->UVProf.OffsetX = 0.125;
    UBufUndo(*u, *cs);
    EXPECT_EQ(cs->UVProf.ScaleX, 2);
    EXPECT_EQ(cs->UVProf.OffsetX, 0.125);
}

// Random edits of every kind, with and without a fresh pre-edit copy and across
// size changes: every state comes back byte for byte, however its data is
// shared with its neighbours.
TEST_F(Undo, RandomEditsRestoreBitExact) {
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    const double specials[] = {-0.0, 0.0, 1.0, -0.9921875, 5e-324, 0.1};
    std::vector<Snap> snaps{Snap(*cs)};
    for (int step = 0; step < 120; ++step) {
        const int i = pick(cs->CPMaxI), j = pick(cs->CPMaxJ);
        switch (pick(7)) {
            case 0:
                for (int jj = 0; jj < cs->CPMaxJ; ++jj) cs->CP[i][jj][pick(3)] = specials[pick(6)];
                break;
            case 1:
                cs->DP[i][j] = {specials[pick(6)], -0.0, 0.5};
                break;
            case 2:
                cs->SP[i][j] ^= 1;
                break;
            case 3:
                cs->RP[i][j] ^= 1;
                break;
            case 4:
                cs->GP[i][j] = pick(4) - 1;
                break;
            case 5:
                cs->R1.rp[0] = pick(5) / 8.0;
                break;
            case 6:
                if (pick(4) == 0) {
                    CSInit(*cs, static_cast<TScType>(pick(4)), 2 + pick(40), 2 + pick(40));
                } else {
                    cs->CP[i][j] = {-0.0, -0.0, specials[pick(6)]};
                }
                break;
        }
        if (pick(2)) CSBackup(*cs);
        const bool changed = isNotSameCS(*cs, u->d[u->p0]);
        UBufSet(*u, *cs);
        if (changed) snaps.emplace_back(*cs);
    }
    ASSERT_GT(snaps.size(), 60u);
    for (size_t k = snaps.size() - 1; k-- > 0;) ExpectRestore(UBufUndo, snaps[k]);
    EXPECT_FALSE(UBufUndoCan(*u));
    for (size_t k = 1; k < snaps.size(); ++k) ExpectRestore(UBufRedo, snaps[k]);
}

}  // namespace
}  // namespace quorin
