// The art catalogue: the meshes, sprites, particle effects and animator poses the renderer
// draws by name. The renderer knows no game; an app registers its art here at start (before
// Renderer::Init, which builds every mesh), and scene objects name it: `MeshRenderer::mesh`,
// `Image::sprite`, `ParticleSystem::effect` and the parameters an `Animator` sets.
//
// The catalogue starts with the engine's own primitives (the meshes box, cylinder, sphere and
// quad; the sprites circle and ring), so a scene without any registered art still draws.
// Registering a name again replaces the earlier entry.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/particles.h"
#include "platform/render/render_math.h"
#include "platform/render/ui_painter.h"

namespace offramp::render {

// The primitives every catalogue holds.
namespace primitive {
inline constexpr const char* kBox = "box";            // 1 x 1 x 1 cube centred on the origin
inline constexpr const char* kCylinder = "cylinder";  // radius 0.5, y -0.5 .. 0.5
inline constexpr const char* kSphere = "sphere";      // radius 0.5
inline constexpr const char* kQuad = "quad";          // 1 x 1 in the x-z plane, facing up
inline constexpr const char* kCircle = "circle";      // sprite: filled circle
inline constexpr const char* kRing = "ring";          // sprite: ring (radial countdowns)
}  // namespace primitive

// A mesh, built on the CPU by its recipe (see mesh_builder.h for the units and the paint).
struct MeshArt {
    std::string name;
    std::string description;
    // Half extents of the soft shadow blob drawn under it when `castsShadow` is set; 0 = none.
    // A mesh with a footprint stands on the ground: BuildMesh settles it onto y = 0.
    float footprintX = 0, footprintZ = 0;
    std::function<void(MeshBuilder&)> build;
    // The distant version (a few boxes keeping the silhouette), drawn when the object is a few
    // dozen pixels across; given the full mesh for its bounds. Empty when the mesh is cheap.
    std::function<void(MeshBuilder&, const MeshData& full)> buildFar;
};

// Draws a sprite filling `r`, tinted by `tint` (white keeps its own colours).
using SpritePainter = std::function<void(UiPainter& p, const Rect& r, Color tint)>;

// One particle of an effect being sampled: which one, how old, and its own random numbers.
struct ParticleSample {
    int i = 0;             // the particle, 0 .. count - 1
    int count = 0;         // particles of the effect
    float t = 0;           // seconds since the effect started
    float age = 0;         // seconds since this particle was emitted (this cycle of a loop)
    bool looping = false;  // the system loops (emits again every lifetime)
    uint32_t seed = 0;     // the emitter's
    int cycle = 0;         // how many times a looping particle was emitted before
    Vec3 forward;          // the emitter's forward axis
    // A number in [0, 1], the same for the same particle, cycle and channel on every run.
    float Random(int channel) const { return ParticleRandom(seed, i, cycle, channel); }
    // A random unit direction at least `minUp` upward (channels 1 and 2).
    Vec3 RandomDirection(float minUp) const;
};

// A particle effect, simulated without state: a particle is a pure function of its sample.
struct EffectArt {
    int count = 0;       // particles
    float lifetime = 0;  // longest life of one particle, seconds: a burst is over after this
    // The particle now; false when it is not alive.
    std::function<bool(const ParticleSample& s, Particle& out)> particle;
};

// How long a pose has been running, for its motion.
struct PoseTime {
    float t = 0;          // seconds into the pose (infinity: long ago)
    double now = 0;       // the engine's real time
    uint64_t object = 0;  // a number of the object, the same every frame (to vary phases)
};

// The motion an animator parameter gives its object and everything under it, on top of its
// transform.
struct PoseArt {
    enum class When {
        WhileSet,      // a bool: from the moment it is set until it is cleared
        AfterTrigger,  // a trigger: for `duration` seconds after it, while it is the latest
        OnceFired,     // a trigger: for good once fired (t counts from it while it is the latest)
    };
    std::string parameter;
    When when = When::WhileSet;
    float duration = 0;
    // While this pose applies, the poses after it in the catalogue do not.
    bool final = false;
    // The pose's transform; may raise `lift` (height above the ground: the shadow stays down)
    // and set `swing` (the limb swing of walking meshes, radians).
    std::function<Mat4(const PoseTime& time, float& lift, float& swing)> pose;
};

class ArtCatalogue {
   public:
    ArtCatalogue();

    void AddMesh(MeshArt mesh);
    void AddSprite(std::string name, SpritePainter painter);
    void AddEffect(std::string name, EffectArt effect);
    // Poses apply in the order they were added.
    void AddPose(PoseArt pose);

    // In the order added (a replaced entry keeps its place).
    const std::vector<MeshArt>& meshes() const { return meshes_; }
    const std::vector<PoseArt>& poses() const { return poses_; }
    // Null when the catalogue holds no such name.
    const MeshArt* FindMesh(std::string_view name) const;
    const SpritePainter* FindSprite(std::string_view name) const;
    const EffectArt* FindEffect(std::string_view name) const;
    const PoseArt* FindPose(std::string_view parameter) const;
    std::vector<std::string> EffectNames() const;

   private:
    std::vector<MeshArt> meshes_;
    // By name: looked up for every image and particle system of every frame.
    std::map<std::string, SpritePainter, std::less<>> sprites_;
    std::map<std::string, EffectArt, std::less<>> effects_;
    std::vector<PoseArt> poses_;
};

// Builds a mesh of the catalogue; a mesh with a footprint is settled onto the ground.
void BuildMesh(const MeshArt& art, MeshData& out);
// Builds its distant version; false when it has none.
bool BuildFarMesh(const MeshArt& art, MeshData& out);
// Particle `i` of an effect `t` seconds after it started: looping effects emit evenly over one
// lifetime and then repeat with fresh randomness, bursts emit everything at once. False when
// the particle is not alive now.
bool SampleParticle(const EffectArt& effect, int i, float t, bool looping, uint32_t seed,
                    Vec3 forward, Particle& out);

inline constexpr float kLongAgo = std::numeric_limits<float>::infinity();

}  // namespace offramp::render
