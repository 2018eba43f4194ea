// The alternative map controllers (not placed in the menu scene) on a small map of their own:
// six anchors two units apart, six markers, a loading screen, and a stand-in scene for build
// index 1 so their loads can be seen.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "game/boot/app_objects.h"
#include "game/economy/lives_system.h"
#include "game/menu/camera_variants.h"
#include "game/menu/level_manager_for_menu.h"
#include "platform/runtime/camera.h"
#include "platform/ui/ui.h"
#include "test_menu_fixture.h"

using namespace offramp;
using namespace offramp::game;
using offramp::game::testing::MenuTest;

namespace {

// Valid anchor indices are 0 to 5, so kAnchors itself serves as the first index past the end.
constexpr int kAnchors = 6;
// Lies below the first anchor at z 0, so a camera that never moved cannot be taken for one that
// opened on an anchor.
constexpr float kStartZ = -3;
float AnchorZ(int i) {
    return float(i) * 2;
}

class MenuVariantsTest : public MenuTest {
   protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The registered scene holds a single plain object, so a finished load shows as build
        // index 1 without any real menu code running.
        SceneRegistry::Register(1, "MainMenuScene",
                                [](Scene& s) { s.CreateObject("StandInMenu"); });
    }

    // Builds the small map with controller T on the camera; `setUp` fills its fields.
    template <class T, class F>
    void LoadMap(F setUp) {
        // The markers, anchors, loading screen and bar are made before the controller, because
        // setUp looks the anchors up by name and copies the pointers. The fields are filled right
        // after the component is added and before the test runs its first frame.
        LoadScene([this, setUp](Scene& s) {
            EnsureAppWideObjects();
            GameObject* setObject = s.CreateObject("LevelManagerForMenu");
            markers = setObject->AddComponent<LevelManagerForMenu>();
            for (int i = 0; i < kAnchors; ++i) {
                GameObject* m = s.CreateObject("Marker" + std::to_string(i), setObject);
                s.CreateObject("Marker" + std::to_string(i) + "Open", m);
                // Only the open look starts on, so a current look seen later was turned on by the
                // controller or the marker set.
                s.CreateObject("Marker" + std::to_string(i) + "Done", m)->SetActive(false);
                s.CreateObject("Marker" + std::to_string(i) + "Current", m)->SetActive(false);
                markers->Levels.push_back(m);
            }
            for (int i = 0; i < kAnchors; ++i)
                s.CreateObject("Anchor" + std::to_string(i))
                    ->transform()
                    ->SetPosition({0, 0, AnchorZ(i)});
            loading = s.CreateObject("ldScreen");
            loading->SetActive(false);
            bar = s.CreateObject("img")->AddComponent<Image>();
            bar->fillAmount = 0;
            GameObject* cam = s.CreateObject("Camera");
            cam->transform()->SetPosition({1, 5, kStartZ});
            camera = cam->AddComponent<offramp::Camera>();
            T* controller = cam->AddComponent<T>();
            setUp(*controller, s);
        });
    }
    template <class T>
    void Anchors(T& c, Scene& s) {
        // Searches the scene being built, whereas the fixture's Find asks the engine for its
        // active scene. The loop keeps the index order, so entry i is the anchor at z 2 x i.
        for (int i = 0; i < kAnchors; ++i)
            c.levelPositions.push_back(s.Find("Anchor" + std::to_string(i)));
        c.LM = markers;
        c.ldScreen = loading;
        c.img = bar;
    }
    float CameraZ() { return Find("Camera")->transform()->position().z; }
    int SceneIndex() { return host->engine().activeScene()->buildIndex(); }

    LevelManagerForMenu* markers = nullptr;
    GameObject* loading = nullptr;
    Image* bar = nullptr;
    offramp::Camera* camera = nullptr;
};

// [SECTION] CameraMove1

TEST_F(MenuVariantsTest, CameraMove1CentresOnAnchorTempItselfAndLoadsWithoutALivesCheck) {
    CameraMove1* cm = nullptr;
    LoadMap<CameraMove1>([&](CameraMove1& c, Scene& s) {
        Anchors(c, s);
        c.maxZ = AnchorZ(kAnchors - 1);
        cm = &c;
    });
    prefs().SetInt("_ActiveLevel", 3);
    Frames(1);
    // No lives at all: this controller never asks.
    for (int i = 0; i < 5; ++i) LivesSystem::instance->LoseLife();
    ASSERT_EQ(LivesSystem::instance->currentLives, 0);
    EXPECT_EQ(CameraZ(), AnchorZ(3)) << "anchor temp, not temp + 1";
    EXPECT_EQ(cm->targetZ, AnchorZ(3));
    EXPECT_EQ(cm->initialZ, kStartZ);
    Frames(6);
    EXPECT_TRUE(Active("Marker3Current"));

    // Drag away, then the play action glides back over 0.5 s and loads build index 1.
    cm->CanDrag();
    Fling(540, 800, 150, 4);
    // Two seconds let the drag settle before the camera is compared. It must end below z 6, or the
    // glide back would have nothing to show.
    Frames(120);
    ASSERT_LT(CameraZ(), AnchorZ(3));
    cm->moveBack();
    EXPECT_TRUE(cm->isMovingBack);
    Frames(31);
    EXPECT_EQ(CameraZ(), AnchorZ(3));
    // Frames are counted from the press. The loading screen is still off at 88 frames (1.47 s) and
    // on at 94 (1.57 s); the bar is full at 124 and the new scene is there by 164.
    Frames(57);
    EXPECT_FALSE(loading->activeSelf());
    Frames(6);
    EXPECT_TRUE(loading->activeSelf());
    Frames(30);
    EXPECT_EQ(bar->fillAmount, 1);
    EXPECT_EQ(SceneIndex(), kTestScene);
    Frames(40);
    EXPECT_EQ(SceneIndex(), 1);
}

