// Unit tests of platform/physics: separating axes, manifold normals, contact-start reports,
// triggers, disabled and removed bodies, ray picks, and broadphase equivalence.
//
// [SECTION] Helpers
// [SECTION] Overlap
// [SECTION] Manifold
// [SECTION] Contact reports
// [SECTION] Raycast
// [SECTION] Broadphase equivalence and determinism
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/random.h"
#include "platform/physics/physics.h"

namespace offramp::physics {
namespace {

// [SECTION] Helpers

Obb Box(Vec3 center, Vec3 half, Quat rotation = Quat::Identity()) {
    return {center, half, rotation};
}
Obb Cube(Vec3 center, float half = 0.5f, Quat rotation = Quat::Identity()) {
    return {center, {half, half, half}, rotation};
}
BodyDesc Solid(const Obb& box, uint64_t user = 0) {
    BodyDesc d;
    d.box = box;
    d.user = user;
    return d;
}
BodyDesc Trigger(const Obb& box) {
    BodyDesc d;
    d.box = box;
    d.isTrigger = true;
    return d;
}

const Quat kYaw45 = Quat::AngleAxis(45, Vec3::Up());
const float kHalfDiagonal = 0.70710678f;  // a unit cube's centre-to-edge distance at 45 degrees

void ExpectVecNear(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol) << "x";
    EXPECT_NEAR(actual.y, expected.y, tol) << "y";
    EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// True when p lies in the box grown by tol.
bool Inside(const Obb& box, Vec3 p, float tol = 1e-3f) {
    Vec3 local = Quat::Inverse(box.rotation.Normalized()) * (p - box.center);
    return std::fabs(local.x) <= std::fabs(box.halfExtents.x) + tol &&
           std::fabs(local.y) <= std::fabs(box.halfExtents.y) + tol &&
           std::fabs(local.z) <= std::fabs(box.halfExtents.z) + tol;
}

// How far the boxes must move apart along a unit axis to separate, from their corners'
// projections: an independent check of the separating-axis arithmetic.
float ProjectedDepth(const Obb& a, const Obb& b, Vec3 axis) {
    auto range = [axis](const Obb& box, float& lo, float& hi) {
        lo = INFINITY;
        hi = -INFINITY;
        Quat q = box.rotation.Normalized();
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 local{(corner & 1 ? 1 : -1) * box.halfExtents.x,
                       (corner & 2 ? 1 : -1) * box.halfExtents.y,
                       (corner & 4 ? 1 : -1) * box.halfExtents.z};
            float d = Vec3::Dot(box.center + q * local, axis);
            lo = std::fmin(lo, d);
            hi = std::fmax(hi, d);
        }
    };
    float alo, ahi, blo, bhi;
    range(a, alo, ahi);
    range(b, blo, bhi);
    return std::fmin(ahi - blo, bhi - alo);
}

// The 15 candidate axes of a pair, unit length; degenerate edge axes are left out.
std::vector<Vec3> SatAxes(const Obb& a, const Obb& b) {
    std::vector<Vec3> axes;
    Vec3 basis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Vec3 ea[3], eb[3];
    for (int k = 0; k < 3; ++k) {
        ea[k] = a.rotation.Normalized() * basis[k];
        eb[k] = b.rotation.Normalized() * basis[k];
        axes.push_back(ea[k]);
        axes.push_back(eb[k]);
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            Vec3 c = Vec3::Cross(ea[i], eb[j]);
            if (c.Magnitude() > 1e-3f) axes.push_back(c.Normalized());
        }
    }
    return axes;
}

std::vector<ContactEvent> StepOnce(World& world) {
    std::vector<ContactEvent> events;
    world.Step(events);
    return events;
}

// [SECTION] Overlap

TEST(PhysicsOverlap, SeparatedBoxesDoNotOverlapAndPenetratingOnesDo) {
    EXPECT_FALSE(World::Overlap(Cube({0, 0, 0}), Cube({2, 0, 0})));
    EXPECT_FALSE(World::Overlap(Cube({0, 0, 0}), Cube({0, 0, -1.5f})));
    EXPECT_TRUE(World::Overlap(Cube({0, 0, 0}), Cube({0.9f, 0, 0})));
    EXPECT_TRUE(World::Overlap(Cube({0, 0, 0}), Cube({0.3f, -0.4f, 0.2f})));
}

TEST(PhysicsOverlap, ContainedBoxOverlapsInBothArgumentOrders) {
    Obb big = Box({0, 0, 0}, {30, 5, 30});
    Obb car = Box({3, 0, -4}, {0.5f, 0.5f, 1});
    EXPECT_TRUE(World::Overlap(big, car));
    EXPECT_TRUE(World::Overlap(car, big));
}

TEST(PhysicsOverlap, TouchingFacesDoNotOverlapButSlightPenetrationDoes) {
    // Cars parked face to face on a grid must not report.
    EXPECT_FALSE(World::Overlap(Cube({0, 0, 0}), Cube({1, 0, 0})));
    EXPECT_FALSE(World::Overlap(Box({0, 0, 0}, {0.5f, 0.5f, 1}), Box({0, 0, 2}, {0.5f, 0.5f, 1})));
    // The same grid neighbours, each turned by 90 degrees (float noise in the axes).
    Quat yaw90 = Quat::AngleAxis(90, Vec3::Up());
    EXPECT_FALSE(World::Overlap(Box({0, 0, 0}, {0.5f, 0.5f, 1}, yaw90),
                                Box({2, 0, 0}, {0.5f, 0.5f, 1}, yaw90)));
    EXPECT_TRUE(World::Overlap(Cube({0, 0, 0}), Cube({1 - 10 * kContactSlop, 0, 0})));
}

