// PointerSlots: the pointer bookkeeping every window backend needs, in one place. Fingers get
// one of ten slots by their system id (slot 0 is the primary pointer the game reads as the
// mouse, so a finger takes it only while the mouse button is up); each event is offered to the
// app's press handler first (the test-ad overlay, the inspector) and otherwise queued as game
// input. Positions are reference pixels (1080 x 1920, y up).
#pragma once

#include <cstdint>
#include <functional>

#include "platform/input/input.h"

namespace offramp {

class PointerSlots {
   public:
    static constexpr int kSlots = 10;

    // The slot a finger holds; with `claim`, a free one for a finger that just touched down.
    // -1 when the finger holds none (or, claiming, when all ten are taken).
    int FingerSlot(int64_t fingerId, bool claim);
    void ReleaseFinger(int slot);
    bool FingerHoldsPrimary() const { return fingers_[0] >= 0; }

    // The mouse button's state, kept by the backend's mouse events.
    bool mouseDown = false;

    // Delivers one pointer event: a press the handler takes goes no further.
    void Send(PointerEvent::Kind kind, int slot, Vec2 referencePoint,
              const std::function<bool(Vec2)>& onPress);

   private:
    int64_t fingers_[kSlots] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
};

}  // namespace offramp
