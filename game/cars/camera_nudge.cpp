// CameraNudge (camera_nudge.h): a short decaying offset of the camera, restored exactly when it
// ends.
#include "game/cars/camera_nudge.h"

#include "platform/core/fmath.h"
#include "platform/core/presentation.h"
#include "platform/runtime/time.h"

namespace offramp::game {

void CameraNudge::Reflect(ClassBuilder<CameraNudge>& c) {
    c.Field("strength", &CameraNudge::strength);
    c.Field("duration", &CameraNudge::duration);
}

void CameraNudge::Nudge() {
    left_ = duration;
}

void CameraNudge::LateUpdate() {
    if (left_ <= 0 && applied_ == Vec3{}) return;
    Transform* t = transform();
    // The framing may have moved the camera this frame: the shake rides on where it is now.
    const Vec3 base = t->position() - applied_;
    left_ -= Time::deltaTime();
    Vec3 offset{};
    // Under reduced motion the crash is heard and seen on the board, not felt in the camera.
    if (left_ > 0 && duration > 0 && !Presentation::reducedMotion()) {
        const float k = left_ / duration;  // 1 .. 0
        const float swing = fm::Sin((1 - k) * 6.2831853f * 3);
        offset = t->rotation() * Vec3{1, 0.4f, 0} * (strength * k * swing);
    } else {
        left_ = 0;
    }
    applied_ = offset;
    t->SetPosition(base + offset);
}

}  // namespace offramp::game
