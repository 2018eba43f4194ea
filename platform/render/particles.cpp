/*
 * Computes where a particle of a named effect is, how large it is and what colour it has, directly
 * from the emitter's time, the particle's index and a seed, with no state kept between calls.
 * EffectFromName picks the effect, its count and lifetime set the timing, and SampleParticle
 * evaluates one particle, returning false while that one is not showing. Looping effects stagger
 * their particles over a lifetime and draw fresh random values each cycle, while bursts give all
 * of theirs the same age. Randomness comes from one hash, so equal inputs give equal pictures.
 */
#include "platform/render/particles.h"

#include <cmath>

namespace offramp::render {

namespace {
constexpr float kPi = 3.14159265f;

// A small integer hash: the same (seed, particle, cycle, channel) always gives the same number.
float Rand(uint32_t seed, int i, int cycle, int channel) {
    // Each input gets its own odd multiplier, so swapping, say, particle and channel changes the
    // result. Unsigned arithmetic wraps by definition, which keeps the sequence identical on every
    // platform.
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(i) * 0x85EBCA77u ^ uint32_t(cycle) * 0xC2B2AE3Du ^
                 uint32_t(channel) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // A float holds 24-bit integers exactly, so keeping the low 24 bits loses nothing in the
    // conversion. The result covers 0 to 1 with both ends possible.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

// Clamping t stops the colour from running past either end; alpha is blended like the other
// channels.
Color Mix(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// Picks a height between minUp and 1, then the ring radius that makes the vector's length 1. With
// minUp 0.3 and a random 0.5, y is 0.65 and r about 0.76. Channels 1 and 2 are used up here, so
// effects calling this take channel 3 and up for their other properties.
Vec3 RandomDir(uint32_t seed, int i, int cycle, float minUp) {
    float a = Rand(seed, i, cycle, 1) * 2 * kPi;
    float y = minUp + (1 - minUp) * Rand(seed, i, cycle, 2);
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return {std::cos(a) * r, y, std::sin(a) * r};
}
}  // namespace

Effect EffectFromName(std::string_view n) {
    // "sparks" is what a crash throws; both names draw the crash effect.
    if (n == "crash" || n == "sparks") return Effect::Crash;
    if (n == "coins") return Effect::Coins;
    if (n == "stars") return Effect::Stars;
    if (n == "dust") return Effect::Dust;
    if (n == "fire") return Effect::Fire;
    if (n == "smoke") return Effect::Smoke;
    if (n == "water") return Effect::Water;
    if (n == "explosion") return Effect::Explosion;
    return Effect::Unknown;
}

// SampleParticle splits some counts by index, so the two must change together. Crash is 18 sparks
// and 10 puffs; Explosion is 1 flash, 17 fireballs, 12 pieces of debris and 14 smoke puffs, 44 in
// total.
int ParticleCount(Effect e) {
    switch (e) {
        case Effect::Crash:
            return 28;
        case Effect::Coins:
            return 14;
        case Effect::Stars:
            return 6;
        case Effect::Dust:
            return 12;
        case Effect::Fire:
            return 28;
        case Effect::Smoke:
            return 16;
        case Effect::Water:
            return 36;
        case Effect::Explosion:
            return 44;
        case Effect::Unknown:
            return 0;
    }
    return 0;
}

float ParticleLifetime(Effect e) {
    switch (e) {
        case Effect::Crash:
            return 0.9f;
        case Effect::Coins:
            return 1.1f;
        case Effect::Stars:
            return 2.0f;
        case Effect::Dust:
            return 0.8f;
        case Effect::Fire:
            return 0.9f;
        case Effect::Smoke:
            return 2.4f;
        case Effect::Water:
            return 0.8f;
        case Effect::Explosion:
            return 1.8f;
        case Effect::Unknown:
            return 0;
    }
    return 0;
}

// Every path that returns false does so before writing to out, so the caller must use out only
// after a true result.
bool SampleParticle(Effect e, int i, float t, bool looping, uint32_t seed, Vec3 fwd,
                    Particle& out) {
    if (t < 0) return false;
    float life = ParticleLifetime(e);
    int n = ParticleCount(e);
    // Looping effects emit evenly over one lifetime and then repeat with fresh randomness;
    // bursts emit everything at once.
    int cycle = 0;
    float age = t;
    if (looping) {
        // Looping fire has life 0.9 and 28 particles, so particle 14 starts at 0.45. At t = 1.5
        // its local time is 1.05, which is cycle 1 at age 0.15.
        float phase = life * float(i) / float(n);
        float local = t - phase;
        if (local < 0) return false;
        cycle = int(local / life);
        age = local - float(cycle) * life;
    }
    auto R = [&](int ch) { return Rand(seed, i, cycle, ch); };
    switch (e) {
        case Effect::Crash: {
            if (i < 18) {
                float l = 0.35f + 0.25f * R(3);
                if (age > l) return false;
                Vec3 d = RandomDir(seed, i, cycle, 0.15f);
                float sp = 1.6f + 1.6f * R(4);
                // The -3 age² term is a constant downward acceleration of 6 units per second
                // squared, added to straight flight from a point 0.15 above the emitter.
                out.offset = d * (sp * age) + Vec3{0, -3.0f * age * age, 0} + Vec3{0, 0.15f, 0};
                out.size = 0.035f * (1 - age / l) + 0.01f;
                out.color = Mix({1, 0.95f, 0.5f, 1}, {1, 0.45f, 0.1f, 0.9f}, age / l);
                out.shape = ParticleShape::Spark;
            } else {
                float l = 0.7f + 0.2f * R(3);
                if (age > l) return false;
                Vec3 d = RandomDir(seed, i, cycle, 0.3f);
                out.offset = d * (0.5f * age) + Vec3{0, 0.12f + 0.2f * age, 0};
                out.size = 0.07f + 0.2f * age / l;
                out.color = {0.92f, 0.92f, 0.9f, 0.6f * (1 - age / l)};
                out.shape = ParticleShape::Puff;
            }
            return true;
        }
        case Effect::Coins: {
            float l = 0.9f + 0.2f * R(3);
            if (age > l) return false;
            // Coins get evenly spaced slots with a jitter of at most 0.6 of a slot, so neighbours
            // cannot swap places or bunch up.
            float a = 2 * kPi * (float(i) + R(1) * 0.6f) / float(n);
            float h = 0.4f + 0.5f * R(2);
            // The height peaks at about 0.58 after 0.29 seconds, where 2.6 equals 9 times the age.
            out.offset = Vec3{std::cos(a) * h * age, 0.2f + 2.6f * age - 4.5f * age * age,
                              std::sin(a) * h * age};
            out.size = 0.07f * (age > l - 0.2f ? (l - age) / 0.2f : 1.0f);
            float spin = std::fabs(std::cos(age * 12 + R(4) * 6));
            out.color = Mix({0.95f, 0.62f, 0.08f, 1}, {1, 0.9f, 0.35f, 1}, spin);
            out.shape = ParticleShape::Coin;
            return true;
        }
        case Effect::Stars: {
            if (!looping && age > 2.0f) return false;
            // The orbit uses t instead of age, so a looping ring turns on without a jump when a
            // star's cycle restarts.
            float a = t * 4.0f + 2 * kPi * float(i) / float(n);
            out.offset = {std::cos(a) * 0.16f, 0.5f + 0.03f * std::sin(t * 6 + float(i)),
                          std::sin(a) * 0.16f};
            out.size = 0.06f + 0.015f * std::sin(t * 8 + float(i));
            out.color = i % 2 ? Color{1, 0.85f, 0.2f, 1} : Color{1, 1, 0.7f, 1};
            out.shape = ParticleShape::Star;
            return true;
        }
        case Effect::Dust: {
            float l = 0.6f + 0.2f * R(3);
            if (age > l) return false;
            Vec3 d = RandomDir(seed, i, cycle, 0.2f);
            out.offset = Vec3{d.x * 0.25f, 0.03f + d.y * 0.15f, d.z * 0.25f} * (age / l + 0.2f);
            out.size = 0.05f + 0.14f * age / l;
            out.color = {0.78f, 0.72f, 0.62f, 0.55f * (1 - age / l)};
            out.shape = ParticleShape::Puff;
            return true;
        }
        case Effect::Fire: {
            float l = 0.6f + 0.3f * R(3);
            if (age > l) return false;
            // The square root spreads the particles evenly over the disc; a plain random radius
            // would crowd them at the centre. The factor (1 - k) below narrows the flame as it
            // rises.
            float a = R(1) * 2 * kPi, r = 0.14f * std::sqrt(R(2));
            float k = age / l;
            out.offset = {std::cos(a) * r * (1 - k) + 0.03f * std::sin(t * 9 + float(i)),
                          0.05f + (0.7f + 0.4f * R(4)) * age, std::sin(a) * r * (1 - k)};
            out.size = 0.16f * (1 - k) + 0.04f;
            // Both blends share the orange at k = 0.4, so the colour has no step there, and the
            // second one ends at alpha 0.
            out.color = k < 0.4f ? Mix({1, 0.92f, 0.45f, 0.95f}, {1, 0.5f, 0.1f, 0.9f}, k / 0.4f)
                                 : Mix({1, 0.5f, 0.1f, 0.9f}, {0.7f, 0.12f, 0.05f, 0.0f},
                                       (k - 0.4f) / 0.6f);
            out.shape = ParticleShape::Puff;
            return true;
        }
        case Effect::Smoke: {
            float l = 1.8f + 0.6f * R(3);
            if (age > l) return false;
            float k = age / l;
            out.offset = {0.08f * (R(1) - 0.5f) + 0.12f * age, 0.2f + 0.38f * age,
                          0.08f * (R(2) - 0.5f) + 0.04f * age};
            out.size = 0.12f + 0.35f * k;
            out.color = {0.28f, 0.28f, 0.3f, 0.5f * (k < 0.1f ? k / 0.1f : 1 - k)};
            out.shape = ParticleShape::Puff;
            return true;
        }
        case Effect::Water: {
            float l = 0.6f + 0.2f * R(3);
            if (age > l) return false;
            Vec3 f = fwd.Normalized();
            // An emitter with a zero forward vector sprays along +z instead of producing no jet.
            if (f.SqrMagnitude() == 0) f = {0, 0, 1};
            Vec3 side = Vec3::Cross({0, 1, 0}, f).Normalized();
            Vec3 v = f * (2.2f + 0.6f * R(4)) + Vec3{0, 1.3f + 0.4f * R(5), 0} +
                     side * (0.3f * (R(1) - 0.5f));
            out.offset = v * age + Vec3{0, -4.0f * age * age, 0} + Vec3{0, 0.3f, 0};
            out.size = 0.035f + 0.04f * age / l;
            out.color = {0.62f, 0.82f, 1.0f, 0.85f * (1 - age / l * 0.5f)};
            out.shape = ParticleShape::Puff;
            return true;
        }
        case Effect::Explosion: {
            if (i == 0) {
                if (age > 0.3f) return false;
                out.offset = {0, 0.2f, 0};
                out.size = 0.2f + 1.6f * age;
                out.color = {1, 0.95f, 0.7f, 1 - age / 0.3f};
                out.shape = ParticleShape::Puff;
                return true;
            }
            if (i < 18) {
                float l = 0.6f + 0.3f * R(3);
                if (age > l) return false;
                Vec3 d = RandomDir(seed, i, cycle, 0.0f);
                float k = age / l;
                // The factor (1 - 0.5k) makes the outward speed fall evenly to zero at the end of
                // the fireball's life.
                out.offset =
                    d * ((1.0f + R(4)) * age * (1 - 0.5f * k)) + Vec3{0, 0.2f + 0.3f * age, 0};
                out.size = 0.15f + 0.25f * k;
                out.color = Mix({1, 0.75f, 0.25f, 1}, {0.6f, 0.1f, 0.05f, 0}, k);
                out.shape = ParticleShape::Puff;
                return true;
            }
            if (i < 30) {
                float l = 0.8f;
                if (age > l) return false;
                Vec3 d = RandomDir(seed, i, cycle, 0.3f);
                out.offset = d * (2.5f * age) + Vec3{0, 0.2f - 4.0f * age * age, 0};
                out.size = 0.03f;
                out.color = {0.18f, 0.16f, 0.15f, 1};
                out.shape = ParticleShape::Spark;
                return true;
            }
            float l = 1.4f + 0.4f * R(3);
            float start = 0.15f;
            // The smoke waits 0.15 seconds behind the flash, and its life l is counted from that
            // delayed start.
            if (age < start || age > l + start) return false;
            float a = age - start, k = a / l;
            Vec3 d = RandomDir(seed, i, cycle, 0.4f);
            out.offset = d * (0.4f * a) + Vec3{0, 0.35f + 0.5f * a, 0};
            out.size = 0.25f + 0.5f * k;
            out.color = {0.22f, 0.21f, 0.22f, 0.6f * (1 - k)};
            out.shape = ParticleShape::Puff;
            return true;
        }
        case Effect::Unknown:
            return false;
    }
    return false;
}

}  // namespace offramp::render
