// The particle effects, simulated without state: where particle i of an effect is at a given
// age is a pure function of the age and a seed, so effects cost nothing while idle, replay the
// same way every run and need no per-frame bookkeeping when objects come and go.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/math.h"

namespace offramp::render {

enum class Effect { Crash, Coins, Stars, Dust, Fire, Smoke, Water, Explosion, Unknown };

// The effect of a ParticleSystem::effect name ("crash" or "sparks", "coins", "stars", "dust",
// "fire", "smoke", "water", "explosion"); Unknown for anything else.
Effect EffectFromName(std::string_view name);

enum class ParticleShape { Puff = 0, Spark = 1, Star = 2, Coin = 3 };

struct Particle {
    Vec3 offset;  // from the emitter, in its units (scaled by the emitter's size)
    float size;   // half width in the same units
    Color color;
    ParticleShape shape;
};

// How many particles the effect has (the loop bound for SampleParticle).
int ParticleCount(Effect e);
// Longest life of one particle, seconds: a burst is over after this.
float ParticleLifetime(Effect e);
// Particle `i` at `t` seconds after the effect started. `forward` is the emitter's forward
// axis (the fire truck's water jet follows it). False when the particle is not alive now.
bool SampleParticle(Effect e, int i, float t, bool looping, uint32_t seed, Vec3 forward,
                    Particle& out);

}  // namespace offramp::render