TEST(PhysicsOverlap, RotatedBoxCornerNearMissAndHit) {
    // A cube turned 45 degrees about y reaches x = 0.7071 with its vertical edge.
    Obb diamond = Cube({0, 0, 0}, 0.5f, kYaw45);
    EXPECT_FALSE(World::Overlap(diamond, Cube({kHalfDiagonal + 0.5f + 0.01f, 0, 0})));
    EXPECT_TRUE(World::Overlap(diamond, Cube({kHalfDiagonal + 0.5f - 0.01f, 0, 0})));
    EXPECT_FALSE(World::Overlap(Cube({0, 0, -kHalfDiagonal - 0.5f - 0.01f}), diamond));
    EXPECT_TRUE(World::Overlap(Cube({0, 0, -kHalfDiagonal - 0.5f + 0.01f}), diamond));
}

TEST(PhysicsOverlap, OverlappingBoundsAreNotEnoughWhenAFaceAxisSeparates) {
    // The diamond's bounds reach (0.707, 0.707) in x/z; the cube's corner at (0.4, 0.4) is
    // inside those bounds but outside the diamond's face x + z = 0.707.
    Obb diamond = Cube({0, 0, 0}, 0.5f, kYaw45);
    EXPECT_FALSE(World::Overlap(diamond, Cube({0.9f, 0, 0.9f})));
    EXPECT_FALSE(World::Overlap(Cube({0.9f, 0, 0.9f}), diamond));
    EXPECT_TRUE(World::Overlap(diamond, Cube({0.8f, 0, 0.8f})));
}

// Two cubes with crossed edges: one turned 45 degrees about z (ridge along z at y = 0.707),
// the other turned 45 degrees about x above it (ridge along x). Only the edge-edge axis
// (z cross x = y) separates them, which the 6 face axes alone would miss.
TEST(PhysicsOverlap, CrossedEdgesAreSeparatedOnlyByTheEdgeAxis) {
    Obb lower = Cube({0, 0, 0}, 0.5f, Quat::AngleAxis(45, {0, 0, 1}));
    auto upper = [](float gap) {
        return Cube({0, 2 * kHalfDiagonal + gap, 0}, 0.5f, Quat::AngleAxis(45, {1, 0, 0}));
    };
    EXPECT_FALSE(World::Overlap(lower, upper(0.01f)));
    EXPECT_FALSE(World::Overlap(upper(0.01f), lower));
    EXPECT_TRUE(World::Overlap(lower, upper(-0.01f)));
    EXPECT_TRUE(World::Overlap(upper(-0.01f), lower));
}

TEST(PhysicsOverlap, UnnormalisedRotationAndNegativeExtentsAreTolerated) {
    Quat scaled{kYaw45.x * 3, kYaw45.y * 3, kYaw45.z * 3, kYaw45.w * 3};
    Obb diamond = Box({0, 0, 0}, {-0.5f, 0.5f, -0.5f}, scaled);
    EXPECT_FALSE(World::Overlap(diamond, Cube({kHalfDiagonal + 0.51f, 0, 0})));
    EXPECT_TRUE(World::Overlap(diamond, Cube({kHalfDiagonal + 0.49f, 0, 0})));
}

// [SECTION] Manifold

TEST(PhysicsManifold, IsEmptyWithoutOverlap) {
    EXPECT_TRUE(World::Manifold(Cube({0, 0, 0}), Cube({1, 0, 0})).empty());
    EXPECT_TRUE(World::Manifold(Cube({0, 0, 0}), Cube({5, 5, 5})).empty());
}

TEST(PhysicsManifold, StackedBoxesGiveTheFourCornersOfTheContactPatch) {
    Obb floor = Box({0, 0, 0}, {1, 0.5f, 1});
    Obb top = Cube({0, 0.9f, 0});
    std::vector<ContactPoint> points = World::Manifold(floor, top);
    ASSERT_EQ(points.size(), 4u);
    for (const ContactPoint& c : points) {
        ExpectVecNear(c.normal, {0, -1, 0});  // from top (b) toward floor (a)
        EXPECT_NEAR(c.point.y, 0.4f, 1e-5f);  // on top's bottom face, inside the floor
        EXPECT_NEAR(std::fabs(c.point.x), 0.5f, 1e-5f);
        EXPECT_NEAR(std::fabs(c.point.z), 0.5f, 1e-5f);
    }
    // Swapping the boxes flips the normal: it always points from b toward a.
    for (const ContactPoint& c : World::Manifold(top, floor)) ExpectVecNear(c.normal, {0, 1, 0});
}

TEST(PhysicsManifold, NormalFromTheOtherBoxTowardTheRotatedBoxHitFromPlusX) {
    Obb diamond = Cube({0, 0, 0}, 0.5f, kYaw45);
    Obb hitter = Cube({kHalfDiagonal + 0.5f - 0.05f, 0, 0});
    std::vector<ContactPoint> forDiamond = World::Manifold(diamond, hitter);
    ASSERT_FALSE(forDiamond.empty());
    for (const ContactPoint& c : forDiamond) {
        ExpectVecNear(c.normal, {-1, 0, 0});
        // The diamond's vertical edge pokes into the hitter's -x face.
        EXPECT_NEAR(c.point.x, kHalfDiagonal, 1e-4f);
        EXPECT_NEAR(c.point.z, 0, 1e-4f);
    }
    std::vector<ContactPoint> forHitter = World::Manifold(hitter, diamond);
    ASSERT_FALSE(forHitter.empty());
    for (const ContactPoint& c : forHitter) ExpectVecNear(c.normal, {1, 0, 0});
}

