// Passing a short text on to the player (the daily puzzle's result, a board's link).
//
// The desktop hands it to the window system's clipboard, the web page to the browser's share
// sheet where it has one and to its Clipboard API otherwise; headless runs and tests keep it,
// so a scenario can check what a player would have pasted.
#pragma once

#include <functional>
#include <string>

namespace offramp {

// How a text offered to the player went.
enum class Handover {
    Copied,     // on the clipboard, quietly: the game says "Copied" itself
    Shared,     // the share sheet passed it on (it answers the player itself)
    Dismissed,  // the player closed the share sheet without sharing
    Refused,    // the platform would not take it (logged)
};

// "copied", "shared", "dismissed", "refused": as the game logs it.
const char* HandoverName(Handover handover);
// The text reached someone or somewhere: copied or shared, not dismissed or refused.
inline bool PassedOn(Handover handover) {
    return handover == Handover::Copied || handover == Handover::Shared;
}

class Clipboard {
   public:
    virtual ~Clipboard() = default;
    // Offers `text` to the player and calls `settled` once with how it went: at once where the
    // platform knows at once (a clipboard), else on the main thread, through the main-thread
    // queue, when the browser's share sheet or Clipboard API answers. A share sheet answers
    // only once the player has shared or closed it, so nothing counts as shared before then.
    virtual void Offer(const std::string& text, std::function<void(Handover)> settled) = 0;
};

// Keeps the last text instead of handing it on: the runner and tests. It counts as copied.
class RecordingClipboard : public Clipboard {
   public:
    void Offer(const std::string& text, std::function<void(Handover)> settled) override {
        text_ = text;
        if (settled) settled(Handover::Copied);
    }
    // The last text offered, "" before any.
    const std::string& Text() const { return text_; }

   private:
    std::string text_;
};

}  // namespace offramp
