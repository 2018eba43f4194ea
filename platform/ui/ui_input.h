// Presses on the interface: which element a press lands on, button clicks, the focused text
// field and keyboard entry into it.
//
// The engine offers every press to HandlePress before it taps the 3D scene, so a press on a
// shown, interactable button clicks it instead of reaching the car behind it. Elements are
// tested top first, in the order the renderer draws them (DrawOrder), so what the player sees
// on top is what takes the press. A visible image (a panel, a dim veil) also takes the press
// without clicking anything, as a card lying over the board would; text labels and invisible
// layout rectangles let presses through.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace offramp {

class GameObject;
class InputField;

namespace UIInput {

// Interface objects (with a UIRect, active in the hierarchy) of the live scenes, bottom first:
// hierarchy order, then lifted by the sorting order of the nearest element that sets one.
std::vector<GameObject*> DrawOrder();

// Offers a press (reference-screen pixels, origin bottom left). True when the interface took
// it: a button was clicked, a text field focused, or a visible image lay under the point.
bool HandlePress(Vec2 point);

// Once per frame: clears the pressed look of a button when the pointer is up again.
void Update();

// The focused text field, or null.
InputField* Focused();
// Keyboard entry into the focused field: text typed (UTF-8), one character erased, Enter.
void TypeText(const std::string& utf8);
void Backspace();
void Submit();
// Drops the focus without ending the edit (scene change).
void ClearFocus();

}  // namespace UIInput
}  // namespace offramp
