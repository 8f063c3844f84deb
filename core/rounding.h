// Rounding and integer helpers with the semantics the whole program relies on:
// Round is nearest with halves to even, Trunc drops the fraction, PosMod never
// answers a negative remainder.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace quorin {

namespace detail {
// Float-to-integer conversion is undefined outside the target range; saturate
// so that a stray NaN or huge value cannot become undefined behaviour.
inline int64_t SaturateToInt64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}
}  // namespace detail

// Nearest integral value with halves to even, as std::nearbyint in the default
// rounding mode, but inline: adding and removing 1.5 * 2^52 leaves no fraction.
// Hot loops (mesh building, colour encoding) call it per coordinate.
inline double RoundEven(double v) {
    constexpr double magic = 6755399441055744.0;         // 1.5 * 2^52
    if (!(std::fabs(v) < 4503599627370496.0)) return v;  // already integral, or not finite
    // Without -ffast-math the compiler keeps the pair; copysign keeps -0.0 for
    // small negative values as nearbyint does.
    return std::copysign((v + magic) - magic, v);
}

// Nearest integer, halves to even (banker's rounding), as the default FP mode does.
inline int64_t Round(double v) { return detail::SaturateToInt64(std::nearbyint(v)); }

inline int64_t Trunc(double v) { return detail::SaturateToInt64(std::trunc(v)); }

// a mod n in 0..n-1 for n > 0.
inline int64_t PosMod(int64_t a, int64_t n) {
    const int64_t r = a % n;
    return r < 0 ? r + n : r;
}

// 1E-40 stored as a 32-bit float: the effective flush threshold is that float's value.
inline constexpr double DblZeroThreshold = static_cast<double>(1e-40f);

// Flushes values too small to matter to exact zero.
inline double DblZero(double v) { return std::fabs(v) <= DblZeroThreshold ? 0.0 : v; }

}  // namespace quorin
