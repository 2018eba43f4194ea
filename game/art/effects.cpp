// The game's particle effects, registered by name in the renderer's art catalogue (names:
// game/art/names.h). Each is a pure function of the particle's sample (art.h): its index, age
// and random numbers, so effects replay the same way every run.
#include <cmath>

#include "game/art/art.h"
#include "game/art/names.h"
#include "platform/render/art.h"

namespace offramp::game::art {

using namespace offramp::render;

namespace {
constexpr float kPi = 3.14159265f;

// The fraction is clamped first, so a t outside 0 to 1 gives one of the two end colours and not a
// colour beyond them. Alpha is mixed like the other channels.
Color Mix(Color a, Color b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// The index picks the role: 0 to 17 are sparks and the rest are puffs, 10 of the 28 registered
// below. A particle older than its own life l returns false before out is written, and that test
// also keeps s.age / l from passing 1 in the sizes and fades that follow.
bool Crash(const ParticleSample& s, Particle& out) {
    if (s.i < 18) {
        float l = 0.35f + 0.25f * s.Random(3);
        if (s.age > l) return false;
        Vec3 d = s.RandomDirection(0.15f);
        float sp = 1.6f + 1.6f * s.Random(4);
        out.offset = d * (sp * s.age) + Vec3{0, -3.0f * s.age * s.age, 0} + Vec3{0, 0.15f, 0};
        out.size = 0.035f * (1 - s.age / l) + 0.01f;
        out.color = Mix({1, 0.95f, 0.5f, 1}, {1, 0.45f, 0.1f, 0.9f}, s.age / l);
        out.shape = ParticleShape::Spark;
    } else {
        float l = 0.7f + 0.2f * s.Random(3);
        if (s.age > l) return false;
        Vec3 d = s.RandomDirection(0.3f);
        out.offset = d * (0.5f * s.age) + Vec3{0, 0.12f + 0.2f * s.age, 0};
        out.size = 0.07f + 0.2f * s.age / l;
        out.color = {0.92f, 0.92f, 0.9f, 0.6f * (1 - s.age / l)};
        out.shape = ParticleShape::Puff;
    }
    return true;
}

bool Coins(const ParticleSample& s, Particle& out) {
    float l = 0.9f + 0.2f * s.Random(3);
    if (s.age > l) return false;
    // Each coin owns an equal slice of the circle and is shifted by at most 0.6 of it for a random
    // number up to 1, so neighbours keep apart. With 14 coins a slice is about 26 degrees.
    float a = 2 * kPi * (float(s.i) + s.Random(1) * 0.6f) / float(s.count);
    float h = 0.4f + 0.5f * s.Random(2);
    // The height 0.2 + 2.6t - 4.5t² peaks at t = 2.6 / 9, about 0.29 s, at roughly 0.58.
    out.offset = Vec3{std::cos(a) * h * s.age, 0.2f + 2.6f * s.age - 4.5f * s.age * s.age,
                      std::sin(a) * h * s.age};
    out.size = 0.07f * (s.age > l - 0.2f ? (l - s.age) / 0.2f : 1.0f);
    float spin = std::fabs(std::cos(s.age * 12 + s.Random(4) * 6));
    out.color = Mix({0.95f, 0.62f, 0.08f, 1}, {1, 0.9f, 0.35f, 1}, spin);
    out.shape = ParticleShape::Coin;
    return true;
}

bool Stars(const ParticleSample& s, Particle& out) {
    // A looping effect has no end here. The motion below follows s.t and not the age, and the
    // index spaces the stars evenly: six of them stand 60 degrees apart.
    if (!s.looping && s.age > 2.0f) return false;
    float a = s.t * 4.0f + 2 * kPi * float(s.i) / float(s.count);
    out.offset = {std::cos(a) * 0.16f, 0.5f + 0.03f * std::sin(s.t * 6 + float(s.i)),
                  std::sin(a) * 0.16f};
    out.size = 0.06f + 0.015f * std::sin(s.t * 8 + float(s.i));
    out.color = s.i % 2 ? Color{1, 0.85f, 0.2f, 1} : Color{1, 1, 0.7f, 1};
    out.shape = ParticleShape::Star;
    return true;
}

bool Dust(const ParticleSample& s, Particle& out) {
    float l = 0.6f + 0.2f * s.Random(3);
    if (s.age > l) return false;
    Vec3 d = s.RandomDirection(0.2f);
    // The added 0.2 starts the cloud already a little spread, so the puffs do not all begin at one
    // point; the factor runs from 0.2 to 1.2.
    out.offset = Vec3{d.x * 0.25f, 0.03f + d.y * 0.15f, d.z * 0.25f} * (s.age / l + 0.2f);
    out.size = 0.05f + 0.14f * s.age / l;
    out.color = {0.78f, 0.72f, 0.62f, 0.55f * (1 - s.age / l)};
    out.shape = ParticleShape::Puff;
    return true;
}

bool Fire(const ParticleSample& s, Particle& out) {
    float l = 0.6f + 0.3f * s.Random(3);
    if (s.age > l) return false;
    // The square root spreads the flames evenly over the disc; a plain random radius would crowd
    // them at the centre.
    float a = s.Random(1) * 2 * kPi, r = 0.14f * std::sqrt(s.Random(2));
    float k = s.age / l;
    out.offset = {std::cos(a) * r * (1 - k) + 0.03f * std::sin(s.t * 9 + float(s.i)),
                  0.05f + (0.7f + 0.4f * s.Random(4)) * s.age, std::sin(a) * r * (1 - k)};
    out.size = 0.16f * (1 - k) + 0.04f;
    // The two ramps share the orange at k = 0.4, so the colour does not jump there. At k = 0.7 the
    // second is half way and alpha is 0.45.
    out.color = k < 0.4f
                    ? Mix({1, 0.92f, 0.45f, 0.95f}, {1, 0.5f, 0.1f, 0.9f}, k / 0.4f)
                    : Mix({1, 0.5f, 0.1f, 0.9f}, {0.7f, 0.12f, 0.05f, 0.0f}, (k - 0.4f) / 0.6f);
    out.shape = ParticleShape::Puff;
    return true;
}

bool Smoke(const ParticleSample& s, Particle& out) {
    float l = 1.8f + 0.6f * s.Random(3);
    if (s.age > l) return false;
    float k = s.age / l;
    out.offset = {0.08f * (s.Random(1) - 0.5f) + 0.12f * s.age, 0.2f + 0.38f * s.age,
                  0.08f * (s.Random(2) - 0.5f) + 0.04f * s.age};
    out.size = 0.12f + 0.35f * k;
    // Alpha climbs from 0 over the first tenth of the life, so a new puff does not pop into view,
    // and then falls back to 0.
    out.color = {0.28f, 0.28f, 0.3f, 0.5f * (k < 0.1f ? k / 0.1f : 1 - k)};
    out.shape = ParticleShape::Puff;
    return true;
}

bool Water(const ParticleSample& s, Particle& out) {
    float l = 0.6f + 0.2f * s.Random(3);
    if (s.age > l) return false;
    Vec3 f = s.forward.Normalized();
    // Without a direction the jet goes along +z; a zero vector would also leave no side to spread
    // to.
    if (f.SqrMagnitude() == 0) f = {0, 0, 1};
    Vec3 side = Vec3::Cross({0, 1, 0}, f).Normalized();
    Vec3 v = f * (2.2f + 0.6f * s.Random(4)) + Vec3{0, 1.3f + 0.4f * s.Random(5), 0} +
             side * (0.3f * (s.Random(1) - 0.5f));
    out.offset = v * s.age + Vec3{0, -4.0f * s.age * s.age, 0} + Vec3{0, 0.3f, 0};
    out.size = 0.035f + 0.04f * s.age / l;
    out.color = {0.62f, 0.82f, 1.0f, 0.85f * (1 - s.age / l * 0.5f)};
    out.shape = ParticleShape::Puff;
    return true;
}

bool Explosion(const ParticleSample& s, Particle& out) {
    // The tests run in rising order, so each one only sees the indices the earlier ones left: 0,
    // then 1 to 17, 18 to 29, and the rest.
    if (s.i == 0) {
        if (s.age > 0.3f) return false;
        out.offset = {0, 0.2f, 0};
        out.size = 0.2f + 1.6f * s.age;
        out.color = {1, 0.95f, 0.7f, 1 - s.age / 0.3f};
        out.shape = ParticleShape::Puff;
        return true;
    }
    if (s.i < 18) {
        float l = 0.6f + 0.3f * s.Random(3);
        if (s.age > l) return false;
        Vec3 d = s.RandomDirection(0.0f);
        float k = s.age / l;
        // The factor 1 - 0.5k slows the fireball so that it comes to rest just as its life ends,
        // at half the distance an unbraked one would reach.
        out.offset =
            d * ((1.0f + s.Random(4)) * s.age * (1 - 0.5f * k)) + Vec3{0, 0.2f + 0.3f * s.age, 0};
        out.size = 0.15f + 0.25f * k;
        out.color = Mix({1, 0.75f, 0.25f, 1}, {0.6f, 0.1f, 0.05f, 0}, k);
        out.shape = ParticleShape::Puff;
        return true;
    }
    if (s.i < 30) {
        float l = 0.8f;
        if (s.age > l) return false;
        Vec3 d = s.RandomDirection(0.3f);
        out.offset = d * (2.5f * s.age) + Vec3{0, 0.2f - 4.0f * s.age * s.age, 0};
        out.size = 0.03f;
        out.color = {0.18f, 0.16f, 0.15f, 1};
        out.shape = ParticleShape::Spark;
        return true;
    }
    float l = 1.4f + 0.4f * s.Random(3);
    float start = 0.15f;
    // Smoke waits 0.15 s behind the flash. Its own age is counted from that moment, so k still
    // starts at 0.
    if (s.age < start || s.age > l + start) return false;
    float a = s.age - start, k = a / l;
    Vec3 d = s.RandomDirection(0.4f);
    out.offset = d * (0.4f * a) + Vec3{0, 0.35f + 0.5f * a, 0};
    out.size = 0.25f + 0.5f * k;
    out.color = {0.22f, 0.21f, 0.22f, 0.6f * (1 - k)};
    out.shape = ParticleShape::Puff;
    return true;
}
}  // namespace

void RegisterEffects(ArtCatalogue& catalogue) {
    using namespace effect;
    // "sparks" is what a crash throws; both names draw the crash effect.
    catalogue.AddEffect(kCrash, {28, 0.9f, Crash});
    catalogue.AddEffect(kSparks, {28, 0.9f, Crash});
    catalogue.AddEffect(kCoins, {14, 1.1f, Coins});
    catalogue.AddEffect(kStars, {6, 2.0f, Stars});
    catalogue.AddEffect(kDust, {12, 0.8f, Dust});
    catalogue.AddEffect(kFire, {28, 0.9f, Fire});
    catalogue.AddEffect(kSmoke, {16, 2.4f, Smoke});
    catalogue.AddEffect(kWater, {36, 0.8f, Water});
    // The count must fit the index ranges in Explosion: 1 flash, 17 fireballs, 12 pieces of debris
    // and 14 smoke puffs make 44. With 30 or fewer there would be no smoke.
    catalogue.AddEffect(kExplosion, {44, 1.8f, Explosion});
}

}  // namespace offramp::game::art
