// KeyboardPlay: the whole game without a pointer. The arrow keys move a visible focus over the
// parked cars (to the nearest car in that direction on screen), Enter or Space taps the
// focused car; Tab and Shift+Tab walk the controls of the open panel (platform/ui/ui_input.h)
// and Enter presses the focused one; Escape presses the open panel's close or resume button
// or, with no panel open on a board, the pause button. While a text field takes typing, Enter
// ends the edit and Escape leaves it. The desktop's F1 inspector takes the keys before they
// reach the game, so its own keys win while it is open.
//
// One per scene; the menu's has no cars and walks its buttons only.
#pragma once

#include "platform/core/math.h"
#include "platform/input/input.h"
#include "platform/runtime/game_object.h"

namespace offramp::game {

class KeyboardPlay : public Component {
    OFFRAMP_CLASS(KeyboardPlay)
   public:
    // The ring drawn round the focused car (an interface image), set by the scene builder.
    Ref<GameObject> ring;
    // The focused car, or null.
    Ref<GameObject> focusedCar;

    static void Reflect(ClassBuilder<KeyboardPlay>& c);
    // Applies the player's stored settings for the scene (game/access/player_settings.h).
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    // The cars that can take a tap now: on the board, parked, not yet gone, collider on.
    static std::vector<GameObject*> ParkedCars();
    // The car nearest on screen to `from` in the direction `dir` (a unit vector on screen), or
    // null when none lies that way.
    static GameObject* NearestToward(GameObject* from, Vec2 dir);

   private:
    void OnKey(const KeyPress& k);
    void MoveCarFocus(Vec2 dir);
};

// Builds the scene's KeyboardPlay with its focus ring, on a canvas of its own over the board,
// and the BoardAnnouncer that keeps the account of the scene in words (board_words.h).
void AddKeyboardPlay(Scene& scene);

}  // namespace offramp::game
