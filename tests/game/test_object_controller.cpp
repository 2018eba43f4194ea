// The simple path mover in a small scene of its own: turn then drive, one mover at a time, the
// finished route, the reversal after a crash, the out-of-sync warning, and the 1-degree rule.
#include <gtest/gtest.h>

#include "game/cars/object_controller.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"
#include "tests/game/test_economy_fixture.h"

using namespace offramp;
using namespace offramp::game;

namespace {

struct Movers {
    ObjectController* a = nullptr;
    ObjectController* b = nullptr;
};

GameObject* Point(Scene& s, const std::string& name, Vec3 at) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition(at);
    return g;
}

ObjectController* Mover(Scene& s, const std::string& name, Vec3 at, Quat facing,
                        std::vector<Vec3> route) {
    GameObject* g = s.CreateObject(name);
    g->transform()->SetPosition(at);
    g->transform()->SetRotation(facing);
    auto* box = g->AddComponent<BoxCollider>();
    box->size = {0.5f, 0.4f, 0.5f};
    auto* m = g->AddComponent<ObjectController>();
    for (size_t i = 0; i < route.size(); ++i)
        m->waypoints.push_back(Point(s, name + "-wp" + std::to_string(i), route[i]));
    return m;
}

}  // namespace

class ObjectControllerTest : public offramp::testing::GameAppTest {
   protected:
    void TearDown() override {
        ObjectController::isAnyObjectMoving = false;
        GameAppTest::TearDown();
    }

    // Mover a starts at the origin facing +z and drives to (0,0,3), then turns right to (3,0,3).
    // Mover b stands far off the route unless `blocking`, then on the second leg.
    Movers Build(bool blocking) {
        StartApp();
        Movers m;
        LoadScene([&](Scene& s) {
            m.a = Mover(s, "a", {0, 0, 0}, Quat::Identity(), {{0, 0, 3}, {3, 0, 3}});
            m.b = Mover(s, "b", blocking ? Vec3{2, 0, 3} : Vec3{10, 0, -10}, Quat::Identity(),
                        {{10, 0, -5}});
        });
        Frames(1);
        return m;
    }

