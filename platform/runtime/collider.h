// Box colliders on scene objects, and the contact reports they produce.
//
// Colliders are moved by their object's transform (kinematic). Each frame the engine copies
// every collider's world box into the physics world, steps it, and hands each new overlap to
// both objects: trigger enter when either collider is a trigger, collision enter otherwise.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics.h"
#include "platform/runtime/component.h"

namespace offramp {

class BoxCollider : public Component {
    OFFRAMP_CLASS(BoxCollider)
   public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider& o);
    ~BoxCollider() override;

    Vec3 center;         // in the object's local space
    Vec3 size{1, 1, 1};  // in the object's local space (scaled by the object)
    bool isTrigger = false;
    // Road volumes (end points, signals, detectors) set this off so taps go through them.
    bool acceptsTaps = true;
    // A press that hits no collider still reaches this one when it lands within this many
    // reference pixels of its box on screen (the nearest such box wins): a finger is wider
    // than a small car on a crowded board. 0 takes only direct hits.
    float tapSlop = 0;

    // The world-space box this frame.
    physics::Obb WorldBox() const;

    void Awake() override;
    void OnDestroy() override;
    void DumpState(Json& objectJson) const override;

   private:
    friend class Engine;
    physics::BodyId body_ = 0;
    Vec3 lastPosition_;
    bool hasLastPosition_ = false;
    // The last world box, reused while the pose (Transform::UnchangedSince) and the box fields
    // stay as they were: parked cars and road volumes are most of a board.
    mutable physics::Obb box_;
    mutable uint64_t boxAt_ = 0;
    mutable Vec3 boxCenter_, boxSize_;
};

struct ContactPoint {
    Vec3 point;
    Vec3 normal;  // points from the other collider toward the receiving object
};

// What a collision enter hands to each of the two objects. Valid during the hook only.
struct Collision {
    GameObject* gameObject = nullptr;  // the other object
    BoxCollider* collider = nullptr;   // the other collider
    Transform* transform = nullptr;    // the other object's transform
    std::vector<ContactPoint> contacts;
    Vec3 relativeVelocity;  // receiver's velocity minus the other's
};

}  // namespace offramp
