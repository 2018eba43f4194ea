// The game's hooks into the daily-reward calendar, and the two small scripts that keep the
// "DailyRewards" flag (1 while the menu's daily-reward panel is open, 0 otherwise), which the
// map camera reads when the menu opens.
//
// The calendar's start pauses map dragging while its panel shows and allows it otherwise; a
// claimed prize's amount goes to the coin balance whatever its unit, and the menu's coin label
// is refreshed at once.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp::game {

struct DailyPrize;
class DailyRewardCalendar;

// On an object enabled and disabled together with the daily-reward panel.
class DailyRewardsForMenu : public Component {
    OFFRAMP_CLASS(DailyRewardsForMenu)
   public:
    static void Reflect(ClassBuilder<DailyRewardsForMenu>& c);
    // Stores "DailyRewards" = 1.
    void OnEnable() override;
    // Stores "DailyRewards" = 0.
    void OnDisable() override;
    // Stores "DailyRewards" = 0 (a control of the panel calls it).
    void dragWithDailyRewards();
};

// Stores "DailyRewards" = 0 before its object's first frame.
class EnablingDailyRewards : public Component {
    OFFRAMP_CLASS(EnablingDailyRewards)
   public:
    static void Reflect(ClassBuilder<EnablingDailyRewards>& c);
    void Start() override;
};

// The calendar has started: stop map dragging while its panel shows, allow it otherwise.
void OnDailyRewardsInitialized(bool panelShowing);
// A prize was claimed: add its amount to the coins and refresh the menu's coin label.
void OnDailyRewardClaimed(const DailyPrize& prize);
// Points the calendar's two callbacks at the hooks above.
void HookDailyRewards(DailyRewardCalendar& calendar);

}  // namespace offramp::game
