// BoardFraming: the camera framing a layout brings with it. It sits on the layout root and,
// when the referee shows the layout, hands its orthographic size to the gameplay camera, so a
// board of five columns fills the screen as well as one of fifteen. The intro zoom then eases
// out to this framing (CameraPan::Reframe).
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp::game::level {

// The gameplay camera looks down on the board at this pitch (degrees).
inline constexpr float kBoardCameraPitch = 60.0f;

// The orthographic size that shows a board of `width` x `height` cells with the run-out roads
// beyond its edges, leaving the HUD room at the top and bottom of a portrait screen.
float BoardOrthographicSize(int width, int height);

}  // namespace offramp::game::level

namespace offramp::game {

class BoardFraming : public Component {
    OFFRAMP_CLASS(BoardFraming)
   public:
    float orthographicSize = 10;
    static void Reflect(ClassBuilder<BoardFraming>& c);
    // The layout was shown.
    void OnEnable() override;
};

}  // namespace offramp::game