TEST(PhysicsManifold, NormalFromTheOtherBoxTowardTheRotatedBoxHitFromMinusZ) {
    Obb diamond = Cube({0, 0, 0}, 0.5f, kYaw45);
    Obb hitter = Cube({0, 0, -kHalfDiagonal - 0.5f + 0.05f});
    for (const ContactPoint& c : World::Manifold(diamond, hitter)) {
        ExpectVecNear(c.normal, {0, 0, 1});
    }
    for (const ContactPoint& c : World::Manifold(hitter, diamond)) {
        ExpectVecNear(c.normal, {0, 0, -1});
    }
    EXPECT_FALSE(World::Manifold(diamond, hitter).empty());
}

TEST(PhysicsManifold, RotatedFaceContactUsesTheRotatedFaceNormal) {
    // Two cars turned 45 degrees, one bumping the other's +x face (world (0.707, 0, -0.707)).
    Vec3 faceNormal = kYaw45 * Vec3{1, 0, 0};
    Obb parked = Box({0, 0, 0}, {0.5f, 0.5f, 1}, kYaw45);
    Obb bumper = Box(faceNormal * 0.95f, {0.5f, 0.5f, 1}, kYaw45);
    std::vector<ContactPoint> forParked = World::Manifold(parked, bumper);
    ASSERT_EQ(forParked.size(), 4u);
    for (const ContactPoint& c : forParked) {
        ExpectVecNear(c.normal, -faceNormal);
        EXPECT_TRUE(Inside(parked, c.point));
        EXPECT_TRUE(Inside(bumper, c.point));
    }
    for (const ContactPoint& c : World::Manifold(bumper, parked)) {
        ExpectVecNear(c.normal, faceNormal);
    }
}

TEST(PhysicsManifold, CrossedEdgesGiveOneMidpointOnTheEdgeAxis) {
    Obb lower = Cube({0, 0, 0}, 0.5f, Quat::AngleAxis(45, {0, 0, 1}));
    Obb upper = Cube({0, 2 * kHalfDiagonal - 0.02f, 0}, 0.5f, Quat::AngleAxis(45, {1, 0, 0}));
    std::vector<ContactPoint> points = World::Manifold(lower, upper);
    ASSERT_EQ(points.size(), 1u);
    ExpectVecNear(points[0].normal, {0, -1, 0});
    ExpectVecNear(points[0].point, {0, kHalfDiagonal - 0.01f, 0});
}

TEST(PhysicsManifold, ContainedBoxGetsPointsInsideItself) {
    Obb volume = Box({0, 0, 0}, {10, 3, 10});
    Obb car = Box({2, 0, 8.5f}, {0.5f, 0.5f, 1}, Quat::AngleAxis(30, Vec3::Up()));
    std::vector<ContactPoint> points = World::Manifold(volume, car);
    ASSERT_FALSE(points.empty());
    for (const ContactPoint& c : points) {
        EXPECT_TRUE(Inside(car, c.point));
        EXPECT_TRUE(Inside(volume, c.point));
        EXPECT_GT(Vec3::Dot(c.normal, volume.center - car.center), 0);
    }
}

// Random pairs: the manifold exists exactly when Overlap says so, has 1..4 points inside both
// boxes, and a unit normal pointing from b's side toward a's.
TEST(PhysicsManifold, RandomPairsHaveUnitNormalsAndPointsInBothBoxes) {
    Random rng(1234);
    int overlapping = 0;
    for (int n = 0; n < 5000; ++n) {
        auto randomBox = [&rng]() {
            Vec3 c{rng.Range(-1.5f, 1.5f), rng.Range(-1.0f, 1.0f), rng.Range(-1.5f, 1.5f)};
            Vec3 h{rng.Range(0.2f, 1.2f), rng.Range(0.2f, 1.0f), rng.Range(0.2f, 1.5f)};
            Quat q = Quat::Euler(rng.Range(-180.0f, 180.0f), rng.Range(-180.0f, 180.0f),
                                 rng.Range(-180.0f, 180.0f));
            if (rng.Range(0, 2) == 0) q = Quat::AngleAxis(rng.Range(0.0f, 360.0f), Vec3::Up());
            return Box(c, h, q);
        };
        Obb a = randomBox(), b = randomBox();
        bool overlap = World::Overlap(a, b);
        std::vector<Vec3> axes = SatAxes(a, b);
        float minDepth = INFINITY, minFaceDepth = INFINITY;
        for (size_t k = 0; k < axes.size(); ++k) {
            float depth = ProjectedDepth(a, b, axes[k]);
            minDepth = std::fmin(minDepth, depth);
            if (k < 6) minFaceDepth = std::fmin(minFaceDepth, depth);
        }
        if (std::fabs(minDepth - kContactSlop) > 1e-4f) {
            EXPECT_EQ(overlap, minDepth > kContactSlop) << "pair " << n << " depth " << minDepth;
        }
        EXPECT_EQ(overlap, World::Overlap(b, a));
        std::vector<ContactPoint> points = World::Manifold(a, b);
        ASSERT_EQ(overlap, !points.empty()) << "pair " << n;
        if (!overlap) continue;
        ++overlapping;
        EXPECT_LE(points.size(), static_cast<size_t>(kMaxContactPoints));
        for (const ContactPoint& c : points) {
            EXPECT_NEAR(c.normal.Magnitude(), 1.0f, 1e-5f);
            EXPECT_EQ(c.normal, points[0].normal);
            EXPECT_TRUE(Inside(a, c.point, 1e-3f)) << "pair " << n;
            EXPECT_TRUE(Inside(b, c.point, 1e-3f)) << "pair " << n;
        }
        EXPECT_GE(Vec3::Dot(points[0].normal, a.center - b.center), 0.0f) << "pair " << n;
        // The normal is the minimum-penetration axis, up to the bias toward face axes.
        float normalDepth = ProjectedDepth(a, b, points[0].normal);
        EXPECT_LE(normalDepth, (minFaceDepth + 1e-4f) / 0.98f + 1e-5f) << "pair " << n;
        EXPECT_LE(normalDepth, minDepth / 0.95f + 2e-3f) << "pair " << n;
    }
    EXPECT_GT(overlapping, 500);  // the sample really exercises contacts
}

