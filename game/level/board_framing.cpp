#include "game/level/board_framing.h"

#include <algorithm>

#include "game/cars/camera_pan.h"
#include "platform/core/fmath.h"
#include "platform/runtime/camera.h"

namespace offramp::game::level {

namespace {
// Room around the board for the run-out roads beyond its edges, in cells.
constexpr float kFrameMargin = 1.5f;
// The HUD covers the top and bottom of the screen: leave it some room.
constexpr float kHudRoom = 1.15f;
}  // namespace

float BoardOrthographicSize(int width, int height) {
    const float aspect = float(Screen::kReferenceWidth) / float(Screen::kReferenceHeight);
    const float pitch = kBoardCameraPitch * kDeg2Rad;
    const float halfTall = (float(std::max(height, 1)) * 0.5f + kFrameMargin) * fm::Sin(pitch);
    const float halfWide = (float(std::max(width, 1)) * 0.5f + kFrameMargin) / aspect;
    return std::max(halfTall, halfWide) * kHudRoom;
}

}  // namespace offramp::game::level

namespace offramp::game {

void BoardFraming::Reflect(ClassBuilder<BoardFraming>& c) {
    c.Field("orthographicSize", &BoardFraming::orthographicSize);
}

void BoardFraming::OnEnable() {
    Camera* cam = Camera::main();
    if (!cam) return;
    if (auto* pan = cam->GetComponent<CameraPan>())
        pan->Reframe(orthographicSize);
    else
        cam->orthographicSize = orthographicSize;
}

}  // namespace offramp::game
