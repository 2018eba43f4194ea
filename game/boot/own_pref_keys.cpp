// The game's own stored keys (own_pref_keys.h). A key stored elsewhere and missing here still
// works; it only competes with other keys for room in a nearly full store.
#include "game/boot/own_pref_keys.h"

#include <algorithm>
#include <charconv>
#include <iterator>

#include "game/level/level_table.h"
#include "game/sharing/shared_board.h"

namespace offramp::game {

namespace {

constexpr std::string_view kNamedKeys[] = {
    // Progress and the level table's order.
    "_ActiveLevel", "_CurrentUserLevel", "Random_Level", "LevelNumber", "_PlayerScore",
    "_AllLevelsCompleted", "_TutorialCompleted", "Anti_Destroyer",
    // Economy: coins, lives and power-ups.
    "_Coins", "currentLives", "nextLifeTime", "nextLifeTimeIso", "Hint", "Flying", "flyingTutorial",
    "GotPowerUps",
    // The daily reward and the daily puzzle.
    "DailyRewards", "DailyCalendar_LastClaim", "DailyCalendar_LastIndex", "Daily_Best",
    "Daily_Streak", "Daily_LastSolved",
    // The player and the settings.
    "UserName", "UserNum", "_Sounds", "_Music", "_Vibration", "_ReducedMotion", "_LargerText",
    "_Palette"};

// `key` is `prefix` and a number in [first, first + count), written without leading zeros.
bool IsNumbered(std::string_view key, std::string_view prefix, size_t first, size_t count) {
    if (key.size() <= prefix.size() || key.substr(0, prefix.size()) != prefix) return false;
    const std::string_view digits = key.substr(prefix.size());
    if (digits.size() > 1 && digits[0] == '0') return false;
    size_t n = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
    return error == std::errc() && end == digits.data() + digits.size() && n >= first &&
           n < first + count;
}

size_t TableLevels() {
    return level::GameLevelTable().levels.size();
}

}  // namespace

bool IsOwnPrefKey(std::string_view key) {
    if (std::find(std::begin(kNamedKeys), std::end(kNamedKeys), key) != std::end(kNamedKeys))
        return true;
    // One best rating per table index ("Stars_0" ...), one slot per Made board ("Made_1" ...).
    return IsNumbered(key, "Stars_", 0, TableLevels()) ||
           IsNumbered(key, sharing::kMadeSlotPrefix, 1, size_t(sharing::kMadeSlots));
}

size_t OwnPrefKeyCount() {
    return std::size(kNamedKeys) + TableLevels() + size_t(sharing::kMadeSlots);
}

}  // namespace offramp::game
