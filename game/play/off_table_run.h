// A board played beside the level table: the daily puzzle, or a board a player shared. Its run
// component in the gameplay scene is what makes the level one: the start spends no life, shows
// no tutorial, sends no progression event, stores nothing of the table's progress, and every
// way on after it leads out of the scene without an interstitial.
#pragma once

#include <string>

namespace offramp::game {

class OffTableRun {
   public:
    virtual ~OffTableRun() = default;
    // The live run of the gameplay scene (the daily's or the shared board's), or null when the
    // scene plays the table.
    static OffTableRun* Live();

    // The HUD's level label ("Daily 2026-01-05", "Made by Ada").
    virtual std::string HudTitle() const = 0;
    // The board was cleared in `moves` for `stars` (GameManager's movesUsed and levelStars, which
    // the card shows): the run stores its own result and fills its lines of the card.
    virtual void Passed(int moves, int stars) = 0;
    // The card's way on (its Next button, which reads "Home" or "Edit").
    virtual void GoOn() = 0;
};

}  // namespace offramp::game
