// The records and growable arrays that cross the plug-in boundary: what the
// host writes through the declarations, a plug-in compiled in C reads at the
// fixed offsets; and the host's array layer.
#include <gtest/gtest.h>

#include <memory>

#include "uPluginDef.h"

extern "C" {
// Each array accessor takes the address of a growable array variable, not of its elements, and
// follows the stored pointer itself.
int32_t c_array_length(const unsigned char* var);
int32_t c_array_refs(const unsigned char* var);
double c_pd_kp0(const unsigned char* var, long size, int k, int c);
double c_pd_kv5(const unsigned char* var, long size, int k, int c);
uint8_t c_pd_r(const unsigned char* var, long size, int k);
int32_t c_pd_c(const unsigned char* var, long size, int k);
int32_t c_spring_i(const unsigned char* var, long size, int k, int s);
double c_spring_l(const unsigned char* var, long size, int k, int s);
int32_t c_pd2_ni(const unsigned char* var, int k, int n);
int32_t c_tri_p(const unsigned char* var, int k, int n);
double c_tri_n(const unsigned char* var, int k, int n);
int32_t c_prm51_t0(const unsigned char* p);
int32_t c_prm52_t0(const unsigned char* p);
double c_prm52_c(const unsigned char* p);
int32_t c_prm53_t0(const unsigned char* p);
double c_prm53_y(const unsigned char* p);
uint8_t c_prm53_r(const unsigned char* p);
int32_t c_prm53_f(const unsigned char* p);
double c_prm53_h(const unsigned char* p, int x, int y);
uint8_t c_prm53_q(const unsigned char* p, long n);
double c_prm53_hm(const unsigned char* p);
}

