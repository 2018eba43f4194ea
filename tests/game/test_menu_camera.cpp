// The map camera through the real menu scene builder with level tables of a chosen size: the
// centring rules by anchors, the replay stage with a camera beyond the far limit, and the two
// drag limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "game/menu/level_manager_for_menu.h"
#include "game/scenes/menu_scene.h"
#include "test_menu_fixture.h"

using namespace offramp;
using namespace offramp::game;
using offramp::game::testing::MenuTest;

namespace {

class MenuCameraTest : public MenuTest {
   protected:
    // The menu with `levels` markers and `levels` + 1 anchors; `cameraZ` (when set) moves the
    // camera before the scene goes live, as a scene could place it.
    void LoadMenu(int levels, std::optional<float> cameraZ = {}) {
        LoadScene([levels, cameraZ](Scene& s) {
            BuildMenuScene(s, levels);
            if (cameraZ) {
                GameObject* cam = s.Find("CameraMove");
                Vec3 p = cam->transform()->position();
                cam->transform()->SetPosition({p.x, p.y, *cameraZ});
            }
        });
    }
    std::string Marker(int i, const char* look) { return "Marker" + std::to_string(i) + look; }
};

TEST_F(MenuCameraTest, CentresOnTheAnchorAfterTheIndexOrStaysWithoutOne) {
    struct Case {
        int activeLevel;
        int anchor;  // -1: the camera stays and nothing is highlighted
    };
    // Ten anchors (nine levels): index 5 opens at anchor 6; index 9 is the last anchor's index,
    // so there is no anchor 10 to centre on.
    const Case cases[] = {{5, 6}, {8, 9}, {9, -1}, {12, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("_ActiveLevel " + std::to_string(c.activeLevel));
        LoadMenu(9);
        prefs().SetInt("_ActiveLevel", c.activeLevel);
        ASSERT_EQ(Find("LevelPositions")->transform()->childCount(), 10);
        Frames(1);
        CameraMove* cm = Camera();
        ASSERT_NE(cm, nullptr);
        EXPECT_EQ(cm->temp, c.activeLevel);
        if (c.anchor < 0) {
            EXPECT_FLOAT_EQ(Z("CameraMove"), MenuMapLayout::OpeningZ());
            EXPECT_EQ(cm->targetZ, 0) << "targetZ is left as constructed";
            Frames(60);
            for (int i = 0; i < 9; ++i) EXPECT_FALSE(Active(Marker(i, "Current"))) << i;
            continue;
        }
        float anchorZ = Z("Anchor" + std::to_string(c.anchor));
        EXPECT_EQ(Z("CameraMove"), anchorZ);
        EXPECT_EQ(cm->targetZ, anchorZ);
        EXPECT_FALSE(Active(Marker(c.activeLevel, "Current")));
        Frames(6);  // 0.1 s
        EXPECT_TRUE(Active(Marker(c.activeLevel, "Current")));
    }
}

TEST_F(MenuCameraTest, ReplayStageWithTheCameraAtOrBeyondTheFarLimitOpensWithoutCentring) {
    for (float beyond : {0.0f, 2.0f}) {
        SCOPED_TRACE(beyond);
        const float maxZ = MenuMapLayout::AnchorZ(9);
        LoadMenu(9, maxZ + beyond);
        prefs().SetInt("Anti_Destroyer", 1);
        prefs().SetInt("_ActiveLevel", 4);
        prefs().SetInt("Random_Level", 70);
        Frames(1);
        CameraMove* cm = Camera();
        EXPECT_EQ(cm->maxZ, maxZ);
        EXPECT_EQ(cm->temp, 0);
        EXPECT_EQ(cm->targetZ, 0);
        EXPECT_EQ(Z("CameraMove"), maxZ + beyond);
        Frames(60);
        // The marker set still follows "_ActiveLevel"; only the highlight is left out.
        EXPECT_TRUE(Active(Marker(4, "Open")));
        EXPECT_FALSE(Active(Marker(4, "Current")));
    }
    // Below the far limit the same store centres on the level to play, "_ActiveLevel", whatever
    // the pass count.
    LoadMenu(9);
    prefs().SetInt("Anti_Destroyer", 1);
    prefs().SetInt("_ActiveLevel", 4);
    prefs().SetInt("Random_Level", 70);
    Frames(1);
    EXPECT_EQ(Camera()->temp, 4);
    EXPECT_EQ(Z("CameraMove"), Z("Anchor5"));
}

TEST_F(MenuCameraTest, AnUnknownStageShowsIndexZero) {
    LoadMenu(9);
    prefs().SetInt("Anti_Destroyer", 2);
    prefs().SetInt("_ActiveLevel", 6);
    Frames(1);
    EXPECT_EQ(Camera()->temp, 0);
    EXPECT_FLOAT_EQ(Z("CameraMove"), MenuMapLayout::OpeningZ());
    EXPECT_EQ(Find("LevelManagerForMenu")->GetComponent<LevelManagerForMenu>()->currentlevel, 0);
    EXPECT_EQ(prefs().GetInt("Anti_Destroyer"), 2) << "never set back or over";
}

TEST_F(MenuCameraTest, AFlingTowardsTheFarLimitEndsExactlyThereAndTheWayBackStopsAtTheStart) {
    LoadMenu(9);
    prefs().SetInt("_ActiveLevel", 7);
    Frames(1);
    CameraMove* cm = Camera();
    cm->CanDrag();  // the calendar opened for a fresh player
    const float maxZ = cm->maxZ;
    ASSERT_LT(Z("CameraMove"), maxZ);

    // Down the screen, fast: 300 px per frame.
    Input::Push({PointerEvent::Kind::Down, 0, {540, 1500}});
    Frames(1);
    float highest = -1e9f;
    for (int i = 1; i <= 4; ++i) {
        Input::Push({PointerEvent::Kind::Move, 0, {540, 1500 - 300.0f * float(i)}});
        Frames(1);
        highest = std::max(highest, Z("CameraMove"));
    }
    Input::Push({PointerEvent::Kind::Up, 0, {540, 300}});
    Frames(1);
    bool rested = false;
    for (int i = 0; i < 240; ++i) {
        Frames(1);
        highest = std::max(highest, Z("CameraMove"));
        if (cm->velocityZ > CameraMove::kGlideStopSpeed) rested = rested || Z("CameraMove") == maxZ;
    }
    EXPECT_EQ(highest, maxZ) << "never past the far limit";
    EXPECT_EQ(Z("CameraMove"), maxZ);
    EXPECT_TRUE(rested) << "the glide keeps its speed while the camera rests at the limit";
    EXPECT_LE(std::fabs(cm->velocityZ), CameraMove::kGlideStopSpeed);

    // And all the way back up: never below the near limit.
    float lowest = 1e9f;
    for (int n = 0; n < 3; ++n) {
        Fling(540, 200, 400, 4);
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            lowest = std::min(lowest, Z("CameraMove"));
        }
    }
    EXPECT_EQ(lowest, cm->initialZ);
    EXPECT_EQ(Z("CameraMove"), cm->initialZ);
}

TEST_F(MenuCameraTest, ACancelledTouchKeepsDraggingSoNoGlideRuns) {
    LoadMenu(9);
    prefs().SetInt("_ActiveLevel", 4);
    Frames(1);
    CameraMove* cm = Camera();
    cm->CanDrag();
    Input::Push({PointerEvent::Kind::Down, 0, {540, 1000}});
    Frames(1);
    Input::Push({PointerEvent::Kind::Move, 0, {540, 700}});
    Frames(1);
    Input::Push({PointerEvent::Kind::Cancel, 0, {540, 700}});
    Frames(1);
    float z = Z("CameraMove");
    EXPECT_TRUE(cm->isDragging);
    EXPECT_GT(cm->velocityZ, CameraMove::kGlideStopSpeed);
    Frames(30);
    EXPECT_EQ(Z("CameraMove"), z);

    // With dragging stopped a touch moves nothing, but a glide already running goes on.
    Fling(540, 1400, -200, 3);
    float gliding = Z("CameraMove");
    cm->CantDrag();
    Frames(5);
    EXPECT_GT(Z("CameraMove"), gliding);
    Frames(120);
    float rest = Z("CameraMove");
    Fling(540, 1400, -200, 3);
    Frames(30);
    EXPECT_EQ(Z("CameraMove"), rest);
}

}  // namespace
