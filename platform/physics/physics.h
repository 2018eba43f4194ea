// Physics: oriented boxes, overlap tests, contact manifolds, contact-start tracking and ray picks.
//
// Pure geometry and bookkeeping. Bodies are kinematic: whoever owns them (the runtime's
// BoxCollider) moves them with Update() and the world never moves anything itself. Each Step()
// reports the pairs that began to overlap since the previous Step, once per start of overlap,
// with the contact points and normals each side of the pair receives. Rays pick the nearest
// box that takes taps.
//
// Conventions that callers rely on (pinned by tests/platform/test_physics.cpp):
// - A contact normal delivered to a body points from the other box toward that body.
// - Touching is not overlapping: boxes must interpenetrate by more than kContactSlop along
//   every separating axis, so cars parked face to face on a grid never report.
// - Step() output is sorted by (a, b) and is the same whichever broadphase is chosen.
// - Ids are never reused within one World, so a stale id reads as removed.
//
// Cost: Update() of an unchanged box is a compare; Step() after no change of any box, enabled
// flag or user returns at once, and pairs of unchanged bodies skip the exact test. A board of
// 200 moving cars steps in about 10 microseconds (bench/bench_physics.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

namespace offramp::physics {

// Boxes must interpenetrate by more than this (scene units) along every axis to overlap.
inline constexpr float kContactSlop = 1e-4f;
// Manifold() and ContactEvent carry at most this many points (4 describe any face contact).
inline constexpr int kMaxContactPoints = 4;

// A world-space oriented box. Negative half extents are taken as their absolute value; the
// rotation need not be normalised.
struct Obb {
    Vec3 center;
    Vec3 halfExtents;
    Quat rotation;
};

// A point of contact and the normal as delivered to the receiving body.
struct ContactPoint {
    Vec3 point;
    Vec3 normal;
};

// Handle of a body in a World. 0 is never a valid id.
using BodyId = uint32_t;

struct BodyDesc {
    Obb box;
    // Triggers report overlaps like solids; the event's `trigger` flag tells them apart.
    bool isTrigger = false;
    // A disabled body overlaps nothing and takes no taps.
    bool enabled = true;
    // Whether Raycast() may return this body.
    bool acceptsTaps = true;
    // Reported back in ContactEvent::relativeVelocityForA; the world never integrates it.
    Vec3 velocity;
    // The owning object. Two bodies with the same non-zero `user` are boxes of one object and
    // never report against each other; 0 means "no owner" and is never filtered.
    uint64_t user = 0;
};

// One pair that started to overlap. Transient: Step() appends them, the caller consumes them.
struct ContactEvent {
    BodyId a, b;   // a < b
    bool trigger;  // either body is a trigger
    // Up to kMaxContactPoints points in the overlap region; normals point from b toward a.
    // Empty for a trigger pair: a trigger is told only which collider entered it.
    std::vector<ContactPoint> pointsForA;
    // The same points; normals point from a toward b.
    std::vector<ContactPoint> pointsForB;
    // velocity(a) - velocity(b). B's relative velocity is the negation.
    Vec3 relativeVelocityForA;
};

// Result of Raycast().
struct RayHit {
    BodyId body;
    float distance;  // along the normalised direction, from the origin
    Vec3 point;
};

// How Step() finds candidate pairs. All give identical events; the alternatives exist so that
// tests and the benchmark can compare the default against them.
enum class Broadphase {
    // Uniform grid over the two axes of largest spread (x and z on a board), with cells as
    // large as the ordinary boxes, rebuilt every step. Boxes much larger than the ordinary ones
    // (road-long or board-wide volumes) stay out of the cells and look up the cells under them.
    Grid,
    // Every pair of enabled bodies (bounding boxes first, then the exact test): the reference.
    AllPairs,
};

namespace detail {
// A box prepared for the exact tests: unit axes from the rotation, absolute half extents.
struct Box {
    Vec3 center;
    Vec3 axis[3];
    float half[3];
};
}  // namespace detail

class World {
   public:
    explicit World(Broadphase broadphase = Broadphase::Grid);

