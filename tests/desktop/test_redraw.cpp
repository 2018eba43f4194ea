// Frames are drawn only when what they show changed: the `offramp` game in a real window,
// on the fixture boards of tests/levels/redraw (two parked cars; the same with a pedestrian
// walking the verge). Needs a display (Xvfb in CI); skips without one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/desktop/desktop_app.h"
#include "app/host/state_dump.h"
#include "platform/anim/animator.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/game_object.h"
#include "window_test_helpers.h"

using namespace offramp;
using namespace offramp::testing;

namespace {

constexpr double kDt = 1.0 / 60.0;

DesktopOptions FixtureLevel(int index, const std::string& name) {
    DesktopOptions o;
    o.dataDir = std::string(OFFRAMP_TEST_TMP) + "/redraw_" + name;
    std::filesystem::remove_all(o.dataDir);
    o.level = index;
    o.audio = false;
    o.levelsDir = std::string(OFFRAMP_SOURCE_DIR) + "/tests/levels/redraw";
    return o;
}

// Frames drawn over `frames` frames of the window's loop.
uint64_t DrawnOver(DesktopApp& app, int frames) {
    uint64_t before = app.renderer().framesDrawn();
    for (int i = 0; i < frames; ++i) app.Frame(kDt);
    return app.renderer().framesDrawn() - before;
}

// A still screen may still show the lives clock, whose seconds follow the wall clock (a loaded
// machine runs 120 frames in more than a second): at most one frame per second it counts.
void ExpectStill(DesktopApp& app, int frames, const char* what) {
    auto start = std::chrono::steady_clock::now();
    uint64_t drawn = DrawnOver(app, frames);
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(double(drawn), std::ceil(seconds) + 1)
        << what << " was drawn " << drawn << " times in " << seconds << " s";
}

void Click(DesktopApp& app, Vec3 world) {
    Vec3 sp = Camera::main()->WorldToScreenPoint(world);
    int x = 0, y = 0;
    ReferenceToWindow(app, {sp.x, sp.y}, x, y);
    ClickWindow(app, x, y);
}

}  // namespace

TEST(Redraw, AStillBoardOrMenuDrawsNothingAndWhatChangesIsDrawnAgain) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display";
    DesktopApp app(FixtureLevel(0, "still"));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    EXPECT_GT(DrawnOver(app, 150), 30u) << "the intro zoom was not drawn";
    ExpectStill(app, 120, "a still board");

    GameObject* car = FindByDumpName("a");
    ASSERT_NE(car, nullptr);
    Vec3 start = car->transform()->position();
    Click(app, start);
    EXPECT_GT(DrawnOver(app, 20), 15u) << "the car driving off was not drawn";
    EXPECT_GT(Vec3::Distance(car->transform()->position(), start), 0.3f);
    int settle = 0;
    while (DrawnOver(app, 30) > 1 && settle < 20) ++settle;
    ASSERT_LT(settle, 20) << "the board never stood still again";

    // What the window shows changes without the game moving: each is drawn once, then the
    // board is still again.
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a resized window", [&] { SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 600, 960); }},
        {"an uncovered window",
         [&] {
             SDL_Event e{};
             e.type = SDL_WINDOWEVENT;
             e.window.event = SDL_WINDOWEVENT_EXPOSED;
             SDL_PushEvent(&e);
         }},
        {"the inspector opened",
         [&] {
             SDL_Event e{};
             e.type = SDL_KEYDOWN;
             e.key.keysym.sym = SDLK_F1;
             SDL_PushEvent(&e);
         }},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_GE(DrawnOver(app, 5), 1u) << c.what << " was not drawn";
    }
    // The inspector shows the frame number, so it draws while it is open; closed, nothing.
    EXPECT_GE(DrawnOver(app, 10), 9u) << "the open inspector froze";
    SDL_Event esc{};
    esc.type = SDL_KEYDOWN;
    esc.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&esc);
    DrawnOver(app, 2);
    ExpectStill(app, 60, "the board after the inspector closed");

    ASSERT_TRUE(app.host().engine().LoadSceneNow(1));
    int menuSettle = 0;
    while (DrawnOver(app, 60) > 1 && menuSettle < 20) ++menuSettle;
    EXPECT_LT(menuSettle, 20) << "the menu never stood still";
    ExpectStill(app, 120, "a still menu");
}

TEST(Redraw, AWalkingPedestrianIsDrawnEveryFrameAndMovesOnScreen) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display";
    DesktopApp app(FixtureLevel(1, "walker"));
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    app.Frame(kDt);
    GameObject* walker = FindByDumpName("Pedestrian1");
    ASSERT_NE(walker, nullptr);
    auto walking = [&] { return walker->GetComponent<Animator>()->GetBool("Walk"); };
    for (int i = 0; i < 300 && !walking(); ++i) app.Frame(kDt);
    ASSERT_TRUE(walking());

    // The loop's own path: the game, then a draw only if it changed, read back before it is
    // presented, as the window would show it.
    auto step = [&](std::vector<uint8_t>& pixels) {
        app.host().Frame(kDt);
        bool drawn = app.Draw(render::Renderer::Redraw::IfChanged);
        int w = 0, h = 0;
        if (drawn) pixels = app.renderer().ReadPixels(w, h);
        app.window().Swap();
        return drawn;
    };
    std::vector<uint8_t> first, last;
    Vec3 from = walker->transform()->position();
    int drawn = 0;
    for (int i = 0; i < 40; ++i) drawn += step(i == 0 ? first : last) ? 1 : 0;
    EXPECT_EQ(drawn, 40) << "frames of a walking pedestrian were left out";
    EXPECT_GT(Vec3::Distance(walker->transform()->position(), from), 0.4f);
    ASSERT_EQ(first.size(), last.size());
    long differ = 0;
    for (size_t i = 0; i < first.size(); ++i) differ += first[i] != last[i];
    EXPECT_GT(differ, 300) << "the pedestrian did not move on screen";

    // At the end of its walk it pauses: it may turn toward its next point, then stands. Every
    // frame in which it turned is drawn; beyond those only the lives clock's seconds may be.
    for (int i = 0; i < 300 && walking(); ++i) app.Frame(kDt);
    ASSERT_FALSE(walking());
    auto start = std::chrono::steady_clock::now();
    uint64_t moved = 0, drawnWhilePausing = 0;
    for (int i = 0; i < 45; ++i) {
        Transform* t = walker->transform();
        Vec3 p = t->position();
        Quat q = t->rotation();
        uint64_t before = app.renderer().framesDrawn();
        app.Frame(kDt);
        bool turned = Vec3::Distance(t->position(), p) > 0 || t->rotation().x != q.x ||
                      t->rotation().y != q.y || t->rotation().z != q.z || t->rotation().w != q.w;
        uint64_t drawnNow = app.renderer().framesDrawn() - before;
        if (turned) EXPECT_EQ(drawnNow, 1u) << "frame " << i << ": the pedestrian turned unseen";
        moved += turned ? 1 : 0;
        drawnWhilePausing += drawnNow;
    }
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(double(drawnWhilePausing), double(moved) + std::ceil(seconds) + 1)
        << "a pedestrian pausing on the verge was drawn while it stood";
}
