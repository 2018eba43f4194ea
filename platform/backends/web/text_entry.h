// The page's text entry: a real HTML input laid over the game's text field, so a phone opens its
// keyboard for it and typing, pasting, the keyboard's "Done" and a screen reader all work as in
// any web form.
//
// A canvas takes no text: a phone shows no keyboard for it, and keys typed on a desktop reach
// no field. One input element (`#offramp-text-entry`) follows the field the player can type
// into: the focused one, else the topmost shown field that a press at its centre would reach.
// It lies over that field, invisible until the player touches it (the touch lands on the input
// itself, which is what makes a phone open its keyboard), then shows its own text over the
// game's while the player types. What the player does reaches the game's field through
// UIInput: focus, the whole text after each change (the field's limit applied, and sent back
// when it cut), Enter as the field's submit, leaving the input as the end of the edit. The
// game's side wins where the two differ: a text the game sets ("Error", a cleared field) is put
// into the input, and a field the game stops editing takes the focus from the input.
#pragma once

#include <string>

#include "platform/runtime/object.h"
#include "platform/ui/ui.h"

namespace offramp::web {

class Canvas;

class TextEntry {
   public:
    // Once per frame, before the game's frame: what the player did in the input since the last
    // frame reaches the field under it.
    void TakeInput();
    // Once per frame, after the game's frame: the input follows the field the player can type
    // into (its place on the page, its text, its focus), or is hidden when there is none.
    void Follow(const Canvas& canvas);

   private:
    Ref<InputField> field_;  // the field the input lies over
    std::string shown_;      // the text the input holds, as last set or read
    float placed_[4] = {-1, -1, -1, -1};
};

}  // namespace offramp::web