// [SECTION] Contact reports

TEST(PhysicsWorld, BodiesGetIdsFromOneAndReadBack) {
    World world;
    BodyId a = world.Add(Solid(Cube({0, 0, 0})));
    BodyId b = world.Add(Solid(Cube({5, 0, 0}), 7));
    EXPECT_EQ(a, 1u);
    EXPECT_EQ(b, 2u);
    EXPECT_EQ(world.BodyCount(), 2u);
    ASSERT_NE(world.Get(b), nullptr);
    EXPECT_EQ(world.Get(b)->user, 7u);
    EXPECT_EQ(world.Get(0), nullptr);
    EXPECT_EQ(world.Get(3), nullptr);
}

TEST(PhysicsWorld, StayingOverlappedReportsOnceAndOverlappingAgainReportsAgain) {
    World world;
    BodyId a = world.Add(Solid(Cube({0, 0, 0})));
    BodyDesc moving = Solid(Cube({3, 0, 0}));
    BodyId b = world.Add(moving);
    EXPECT_TRUE(StepOnce(world).empty());

    moving.box.center = {0.8f, 0, 0};
    world.Update(b, moving);
    std::vector<ContactEvent> events = StepOnce(world);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, a);
    EXPECT_EQ(events[0].b, b);
    EXPECT_FALSE(events[0].trigger);

    for (int frame = 0; frame < 5; ++frame) {
        moving.box.center.x -= 0.05f;  // still overlapping, moving deeper
        world.Update(b, moving);
        EXPECT_TRUE(StepOnce(world).empty()) << "frame " << frame;
    }

    moving.box.center = {3, 0, 0};
    world.Update(b, moving);
    EXPECT_TRUE(StepOnce(world).empty());
    moving.box.center = {-0.8f, 0, 0};
    world.Update(b, moving);
    EXPECT_EQ(StepOnce(world).size(), 1u);
}

TEST(PhysicsWorld, EventsAreAppendedSortedByPair) {
    World world;
    world.Add(Solid(Cube({10, 0, 0})));       // 1
    world.Add(Solid(Cube({0, 0, 0})));        // 2
    world.Add(Solid(Cube({10.5f, 0, 0})));    // 3
    world.Add(Solid(Cube({0.5f, 0, 0})));     // 4
    world.Add(Solid(Cube({0.2f, 0, 0.2f})));  // 5
    std::vector<ContactEvent> events(1);      // Step appends after what is there
    world.Step(events);
    ASSERT_EQ(events.size(), 5u);
    std::vector<std::pair<BodyId, BodyId>> pairs;
    for (size_t k = 1; k < events.size(); ++k) pairs.push_back({events[k].a, events[k].b});
    std::vector<std::pair<BodyId, BodyId>> expected = {{1, 3}, {2, 4}, {2, 5}, {4, 5}};
    EXPECT_EQ(pairs, expected);
}

TEST(PhysicsWorld, EventCarriesPointsForBothSidesAndRelativeVelocity) {
    World world;
    BodyDesc rotated = Solid(Cube({0, 0, 0}, 0.5f, kYaw45));
    rotated.velocity = {0, 0, 1};
    BodyId a = world.Add(rotated);
    BodyDesc hitter = Solid(Cube({kHalfDiagonal + 0.45f, 0, 0}));
    hitter.velocity = {-3, 0, 0};
    BodyId b = world.Add(hitter);
    std::vector<ContactEvent> events = StepOnce(world);
    ASSERT_EQ(events.size(), 1u);
    const ContactEvent& e = events[0];
    EXPECT_EQ(e.a, a);
    EXPECT_EQ(e.b, b);
    ASSERT_FALSE(e.pointsForA.empty());
    ASSERT_EQ(e.pointsForA.size(), e.pointsForB.size());
    for (size_t k = 0; k < e.pointsForA.size(); ++k) {
        ExpectVecNear(e.pointsForA[k].normal, {-1, 0, 0});  // from the hitter toward a
        ExpectVecNear(e.pointsForB[k].normal, {1, 0, 0});   // from a toward the hitter
        ExpectVecNear(e.pointsForA[k].point, e.pointsForB[k].point, 0);
    }
    ExpectVecNear(e.relativeVelocityForA, {3, 0, 1});
}

TEST(PhysicsWorld, RotatedReceiverWithTheHigherIdGetsItsNormalToo) {
    // The same crash from -z, with the rotated car added second so it is b of the event.
    World world;
    BodyId hitter = world.Add(Solid(Cube({0, 0, -kHalfDiagonal - 0.45f})));
    BodyId rotated = world.Add(Solid(Cube({0, 0, 0}, 0.5f, kYaw45)));
    std::vector<ContactEvent> events = StepOnce(world);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, hitter);
    EXPECT_EQ(events[0].b, rotated);
    ASSERT_FALSE(events[0].pointsForB.empty());
    for (const ContactPoint& c : events[0].pointsForB) ExpectVecNear(c.normal, {0, 0, 1});
    for (const ContactPoint& c : events[0].pointsForA) ExpectVecNear(c.normal, {0, 0, -1});
}

