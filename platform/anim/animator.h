// Animators and particle effects as the game drives them: parameters and play state that the
// renderer turns into motion and sparks, and that dumps and tests can observe.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/runtime/component.h"

namespace offramp {

// Bool and trigger parameters. Triggers are kept in the order they were fired (the history
// is what the renderer plays and what tests look at).
class Animator : public Component {
    OFFRAMP_CLASS(Animator)
   public:
    void SetBool(const std::string& name, bool value);
    bool GetBool(const std::string& name) const;
    void SetTrigger(const std::string& name);
    // Real time of the last trigger, for the renderer's one-shot motions.
    const std::vector<std::string>& triggers() const { return triggers_; }
    const std::map<std::string, bool>& bools() const { return bools_; }
    double lastTriggerTime() const { return lastTriggerTime_; }
    void DumpState(Json& objectJson) const override;

   private:
    std::map<std::string, bool> bools_;
    std::vector<std::string> triggers_;
    double lastTriggerTime_ = -1;
};

// A particle effect: crash sparks, coin burst, stars, driving dust, fire, smoke, water, explosion.
class ParticleSystem : public Component {
    OFFRAMP_CLASS(ParticleSystem)
   public:
    std::string effect;  // which effect the renderer draws
    bool playOnAwake = true;
    bool looping = false;
    float duration = 1.0f;  // seconds of one burst when not looping

    void Awake() override;
    void Play();
    void Stop();
    // Playing: started and (looping, or within its duration of real time).
    bool isPlaying() const;
    double startTime() const { return startTime_; }
    void DumpState(Json& objectJson) const override;

   private:
    bool playing_ = false;
    double startTime_ = 0;
};

// A mesh with a material: the renderer draws `mesh` (a generated shape) in `material`'s colour.
struct Material {
    std::string name;
    Color color{1, 1, 1, 1};
    bool operator==(const Material&) const = default;
};

// Materials print in dumps as their name and colour (the car paint sets are lists of them).
template <>
struct JsonOf<Material> {
    static Json Get(const Material& m) {
        return Json{{"name", m.name}, {"color", ToJson(m.color)}};
    }
};

class MeshRenderer : public Component {
    OFFRAMP_CLASS(MeshRenderer)
   public:
    std::string mesh;  // e.g. "box", "car_body", "cabin", "wheel", "cylinder"
    Material material;
    Vec3 meshScale{1, 1, 1};
    bool castsShadow = true;
    void DumpState(Json& objectJson) const override;
};

// Meshes of the art catalogue set once about one object and never moved apart: the renderer
// bakes them into one buffer and draws the lot as a single object, kept out of its still-object
// batch. A town of hundreds of lots then costs a frame one object, and a car setting off or
// stopping rebuilds the batch of the board alone. No shadow blobs, no far versions, no poses.
class MeshGroup : public Component {
    OFFRAMP_CLASS(MeshGroup)
   public:
    struct Part {
        std::string name;  // for messages and tests ("Lot 3,-2")
        std::string mesh;  // a mesh of the catalogue
        Vec3 position;     // about the group's object
        Quat rotation;
        Color color{1, 1, 1, 1};  // the paint, as a material's colour (opaque)
    };
    void Add(Part part);
    const std::vector<Part>& parts() const { return parts_; }
    // When set, the one direction (in the group's own space) the group is ever seen along, by
    // a camera that never turns and has no perspective: what faces away from it or stands
    // edge-on to it is never shown, and the bake leaves it out (the vertex work of half a town).
    // Set before the group is first drawn.
    Vec3 seenAlong{0, 0, 0};
    // Differs after every change, and between any two groups: what the renderer baked is
    // current while the revision it baked stays the group's.
    uint64_t revision() const { return revision_; }
    void DumpState(Json& objectJson) const override;

   private:
    std::vector<Part> parts_;
    uint64_t revision_ = 0;
};

}  // namespace offramp