    // Adds a body and returns its id (ids start at 1 and are never reused).
    BodyId Add(const BodyDesc& desc);
    // Removes a body; every pair state involving it is forgotten. Unknown ids log a warning.
    void Remove(BodyId id);
    // Replaces a body's description (transform, flags, velocity, user). Cheap enough to call for
    // every body every frame before Step(). Unknown ids log a warning.
    void Update(BodyId id, const BodyDesc& desc);
    // The body's current description, or null for an unknown or removed id. The pointer is
    // valid until the next Add() or Remove().
    const BodyDesc* Get(BodyId id) const;
    // Appends one event, sorted by (a, b), for each pair of enabled bodies that overlaps now and
    // did not at the previous Step(). Pairs that stop overlapping (or get disabled, or removed)
    // are forgotten, so a later overlap reports again. Allocates only for the events it emits.
    void Step(std::vector<ContactEvent>& out);
    // The nearest enabled body with acceptsTaps that the ray enters within maxDistance; ties go
    // to the lower id. A box the ray starts inside is not hit (a camera inside a volume still
    // picks what lies beyond). False when nothing is hit or the direction is zero.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit) const;
    // Number of bodies, enabled or not.
    size_t BodyCount() const { return descs_.size(); }
    Broadphase GetBroadphase() const { return broadphase_; }

    // Separating-axis test over the 15 axes of two boxes.
    static bool Overlap(const Obb& a, const Obb& b);
    // Contact points in the overlap region and the unit normal from box b toward box a along
    // the minimum-penetration axis (face axes preferred over nearly equal edge axes). Face
    // contacts clip b's or a's incident face against the other's reference face; edge-edge
    // contacts give the single midpoint of the two closest edge points. Empty if no overlap.
    static std::vector<ContactPoint> Manifold(const Obb& a, const Obb& b);

   private:
    // What the broadphase reads per body, packed for its loops.
    struct Hot {
        Vec3 lo, hi;  // world bounds of the box
        uint64_t user;
        BodyId id;
        bool enabled;
        // Box, enabled flag or user changed since the last Step(); a pair of unchanged bodies
        // keeps its previous overlap result without the exact test.
        bool changed;
    };

    void Refresh(uint32_t dense);
    void FindCandidatesGrid();
    void FindCandidatesAllPairs();

    Broadphase broadphase_;
    BodyId nextId_ = 1;
    bool anyChanged_ = false;  // some body's box, enabled flag or user changed since Step()
    // Dense storage (swap-remove); descs_, hot_ and boxes_ share indices.
    std::vector<BodyDesc> descs_;
    std::vector<Hot> hot_;
    std::vector<detail::Box> boxes_;
    // id -> dense index, for live bodies only (a removed body's id is erased): ids are never
    // reused, so a table indexed by id would grow with every body a long session ever made.
    std::unordered_map<BodyId, uint32_t> denseOfId_;

    // Grid scratch, rebuilt every step: each small body sits in the cell of its lower corner;
    // gridStart_ gives, per cell (row-major), the start of its run in gridEntries_, which
    // carries copies of the bounds so that the pair loops read one contiguous array.
    struct GridEntry {
        Vec3 lo, hi;
        uint32_t dense;
        uint32_t cu, cv;  // its cell
    };
    std::vector<uint32_t> gridStart_;
    std::vector<GridEntry> gridEntries_;
    struct SmallBody {
        uint32_t dense, cu, cv;
    };
    std::vector<SmallBody> gridSmall_;  // bodies that go in the grid, and their cells
    std::vector<uint32_t> gridLarge_;   // dense indices of bodies too large for a cell

    // Step scratch, reused so a step allocates nothing once warmed up.
    std::vector<uint64_t> candidates_;   // dense pairs (i << 32 | j) whose bounds overlap
    std::vector<uint64_t> overlapping_;  // id pairs (a << 32 | b), sorted, this step
    std::vector<uint64_t> previous_;     // the same, at the previous step
};

}  // namespace offramp::physics