TEST(PhysicsWorld, TriggerFlagIsSetWhenEitherBodyIsATrigger) {
    World world;
    BodyId endPoint = world.Add(Trigger(Box({0, 0, 0}, {5, 1, 1})));
    BodyId car1 = world.Add(Solid(Cube({-3, 0, 0})));
    BodyId car2 = world.Add(Solid(Cube({-2.5f, 0, 0})));
    BodyId signal = world.Add(Trigger(Box({3, 0, 0}, {1, 1, 1})));
    std::vector<ContactEvent> events = StepOnce(world);
    ASSERT_EQ(events.size(), 4u);
    // (endPoint, car1), (endPoint, car2), (endPoint, signal), (car1, car2)
    EXPECT_EQ(events[0].b, car1);
    EXPECT_TRUE(events[0].trigger);
    EXPECT_EQ(events[1].b, car2);
    EXPECT_TRUE(events[1].trigger);
    EXPECT_EQ(events[2].a, endPoint);
    EXPECT_EQ(events[2].b, signal);
    EXPECT_TRUE(events[2].trigger);
    EXPECT_EQ(events[3].a, car1);
    EXPECT_EQ(events[3].b, car2);
    EXPECT_FALSE(events[3].trigger);
    // A trigger is told who entered, nothing more: its events carry no contact points, while
    // the solid pair keeps its manifold.
    for (int k = 0; k < 3; ++k) {
        EXPECT_TRUE(events[size_t(k)].pointsForA.empty());
        EXPECT_TRUE(events[size_t(k)].pointsForB.empty());
    }
    EXPECT_FALSE(events[3].pointsForA.empty());
}

TEST(PhysicsWorld, SwitchingASolidToATriggerWhileOverlappedDoesNotReportAgain) {
    // A sent car becomes a trigger when it is sent on a free route; the pair's overlap simply
    // continues.
    World world;
    world.Add(Solid(Cube({0, 0, 0})));
    BodyDesc car = Solid(Cube({0.5f, 0, 0}));
    BodyId id = world.Add(car);
    EXPECT_EQ(StepOnce(world).size(), 1u);
    car.isTrigger = true;
    world.Update(id, car);
    EXPECT_TRUE(StepOnce(world).empty());
}

TEST(PhysicsWorld, DisabledBodiesOverlapNothingAndReenablingReportsANewStart) {
    World world;
    world.Add(Solid(Cube({0, 0, 0})));
    BodyDesc car = Solid(Cube({0.5f, 0, 0}));
    car.enabled = false;
    BodyId id = world.Add(car);
    EXPECT_TRUE(StepOnce(world).empty());
    EXPECT_TRUE(StepOnce(world).empty());

    car.enabled = true;
    world.Update(id, car);
    EXPECT_EQ(StepOnce(world).size(), 1u);
    EXPECT_TRUE(StepOnce(world).empty());

    car.enabled = false;  // disabling forgets the pair...
    world.Update(id, car);
    EXPECT_TRUE(StepOnce(world).empty());
    car.enabled = true;  // ...so re-enabling while still overlapping reports again
    world.Update(id, car);
    EXPECT_EQ(StepOnce(world).size(), 1u);
}

TEST(PhysicsWorld, BoxesOfOneObjectNeverReportButUnownedBoxesDo) {
    World world;
    world.Add(Solid(Cube({0, 0, 0}), 42));
    world.Add(Solid(Cube({0.5f, 0, 0}), 42));
    EXPECT_TRUE(StepOnce(world).empty());
    world.Add(Solid(Cube({0, 0.5f, 0}), 43));
    EXPECT_EQ(StepOnce(world).size(), 2u);  // the third box meets both of object 42's

    World unowned;
    unowned.Add(Solid(Cube({0, 0, 0})));
    unowned.Add(Solid(Cube({0.5f, 0, 0})));
    EXPECT_EQ(StepOnce(unowned).size(), 1u);  // user 0 means "no owner", never filtered
}

TEST(PhysicsWorld, ChangingTheOwnerOfAnOverlappedBoxReportsANewStart) {
    // Pairs of one object are skipped; handing a box to another object while it overlaps
    // starts a contact even though nothing moved.
    World world;
    world.Add(Solid(Cube({0, 0, 0}), 1));
    BodyDesc box = Solid(Cube({0.5f, 0, 0}), 1);
    BodyId id = world.Add(box);
    EXPECT_TRUE(StepOnce(world).empty());
    box.user = 2;
    world.Update(id, box);
    EXPECT_EQ(StepOnce(world).size(), 1u);
    box.user = 1;  // back to one object: the pair is forgotten...
    world.Update(id, box);
    EXPECT_TRUE(StepOnce(world).empty());
    box.user = 3;  // ...so another hand-over reports again
    world.Update(id, box);
    EXPECT_EQ(StepOnce(world).size(), 1u);
}

