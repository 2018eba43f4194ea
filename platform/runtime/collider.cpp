// Box colliders (collider.h): their bodies in the physics world and their world boxes.
#include "platform/runtime/collider.h"

#include <cmath>

#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"

namespace offramp {

// The body id, last position and cached box are left at their defaults, so a copy gets a body of
// its own when it wakes.
BoxCollider::BoxCollider(const BoxCollider& o)
    : Component(o),
      center(o.center),
      size(o.size),
      isTrigger(o.isTrigger),
      acceptsTaps(o.acceptsTaps),
      tapSlop(o.tapSlop) {}

BoxCollider::~BoxCollider() {
    // A collider that never woke (its object never became active) has no body.
    if (body_ != 0 && Engine::Exists()) {
        Engine::Current().UnregisterCollider(this);
        Engine::Current().physics().Remove(body_);
    }
}

namespace {
// Bit for bit: Vec3's == forgives tiny differences, a cache must not.
bool Same(Vec3 a, Vec3 b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
}  // namespace

physics::Obb BoxCollider::WorldBox() const {
    const Transform* t = transform();
    // A stamp of 0 means no box has been cached yet. Changes to center or size don't touch the
    // transform, so they are compared separately.
    if (boxAt_ != 0 && Same(boxCenter_, center) && Same(boxSize_, size) &&
        t->UnchangedSince(boxAt_))
        return box_;
    Vec3 s = t->lossyScale();
    physics::Obb box;
    box.center = t->TransformPoint(center);
    box.rotation = t->rotation();
    // Mirrored objects have negative scale, but extents must not be: size 2 at scale -3 gives 3.
    box.halfExtents = {std::fabs(size.x * s.x) * 0.5f, std::fabs(size.y * s.y) * 0.5f,
                       std::fabs(size.z * s.z) * 0.5f};
    box_ = box;
    boxAt_ = Transform::PoseStamp();
    boxCenter_ = center;
    boxSize_ = size;
    return box;
}

void BoxCollider::Awake() {
    if (body_ != 0) return;
    physics::BodyDesc d;
    d.box = WorldBox();
    d.isTrigger = isTrigger;
    d.acceptsTaps = acceptsTaps;
    d.enabled = false;  // the next physics step decides from the object's state
    Engine& e = Engine::Current();
    body_ = e.physics().Add(d);
    e.RegisterCollider(this);
}

void BoxCollider::OnDestroy() {
    if (body_ != 0) {
        Engine::Current().UnregisterCollider(this);
        Engine::Current().physics().Remove(body_);
        body_ = 0;
    }
}

void BoxCollider::DumpState(Json& objectJson) const {
    objectJson["collider"] = Json{{"enabled", enabled()}, {"isTrigger", isTrigger}};
}

}  // namespace offramp