// At index 1 the camera keeps its start instead of going to anchor 1 at z 2. The highlight is
// still off after 25 frames and on after 37, either side of 0.5 s.
TEST_F(MenuVariantsTest, CameraMove1AtIndexOneStaysAndItsPlayActionDoesNothing) {
    CameraMove1* cm = nullptr;
    LoadMap<CameraMove1>([&](CameraMove1& c, Scene& s) {
        Anchors(c, s);
        c.maxZ = AnchorZ(kAnchors - 1);
        cm = &c;
    });
    prefs().SetInt("_ActiveLevel", 1);
    Frames(1);
    EXPECT_EQ(CameraZ(), kStartZ);
    EXPECT_EQ(cm->targetZ, kStartZ);
    Frames(24);
    EXPECT_FALSE(Active("Marker1Current"));
    Frames(12);  // 0.5 s after opening
    EXPECT_TRUE(Active("Marker1Current"));
    cm->moveBack();
    EXPECT_FALSE(cm->isMovingBack);
    // Three seconds are more than the 164 frames within which the test above sees its load finish,
    // so a load begun by this press would show.
    Frames(180);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(SceneIndex(), kTestScene);
}

// [SECTION] PanZoom

TEST_F(MenuVariantsTest, PanZoomOpensOnAnchorOneByDefaultOrItsStartOutsideTheAnchors) {
    struct Case {
        std::optional<int> activeLevel;
        int temp;
        float z;
        const char* line;
    };
    // A level of 0 or 6 falls outside what the controller accepts, even though anchor 0 exists:
    // temp falls back to 1 but the camera stays at its start. With nothing stored temp is also 1,
    // yet the camera does go to anchor 1.
    const Case cases[] = {
        {std::nullopt, 1, AnchorZ(1), "Loaded Level: 1, zTarget: 2"},
        {4, 4, AnchorZ(4), "Loaded Level: 4, zTarget: 8"},
        {0, 1, kStartZ, "Loaded Level: 1, zTarget: -3"},
        {kAnchors, 1, kStartZ, "Loaded Level: 1, zTarget: -3"},
    };
    // The case with no stored level has to come first, as later passes leave a value in the prefs.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        PanZoom* pz = nullptr;
        LoadMap<PanZoom>([&](PanZoom& p, Scene& s) {
            Anchors(p, s);
            p.maxZ = AnchorZ(kAnchors - 1);
            pz = &p;
        });
        if (c.activeLevel) prefs().SetInt("_ActiveLevel", *c.activeLevel);
        // Two cases log the same line, so the count is taken before the frame and must grow by
        // exactly one.
        int logged = CountLogged(c.line);
        Frames(1);
        EXPECT_EQ(pz->temp, c.temp);
        EXPECT_EQ(pz->minZ, kStartZ);
        EXPECT_EQ(pz->zTarget, c.z);
        EXPECT_EQ(pz->zoomvalue, c.z);
        EXPECT_EQ(CameraZ(), c.z);
        EXPECT_EQ(CountLogged(c.line), logged + 1);
        EXPECT_EQ(PanZoom::instance.get(), pz);
    }
}

