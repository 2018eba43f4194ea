// The art catalogue (art.h): lookups by name, the engine's primitives, and the parts of
// building and sampling that every mesh and effect shares.
#include "platform/render/art.h"

#include <algorithm>
#include <cmath>

namespace offramp::render {

namespace {
constexpr float kPi = 3.14159265f;

// The entry of `entries` whose key(entry) is `name`, or null.
template <typename T, typename Key>
const T* FindBy(const std::vector<T>& entries, std::string_view name, Key key) {
    // A linear scan, so the first match wins. The pointer refers into the vector itself, so a
    // later add that grows the vector can leave it dangling.
    for (const T& e : entries)
        if (key(e) == name) return &e;
    return nullptr;
}

// Replaces the entry with the same key in its place, or appends it.
template <typename T, typename Key>
void AddBy(std::vector<T>& entries, T entry, Key key) {
    // Keys are compared while `entry` is still whole. A replacement keeps its slot, so pointers
    // from an earlier lookup then see the new contents.
    for (T& e : entries)
        if (key(e) == key(entry)) {
            e = std::move(entry);
            // Must leave here, since `entry` has been moved from and its key is no longer usable.
            return;
        }
    entries.push_back(std::move(entry));
}

const std::string& MeshName(const MeshArt& m) {
    return m.name;
}
const std::string& PoseName(const PoseArt& p) {
    return p.parameter;
}

Paint Painted() {
    return {{1, 1, 1, 1}, true, false, 0};
}
}  // namespace

// A stateless hash: the same four inputs give the same value, so a particle can be sampled at any
// time in any order.
float ParticleRandom(uint32_t seed, int i, int cycle, int channel) {
    // The unsigned casts make the products wrap instead of overflowing a signed int.
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(i) * 0x85EBCA77u ^ uint32_t(cycle) * 0xC2B2AE3Du ^
                 uint32_t(channel) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    // Keeps 24 bits, which a float holds exactly. Both ends are reachable: 0 gives 0 and 0xFFFFFF
    // gives exactly 1.
    return float(h & 0xFFFFFF) / float(0xFFFFFF);
}

Vec3 ParticleSample::RandomDirection(float minUp) const {
    float a = Random(1) * 2 * kPi;
    // A uniform height with a uniform angle spreads directions evenly over the sphere above
    // `minUp`. With minUp 0.5 and a draw of 0.5, y is 0.75 and r about 0.66.
    float y = minUp + (1 - minUp) * Random(2);
    // The clamp keeps rounding near y = 1 from handing sqrt a negative number.
    float r = std::sqrt(std::max(0.0f, 1 - y * y));
    return {std::cos(a) * r, y, std::sin(a) * r};
}

// Registers the primitives through the ordinary add calls, so a later add under the same name
// replaces one.
ArtCatalogue::ArtCatalogue() {
    using namespace primitive;
    AddMesh({kBox,
             "unit cube",
             0.5f,
             0.5f,
             [](MeshBuilder& b) {
                 b.Box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, Painted());
             },
             {}});
    AddMesh({kCylinder,
             "cylinder, radius 0.5, height 1",
             0.5f,
             0.5f,
             [](MeshBuilder& b) {
                 b.Cylinder({0, -0.5f, 0}, {0, 0.5f, 0}, 0.5f, 16, Painted());
             },
             {}});
    AddMesh({kSphere,
             "sphere, radius 0.5",
             0.5f,
             0.5f,
             [](MeshBuilder& b) {
                 b.Sphere({0, 0, 0}, 0.5f, 12, 8, Painted());
             },
             {}});
    AddMesh({kQuad,
             "1 x 1 quad facing up",
             0,
             0,
             [](MeshBuilder& b) {
                 b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f},
                        {0, 1, 0}, Painted());
             },
             {}});
    AddSprite(kCircle, [](UiPainter& p, const Rect& r, Color t) {
        Rect s = r.Square();
        p.Circle(s.cx(), s.cy(), s.w * 0.5f, t);
    });
    AddSprite(kRing, [](UiPainter& p, const Rect& r, Color t) {
        Rect s = r.Square();
        p.Ring(s.cx(), s.cy(), s.w * 0.5f, s.w * 0.12f, t);
    });
}

