/* Reads the plug-in records and growable arrays through raw pointers at fixed
   byte offsets, in C, as a separately compiled plug-in does. */
#include <stdint.h>
#include <string.h>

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

static const unsigned char* read_ptr(const unsigned char* p, long off) {
    const unsigned char* v;
    memcpy(&v, p + off, sizeof v);
    return v;
}

/* A growable array variable: the address of element 0, the count 4 bytes before. */
int32_t c_array_length(const unsigned char* var) {
    const unsigned char* items = read_ptr(var, 0);
    return items ? read_i32(items, -4) : 0;
}
int32_t c_array_refs(const unsigned char* var) { return read_i32(read_ptr(var, 0), -8); }

/* Particle k of a TPDAr (112 bytes each) or TPD2Ar (120 bytes each). */
static const unsigned char* particle(const unsigned char* var, long size, int k) { return read_ptr(var, 0) + size * k; }
double c_pd_kp0(const unsigned char* var, long size, int k, int c) { return read_f64(particle(var, size, k), c * 8); }
double c_pd_kv5(const unsigned char* var, long size, int k, int c) {
    return read_f64(particle(var, size, k), 72 + c * 8);
}
uint8_t c_pd_r(const unsigned char* var, long size, int k) { return particle(var, size, k)[96]; }
int32_t c_pd_c(const unsigned char* var, long size, int k) { return read_i32(particle(var, size, k), 100); }
/* Spring s of particle k: its end and rest length (12 bytes each). */
int32_t c_spring_i(const unsigned char* var, long size, int k, int s) {
    return read_i32(read_ptr(particle(var, size, k), 104), s * 12);
}
double c_spring_l(const unsigned char* var, long size, int k, int s) {
    return read_f64(read_ptr(particle(var, size, k), 104), s * 12 + 4);
}
int32_t c_pd2_ni(const unsigned char* var, int k, int n) {
    return read_i32(read_ptr(particle(var, 120, k), 112), n * 4);
}

/* Triangle k of a TPNAr (36 bytes each). */
int32_t c_tri_p(const unsigned char* var, int k, int n) { return read_i32(read_ptr(var, 0), k * 36 + n * 4); }
double c_tri_n(const unsigned char* var, int k, int n) { return read_f64(read_ptr(var, 0), k * 36 + 12 + n * 8); }

int32_t c_prm51_t0(const unsigned char* p) { return read_i32(p, 24); }
int32_t c_prm52_t0(const unsigned char* p) { return read_i32(p, 32); }
double c_prm52_c(const unsigned char* p) { return read_f64(p, 24); }
int32_t c_prm53_t0(const unsigned char* p) { return read_i32(p, 24); }
double c_prm53_y(const unsigned char* p) { return read_f64(p, 60); }
uint8_t c_prm53_r(const unsigned char* p) { return p[68]; }
int32_t c_prm53_f(const unsigned char* p) { return read_i32(p, 72); }
double c_prm53_h(const unsigned char* p, int x, int y) { return read_f64(p, 76 + (256L * x + y) * 8); }
uint8_t c_prm53_q(const unsigned char* p, long n) { return p[2084964 + n]; }
double c_prm53_hm(const unsigned char* p) { return read_f64(p, 4182116); }
