// DailyRewardCalendar (daily_reward_calendar.h): which prize today brings, claimed once per day
// by the stored date.
#include "game/menu/daily_reward_calendar.h"

#include <string>

#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace offramp::game {

void DailyRewardCalendar::Reflect(ClassBuilder<DailyRewardCalendar>& c) {
    c.Field("prizes", &DailyRewardCalendar::prizes);
    c.Field("keepOpen", &DailyRewardCalendar::keepOpen);
    c.Field("panel", &DailyRewardCalendar::panel);
    c.Field("claimButton", &DailyRewardCalendar::claimButton);
    c.Field("dayLabels", &DailyRewardCalendar::dayLabels);
    c.Field("prizePanel", &DailyRewardCalendar::prizePanel);
    c.Field("prizeImage", &DailyRewardCalendar::prizeImage);
    c.Field("prizeText", &DailyRewardCalendar::prizeText);
    c.Field("lastClaimedIndex", &DailyRewardCalendar::lastClaimedIndex);
    c.Field("prizeAvailable", &DailyRewardCalendar::prizeAvailable);
    c.Action("ClaimPrize", &DailyRewardCalendar::ClaimPrize);
    c.Action("OpenPanel", &DailyRewardCalendar::OpenPanel);
    c.Action("ClosePanel", &DailyRewardCalendar::ClosePanel);
    c.Action("ClosePrizePanel", &DailyRewardCalendar::ClosePrizePanel);
}

void DailyRewardCalendar::Start() {
    if (prizes.empty()) {
        Log::Error("DailyRewardCalendar on '" + name() +
                   "': the prize table is empty, so no daily reward can be offered; give the "
                   "calendar its prizes in the scene builder");
        if (GameObject* p = panel.get()) p->SetActive(false);
        return;
    }
    ReadClaim();
    bool show = keepOpen || prizeAvailable;
    if (GameObject* p = panel.get()) p->SetActive(show);
    if (GameObject* p = prizePanel.get()) p->SetActive(false);
    RefreshPanel();
    // The panel's own active flag is reported rather than show, so a calendar without a panel
    // reports false even when a prize is available.
    GameObject* p = panel.get();
    if (onInitialized) onInitialized(p && p->activeSelf());
}

void DailyRewardCalendar::ReadClaim() {
    PrefStore& prefs = PrefStore::Current();
    lastClaimedIndex = prefs.GetInt(kLastIndexKey, -1);
    std::string stamp = prefs.GetString(kLastClaimKey, "");
    if (stamp.empty()) {
        prizeAvailable = true;
        return;
    }
    DateTime last;
    std::string why;
    if (!DateTime::TryParseIso(stamp, last, &why)) {
        // A damaged record must not lock the player out of the calendar for good.
        Log::Warning("DailyRewardCalendar: the stored claim time \"" + stamp + "\" (" +
                     kLastClaimKey + ") cannot be read (" + why + "); today's prize is offered");
        prizeAvailable = true;
        return;
    }
    const DateTime now = WallClock::Current().Now();
    if (last.DayNumber() > now.DayNumber()) {
        // Claimed on a day still to come: the clock ran ahead then. Waiting for that day would
        // lock the calendar for as long, so the claim counts as made now: today's prize is
        // taken, tomorrow's comes tomorrow.
        Log::Warning("DailyRewardCalendar: the last claim (" + std::string(kLastClaimKey) + " " +
                     stamp + ") is after today, " + now.ToIsoString() +
                     "; the clock was set ahead when it was claimed. Counting it as claimed now.");
        prefs.SetString(kLastClaimKey, now.ToIsoString());
        prizeAvailable = false;
        return;
    }
    // A claim earlier today (even at a later hour: the clock set back within the day) leaves
    // nothing to claim until tomorrow.
    prizeAvailable = !SameCalendarDay(now, last);
}

int DailyRewardCalendar::NextPrizeIndex() const {
    if (prizes.empty()) return 0;
    // The addition stops at the largest int instead of overflowing, and the range check then turns
    // whatever lies outside the table into 0. With seven prizes, -1 gives 0, 2 gives 3, and 6
    // gives 7, which wraps to 0.
    int next = SaturatingAdd(lastClaimedIndex, 1);
    if (next < 0 || next >= int(prizes.size())) next = 0;
    return next;
}

void DailyRewardCalendar::RefreshPanel() {
    if (Button* claim = claimButton.get()) claim->interactable = prizeAvailable;
    int next = NextPrizeIndex();
    // The loop ends with the shorter list, so spare labels keep their text and prizes without a
    // label are not drawn.
    for (size_t i = 0; i < dayLabels.size() && i < prizes.size(); ++i) {
        Text* label = dayLabels[i].get();
        if (!label) continue;
        std::string text = "Day " + std::to_string(i + 1) + "\n" + std::to_string(prizes[i].amount);
        // After a claim the next index already points at the following prize, so prizeAvailable is
        // checked too; otherwise that day would be marked as today's.
        if (int(i) == next && prizeAvailable) text += "\nToday";
        label->text = text;
    }
}

void DailyRewardCalendar::ClaimPrize() {
    // The empty check matters because NextPrizeIndex returns 0 for an empty table, where there is
    // no entry 0 to read.
    if (prizes.empty() || !prizeAvailable) {
        Log::Info(
            "DailyRewardCalendar: today's prize has been claimed already; come back tomorrow");
        return;
    }
    int index = NextPrizeIndex();
    // A copy, so the prize stays valid for the message and the hook even if the hook changes the
    // table.
    const DailyPrize prize = prizes[size_t(index)];
    PrefStore& prefs = PrefStore::Current();
    // The claim and its prize (paid by the onClaimed hook) reach the disk in one write: a day
    // marked claimed without its coins could never be paid again.
    PrefStore::Batch batch(prefs);
    prefs.SetInt(kLastIndexKey, index);
    prefs.SetString(kLastClaimKey, WallClock::Current().Now().ToIsoString());
    prefs.Save();
    // Both members change before RefreshPanel, which reads them, and before the hook, so a second
    // ClaimPrize made from inside the hook is turned away.
    lastClaimedIndex = index;
    prizeAvailable = false;
    RefreshPanel();

    if (GameObject* p = prizePanel.get()) p->SetActive(true);
    if (Image* picture = prizeImage.get()) picture->sprite = prize.sprite;
    if (Text* message = prizeText.get()) message->text = PrizeMessage(prize);
    // The hook has to run before this method returns: batch lives until then, and the coins must
    // join the same write as the claim.
    if (onClaimed) onClaimed(prize);
}

void DailyRewardCalendar::OpenPanel() {
    if (GameObject* p = panel.get()) p->SetActive(true);
}

void DailyRewardCalendar::ClosePanel() {
    // OpenPanel does not hide the prize panel, so a message left active here would still be active
    // at the next opening.
    if (GameObject* p = prizePanel.get()) p->SetActive(false);
    if (GameObject* p = panel.get()) p->SetActive(false);
}

void DailyRewardCalendar::ClosePrizePanel() {
    if (GameObject* p = prizePanel.get()) p->SetActive(false);
}

std::string DailyRewardCalendar::PrizeMessage(const DailyPrize& prize) {
    // An amount of 50 with the unit "Coins" reads "You got 50 Coins!", while an amount of 0 drops
    // the number.
    if (prize.amount >= 1)
        return "You got " + std::to_string(prize.amount) + " " + prize.unit + "!";
    return "You got " + prize.unit + "!";
}

}  // namespace offramp::game
