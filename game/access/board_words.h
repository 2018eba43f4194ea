// What a player sees, in words: each parked car as its colour, its route and whether its way
// is clear ("Red car, turns left, free", "Blue truck, goes straight, blocked by 2 cars"), the
// controls of the open panel with their labels, and a running account of what happened ("Red
// car left. 12 moves left."). The page's screen-reader mirror reads it (web/access.js), and
// the state dump shows it under /access, so a script asserts on the same words.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/game_object.h"
#include "platform/runtime/reflect.h"

namespace offramp::game {

// One car in words: "red" and "car", "turns left", "free" or "blocked by 2 cars".
struct CarWords {
    std::string colour, kind, route, status;
    // "Red car, turns left, free".
    std::string Sentence() const;
    // "Red car".
    std::string Name() const;
};
CarWords DescribeCar(GameObject* car);

// A control's label as a player reads it: its caption, or its name in words for an icon.
std::string ControlLabel(GameObject* control);

// Keeps the account of what happened on the board and the panels, one line per event, by
// comparing each frame with the last: a car left or crashed (with the moves left), a panel
// opened (its title and its lines: "Out of Moves. Five more moves for 25 coins?"), the
// keyboard's focus moved to a car (its words).
class BoardAnnouncer : public Component {
    OFFRAMP_CLASS(BoardAnnouncer)
   public:
    // Every line said, oldest first; `count` numbers them across the scene's life.
    std::vector<std::string> said;
    int count = 0;
    // Tells one scene's account from the next (the lines count from 1 again).
    int account = 0;

    static void Reflect(ClassBuilder<BoardAnnouncer>& c);
    void LateUpdate() override;
    void Say(const std::string& line);

   private:
    struct Seen {
        Ref<GameObject> car;
        bool gone = false, returning = false;
    };
    std::vector<Seen> cars_;
    Ref<GameObject> panel_, focus_;
    bool started_ = false;
};

// The mirror's whole view: {"panel", "controls": [{"id", "label"}], "cars": [{"id", "words"}],
// "car" (the focused one), "said": [{"n", "text"}] (the latest lines)}.
Json MirrorView();
// Presses a control of the open panel or taps a parked car, named by its id in the view; false
// when nothing in reach has that id (a stale page), which then changes nothing.
bool MirrorPress(const std::string& id);
// Moves the keyboard's focus to that car (the mirror's list follows the screen reader).
bool MirrorFocus(const std::string& id);

}  // namespace offramp::game