TEST(PhysicsWorld, AParkedBoardKeepsItsContactsUntilSomethingMoves) {
    // Updating every body with the same description each frame (as the runtime may) is not a
    // change: the overlapping pairs stay known and nothing reports again.
    World world;
    std::vector<BodyDesc> descs = {Solid(Cube({0, 0, 0})), Solid(Cube({0.5f, 0, 0})),
                                   Solid(Cube({5, 0, 0})), Trigger(Box({0, 0, 0}, {8, 1, 1}))};
    std::vector<BodyId> ids;
    for (const BodyDesc& d : descs) ids.push_back(world.Add(d));
    EXPECT_EQ(StepOnce(world).size(), 4u);  // (1,2), (1,4), (2,4), (3,4)
    for (int frame = 0; frame < 3; ++frame) {
        for (size_t k = 0; k < ids.size(); ++k) world.Update(ids[k], descs[k]);
        EXPECT_TRUE(StepOnce(world).empty());
    }
    descs[2].box.center.x = 0.9f;  // the third car rolls into the first two
    for (size_t k = 0; k < ids.size(); ++k) world.Update(ids[k], descs[k]);
    std::vector<ContactEvent> events = StepOnce(world);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].a, ids[0]);
    EXPECT_EQ(events[0].b, ids[2]);
    EXPECT_EQ(events[1].a, ids[1]);
    EXPECT_EQ(events[1].b, ids[2]);
}

TEST(PhysicsWorld, RemovedBodiesAreForgottenAndOtherPairsKeepTheirState) {
    World world;
    BodyId a = world.Add(Solid(Cube({0, 0, 0})));
    BodyId b = world.Add(Solid(Cube({0.5f, 0, 0})));
    BodyId c = world.Add(Solid(Cube({10, 0, 0})));
    BodyId d = world.Add(Solid(Cube({10.5f, 0, 0})));
    EXPECT_EQ(StepOnce(world).size(), 2u);

    world.Remove(a);  // a's slot is refilled by the last body (d)
    EXPECT_EQ(world.BodyCount(), 3u);
    EXPECT_EQ(world.Get(a), nullptr);
    ASSERT_NE(world.Get(d), nullptr);
    EXPECT_EQ(world.Get(d)->box.center, (Vec3{10.5f, 0, 0}));
    EXPECT_TRUE(StepOnce(world).empty());  // (c, d) continues; (a, b) is gone

    BodyId e = world.Add(Solid(Cube({0, 0, 0})));  // a new body where a stood
    EXPECT_GT(e, d);
    std::vector<ContactEvent> events = StepOnce(world);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].a, b);
    EXPECT_EQ(events[0].b, e);

    world.Remove(c);
    world.Remove(d);
    world.Remove(b);
    world.Remove(e);
    EXPECT_EQ(world.BodyCount(), 0u);
    EXPECT_TRUE(StepOnce(world).empty());
}

TEST(PhysicsWorld, MisuseWithUnknownIdsLogsAndChangesNothing) {
    MemoryLogSink sink;
    Log::AddSink(&sink);
    World world;
    BodyId a = world.Add(Solid(Cube({0, 0, 0})));
    world.Remove(a);
    world.Remove(a);
    world.Update(a, Solid(Cube({1, 0, 0})));
    world.Update(99, Solid(Cube({1, 0, 0})));
    Log::RemoveSink(&sink);
    EXPECT_EQ(world.BodyCount(), 0u);
    ASSERT_EQ(sink.lines.size(), 3u);
    for (const LogLine& line : sink.lines) {
        EXPECT_EQ(line.level, LogLevel::Warning);
        EXPECT_NE(line.text.find("unknown body"), std::string::npos) << line.text;
    }
}

// [SECTION] Raycast

TEST(PhysicsRaycast, PicksTheNearestBodyThatTakesTaps) {
    World world;
    BodyId far = world.Add(Solid(Cube({0, 0, 10})));
    BodyId near = world.Add(Solid(Cube({0, 0, 5})));
    BodyDesc volume = Trigger(Box({0, 0, 2}, {3, 3, 0.5f}));
    volume.acceptsTaps = false;
    world.Add(volume);
    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, -5}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.body, near);
    EXPECT_NEAR(hit.distance, 9.5f, 1e-5f);
    ExpectVecNear(hit.point, {0, 0, 4.5f});

    BodyDesc nearDesc = *world.Get(near);
    nearDesc.acceptsTaps = false;
    world.Update(near, nearDesc);
    ASSERT_TRUE(world.Raycast({0, 0, -5}, {0, 0, 2}, 100, hit));  // direction is normalised
    EXPECT_EQ(hit.body, far);
    EXPECT_NEAR(hit.distance, 14.5f, 1e-5f);
}

TEST(PhysicsRaycast, SkipsDisabledBodiesAndRespectsMaxDistance) {
    World world;
    BodyDesc car = Solid(Cube({0, 0, 5}));
    car.enabled = false;
    world.Add(car);
    BodyId other = world.Add(Solid(Cube({0, 0, 8})));
    RayHit hit;
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 7.4f, hit));
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 7.6f, hit));
    EXPECT_EQ(hit.body, other);
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, -1}, 100, hit));
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}, 100, hit));
}

TEST(PhysicsRaycast, TriggersThatAcceptTapsAreHitAndStartingInsideABoxSkipsIt) {
    World world;
    BodyId room = world.Add(Trigger(Box({0, 0, 0}, {5, 5, 5})));  // acceptsTaps by default
    BodyId car = world.Add(Solid(Cube({0, 0, 3})));
    RayHit hit;
    ASSERT_TRUE(world.Raycast({0, 0, -10}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.body, room);
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));  // from inside the room
    EXPECT_EQ(hit.body, car);
}

