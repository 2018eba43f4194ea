// Tweens (tween.h): each running tween stepped per frame with its easing, in scaled or real time.
#include "platform/tween/tween.h"

#include <algorithm>

#include "platform/core/presentation.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"

namespace offramp {

// Steps running tweens from their start values to their targets and calls back at the end. The
// starters wrap an object's property in a getter and a setter and hand them to the manager, which
// stores the tween under its owner's id and returns a handle. The handle keeps just the manager
// and the tween's id, so later settings look the tween up again. Tick drops tweens whose owner is
// gone, advances the rest through Evaluate, then removes the finished ones and runs their
// callbacks.
float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::Default:
            return 1.0f - (1.0f - t) * (1.0f - t);
        // Passes the target and comes back: at t = 0.5, u is -0.5 and the result is about 1.088.
        // At t = 0 the terms cancel to 0.
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        // Mirror of OutBack, so it dips below the start first: t = 0.5 gives about -0.088.
        case Ease::InBack:
            return c3 * t * t * t - c1 * t * t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - (-2 * t + 2) * (-2 * t + 2) / 2;
    }
    return t;
}

TweenHandle& TweenHandle::SetEase(Ease e) {
    // A default handle has no manager, and a finished or cancelled tween is no longer found; both
    // make the setter do nothing.
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->ease = e;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    // A negative delay becomes zero. Tick tests the delay before it adds to the elapsed time, so a
    // delay set on a tween already under way holds it where it is.
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->delay = std::max(0.0f, seconds);
    return *this;
}
// The flag picks the clock for the delay as well as for the motion.
TweenHandle& TweenHandle::SetIgnoreTimeScale(bool ignore) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->ignoreTimeScale = ignore;
    return *this;
}
// Replaces an earlier callback, since a tween holds one.
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* t = manager_ ? manager_->Find(id_) : nullptr) t->onComplete = std::move(fn);
    return *this;
}

TweenManager::Tween* TweenManager::Find(uint64_t id) {
    for (auto& t : tweens_)
        if (t->id == id) return t.get();
    return nullptr;
}

TweenHandle TweenManager::AddFloat(Object* owner, std::function<float()> get,
                                   std::function<void(float)> set, float to, float duration) {
    auto t = std::make_unique<Tween>();
    // Ids count up from 1, so the 0 of a default handle matches no tween, and an old handle cannot
    // reach a newer one.
    t->id = nextId_++;
    // Without an owner the tween keeps the default id, which Tick does not try to resolve.
    t->owner = owner ? owner->id() : ObjectId{};
    t->duration = std::max(0.0f, duration);
    t->getF = std::move(get);
    t->setF = std::move(set);
    t->toF = to;
    tweens_.push_back(std::move(t));
    return TweenHandle(this, tweens_.back()->id);
}

TweenHandle TweenManager::AddVec3(Object* owner, std::function<Vec3()> get,
                                  std::function<void(Vec3)> set, Vec3 to, float duration) {
    auto t = std::make_unique<Tween>();
    t->id = nextId_++;
    t->owner = owner ? owner->id() : ObjectId{};
    t->duration = std::max(0.0f, duration);
    t->isVec = true;
    t->getV = std::move(get);
    t->setV = std::move(set);
    t->toV = to;
    tweens_.push_back(std::move(t));
    return TweenHandle(this, tweens_.back()->id);
}

// Matches by owner id and erases at once, so onComplete does not run. The owner must not be null.
void TweenManager::Cancel(const Object* owner) {
    std::erase_if(tweens_, [&](const auto& t) { return t->owner == owner->id(); });
}

bool TweenManager::IsTweening(const Object* owner) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [&](const auto& t) { return t->owner == owner->id(); });
}

