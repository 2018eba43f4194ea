// Animators and particle effects as the game drives them: parameters and play state that the
// renderer turns into motion and sparks, and that dumps and tests can observe.
#pragma once

#include <map>
#include <string>
#include <vector>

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

}  // namespace offramp
