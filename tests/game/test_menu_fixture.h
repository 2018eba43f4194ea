// A small app for the menu tests: the real app set-up (engine, store in memory, manual wall
// clock, service stand-ins) with the menu scene builder or a small test scene, plus helpers to
// find objects and drive a finger across the screen frame by frame.
#pragma once

#include <string>

#include "game/menu/camera_move.h"
#include "platform/input/input.h"
#include "platform/runtime/scene.h"
#include "test_economy_fixture.h"

namespace offramp::game::testing {

class MenuTest : public offramp::testing::GameAppTest {
   protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override { StartApp(); }

    GameObject* Find(const std::string& name) {
        GameObject* g = host->engine().activeScene()->Find(name);
        EXPECT_NE(g, nullptr) << "no object named " << name;
        return g;
    }
    bool Active(const std::string& name) {
        GameObject* g = Find(name);
        return g && g->activeSelf();
    }
    float Z(const std::string& name) { return Find(name)->transform()->position().z; }
    CameraMove* Camera() { return CameraMove::CM.get(); }

    // One finger: press, `steps` moves of `dy` pixels each (one per frame), lift.
    void Fling(float x, float y, float dy, int steps) {
        Input::Push({PointerEvent::Kind::Down, 0, {x, y}});
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            Input::Push({PointerEvent::Kind::Move, 0, {x, y + dy * float(i)}});
            Frames(1);
        }
        Input::Push({PointerEvent::Kind::Up, 0, {x, y + dy * float(steps)}});
        Frames(1);
    }
};

}  // namespace offramp::game::testing