void TweenManager::Tick(double scaledDelta, double realDelta) {
    // Tweens whose owner is gone end silently.
    std::erase_if(tweens_,
                  [](const auto& t) { return !t->owner.IsNull() && !Object::Resolve(t->owner); });
    size_t n = tweens_.size();  // tweens added by callbacks start next tick
    std::vector<uint64_t> finished;
    // The size is read again each turn because a getter or setter may cancel tweens and shorten
    // the vector.
    for (size_t i = 0; i < n && i < tweens_.size(); ++i) {
        Tween& t = *tweens_[i];
        // Repeats the check made above, because an earlier tween's setter in this pass may have
        // destroyed the owner.
        if (!t.owner.IsNull() && !Object::Resolve(t.owner)) continue;
        float dt = float(t.ignoreTimeScale ? realDelta : scaledDelta);
        if (t.delay > 0) {
            t.delay -= dt;
            if (t.delay > 0) continue;
            // With 0.010 s of delay left and a 0.016 s frame, the delay falls to -0.006 and the
            // tween advances 0.006 s.
            dt = -t.delay;  // the rest of this frame counts toward the tween
            t.delay = 0;
        }
        if (!t.started) {
            t.started = true;
            if (t.isVec)
                t.fromV = t.getV();
            else
                t.fromF = t.getF();
        }
        t.elapsed += dt;
        // A zero duration counts as complete on the first tick past the delay, and avoids a
        // division by zero.
        float p = t.duration > 0 ? Clamp01(t.elapsed / t.duration) : 1.0f;
        // Under reduced motion the motion arrives within a share of the time; the call back
        // still waits for the whole duration, so what the game times by it keeps its time.
        float shown = Presentation::MotionShown(t.elapsed, t.duration);
        float e = Evaluate(t.ease, shown);
        if (t.isVec)
            t.setV(shown >= 1.0f ? t.toV : t.fromV + (t.toV - t.fromV) * e);
        else
            t.setF(shown >= 1.0f ? t.toF : t.fromF + (t.toF - t.fromF) * e);
        // Collects ids and leaves the vector alone, as erasing here would shift the tweens still
        // to be visited.
        if (p >= 1.0f) finished.push_back(t.id);
    }
    for (uint64_t id : finished) {
        auto it = std::find_if(tweens_.begin(), tweens_.end(),
                               [id](const auto& t) { return t->id == id; });
        // An earlier callback in this loop may have cancelled this tween.
        if (it == tweens_.end()) continue;
        // Taken out of the list before the call, so the callback can start or cancel tweens
        // without destroying the function that is running.
        std::unique_ptr<Tween> done = std::move(*it);
        tweens_.erase(it);
        bool ownerAlive = done->owner.IsNull() || Object::Resolve(done->owner);
        if (done->onComplete && ownerAlive) done->onComplete();
    }
}

// [SECTION] Convenience starters

TweenHandle Tweens::Move(GameObject* target, Vec3 to, float duration) {
    // The lambdas outlive this call, so they hold a Ref and test it before each use instead of
    // keeping the raw pointer.
    Ref<GameObject> r(target);
    return Engine::Current().tweens().AddVec3(
        target, [r] { return r ? r->transform()->position() : Vec3{}; },
        [r](Vec3 v) {
            if (r) r->transform()->SetPosition(v);
        },
        to, duration);
}

TweenHandle Tweens::MoveLocal(GameObject* target, Vec3 to, float duration) {
    Ref<GameObject> r(target);
    return Engine::Current().tweens().AddVec3(
        target, [r] { return r ? r->transform()->localPosition() : Vec3{}; },
        [r](Vec3 v) {
            if (r) r->transform()->SetLocalPosition(v);
        },
        to, duration);
}

TweenHandle Tweens::Scale(GameObject* target, Vec3 to, float duration) {
    Ref<GameObject> r(target);
    return Engine::Current().tweens().AddVec3(
        target, [r] { return r ? r->transform()->localScale() : Vec3{}; },
        [r](Vec3 v) {
            if (r) r->transform()->SetLocalScale(v);
        },
        to, duration);
}

// Owned by the camera's game object, so cancelling that object's tweens stops this one too.
TweenHandle Tweens::FieldOfView(Camera* camera, float to, float duration) {
    Ref<Camera> r(camera);
    return Engine::Current().tweens().AddFloat(
        camera->gameObject(), [r] { return r ? r->fieldOfView : 0.0f; },
        [r](float v) {
            if (r) r->fieldOfView = v;
        },
        to, duration);
}

TweenHandle Tweens::OrthographicSize(Camera* camera, float to, float duration) {
    Ref<Camera> r(camera);
    return Engine::Current().tweens().AddFloat(
        camera->gameObject(), [r] { return r ? r->orthographicSize : 0.0f; },
        [r](float v) {
            if (r) r->orthographicSize = v;
        },
        to, duration);
}

// The start is the captured `from`, not a value read from the owner. `set` is called as given, so
// what it captures must last as long as the tween.
TweenHandle Tweens::Value(Object* owner, float from, float to, float duration,
                          std::function<void(float)> set) {
    return Engine::Current().tweens().AddFloat(
        owner, [from] { return from; }, std::move(set), to, duration);
}

// Stops whatever is keyed to this object's id, camera tweens included; a Value tween started with
// a different owner carries on.
void Tweens::Cancel(GameObject* target) {
    Engine::Current().tweens().Cancel(target);
}

}  // namespace offramp
