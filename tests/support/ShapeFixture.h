// A test fixture holding one shape record: settings reset around each test, a
// default shape inside a record of garbage (nothing outside the used grid may
// matter), and a snapshot to tell which points an operation moved.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "TestShape.h"
#include "grid.h"
#include "point_flags.h"
#include "settings.h"
#include "shape_size.h"

namespace quorin::test {

class ShapeTest : public ::testing::Test {
protected:
    void SetUp() override { Settings = TSettings{}; }
    void TearDown() override { Settings = TSettings{}; }

    // The records are reused: a fresh 3.5 MB record per case made the long
    // case tables slow under the address sanitizer. Init still starts from
    // garbage bytes, and the snapshot is still a copy of every byte.
    void Init(TScType type, int MaxI, int MaxJ) {
        std::memset(static_cast<void*>(cs.get()), 0xA5, sizeof(TCS));
        CSInit(*cs, type, MaxI, MaxJ);
    }
    // Takes the pre-edit snapshot and keeps a copy of the whole record.
    void Snapshot() {
        CSBackup(*cs);
        if (!old) old = std::make_unique<TCS>();
        std::memcpy(static_cast<void*>(old.get()), cs.get(), sizeof(TCS));
    }
    bool Changed(int i, int j) const { return !BitIdentical(cs->CP[i][j], old->CP[i][j]); }
    void ExpectAllFinite() const {
        for (int i = 0; i < cs->CPMaxI; ++i)
            for (int j = 0; j < cs->CPMaxJ; ++j)
                for (double v : cs->CP[i][j]) EXPECT_TRUE(std::isfinite(v)) << i << "," << j;
    }

    std::unique_ptr<TCS> cs = NewGarbageCS();
    std::unique_ptr<TCS> old;
};

}  // namespace quorin::test
