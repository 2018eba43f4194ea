// The seeded random source. Headless runs seed it from --seed so every run is identical.
#pragma once

#include <cstdint>

namespace offramp {

// A small PCG32 generator. Deterministic on every platform for the same seed.
class Random {
   public:
    explicit Random(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(uint64_t seed);
    // Uniform 32-bit value.
    uint32_t NextU32();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    // A draw "from 0 to 3" is Range(0, 4).
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value();

    // The engine-wide source game code draws from. Seeded by the runtime at start-up.
    static Random& Global();

   private:
    uint64_t state_ = 0;
    uint64_t inc_ = 0;
};

}  // namespace offramp
