// The keys the game stores: its progress, economy, settings and daily results, one star rating
// per table level and the Made list's slots. The store keeps room for exactly these
// (PrefStore::KeepRoomFor), so a store that other keys filled still takes a level's pass.
#pragma once

#include <cstddef>
#include <string_view>

namespace offramp::game {

// Whether `key` is one of the game's own keys.
bool IsOwnPrefKey(std::string_view key);

// How many keys the game can store at most (a bound the store's room must cover).
size_t OwnPrefKeyCount();

}  // namespace offramp::game
