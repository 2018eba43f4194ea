// What a particle is: the renderer draws each as a camera-facing quad of its shape. Effects
// (art.h) are simulated without state: where particle i is at a given age is a pure function
// of the age and a seed, so effects cost nothing while idle, replay the same way every run and
// need no per-frame bookkeeping when objects come and go.
#pragma once

#include <cstdint>

#include "platform/core/math.h"

namespace offramp::render {

enum class ParticleShape { Puff = 0, Spark = 1, Star = 2, Coin = 3 };

struct Particle {
    Vec3 offset;  // from the emitter, in its units (scaled by the emitter's size)
    float size;   // half width in the same units
    Color color;
    ParticleShape shape;
};

// A small integer hash in [0, 1]: the same (seed, particle, cycle, channel) always gives the
// same number.
float ParticleRandom(uint32_t seed, int i, int cycle, int channel);

}  // namespace offramp::render
