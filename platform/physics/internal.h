// Internal to platform/physics: helpers the world and the broadphases share.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace offramp::physics::detail {

// A pair of 32-bit indices or ids in one sortable key.
inline uint64_t PairKey(uint32_t first, uint32_t second) {
    return (static_cast<uint64_t>(first) << 32) | second;
}
inline uint32_t KeyFirst(uint64_t key) {
    return static_cast<uint32_t>(key >> 32);
}
inline uint32_t KeySecond(uint64_t key) {
    return static_cast<uint32_t>(key);
}

// Bounds overlap, touching included (the exact test decides about touching). Non-short-circuit
// on purpose: one well-predicted branch on the result instead of six unpredictable ones.
inline bool BoundsOverlap(Vec3 alo, Vec3 ahi, Vec3 blo, Vec3 bhi) {
    return (alo.x <= bhi.x) & (blo.x <= ahi.x) & (alo.y <= bhi.y) & (blo.y <= ahi.y) &
           (alo.z <= bhi.z) & (blo.z <= ahi.z);
}

}  // namespace offramp::physics::detail
