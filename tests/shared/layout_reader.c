/* Reads the shape record through a raw pointer at fixed byte offsets, in C, as a
   separately compiled plug-in does. */
#include <stdint.h>
#include <string.h>

/* Each of the five grids below is GRID by GRID, so i and j run from 0 to 256 and cell (i, j) sits
   at i * 257 + j. */
#define GRID 257

/* memcpy rather than a pointer cast, so a read needs no alignment at its offset. */
static int32_t read_i32(const unsigned char* p, long off) {
    int32_t v;
    memcpy(&v, p + off, sizeof v);
    return v;
}

static double read_f64(const unsigned char* p, long off) {
    double v;
    memcpy(&v, p + off, sizeof v);
    return v;
}

uint8_t c_sctype(const unsigned char* p) { return p[0]; }
int32_t c_cpmaxi(const unsigned char* p) { return read_i32(p, 4); }
int32_t c_cpmaxj(const unsigned char* p) { return read_i32(p, 8); }
int32_t c_count(const unsigned char* p) { return read_i32(p, 12); }
double c_r0(const unsigned char* p, int field, int k) { return read_f64(p, 16 + field * 16 + k * 8); }
/* R0 holds 13 pairs of doubles, 13 * 16 = 208 bytes from offset 16, so R1 begins at 224 and its 13
   pairs end at 432, where CP begins. */
double c_r1(const unsigned char* p, int field, int k) { return read_f64(p, 224 + field * 16 + k * 8); }
/* CP holds three doubles per cell, 24 bytes, and 257 * 257 * 24 = 1585176, so CP ends at 432 +
   1585176 = 1585608, where DP begins. */
double c_cp(const unsigned char* p, int i, int j, int k) { return read_f64(p, 432 + ((long)i * GRID + j) * 24 + k * 8); }
double c_dp(const unsigned char* p, int i, int j, int k) {
    return read_f64(p, 1585608 + ((long)i * GRID + j) * 24 + k * 8);
}
uint8_t c_sp(const unsigned char* p, int i, int j) { return p[3170784 + (long)i * GRID + j]; }
uint8_t c_rp(const unsigned char* p, int i, int j) { return p[3236833 + (long)i * GRID + j]; }
/* RP ends at 3236833 + 66049 = 3302882, and GP starts two bytes later at 3302884, a multiple of 4;
   its 264196 bytes end at 3567080, where UVProf begins. */
int32_t c_gp(const unsigned char* p, int i, int j) { return read_i32(p, 3302884 + ((long)i * GRID + j) * 4); }
double c_uvprof(const unsigned char* p, int k) { return read_f64(p, 3567080 + k * 8); }
