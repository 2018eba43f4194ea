// Passing a text on (a daily's result, a board to play) and telling the player that it went.
//
// The platform's share sheet, where it has one (a phone's browser), answers the player itself;
// a copy to the clipboard shows nothing of its own, so the game shows its "Copied" notice for a
// moment. Every shared text ends with the game's link (GameLink), so whoever receives it can
// open the game.
#pragma once

#include <functional>
#include <string>

#include "platform/runtime/game_object.h"
#include "platform/services/clipboard.h"

namespace offramp::game {

// How long the "Copied" notice stays up, in real seconds.
inline constexpr float kCopiedNoticeSeconds = 2.0f;

// The address a shared text links to: the page's own on the web (without its query), else the
// settings' "links.game".
std::string GameLink();

// `text` followed by the game's link on a line of its own.
std::string WithGameLink(const std::string& text);

// Hands `text` to the share sheet or the clipboard. Once the platform says how it went, a copy
// to the clipboard shows `copiedNotice`, which `owner` hides again after kCopiedNoticeSeconds,
// and `passedOn` runs for a copy or a share, never for a closed sheet or a refusal. The answer
// may come frames later (a phone's share sheet answers when the player is done with it); by
// then `owner` may be gone, and the notice is left alone.
void ShareWithNotice(const std::string& text, Component& owner, const Ref<GameObject>& copiedNotice,
                     std::function<void(Handover)> passedOn);

}  // namespace offramp::game
