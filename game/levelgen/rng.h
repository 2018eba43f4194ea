// The level tools' random source: SplitMix64, fully specified, so a seed gives the same board
// and the same difficulty figures with every compiler on every machine (the standard
// distributions are not).
#pragma once

#include <cstdint>

namespace offramp::game::levelgen {

class Rng {
   public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    uint64_t Next() {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n <= 0 ? 0 : int(Next() % uint64_t(n)); }
    double Unit() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }

   private:
    uint64_t state_;
};

}  // namespace offramp::game::levelgen
