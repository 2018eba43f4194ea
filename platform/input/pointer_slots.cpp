// PointerSlots (pointer_slots.h): finger ids mapped to slots, and events sent to the engine.
#include "platform/input/pointer_slots.h"

namespace offramp {

int PointerSlots::FingerSlot(int64_t fingerId, bool claim) {
    // Held slots are searched before any claim, so a repeated touch-down keeps its slot. Ids must
    // be non-negative, as -1 marks a free slot.
    for (int i = 0; i < kSlots; ++i)
        if (fingers_[i] == fingerId) return i;
    if (!claim) return -1;
    // With the mouse down, the first new finger gets slot 1 even if 0 is free.
    for (int i = mouseDown ? 1 : 0; i < kSlots; ++i)
        if (fingers_[i] < 0) {
            fingers_[i] = fingerId;
            return i;
        }
    return -1;
}

void PointerSlots::ReleaseFinger(int slot) {
    // The range check makes FingerSlot's -1 a no-op here.
    if (slot >= 0 && slot < kSlots) fingers_[slot] = -1;
}

void PointerSlots::Send(PointerEvent::Kind kind, int slot, Vec2 referencePoint,
                        const std::function<bool(Vec2)>& onPress) {
    // Only Down reaches the handler; other kinds are queued regardless.
    if (kind == PointerEvent::Kind::Down && onPress && onPress(referencePoint)) return;
    PointerEvent e;
    e.kind = kind;
    e.fingerId = slot;
    e.position = referencePoint;
    Input::Push(e);
}

}  // namespace offramp
