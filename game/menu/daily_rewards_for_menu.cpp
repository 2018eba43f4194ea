// The menu's daily-reward hooks (daily_rewards_for_menu.h) and the scripts that keep the menu's
// labels current.
#include "game/menu/daily_rewards_for_menu.h"

#include <string>

#include "game/economy/currency_manager.h"
#include "game/menu/camera_move.h"
#include "game/menu/daily_reward_calendar.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace offramp::game {

namespace {
// Maintains the stored "DailyRewards" flag and links the reward calendar to the map camera and the
// coins. Enabling DailyRewardsForMenu sets the flag to 1; disabling it, dragWithDailyRewards or
// the Start of EnablingDailyRewards sets it to 0. HookDailyRewards has to run before the
// calendar's Start, which reports the panel's state just once.
constexpr const char* kDailyRewardsKey = "DailyRewards";
}

void DailyRewardsForMenu::Reflect(ClassBuilder<DailyRewardsForMenu>& c) {
    c.Action("dragWithDailyRewards", &DailyRewardsForMenu::dragWithDailyRewards);
}

void DailyRewardsForMenu::OnEnable() {
    PrefStore::Current().SetInt(kDailyRewardsKey, 1);
}

void DailyRewardsForMenu::OnDisable() {
    PrefStore::Current().SetInt(kDailyRewardsKey, 0);
}

void DailyRewardsForMenu::dragWithDailyRewards() {
    PrefStore::Current().SetInt(kDailyRewardsKey, 0);
}

void EnablingDailyRewards::Reflect(ClassBuilder<EnablingDailyRewards>&) {}

void EnablingDailyRewards::Start() {
    PrefStore::Current().SetInt(kDailyRewardsKey, 0);
}

void OnDailyRewardsInitialized(bool panelShowing) {
    CameraMove* camera = CameraMove::CM.get();
    if (!camera) {
        Log::Warning(
            "Daily rewards: no map camera (CameraMove.CM) is live, so map dragging is left as it "
            "is");
        return;
    }
    // This settles dragging from the panel's state at startup only; the calendar does not call
    // this hook when the panel is opened or closed later.
    if (panelShowing)
        camera->CantDrag();
    else
        camera->CanDrag();
}

void OnDailyRewardClaimed(const DailyPrize& prize) {
    CurrencyManager* coins = CurrencyManager::instance.get();
    if (!coins) {
        Log::Error(
            "Daily rewards: no coin keeper is live, so the claimed " +
            std::to_string(prize.amount) +
            " could not be added; the menu scene builder makes it through EnsureAppWideObjects()");
        return;
    }
    // The calendar calls this while its preference batch is still open, so the coins must be added
    // right here, not later, to share one write with the claim.
    coins->AddCoins(prize.amount);
    if (CameraMove* camera = CameraMove::CM.get()) camera->CoinsUI();
}

void HookDailyRewards(DailyRewardCalendar& calendar) {
    calendar.onInitialized = OnDailyRewardsInitialized;
    calendar.onClaimed = OnDailyRewardClaimed;
}

}  // namespace offramp::game