namespace quorin {
namespace {

// Hands any object to the C readers as raw bytes, as a plug-in receives it.
template <class T>
const unsigned char* Bytes(const T* p) {
    return reinterpret_cast<const unsigned char*>(p);
}

TEST(GrowableArray, EmptyIsNullAndLengthSitsBeforeElementZero) {
    TDynArray<int32_t> a;
    EXPECT_EQ(a.Items, nullptr);
    EXPECT_EQ(a.Length(), 0);
    // For a null Items the C reader returns 0 without reading the bytes before element 0.
    EXPECT_EQ(c_array_length(Bytes(&a)), 0);

    DynArraySetLength(a, 3);
    ASSERT_NE(a.Items, nullptr);
    EXPECT_EQ(a.Length(), 3);
    EXPECT_EQ(c_array_length(Bytes(&a)), 3);
    // The reference count, 8 bytes before element 0, is 1 for a freshly allocated block.
    EXPECT_EQ(c_array_refs(Bytes(&a)), 1);
    // Element 0 is 8-byte aligned, so doubles in the elements can be read in place.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a.Items) % 8, 0u);
    for (int32_t v : a) EXPECT_EQ(v, 0);  // new elements are zero
    a[0] = 7, a[2] = 9;

    DynArraySetLength(a, 5);  // growing keeps the elements
    EXPECT_EQ(a.Length(), 5);
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(a[2], 9);
    EXPECT_EQ(a[4], 0);
    DynArraySetLength(a, 1);  // shrinking keeps the first
    EXPECT_EQ(c_array_length(Bytes(&a)), 1);
    EXPECT_EQ(a[0], 7);
    DynArraySetLength(a, 0);
    // Length 0 releases the block and puts Items back to null, as in a new array.
    EXPECT_EQ(a.Items, nullptr);
    DynArraySetLength(a, 2);
    DynArrayFree(a);
    EXPECT_EQ(a.Items, nullptr);
    // Freeing again, with Items already null, must do no harm.
    DynArrayFree(a);
}

// Particles with springs and triangles, read back in C at the offsets.
TEST(PluginRecords, ParticlesSpringsAndTrianglesAtTheirOffsets) {
    // A TPD2 element is 120 bytes: KP0 at 0, KV5 at 72, R at 96, C at 100, the spring array at 104
    // and the NI array at 112.
    TPD2Ar pd2;
    DynArraySetLength(pd2, 2);
    pd2[1].KP0 = {1.5, -2.5, 3.5};
    pd2[1].KV5 = {0.25, 0.5, 0.75};
    pd2[1].R = 1;
    pd2[1].C = 2;
    DynArraySetLength(pd2[1].KAr, 2);
    pd2[1].KAr[1] = {42, 0.125};
    DynArraySetLength(pd2[1].NIAr, 3);
    pd2[1].NIAr[2] = -1;
    pd2[1].NIAr[1] = 17;

    EXPECT_EQ(c_array_length(Bytes(&pd2)), 2);
    // Particle 1 starts 120 bytes in, so KP0 component 1 is read at 120 + 8.
    EXPECT_EQ(c_pd_kp0(Bytes(&pd2), 120, 1, 1), -2.5);
    EXPECT_EQ(c_pd_kv5(Bytes(&pd2), 120, 1, 2), 0.75);
    EXPECT_EQ(c_pd_r(Bytes(&pd2), 120, 1), 1);
    // Particle 0 was never written, so its R is 0 because new elements are zeroed.
    EXPECT_EQ(c_pd_r(Bytes(&pd2), 120, 0), 0);
    EXPECT_EQ(c_pd_c(Bytes(&pd2), 120, 1), 2);
    // A spring is 12 bytes with no padding: a 32-bit end at 0 and a double rest length at 4, so
    // the length of spring 1 is at byte 16.
    EXPECT_EQ(c_spring_i(Bytes(&pd2), 120, 1, 1), 42);
    EXPECT_EQ(c_spring_l(Bytes(&pd2), 120, 1, 1), 0.125);
    EXPECT_EQ(c_pd2_ni(Bytes(&pd2), 1, 1), 17);
    EXPECT_EQ(c_pd2_ni(Bytes(&pd2), 1, 2), -1);

    // A TPD element is a TPD2 without the NI array pointer, 112 bytes each.
    TPDAr pd;
    DynArraySetLength(pd, 3);
    pd[2].KP0 = {9, 8, 7};
    pd[2].C = 1;
    DynArraySetLength(pd[2].KAr, 1);
    pd[2].KAr[0] = {5, 2.75};
    EXPECT_EQ(c_pd_kp0(Bytes(&pd), 112, 2, 2), 7);
    EXPECT_EQ(c_spring_i(Bytes(&pd), 112, 2, 0), 5);
    EXPECT_EQ(c_spring_l(Bytes(&pd), 112, 2, 0), 2.75);

    // A triangle is 36 bytes: three 32-bit point indices, then three doubles from byte 12.
    TPNAr tri;
    DynArraySetLength(tri, 4);
    tri[3].p[2] = 11;
    tri[3].n[1] = -0.5;
    EXPECT_EQ(c_tri_p(Bytes(&tri), 3, 2), 11);
    EXPECT_EQ(c_tri_n(Bytes(&tri), 3, 1), -0.5);

    // The inner arrays are freed first, while the particles that hold their pointers can still be
    // reached.
    for (TPD2& p : pd2) DynArrayFree(p.KAr), DynArrayFree(p.NIAr);
    for (TPD& p : pd) DynArrayFree(p.KAr);
    DynArrayFree(pd2);
    DynArrayFree(pd);
    DynArrayFree(tri);
}

TEST(PluginRecords, ParameterBlocksAtTheirOffsets) {
    TPrm51 p51{};
    p51.Cloth_t0 = 2000;
    EXPECT_EQ(c_prm51_t0(Bytes(&p51)), 2000);
    TPrm52 p52{};
    p52.Cloth_t0 = 4;
    p52.Cloth_c = 5.5;
    // In TPrm52 the double Cloth_c sits at 24 and Cloth_t0 at 32, while in TPrm51 and TPrm53
    // Cloth_t0 sits at 24.
    EXPECT_EQ(c_prm52_t0(Bytes(&p52)), 4);
    EXPECT_EQ(c_prm52_c(Bytes(&p52)), 5.5);

    // TPrm53 is over 4 MB, with Sheet_HM alone at byte 4182116, so it is made on the heap and not
    // on the stack.
    auto p53 = std::make_unique<TPrm53>();
    p53->Cloth_t0 = 300;
    p53->Sheet_Y = -0.75;
    p53->Sheet_R = 1;
    // Four distinct bytes make a shifted or byte-swapped read show.
    p53->Sheet_F = 0x12345678;
    p53->Sheet_H[3][200] = 0.5;
    // Sheet_Q spans bytes 2084964 to 4182116, which is 2097152 bytes, so index 2097151 is its last
    // byte and lies just before Sheet_HM.
    p53->Sheet_Q[2097151] = 0x5A;
    p53->Sheet_HM = 1.0;
    EXPECT_EQ(c_prm53_t0(Bytes(p53.get())), 300);
    EXPECT_EQ(c_prm53_y(Bytes(p53.get())), -0.75);
    EXPECT_EQ(c_prm53_r(Bytes(p53.get())), 1);
    EXPECT_EQ(c_prm53_f(Bytes(p53.get())), 0x12345678);
    EXPECT_EQ(c_prm53_h(Bytes(p53.get()), 3, 200), 0.5);
    EXPECT_EQ(c_prm53_q(Bytes(p53.get()), 2097151), 0x5A);
    EXPECT_EQ(c_prm53_hm(Bytes(p53.get())), 1.0);
}

}  // namespace
}  // namespace quorin
