// CameraPan: the level's intro zoom. When the gameplay camera is enabled it starts half a unit
// zoomed in and eases out to its authored framing; car taps are blocked until the fixed 1 s
// delay has passed, then the level's introductions start.
#pragma once

#include "platform/runtime/camera.h"
#include "platform/runtime/game_object.h"

namespace offramp::game {

class CameraPan : public Component {
    OFFRAMP_CLASS(CameraPan)
   public:
    Ref<Camera> cameraToZoom;
    float fromOrthoSize = 0;
    float duration = 1;
    float fromFOV = 0;

    static void Reflect(ClassBuilder<CameraPan>& c);

    // Blocks taps, starts the zoom and schedules its end.
    void OnEnable() override;
    // Releases taps (except on level indices 9 and 13) and starts the introductions.
    void OnIntroZoomComplete();
    // The board shown brings its own framing: the zoom eases out to that instead, from half a
    // unit inside it, over the full duration (a board is shown in the first frame, before the
    // zoom has moved). After the zoom is over the framing is simply taken.
    void Reframe(float authoredOrthoSize);

   private:
    bool zoomOver_ = false;
};

}  // namespace offramp::game
