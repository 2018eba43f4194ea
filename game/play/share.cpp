// Sharing a text (share.h): the share sheet where the platform has one, else the clipboard with
// the game's "Copied" notice.
#include "game/play/share.h"

#include "game/boot/app_settings.h"
#include "game/play/show.h"
#include "platform/core/log.h"
#include "platform/services/services.h"

namespace offramp::game {

namespace {

// The handle is held by value, so it stays with the coroutine through the wait. If the notice is
// destroyed meanwhile, Show finds the handle empty and does nothing.
Task HideLater(Ref<GameObject> notice) {
    co_await WaitForSecondsRealtime(kCopiedNoticeSeconds);
    Show(notice, false);
}

}  // namespace

std::string GameLink() {
    std::string own = OwnAddress();
    return own.empty() ? GameSettings().links.game : own;
}

std::string WithGameLink(const std::string& text) {
    const std::string link = GameLink();
    // With no link at all the text goes out unchanged, without a trailing newline.
    return link.empty() ? text : text + "\n" + link;
}

void ShareWithNotice(const std::string& text, Component& owner, const Ref<GameObject>& copiedNotice,
                     std::function<void(Handover)> passedOn) {
    Ref<Component> keeper = &owner;
    Services::Current().clipboard->Offer(
        text, [keeper, copiedNotice, passedOn = std::move(passedOn)](Handover handover) {
            if (!PassedOn(handover)) return;
            if (handover == Handover::Copied && keeper && copiedNotice) {
                Show(copiedNotice, true);
                keeper->StartCoroutine(HideLater(copiedNotice));
            }
            // This runs even when `owner` or the notice is gone, so `passedOn` must guard whatever
            // it captures. The test is needed because calling an empty std::function throws.
            if (passedOn) passedOn(handover);
        });
}

}  // namespace offramp::game
