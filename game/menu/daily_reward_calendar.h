// DailyRewardCalendar: the menu's calendar of daily prizes, our own component.
//
// One prize can be claimed per local calendar day (WallClock::Current(), compared with
// SameCalendarDay's day numbers). Claims walk the prize table in order and start over after its
// last day; a missed day does not reset the walk. The calendar keeps its own two stored keys,
// the index of the last prize claimed and the local time of that claim; the game never reads
// them. A clock set back before the last claim's day offers nothing until that day has passed
// again, so moving the clock back and forth yields no extra prizes.
//
// When it starts it shows its panel if it is set to stay open or a prize is available, hides
// it otherwise, and reports through `onInitialized` whether the panel shows. A claim stores
// the claim at once (flushed, so a crash cannot hand out the same day twice), shows the prize
// panel with the prize's picture and "You got {amount} {unit}!" ("You got {unit}!" for an
// amount below 1), and reports the prize through `onClaimed`. The game's hooks sit in
// daily_rewards_for_menu.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/datetime.h"
#include "platform/runtime/game_object.h"

namespace offramp {
class Button;
class Image;
class Text;
}  // namespace offramp

namespace offramp::game {

// One day's prize.
struct DailyPrize {
    OFFRAMP_CLASS(DailyPrize)
    int amount = 0;
    std::string unit;    // shown in the message ("Coins")
    std::string sprite;  // the prize's picture
    static void Reflect(ClassBuilder<DailyPrize>& c) {
        c.Field("amount", &DailyPrize::amount);
        c.Field("unit", &DailyPrize::unit);
        c.Field("sprite", &DailyPrize::sprite);
    }
};

class DailyRewardCalendar : public Component {
    OFFRAMP_CLASS(DailyRewardCalendar)
   public:
    // The prizes of consecutive claims.
    std::vector<DailyPrize> prizes;
    // Show the panel at start even when no prize is available.
    bool keepOpen = false;
    // The calendar panel, its claim button and one label per prize.
    Ref<GameObject> panel;
    Ref<Button> claimButton;
    std::vector<Ref<Text>> dayLabels;
    // The panel that shows a claimed prize, its picture and its message.
    Ref<GameObject> prizePanel;
    Ref<Image> prizeImage;
    Ref<Text> prizeText;
    // What the stored claim says: the index of the last prize claimed (-1 for none) and
    // whether today's prize is still to be claimed.
    int lastClaimedIndex = -1;
    bool prizeAvailable = false;

    // Called once the calendar has started (not on an error), with whether its panel shows.
    std::function<void(bool panelShowing)> onInitialized;
    // Called after a claim with the prize claimed.
    std::function<void(const DailyPrize& prize)> onClaimed;

    // The calendar's own stored keys.
    static constexpr const char* kLastIndexKey = "DailyCalendar_LastIndex";
    static constexpr const char* kLastClaimKey = "DailyCalendar_LastClaim";

    static void Reflect(ClassBuilder<DailyRewardCalendar>& c);

    // Reads the stored claim, shows or hides the panel and reports it.
    void Start() override;

    // Claims today's prize; does nothing when none is available.
    void ClaimPrize();
    // Shows or hides the calendar panel (the menu's gift button and the panel's close button).
    void OpenPanel();
    void ClosePanel();
    // Hides the prize panel.
    void ClosePrizePanel();

    // The index of the prize the next claim gives.
    int NextPrizeIndex() const;
    // "You got {0} {1}!" with amount and unit for an amount of 1 or more, else "You got {0}!"
    // with the unit.
    static std::string PrizeMessage(const DailyPrize& prize);

   private:
    void ReadClaim();
    void RefreshPanel();
};

}  // namespace offramp::game
