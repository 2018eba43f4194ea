// Touches and the pointer, as the game reads them, and the queue the backends feed.
//
// Backends (window, browser, headless runner) push raw pointer events; at the input stage of
// each frame the engine turns them into this frame's touches and dispatches presses as taps to
// the nearest tappable collider under them, through the main camera.
#pragma once

#include <vector>

#include "platform/core/math.h"

namespace offramp {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;       // screen pixels, origin bottom left
    Vec2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// A raw pointer event from a backend.
struct PointerEvent {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Down;
    int fingerId = 0;
    Vec2 position;
};

// A key the game is played with, as every backend names it (the desktop's keyboard, the page's
// key events, the runner's `key` step).
enum class Key { Left, Right, Up, Down, Enter, Space, Tab, Escape };
struct KeyPress {
    Key key = Key::Enter;
    bool shift = false;
};

namespace Input {
// This frame's touches.
int touchCount();
const Touch& GetTouch(int index);
// The primary pointer (mouse or first finger): held, pressed this frame, released this frame.
bool GetMouseButton(int button);
bool GetMouseButtonDown(int button);
bool GetMouseButtonUp(int button);
Vec2 mousePosition();

// The keys pressed this frame, in the order pressed.
const std::vector<KeyPress>& keysDown();

// Backends: queue an event for the next frame's input stage.
void Push(const PointerEvent& e);
void PushKey(KeyPress k);
}  // namespace Input

// The state behind the Input functions; owned by the engine.
class InputState {
   public:
    // Turns the queued events into this frame's touches; returns the presses of this frame.
    std::vector<Vec2> BeginFrame();
    void Push(const PointerEvent& e) { queue_.push_back(e); }
    void PushKey(KeyPress k) { keyQueue_.push_back(k); }

    std::vector<Touch> touches;
    std::vector<KeyPress> keys;  // pressed this frame
    bool mouseHeld = false, mouseDown = false, mouseUp = false;
    Vec2 mousePos;

   private:
    std::vector<PointerEvent> queue_;
    std::vector<KeyPress> keyQueue_;
};

}  // namespace offramp

// The module's other public header (for backends); input.h is the module's umbrella.
#include "platform/input/pointer_slots.h"  // IWYU pragma: export
