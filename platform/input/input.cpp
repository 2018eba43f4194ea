// Input (input.h): the per-frame touches and pointer state built from the queued events.
#include "platform/input/input.h"

#include <algorithm>

#include "platform/runtime/engine.h"

namespace offramp {

// Turns the pointer and key events queued since the last frame into the state that game code polls
// through Input, and returns the position of each press in order. One-frame state is reset first,
// then events are replayed in arrival order, with finger 0 also driving the mouse fields. The
// Input functions read and feed the current engine's InputState, so pushed events show up only
// after the next BeginFrame.
std::vector<Vec2> InputState::BeginFrame() {
    std::vector<Vec2> presses;
    // mouseHeld is left alone: it lasts across frames until finger 0 is released or canceled.
    mouseDown = mouseUp = false;
    // The swap hands over the queued keys, and clearing the old list makes each key visible for
    // one frame.
    keys.swap(keyQueue_);
    keyQueue_.clear();
    // Touches that ended last frame are gone; the others are stationary until they move.
    std::erase_if(touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    // Runs after the erase, which needs last frame's phases to find the ended touches.
    for (Touch& t : touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (const PointerEvent& e : queue_) {
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == e.fingerId; });
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                if (it == touches.end()) {
                    touches.push_back({e.fingerId, e.position, {}, TouchPhase::Began});
                } else {
                    // A repeated Down restarts the tracked touch, so a finger never has two
                    // entries.
                    it->position = e.position;
                    it->phase = TouchPhase::Began;
                }
                presses.push_back(e.position);
                if (e.fingerId == 0) {
                    mouseDown = true;
                    mouseHeld = true;
                }
                break;
            case PointerEvent::Kind::Move:
                if (it != touches.end()) {
                    // Taken before position is overwritten, so several moves in a frame add up: 10
                    // to 14 to 20 gives 4 + 6 = 10.
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    // A touch that starts and moves in the same frame stays Began, so the start
                    // isn't hidden.
                    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
                }
                break;
            case PointerEvent::Kind::Up:
            case PointerEvent::Kind::Cancel:
                if (it != touches.end()) {
                    it->deltaPosition += e.position - it->position;
                    it->position = e.position;
                    // A tap that begins and ends within one frame shows only its end phase here,
                    // but its press is still returned, and for finger 0 both mouseDown and mouseUp
                    // are set.
                    it->phase =
                        e.kind == PointerEvent::Kind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                }
                if (e.fingerId == 0) {
                    mouseUp = true;
                    mouseHeld = false;
                }
                break;
        }
        if (e.fingerId == 0) mousePos = e.position;
    }
    queue_.clear();
    return presses;
}

int Input::touchCount() {
    return int(Engine::Current().input().touches.size());
}
const Touch& Input::GetTouch(int index) {
    // The at call throws std::out_of_range for an index outside 0 to touchCount() - 1.
    return Engine::Current().input().touches.at(size_t(index));
}
bool Input::GetMouseButton(int button) {
    // Button 0 is the one finger 0 stands for; other buttons read as false.
    return button == 0 && Engine::Current().input().mouseHeld;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Engine::Current().input().mouseDown;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && Engine::Current().input().mouseUp;
}
Vec2 Input::mousePosition() {
    return Engine::Current().input().mousePos;
}
void Input::Push(const PointerEvent& e) {
    Engine::Current().input().Push(e);
}
const std::vector<KeyPress>& Input::keysDown() {
    return Engine::Current().input().keys;
}
void Input::PushKey(KeyPress k) {
    Engine::Current().input().PushKey(k);
}

}  // namespace offramp
