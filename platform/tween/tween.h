// Tweens: move a position, local position, field of view, orthographic size or image fill
// amount to a target over a duration, with an easing and an optional delay, then call back.
//
//     Tweens::Move(icon, finalPos, 0.25f).OnComplete([this] { Destroy(icon); });
//
// A tween belongs to its target object and dies with it (its callback then never runs). Tweens
// advance at the engine's tween stage in scaled time unless told to ignore the time scale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/runtime/object.h"

namespace offramp {

class GameObject;
class Camera;

enum class Ease {
    Default,  // ease-out quadratic: quick start, gentle arrival
    Linear,
    OutBack,  // overshoots the target a little, then settles
    InBack,   // pulls back a little, then goes
    InOutQuad,
};

// Eased progress for t in [0, 1].
float Evaluate(Ease ease, float t);

class TweenManager;

// Chains settings onto a tween just started. Holding it after the frame is harmless.
class TweenHandle {
   public:
    TweenHandle() = default;
    TweenHandle& SetEase(Ease e);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetIgnoreTimeScale(bool ignore = true);
    TweenHandle& OnComplete(std::function<void()> fn);
    uint64_t id() const { return id_; }

   private:
    friend class TweenManager;
    TweenHandle(TweenManager* m, uint64_t id) : manager_(m), id_(id) {}
    TweenManager* manager_ = nullptr;
    uint64_t id_ = 0;
};

class TweenManager {
   public:
    // A float tween: `get` reads the start value when the tween starts (after its delay),
    // `set` writes each frame. Owner: the object whose destruction ends the tween.
    TweenHandle AddFloat(Object* owner, std::function<float()> get, std::function<void(float)> set,
                         float to, float duration);
    TweenHandle AddVec3(Object* owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                        Vec3 to, float duration);
    // Stops every tween of the owner without calling back.
    void Cancel(const Object* owner);
    bool IsTweening(const Object* owner) const;
    // Advances every tween; tweens started during this call begin next tick.
    void Tick(double scaledDelta, double realDelta);
    size_t Count() const { return tweens_.size(); }

   private:
    friend class TweenHandle;
    struct Tween {
        uint64_t id;
        ObjectId owner;
        float duration, delay = 0, elapsed = 0;
        Ease ease = Ease::Default;
        bool ignoreTimeScale = false;
        bool started = false;
        bool isVec = false;
        std::function<float()> getF;
        std::function<void(float)> setF;
        std::function<Vec3()> getV;
        std::function<void(Vec3)> setV;
        float fromF = 0, toF = 0;
        Vec3 fromV, toV;
        std::function<void()> onComplete;
    };
    Tween* Find(uint64_t id);
    std::vector<std::unique_ptr<Tween>> tweens_;
    uint64_t nextId_ = 1;
};

namespace Tweens {
// World position of the object.
TweenHandle Move(GameObject* target, Vec3 to, float duration);
// Local position of the object.
TweenHandle MoveLocal(GameObject* target, Vec3 to, float duration);
TweenHandle FieldOfView(Camera* camera, float to, float duration);
TweenHandle OrthographicSize(Camera* camera, float to, float duration);
// Local scale (pop-ups grow and shrink this way).
TweenHandle Scale(GameObject* target, Vec3 to, float duration);
// Any float of an owner object.
TweenHandle Value(Object* owner, float from, float to, float duration,
                  std::function<void(float)> set);
// Stops every tween of the object.
void Cancel(GameObject* target);
}  // namespace Tweens

}  // namespace offramp
