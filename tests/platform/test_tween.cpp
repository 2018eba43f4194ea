// Tweens: easing ends, delays, scaled versus real time, completion and owner destruction.
#include <gtest/gtest.h>

#include "platform/core/presentation.h"
#include "platform/runtime/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

using namespace offramp;

namespace {

// Checks tween behaviour by stepping a real engine at a fixed 1/60 s per frame, so elapsed time is
// a frame count and not the wall clock. SetUp registers a one-scene builder and then loads that
// scene, which fills in the object and image the tests animate. Tests start a tween, advance
// frames past a chosen moment and compare the value reached.
class TweenTest : public ::testing::Test {
   protected:
    void SetUp() override {
        SceneRegistry::Clear();
        SceneRegistry::Register(0, "T", [this](Scene& s) {
            obj = s.CreateObject("mover");
            image = s.CreateObject("bar")->AddComponent<Image>();
        });
        engine = std::make_unique<Engine>();
        engine->LoadSceneNow(0);
    }
    void TearDown() override {
        engine.reset();
        SceneRegistry::Clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->RunFrame(1.0 / 60.0);
    }
    // Owns the running engine; the two raw pointers below only borrow from its scene, so they must
    // not be used after the reset in TearDown.
    std::unique_ptr<Engine> engine;
    GameObject* obj = nullptr;
    Image* image = nullptr;
};

TEST_F(TweenTest, EasingsStartAtZeroEndAtOneAndBackEasesOvershoot) {
    for (Ease e : {Ease::Default, Ease::Linear, Ease::OutBack, Ease::InBack, Ease::InOutQuad}) {
        EXPECT_NEAR(Evaluate(e, 0), 0, 1e-6f);
        EXPECT_NEAR(Evaluate(e, 1), 1, 1e-6f);
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
}

TEST_F(TweenTest, AMoveWithDelayLandsOnTheTargetAndCallsBackOnce) {
    int done = 0;
    Tweens::Move(obj, {3, 0, 0}, 0.5f).SetDelay(0.25f).OnComplete([&] { ++done; });
    // 15 frames are 0.25 s, just the delay; the next 15 reach mid-move, and 20 more make 0.83 s,
    // past the 0.75 s end.
    Frames(15);
    EXPECT_EQ(obj->transform()->position().x, 0.0f);  // still in its delay
    Frames(15);
    EXPECT_GT(obj->transform()->position().x, 0.0f);
    Frames(20);
    EXPECT_EQ(obj->transform()->position().x, 3.0f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TimeScaleZeroHoldsTweensUnlessTheyIgnoreIt) {
    Time::SetTimeScale(0);
    Tweens::FillAmount(image, 0.0f, 0.2f);
    Tweens::MoveLocal(obj, {0, 1, 0}, 0.2f).SetIgnoreTimeScale();
    // 20 frames are 0.33 s, longer than both tweens, so only the stopped time scale can hold the
    // fill at 1.
    Frames(20);
    EXPECT_EQ(image->fillAmount, 1.0f);
    EXPECT_EQ(obj->transform()->localPosition().y, 1.0f);
}

// Reduced motion shortens what is seen, never when the game hears of the end: the move
// arrives within 40 % of its time, and the call back still comes after the whole of it.
TEST_F(TweenTest, UnderReducedMotionTheMoveArrivesSoonerAndTheCallBackKeepsItsTime) {
    Presentation::SetReducedMotion(true);
    int done = 0;
    Tweens::Move(obj, {3, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
    Frames(25);  // 0.42 s
    EXPECT_EQ(obj->transform()->position().x, 3.0f);
    EXPECT_EQ(done, 0);
    Frames(37);  // past 1 s
    EXPECT_EQ(done, 1);
    Presentation::SetReducedMotion(false);
    Tweens::Move(obj, {0, 0, 0}, 1.0f).SetEase(Ease::Linear);
    Frames(25);
    // Linear from 3 to 0, 0.42 s in leaves x near 1.75; a shortened move would already be at 0.
    EXPECT_GT(obj->transform()->position().x, 1.0f) << "full motion takes its whole time";
}

TEST_F(TweenTest, ATweenEndsSilentlyWithItsObject) {
    bool called = false;
    Tweens::Move(obj, {1, 1, 1}, 1.0f).OnComplete([&] { called = true; });
    Destroy(obj);
    Frames(90);
    EXPECT_FALSE(called);
    // An empty count shows the tween was removed, not merely kept from calling back.
    EXPECT_EQ(engine->tweens().Count(), 0u);
}

}  // namespace
