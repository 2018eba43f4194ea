// Presses on the interface: which element a press lands on, button clicks, the focused text
// field and keyboard entry into it.
//
// The engine offers every press to HandlePress before it taps the 3D scene, so a press on a
// shown, interactable button goes to the button instead of reaching the car behind it. The
// button clicks when the finger lifts on it (Update, right after); a finger that drags away
// first lets the button go, so a drag that starts on a map marker scrolls the map. Elements are
// tested top first, in the order the renderer draws them (DrawOrder), so what the player sees
// on top is what takes the press. A button that is not interactable takes the press without
// clicking. Images, labels and layout rectangles let presses through to the board: the game
// itself decides when taps on cars count (a hint hand drawn over a car must not swallow the
// tap it asks for), and popups block play through the game's own flags.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"

namespace offramp {

class GameObject;
class Button;
class InputField;

namespace UIInput {

// Interface objects (with a UIRect, active in the hierarchy) of the live scenes, bottom first:
// hierarchy order, then lifted by the sorting order of the nearest element that sets one.
std::vector<GameObject*> DrawOrder();

// The element a press at `point` would go to: the topmost shown button (interactable or not) or
// interactable text field whose box holds the point; null when the press reaches the board.
GameObject* PressTargetAt(Vec2 point);

// Offers a press (reference-screen pixels, origin bottom left). True when the interface took
// it: a button was pressed (or lay disabled under the point) or a text field was focused.
bool HandlePress(Vec2 point);

// Once per frame after the presses: clicks the pressed button when its finger lifts on it,
// lets it go when the finger drags away, and ends its pressed look.
void Update();

// The focused text field, or null.
InputField* Focused();
// Focuses `field` (a press on it, or a text entry of the platform's own that the player
// touched), ending the edit of the field focused before.
void Focus(InputField* field);
// Keyboard entry into the focused field: text typed (UTF-8), one character erased, Enter
// (the field's submit, then the end of the edit).
void TypeText(const std::string& utf8);
void Backspace();
void Submit();
// The focused field's whole text replaced, as a platform's own text entry reports it (limit
// applied). Returns the text the field holds afterwards.
std::string ReplaceText(const std::string& utf8);
// Ends the edit of the focused field without submitting it (the keyboard closed).
void EndEdit();
// Drops the focus without ending the edit (scene change).
void ClearFocus();

// [SECTION] Keyboard focus over the interface
//
// Tab walks the buttons and text fields of the open panel in reading order (top to bottom,
// then left to right); Enter presses the focused one. The open panel is the topmost shown
// element that covers the whole screen with a picture (a popup's dimmed backdrop): what lies
// under it cannot be reached, as a finger cannot see it. With no panel open, every shown
// control of the screen is walked.

// The open panel, or null.
GameObject* OpenPanel();
// The controls Tab walks now, in reading order.
std::vector<GameObject*> FocusableControls();
// The control with the keyboard focus, or null (it lost the focus when hidden).
GameObject* KeyFocus();
// Moves the focus to the next control (the previous one with `backwards`); from none, to the
// first (the last). Returns the focused control, or null when there is none to walk.
GameObject* FocusNext(bool backwards);
void ClearKeyFocus();
// Presses the focused control as a tap would: a button clicks, a text field takes the typing.
// False when nothing has the focus.
bool PressKeyFocus();
// The button of the open panel that Escape presses (its close or resume button), or null.
Button* CancelButton();

}  // namespace UIInput
}  // namespace offramp
