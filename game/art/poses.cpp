// The motion the game's animator parameters give their objects (names: game/art/names.h):
// the flying car's lift, the crash reactions of a parked car, a pedestrian's walk and fall.
// They apply in the order registered, each on top of the ones before.
#include <cmath>

#include "game/art/art.h"
#include "game/art/names.h"
#include "platform/core/presentation.h"
#include "platform/render/art.h"

namespace offramp::game::art {

using namespace offramp::render;

namespace {
float SmoothStep(float a, float b, float x) {
    float t = Clamp01((x - a) / (b - a));
    return t * t * (3 - 2 * t);
}

// A parked car's reaction to a hit, fading over half a second: `rock` turns it about its
// forward and up axes (hit on a front corner), `pitch` about its right axis with a jolt along
// its length (hit from behind or in front).
constexpr float kShake = 0.5f;
PoseArt Shake(const char* trigger, float rock, float pitch) {
    return {trigger, PoseArt::When::AfterTrigger, kShake, false,
            [rock, pitch](const PoseTime& time, float&, float&) {
                float dt = time.t;
                // Reduced motion: the hit car stands still (its crash sound and effect stay).
                float w = Presentation::reducedMotion() ? 0 : std::sin(dt * 40) * (1 - dt / kShake);
                Vec3 e{0, 0, 0}, off{0, 0, 0};
                if (rock != 0) e = {0, -5 * rock * w, 7 * rock * w};
                if (pitch != 0) {
                    e = {6 * pitch * w, 0, 0};
                    off = {0, 0, 0.03f * pitch * w};
                }
                return Mat4::TRS(off, Quat::Euler(e), {1, 1, 1});
            }};
}
}  // namespace

void RegisterPoses(ArtCatalogue& catalogue) {
    using namespace anim;
    // Lifts off: up 2.4 units over 1.8 s, nose up, a gentle bob and bank (none under reduced
    // motion: the lift alone); the shadow stays below.
    catalogue.AddPose(
        {kFly, PoseArt::When::WhileSet, 0, false, [](const PoseTime& time, float& lift, float&) {
             float t = time.t;
             float k = SmoothStep(0, 1.8f, t);
             float sway = Presentation::reducedMotion() ? 0.0f : 1.0f;
             float up = 2.4f * k + sway * 0.03f * std::sin(t * 7);
             lift += up;
             return Mat4::TRS(
                 {0, up, 0.3f * k},
                 Quat::Euler(-12 * SmoothStep(0, 0.6f, t), 0, sway * 4 * std::sin(t * 5)),
                 {1, 1, 1});
         }});
    catalogue.AddPose(Shake(kFrontLeft, 1, 0));
    catalogue.AddPose(Shake(kFrontRight, -1, 0));
    catalogue.AddPose(Shake(kBack, 0, -1));
    catalogue.AddPose(Shake(kFront, 0, 1));
    // Falls over in 0.3 s and stays down: a knocked-down pedestrian walks no more.
    catalogue.AddPose(
        {kHit, PoseArt::When::OnceFired, 0, true, [](const PoseTime& time, float&, float&) {
             float k = SmoothStep(0, 0.3f, time.t);
             return Mat4::TRS({0, 0.02f * k, 0}, Quat::Euler(-85 * k, 0, 10 * k), {1, 1, 1});
         }});
    // Legs and arms swing (the mesh marks its limbs) and the body bobs; each walker has its
    // own phase.
    catalogue.AddPose(
        {kWalk, PoseArt::When::WhileSet, 0, false, [](const PoseTime& time, float&, float& swing) {
             float phase = float(time.now) * 9.0f + float(time.object % 97);
             swing = 0.6f * std::sin(phase);
             return Mat4::Translate({0, 0.012f * std::fabs(std::cos(phase)), 0});
         }});
}

void RegisterGameArt(ArtCatalogue& catalogue) {
    RegisterMeshes(catalogue);
    RegisterSprites(catalogue);
    RegisterEffects(catalogue);
    RegisterPoses(catalogue);
}

}  // namespace offramp::game::art