void ArtCatalogue::AddMesh(MeshArt mesh) {
    AddBy(meshes_, std::move(mesh), MeshName);
}

void ArtCatalogue::AddSprite(std::string name, SpritePainter painter) {
    sprites_.insert_or_assign(std::move(name), std::move(painter));
}

void ArtCatalogue::AddEffect(std::string name, EffectArt effect) {
    effects_.insert_or_assign(std::move(name), std::move(effect));
}

void ArtCatalogue::AddPose(PoseArt pose) {
    AddBy(poses_, std::move(pose), PoseName);
}

const MeshArt* ArtCatalogue::FindMesh(std::string_view name) const {
    return FindBy(meshes_, name, MeshName);
}

const SpritePainter* ArtCatalogue::FindSprite(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

const EffectArt* ArtCatalogue::FindEffect(std::string_view name) const {
    auto it = effects_.find(name);
    return it == effects_.end() ? nullptr : &it->second;
}

const PoseArt* ArtCatalogue::FindPose(std::string_view parameter) const {
    return FindBy(poses_, parameter, PoseName);
}

std::vector<std::string> ArtCatalogue::EffectNames() const {
    std::vector<std::string> v;
    for (const auto& [n, e] : effects_) v.push_back(n);
    return v;
}

void BuildMesh(const MeshArt& art, MeshData& out) {
    // Drops any earlier contents, so a `MeshData` can be reused; art without a `build` leaves it
    // empty.
    out = {};
    MeshBuilder b(out);
    if (art.build) art.build(b);
    // Faceted wheels leave a standing mesh a few millimetres up or down; settle things with
    // a shadow onto the ground so they neither float nor sink into the road.
    if (art.footprintX > 0 && std::fabs(out.boundsMin.y) < 0.02f && out.boundsMin.y != 0) {
        // Copied first because the bound is overwritten below. A mesh from -0.01 to 1.99 becomes 0
        // to 2; one whose lowest point is 0.02 or more from zero stays put.
        float dy = out.boundsMin.y;
        for (MeshVertex& v : out.vertices) v.py -= dy;
        out.boundsMin.y = 0;
        out.boundsMax.y -= dy;
    }
}

bool BuildFarMesh(const MeshArt& art, MeshData& out) {
    out = {};
    if (!art.buildFar) return false;
    MeshData full;
    // The far builder receives the full mesh after `BuildMesh` has settled it; its own output is
    // not settled here.
    BuildMesh(art, full);
    MeshBuilder b(out);
    art.buildFar(b, full);
    return true;
}

bool SampleParticle(const EffectArt& e, int i, float t, bool looping, uint32_t seed, Vec3 fwd,
                    Particle& out) {
    if (t < 0 || !e.particle) return false;
    ParticleSample s;
    s.i = i;
    s.count = e.count;
    s.t = t;
    s.looping = looping;
    s.seed = seed;
    s.forward = fwd;
    s.age = t;
    if (looping) {
        // Spreads births evenly over one lifetime, which needs a positive count and lifetime. With
        // lifetime 2 and count 4, particle 1 starts at 0.5; at t = 3 its local time is 2.5, so
        // cycle is 1 and age 0.5.
        float phase = e.lifetime * float(i) / float(e.count);
        float local = t - phase;
        // Not born yet. This also keeps `local` non-negative, so the cast below rounds down.
        if (local < 0) return false;
        s.cycle = int(local / e.lifetime);
        s.age = local - float(s.cycle) * e.lifetime;
    }
    return e.particle(s, out);
}

}  // namespace offramp::render