TEST(PhysicsRaycast, HitsRotatedBoxesAtTheirSurfaceAndBreaksTiesByLowerId) {
    World world;
    BodyId diamond = world.Add(Solid(Cube({0, 0, 0}, 0.5f, kYaw45)));
    RayHit hit;
    // A camera above looking down at a slant still meets the top face at y = 0.5.
    ASSERT_TRUE(world.Raycast({0, 10, -1}, Vec3{0, -9.5f, 1}, 100, hit));
    EXPECT_EQ(hit.body, diamond);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4f);
    ASSERT_TRUE(world.Raycast({5, 0, 0}, {-1, 0, 0}, 100, hit));
    EXPECT_NEAR(hit.distance, 5 - kHalfDiagonal, 1e-4f);

    World twins;
    twins.Add(Solid(Cube({0, 0, 0})));  // 1, removed below so the survivors reorder
    BodyId first = twins.Add(Solid(Cube({0, 0, 5})));
    twins.Add(Solid(Cube({0, 0, 5})));
    twins.Remove(1);
    ASSERT_TRUE(twins.Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.body, first);
}

// [SECTION] Broadphase equivalence and determinism

// A board like the game's: cars of about 1x1x2 on a 60x60 area driving back and forth along
// their lanes, some turned, a few large trigger volumes, some disabled, a few multi-box cars.
struct RandomBoard {
    struct Car {
        BodyDesc desc;
        Vec3 base, dir;
        float speed, range, offset;
    };
    std::vector<Car> cars;
    explicit RandomBoard(uint64_t seed, int count, bool alongZ = false) {
        Random rng(seed);
        for (int k = 0; k < count; ++k) {
            Car c;
            float along = rng.Range(-30.0f, 30.0f), across = rng.Range(-30.0f, 30.0f);
            if (alongZ) across *= 0.1f;
            c.base = alongZ ? Vec3{across, 0, along * 3} : Vec3{along, 0, across};
            float heading = static_cast<float>(rng.Range(0, 4) * 90);
            if (rng.Range(0, 5) == 0) heading = rng.Range(0.0f, 360.0f);
            Quat q = Quat::AngleAxis(heading, Vec3::Up());
            c.dir = q * Vec3::Forward();
            c.speed = rng.Range(0.02f, 0.2f);
            c.range = rng.Range(0.5f, 4.0f);
            c.offset = 0;
            c.desc.box = Box(c.base, {0.5f, 0.5f, 1.0f}, q);
            c.desc.user = static_cast<uint64_t>(k + 1);
            c.desc.enabled = rng.Range(0, 10) != 0;
            c.desc.isTrigger = rng.Range(0, 8) == 0;
            c.desc.velocity = c.dir * c.speed;
            cars.push_back(c);
            if (rng.Range(0, 10) == 0) {  // a second box of the same car (its roof)
                Car roof = c;
                roof.desc.box.center.y += 0.6f;
                roof.desc.box.halfExtents = {0.4f, 0.3f, 0.6f};
                cars.push_back(roof);
            }
        }
        for (int k = 0; k < 4; ++k) {  // end points along the edges, detectors across lanes
            Car v;
            float side = k % 2 == 0 ? -1.0f : 1.0f;
            v.base = k < 2 ? Vec3{side * 31, 0, 0} : Vec3{0, 0, side * 20};
            v.dir = {1, 0, 0};
            v.speed = v.range = v.offset = 0;
            v.desc.box = k < 2 ? Box(v.base, {1, 2, 30}) : Box(v.base, {30, 2, 1});
            v.desc.isTrigger = true;
            v.desc.acceptsTaps = false;
            v.desc.user = 1000 + static_cast<uint64_t>(k);
            cars.push_back(v);
        }
    }
    // Moves every car one frame and pushes the descriptions into the world.
    void Advance(World& world, const std::vector<BodyId>& ids) {
        for (size_t k = 0; k < cars.size(); ++k) {
            Car& c = cars[k];
            c.offset += c.speed;
            if (std::fabs(c.offset) > c.range) c.speed = -c.speed;
            c.desc.box.center = c.base + c.dir * c.offset;
            if (ids[k] != 0) world.Update(ids[k], c.desc);
        }
    }
};

void ExpectSameEvents(const std::vector<ContactEvent>& x, const std::vector<ContactEvent>& y,
                      int step) {
    ASSERT_EQ(x.size(), y.size()) << "step " << step;
    for (size_t k = 0; k < x.size(); ++k) {
        EXPECT_EQ(x[k].a, y[k].a) << "step " << step;
        EXPECT_EQ(x[k].b, y[k].b) << "step " << step;
        EXPECT_EQ(x[k].trigger, y[k].trigger);
        ASSERT_EQ(x[k].pointsForA.size(), y[k].pointsForA.size());
        for (size_t p = 0; p < x[k].pointsForA.size(); ++p) {
            // Bit-for-bit: the same pair meets the same exact test in the same argument order.
            EXPECT_EQ(x[k].pointsForA[p].point.x, y[k].pointsForA[p].point.x);
            EXPECT_EQ(x[k].pointsForA[p].point.z, y[k].pointsForA[p].point.z);
            EXPECT_EQ(x[k].pointsForA[p].normal.x, y[k].pointsForA[p].normal.x);
            EXPECT_EQ(x[k].pointsForA[p].normal.z, y[k].pointsForA[p].normal.z);
        }
    }
}

