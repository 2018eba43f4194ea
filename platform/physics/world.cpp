// The World: body storage, contact-start tracking and ray picks. The broadphases are in
// broadphase.cpp, the exact box tests in narrowphase.cpp.
//
// [SECTION] Bodies
// [SECTION] Step
// [SECTION] Queries
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "platform/physics/internal.h"
#include "platform/physics/narrowphase.h"
#include "platform/physics/physics.h"

namespace offramp::physics {

using detail::KeyFirst;
using detail::KeySecond;
using detail::PairKey;

namespace {

// Below this many bodies the grid broadphase tests all pairs (same result, less overhead).
constexpr size_t kGridMinBodies = 32;

// Exact comparison: a body that did not move gets the same floats back from its owner.
bool SameBox(const Obb& x, const Obb& y) {
    return x.center.x == y.center.x && x.center.y == y.center.y && x.center.z == y.center.z &&
           x.halfExtents.x == y.halfExtents.x && x.halfExtents.y == y.halfExtents.y &&
           x.halfExtents.z == y.halfExtents.z && x.rotation.x == y.rotation.x &&
           x.rotation.y == y.rotation.y && x.rotation.z == y.rotation.z &&
           x.rotation.w == y.rotation.w;
}

}  // namespace

World::World(Broadphase broadphase) : broadphase_(broadphase) {}

// [SECTION] Bodies

BodyId World::Add(const BodyDesc& desc) {
    BodyId id = nextId_++;
    uint32_t dense = static_cast<uint32_t>(descs_.size());
    denseOfId_.emplace(id, dense);
    descs_.push_back(desc);
    hot_.push_back({});
    hot_.back().id = id;
    boxes_.push_back({});
    Refresh(dense);
    return id;
}

void World::Remove(BodyId id) {
    auto found = denseOfId_.find(id);
    if (found == denseOfId_.end()) {
        Log::Warning("physics: Remove of unknown body " + std::to_string(id) +
                     "; it was never added or is already removed");
        return;
    }
    uint32_t dense = found->second;
    uint32_t last = static_cast<uint32_t>(descs_.size() - 1);
    // Swap-remove: the last body moves into the freed slot.
    if (dense != last) {
        descs_[dense] = descs_[last];
        hot_[dense] = hot_[last];
        boxes_[dense] = boxes_[last];
        denseOfId_[hot_[dense].id] = dense;
    }
    descs_.pop_back();
    hot_.pop_back();
    boxes_.pop_back();
    denseOfId_.erase(id);

    // Ids are never reused, so stale pairs could not match again; dropping them keeps the
    // contract literal ("forgotten") and the list short.
    std::erase_if(previous_,
                  [id](uint64_t key) { return KeyFirst(key) == id || KeySecond(key) == id; });
}

void World::Update(BodyId id, const BodyDesc& desc) {
    auto found = denseOfId_.find(id);
    if (found == denseOfId_.end()) {
        Log::Warning("physics: Update of unknown body " + std::to_string(id) +
                     "; add it first, or stop updating it after Remove");
        return;
    }
    uint32_t dense = found->second;
    BodyDesc& stored = descs_[dense];
    // Most bodies of a board stand still: skip rebuilding the box when it did not move.
    bool moved = !SameBox(stored.box, desc.box);
    stored = desc;
    if (moved) {
        Refresh(dense);
    } else {
        Hot& hot = hot_[dense];
        if (hot.user != desc.user || hot.enabled != desc.enabled) {
            hot.changed = true;
            anyChanged_ = true;
        }
        hot.user = desc.user;
        hot.enabled = desc.enabled;
    }
}

const BodyDesc* World::Get(BodyId id) const {
    auto found = denseOfId_.find(id);
    return found == denseOfId_.end() ? nullptr : &descs_[found->second];
}

void World::Refresh(uint32_t dense) {
    const BodyDesc& desc = descs_[dense];
    boxes_[dense] = detail::MakeBox(desc.box);
    Hot& hot = hot_[dense];
    detail::BoxBounds(boxes_[dense], hot.lo, hot.hi);
    hot.user = desc.user;
    hot.enabled = desc.enabled;
    hot.changed = true;
    anyChanged_ = true;
}

// [SECTION] Step

void World::Step(std::vector<ContactEvent>& out) {
    // Nothing that decides an overlap changed (a parked board, a paused game): every pair
    // overlaps as it did, so no pair can start. Removals only end pairs.
    if (!anyChanged_) return;
    anyChanged_ = false;

    candidates_.clear();
    switch (broadphase_) {
        case Broadphase::Grid:
            // Building a grid costs more than it saves on a handful of bodies.
            if (hot_.size() < kGridMinBodies) {
                FindCandidatesAllPairs();
            } else {
                FindCandidatesGrid();
            }
            break;
        case Broadphase::AllPairs:
            FindCandidatesAllPairs();
            break;
    }

    overlapping_.clear();
    for (uint64_t key : candidates_) {
        uint32_t i = KeyFirst(key), j = KeySecond(key);
        const Hot& a = hot_[i];
        const Hot& b = hot_[j];
        if (a.user != 0 && a.user == b.user) continue;  // two boxes of one object
        // The exact test always sees the lower id first, so its floating-point result does not
        // depend on which broadphase (or which sort order) produced the pair.
        if (a.id > b.id) std::swap(i, j);
        uint64_t pair = PairKey(hot_[i].id, hot_[j].id);
        // Two bodies that did not change since the last step overlap now exactly when they did
        // then (a parked jam costs no exact tests).
        bool overlap = a.changed || b.changed
                           ? detail::BoxesOverlap(boxes_[i], boxes_[j])
                           : std::binary_search(previous_.begin(), previous_.end(), pair);
        if (overlap) overlapping_.push_back(pair);
    }
    std::sort(overlapping_.begin(), overlapping_.end());
    for (Hot& h : hot_) h.changed = false;

    // Both lists are sorted: a merge finds the pairs that are new this step.
    auto prev = previous_.begin();
    for (uint64_t key : overlapping_) {
        while (prev != previous_.end() && *prev < key) ++prev;
        if (prev != previous_.end() && *prev == key) continue;

        BodyId idA = KeyFirst(key), idB = KeySecond(key);
        uint32_t da = denseOfId_.at(idA), db = denseOfId_.at(idB);
        const BodyDesc& a = descs_[da];
        const BodyDesc& b = descs_[db];
        ContactEvent& e = out.emplace_back();
        e.a = idA;
        e.b = idB;
        e.trigger = a.isTrigger || b.isTrigger;
        e.relativeVelocityForA = a.velocity - b.velocity;
        // A trigger is told only who entered it: no contact points, so a pile of overlapping
        // volumes costs the event itself per pair and no allocation.
        if (e.trigger) continue;
        ContactPoint points[kMaxContactPoints];
        int count = detail::BoxManifold(boxes_[da], boxes_[db], points);
        e.pointsForA.assign(points, points + count);
        e.pointsForB.reserve(static_cast<size_t>(count));
        for (int k = 0; k < count; ++k) {
            e.pointsForB.push_back({points[k].point, -points[k].normal});
        }
    }
    previous_.swap(overlapping_);
}

// [SECTION] Queries

bool World::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit) const {
    Vec3 dir = direction.Normalized();
    if (dir.SqrMagnitude() == 0.0f) return false;
    bool found = false;
    for (size_t k = 0; k < descs_.size(); ++k) {
        const BodyDesc& desc = descs_[k];
        if (!desc.enabled || !desc.acceptsTaps) continue;
        float t;
        if (!detail::RayEntersBox(boxes_[k], origin, dir, maxDistance, t)) continue;
        BodyId id = hot_[k].id;
        if (!found || t < hit.distance || (t == hit.distance && id < hit.body)) {
            hit = {id, t, origin + dir * t};
            found = true;
        }
    }
    return found;
}

bool World::Overlap(const Obb& a, const Obb& b) {
    return detail::BoxesOverlap(detail::MakeBox(a), detail::MakeBox(b));
}

std::vector<ContactPoint> World::Manifold(const Obb& a, const Obb& b) {
    ContactPoint points[kMaxContactPoints];
    int count = detail::BoxManifold(detail::MakeBox(a), detail::MakeBox(b), points);
    return std::vector<ContactPoint>(points, points + count);
}

}  // namespace offramp::physics