TEST_F(MenuVariantsTest, PanZoomDragsItsTargetOnlyOnceMovingAndAllowedThenEasesTowardsIt) {
    PanZoom* pz = nullptr;
    LoadMap<PanZoom>([&](PanZoom& p, Scene& s) {
        Anchors(p, s);
        p.maxZ = AnchorZ(kAnchors - 1);
        pz = &p;
    });
    prefs().SetInt("_ActiveLevel", 2);
    Frames(1);
    ASSERT_EQ(pz->zTarget, AnchorZ(2));

    // Movement waits 0.2 s; dragging waits for CanDrag.
    EXPECT_FALSE(pz->canMove);
    // Makes 15 frames since opening, 0.25 s, just past the wait.
    Frames(14);
    EXPECT_TRUE(pz->canMove);
    Fling(540, 900, -2, 3);
    EXPECT_EQ(pz->zTarget, AnchorZ(2)) << "canDrag starts false";

    pz->CanDrag();
    // Pointer down the screen by 2 px per frame: the target grows by 2 x 0.5 per frame.
    Fling(540, 900, -2, 3);
    // Three moves of 2 px at 0.5 add 3, taking the target from 4 to 7, which is still under the
    // limit of 10.
    EXPECT_FLOAT_EQ(pz->zTarget, AnchorZ(2) + 3.0f);
    EXPECT_FALSE(pz->holding);
    float before = CameraZ();
    Frames(1);
    // Each frame covers 5/60 of the distance left, about 8 percent, so the camera slows as it
    // nears the target. After 240 frames next to nothing is left.
    float expected = before + (pz->zTarget - before) * Clamp01(5.0f / 60.0f);
    EXPECT_FLOAT_EQ(CameraZ(), expected);
    Frames(240);
    EXPECT_NEAR(CameraZ(), pz->zTarget, 1e-3);

    // The target stays within [minZ, maxZ].
    Fling(540, 900, -200, 3);
    // The fling alone would add 300, and the next one take off 600, so both run far past the
    // limits of 10 and -3.
    EXPECT_EQ(pz->zTarget, pz->maxZ);
    Fling(540, 900, 400, 3);
    EXPECT_EQ(pz->zTarget, pz->minZ);

    pz->CantDrag();
    // The target rests at its lower limit, so the fling pushes upwards, the one way in which a
    // drag that still worked would show.
    Fling(540, 900, -200, 3);
    EXPECT_EQ(pz->zTarget, pz->minZ);
}

TEST_F(MenuVariantsTest, PanZoomPlayGlidesToItsLevelAndOtherwiseLoadsTheMenu) {
    PanZoom* pz = nullptr;
    LoadMap<PanZoom>([&](PanZoom& p, Scene& s) {
        Anchors(p, s);
        p.maxZ = AnchorZ(kAnchors - 1);
        pz = &p;
    });
    prefs().SetInt("_ActiveLevel", 3);
    Frames(1);
    pz->moveBack();
    EXPECT_TRUE(pz->isMovingBack);
    EXPECT_EQ(pz->zoomvalue, AnchorZ(3));
    Frames(19);  // past the 0.3 s glide
    EXPECT_FALSE(pz->isMovingBack) << "cleared when the glide completes";
    EXPECT_EQ(SceneIndex(), kTestScene);

    // A press while the glide runs loads the menu.
    pz->moveBack();
    pz->moveBack();
    Frames(60 * 2 + 10);
    EXPECT_EQ(SceneIndex(), 1);
}

// [SECTION] MenuCamera

TEST_F(MenuVariantsTest, MenuCameraKeepsTheGrabbedWorldPointUnderThePointer) {
    MenuCamera* mc = nullptr;
    // Leaves out Anchors, as this controller works from the camera and the pointer alone.
    LoadMap<MenuCamera>([&](MenuCamera& m, Scene&) { mc = &m; });
    camera->orthographic = true;
    camera->orthographicSize = 5;
    Frames(1);
    ASSERT_EQ(mc->mainCamera.get(), camera);
    const Vec3 start = Find("Camera")->transform()->position();

    Input::Push({PointerEvent::Kind::Down, 0, {540, 960}});
    Frames(1);
    EXPECT_TRUE(mc->dragged);
    EXPECT_EQ(Find("Camera")->transform()->position(), start) << "the pointer has not moved yet";
    Input::Push({PointerEvent::Kind::Move, 0, {540 + 192, 960 + 192}});
    Frames(1);
    // 192 px of a 1920 px screen 10 units high is 1 unit, across as well as up.
    Vec3 p = Find("Camera")->transform()->position();
    // The camera moves against the pointer: going 1 unit right and up on screen needs the camera 1
    // unit left and down for the grabbed point to stay put.
    EXPECT_NEAR(p.x, start.x - 1, 1e-4);
    EXPECT_NEAR(p.y, start.y - 1, 1e-4);
    EXPECT_NEAR(p.z, start.z, 1e-4);
    // Holding still keeps it there.
    Frames(5);
    EXPECT_NEAR(Find("Camera")->transform()->position().y, start.y - 1, 1e-4);

    // The lift is at the place of the last move, 540 + 192 and 960 + 192, so it adds no drag of
    // its own. The move after it must leave the camera alone.
    Input::Push({PointerEvent::Kind::Up, 0, {732, 1152}});
    Frames(1);
    EXPECT_FALSE(mc->dragged);
    Input::Push({PointerEvent::Kind::Move, 0, {100, 100}});
    Frames(2);
    EXPECT_NEAR(Find("Camera")->transform()->position().y, start.y - 1, 1e-4);
}

}  // namespace