// Runs the same board through a world with `broadphase` and one with all pairs, comparing the
// events of every step, with bodies removed and re-added now and then.
void RunBoardsSideBySide(Broadphase broadphase, uint64_t seed, int cars, bool alongZ,
                         int* totalEvents) {
    RandomBoard boardTested(seed, cars, alongZ), boardAll(seed, cars, alongZ);
    World tested(broadphase), all(Broadphase::AllPairs);
    std::vector<BodyId> idsTested, idsAll;
    for (const auto& c : boardTested.cars) idsTested.push_back(tested.Add(c.desc));
    for (const auto& c : boardAll.cars) idsAll.push_back(all.Add(c.desc));
    ASSERT_EQ(idsTested, idsAll);
    Random churn(seed ^ 0x5eed);
    std::vector<ContactEvent> eventsTested, eventsAll;
    for (int step = 0; step < 300; ++step) {
        boardTested.Advance(tested, idsTested);
        boardAll.Advance(all, idsAll);
        if (step % 25 == 24) {  // churn: remove one car, re-add it as a new body
            size_t k = static_cast<size_t>(churn.Range(0, static_cast<int>(idsTested.size())));
            tested.Remove(idsTested[k]);
            all.Remove(idsAll[k]);
            idsTested[k] = tested.Add(boardTested.cars[k].desc);
            idsAll[k] = all.Add(boardAll.cars[k].desc);
        }
        eventsTested.clear();
        eventsAll.clear();
        tested.Step(eventsTested);
        all.Step(eventsAll);
        ExpectSameEvents(eventsTested, eventsAll, step);
        *totalEvents += static_cast<int>(eventsAll.size());
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(PhysicsBroadphase, DefaultIsTheGrid) {
    EXPECT_EQ(World().GetBroadphase(), Broadphase::Grid);
}

TEST(PhysicsBroadphase, GridGivesTheSameEventsAsAllPairsOnARandomBoard) {
    int total = 0;
    RunBoardsSideBySide(Broadphase::Grid, 20240611, 200, false, &total);
    EXPECT_GT(total, 50);  // the board really produces contacts to compare
}

TEST(PhysicsBroadphase, GridMatchesAllPairsOnABoardLaidOutAlongZ) {
    int total = 0;
    RunBoardsSideBySide(Broadphase::Grid, 7, 120, true, &total);
    EXPECT_GT(total, 50);
}

TEST(PhysicsBroadphase, GridCopesWithABoardWideVolumeAndAFarOutlier) {
    // One volume covering the whole board leaves the grid for the large-body list; a body far
    // away stretches the grid to its cell limit. Neither may lose or duplicate a pair.
    World grid, all(Broadphase::AllPairs);
    std::vector<BodyDesc> descs;
    descs.push_back(Trigger(Box({0, 0, 0}, {40, 2, 40})));
    descs.push_back(Trigger(Box({0, 0, 0}, {41, 2, 41})));  // two large bodies meet once
    Random rng(5);
    for (int k = 0; k < 60; ++k) {
        descs.push_back(Solid(
            Cube({rng.Range(-30.0f, 30.0f), 0, rng.Range(-30.0f, 30.0f)}, rng.Range(0.3f, 2.0f))));
    }
    descs.push_back(Solid(Cube({5000, 0, -3000})));
    descs.push_back(Solid(Cube({5000.5f, 0, -3000})));
    for (const BodyDesc& d : descs) {
        grid.Add(d);
        all.Add(d);
    }
    std::vector<ContactEvent> fromGrid = StepOnce(grid), fromAll = StepOnce(all);
    ExpectSameEvents(fromGrid, fromAll, 0);
    EXPECT_GT(fromAll.size(), 60u);
}

TEST(PhysicsBroadphase, BrokenTransformsNeitherCrashNorOverlap) {
    // A NaN or infinite position (a bug upstream) must not corrupt the grid or report contacts.
    for (Broadphase bp : {Broadphase::Grid, Broadphase::AllPairs}) {
        World world(bp);
        world.Add(Solid(Cube({0, 0, 0})));
        world.Add(Solid(Cube({NAN, 0, 0})));
        world.Add(Solid(Cube({INFINITY, 0, 0})));
        world.Add(Solid(Cube({0.5f, 0, 0})));
        // Enough well-behaved bodies, apart from each other, that the grid is really built.
        for (int k = 0; k < 40; ++k) {
            world.Add(Solid(Cube(
                {3.0f * static_cast<float>(k % 8), 0, 3.0f + 3.0f * static_cast<float>(k / 8)})));
        }
        std::vector<ContactEvent> events = StepOnce(world);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].a, 1u);
        EXPECT_EQ(events[0].b, 4u);
    }
}

// Trigger events carry no contact points since a stack of overlapping road volumes (thousands of
// detectors on one cell) made the points the bulk of the memory; that changed the hash.
constexpr uint64_t kExpectedBoardHash = 17859839787995666873ull;

// Box2D-style determinism check: the same seeded board gives the same event stream on every
// build. Floating-point results are pinned by -ffp-contract=off; the hash covers ids, flags
// and point counts, so a change in it means the contact behaviour changed.
TEST(PhysicsBroadphase, SeededBoardHashesToTheSameEventStream) {
    RandomBoard board(99, 200);
    World world;
    std::vector<BodyId> ids;
    for (const auto& c : board.cars) ids.push_back(world.Add(c.desc));
    std::vector<ContactEvent> events;
    uint64_t hash = 1469598103934665603ull;  // FNV-1a
    auto mix = [&hash](uint64_t v) {
        hash ^= v;
        hash *= 1099511628211ull;
    };
    size_t count = 0;
    for (int step = 0; step < 200; ++step) {
        board.Advance(world, ids);
        events.clear();
        world.Step(events);
        for (const ContactEvent& e : events) {
            mix(static_cast<uint64_t>(step));
            mix(e.a);
            mix(e.b);
            mix(e.trigger);
            mix(e.pointsForA.size());
        }
        count += events.size();
    }
    EXPECT_GT(count, 50u);
    EXPECT_EQ(hash, kExpectedBoardHash) << "events: " << count;
}

}  // namespace
}  // namespace offramp::physics
