// Shape records for tests: always on the heap (a TCS is 3.5 MB).
#pragma once

#include <cstring>
#include <memory>

#include "uCSType.h"

namespace quorin::test {

// A record whose every byte is garbage, so a test shows that nothing reads
// outside the used grid or before initialisation.
inline std::unique_ptr<TCS> NewGarbageCS(unsigned char fill = 0xA5) {
    auto cs = std::make_unique<TCS>();
    std::memset(static_cast<void*>(cs.get()), fill, sizeof(TCS));
    return cs;
}

inline bool BitIdentical(const TDbl3D& a, const TDbl3D& b) { return std::memcmp(&a, &b, sizeof(TDbl3D)) == 0; }

}  // namespace quorin::test
