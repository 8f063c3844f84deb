/*
 * Checks that a shape record filled through its C++ field names reads back the same through the C
 * accessors, which know only fixed byte offsets. Each field gets a distinct value. Grid cells in
 * the first row, at the far corner and in between are set, so a shifted offset or a wrong row
 * length shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include "TestShape.h"
#include "uCSType.h"

extern "C" {
uint8_t c_sctype(const unsigned char* p);
int32_t c_cpmaxi(const unsigned char* p);
int32_t c_cpmaxj(const unsigned char* p);
int32_t c_count(const unsigned char* p);
double c_r0(const unsigned char* p, int field, int k);
double c_r1(const unsigned char* p, int field, int k);
double c_cp(const unsigned char* p, int i, int j, int k);
double c_dp(const unsigned char* p, int i, int j, int k);
uint8_t c_sp(const unsigned char* p, int i, int j);
uint8_t c_rp(const unsigned char* p, int i, int j);
int32_t c_gp(const unsigned char* p, int i, int j);
double c_uvprof(const unsigned char* p, int k);
}

namespace quorin {
namespace {

// What the host writes through the declarations, a plug-in compiled in C reads
// at the documented byte offsets.
TEST(ShapeRecordLayout, FieldsSeenByASeparateCTranslationUnit) {
    auto cs = test::NewGarbageCS();
    cs->ScType = SCTYPE_CYLINDER;
    cs->CPMaxI = 129;
    cs->CPMaxJ = 9;
    cs->Count = 77;
    cs->R0.r00 = {-0.5, 0.25};
    cs->R1.rp = {0.125, -0.375};
    cs->R1.b7 = {1.5, 2.5};
    cs->CP[1][0] = {1.0, 2.0, 3.0};
    // [256][256] is the last cell of a 257 by 257 grid, so a grid of the wrong size moves this
    // value away from where C looks for it.
    cs->CP[256][256] = {-4.0, -5.0, -6.0};
    cs->DP[3][4] = {7.0, 8.0, 9.0};
    cs->SP[2][5] = 1;
    cs->RP[256][1] = 1;
    cs->GP[0][0] = 42;
    // A negative value checks that GP is read as a signed 32-bit integer.
    cs->GP[200][17] = -1;
    cs->UVProf = {2.0, 3.0, 0.5, 0.75};

    // From here on the record is seen only as raw bytes, as a plug-in without the C++ declarations
    // sees it.
    const auto* p = reinterpret_cast<const unsigned char*>(cs.get());
    EXPECT_EQ(c_sctype(p), SCTYPE_CYLINDER);
    EXPECT_EQ(c_cpmaxi(p), 129);
    EXPECT_EQ(c_cpmaxj(p), 9);
    EXPECT_EQ(c_count(p), 77);
    EXPECT_EQ(c_r0(p, 0, 0), -0.5);
    EXPECT_EQ(c_r0(p, 0, 1), 0.25);
    EXPECT_EQ(c_r1(p, 4, 0), 0.125);  // rp is the fifth field
    EXPECT_EQ(c_r1(p, 4, 1), -0.375);
    EXPECT_EQ(c_r1(p, 12, 0), 1.5);  // b7 is the last
    EXPECT_EQ(c_r1(p, 12, 1), 2.5);
    EXPECT_EQ(c_cp(p, 1, 0, 0), 1.0);  // offset 432 + 257 * 24
    EXPECT_EQ(c_cp(p, 1, 0, 2), 3.0);
    // Cell (256, 256), element 1, lies at 432 + (256 * 257 + 256) * 24 + 8 = 1585592.
    EXPECT_EQ(c_cp(p, 256, 256, 1), -5.0);
    EXPECT_EQ(c_dp(p, 3, 4, 2), 9.0);
    EXPECT_EQ(c_sp(p, 2, 5), 1);
    EXPECT_EQ(c_rp(p, 256, 1), 1);
    EXPECT_EQ(c_gp(p, 0, 0), 42);
    EXPECT_EQ(c_gp(p, 200, 17), -1);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(c_uvprof(p, k), (std::array{2.0, 3.0, 0.5, 0.75}[k]));
}

}  // namespace
}  // namespace quorin