    // Frames until `done` holds, at most `seconds`.
    template <class F>
    bool Until(float seconds, F done) {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
};

TEST_F(ObjectControllerTest, AMoverTurnsThenDrivesAndStaysAtTheEndOfItsRoute) {
    Movers m = Build(false);
    m.a->OnMouseDown();
    EXPECT_TRUE(ObjectController::isAnyObjectMoving);
    // Already facing the first waypoint: no turn, and the drive goes at 5 units per second.
    Frames(30);
    EXPECT_NEAR(m.a->transform()->position().z, 5.0f * 31 / 60, 0.1f);
    ASSERT_TRUE(Until(4, [&] { return !ObjectController::isAnyObjectMoving; }));
    EXPECT_LT(Vec3::Distance(m.a->transform()->position(), {3, 0, 3}), 0.11f);
    EXPECT_EQ(m.a->rotations.size(), 2u);
    EXPECT_EQ(m.a->pathPoints.size(), 3u);
    EXPECT_FALSE(m.a->isCurrentObjectMoving);
    // The second leg was driven facing +x.
    EXPECT_NEAR(m.a->transform()->forward().x, 1.0f, 0.01f);

    // A later tap starts nothing (the route is behind it) but clears the shared flag again.
    const Vec3 end = m.a->transform()->position();
    m.a->OnMouseDown();
    Frames(2);
    EXPECT_EQ(m.a->transform()->position(), end);
    EXPECT_FALSE(ObjectController::isAnyObjectMoving);
}

TEST_F(ObjectControllerTest, ASecondMoverTappedWhileTheFirstIsOnItsWayDoesNotMove) {
    Movers m = Build(false);
    m.a->OnMouseDown();
    Frames(5);
    const Vec3 bAt = m.b->transform()->position();
    m.b->OnMouseDown();
    Frames(10);
    EXPECT_EQ(m.b->transform()->position(), bAt);
    EXPECT_FALSE(m.b->isCurrentObjectMoving);
    EXPECT_TRUE(m.b->pathPoints.empty());
}

TEST_F(ObjectControllerTest, AMoverHitOnItsSecondLegReversesToTheStartWithItsRotationWhenTapped) {
    Movers m = Build(true);
    const Quat tapped = Quat::Euler(0, 0.5f, 0);
    m.a->transform()->SetRotation(tapped);
    m.a->OnMouseDown();
    // The hit comes on the leg toward (3,0,3), where b stands.
    ASSERT_TRUE(Until(4, [&] { return !m.a->isMoving; }));
    EXPECT_TRUE(m.a->isCurrentObjectMoving);
    EXPECT_EQ(m.a->pathPoints.size(), 2u);
    EXPECT_EQ(m.a->rotations.size(), 2u);
    EXPECT_GT(m.a->transform()->position().x, 0.1f);
    // Back through the first waypoint, reversing (still facing +x on that leg)...
    ASSERT_TRUE(Until(2, [&] {
        return Vec3::Distance(m.a->transform()->position(), {0, 0, 3}) < 0.11f;
    }));
    EXPECT_NEAR(m.a->transform()->forward().x, 1.0f, 0.01f);
    // ... then to the start, where it ends with the rotation it had when tapped.
    ASSERT_TRUE(Until(3, [&] { return !ObjectController::isAnyObjectMoving; }));
    EXPECT_LT(Vec3::Distance(m.a->transform()->position(), {0, 0, 0}), 0.11f);
    EXPECT_EQ(m.a->transform()->rotation(), tapped);
    EXPECT_TRUE(m.a->pathPoints.empty());
    EXPECT_TRUE(m.a->rotations.empty());
    EXPECT_EQ(m.a->currentWaypointIndex, 0);
    EXPECT_FALSE(Logged(LogLevel::Warning, "Rotation list is out of sync"));
    // The standing mover ignored the contact.
    EXPECT_FALSE(m.b->isCurrentObjectMoving);
}

TEST_F(ObjectControllerTest, AHitDuringATurnLeavesOneRotationFewerAndTheFirstLegBackHasNoTurn) {
    Movers m = Build(false);
    // Facing away from the first waypoint: the first thing it does is a long turn.
    m.a->transform()->SetRotation(Quat::Euler(0, 180, 0));
    m.a->OnMouseDown();
    Frames(3);
    ASSERT_TRUE(m.a->rotations.empty());
    // Another mover comes into it while it turns.
    m.b->transform()->SetPosition({0.3f, 0, 0});
    ASSERT_TRUE(Until(1, [&] { return !ObjectController::isAnyObjectMoving; }));
    EXPECT_TRUE(Logged(LogLevel::Warning, "Rotation list is out of sync with path points."));
    EXPECT_EQ(m.a->transform()->rotation(), Quat::Euler(0, 180, 0));
}

TEST_F(ObjectControllerTest, ATurnOfOneDegreeOrLessIsSkippedAndLargerOnesSlerpAtFivePerSecond) {
    Movers m = Build(false);
    // Within a degree of the first leg's heading: no turn at all.
    const Quat off = Quat::Euler(0, 0.9f, 0);
    m.a->transform()->SetRotation(off);
    m.a->OnMouseDown();
    ASSERT_EQ(m.a->rotations.size(), 1u);
    EXPECT_EQ(m.a->rotations[0], off);
    EXPECT_GT(m.a->transform()->position().z, 0.0f);
    ObjectController::isAnyObjectMoving = false;

    // 2 degrees off another mover's heading: one frame turns it by 5/60 of the way.
    Movers n = Build(false);
    const Quat off2 = Quat::Euler(0, 2.0f, 0);
    n.a->transform()->SetRotation(off2);
    n.a->OnMouseDown();
    EXPECT_TRUE(n.a->rotations.empty());
    EXPECT_NEAR(Quat::Angle(n.a->transform()->rotation(), Quat::Identity()), 2.0f * (1 - 5.0f / 60),
                0.02f);
}
