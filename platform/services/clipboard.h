// Putting a short text where the player can paste it (the daily puzzle's result to share).
//
// The desktop hands it to the window system's clipboard, the web page to the browser's share
// sheet where it has one and to its Clipboard API otherwise; headless runs and tests keep it,
// so a scenario can check what a player would have pasted.
#pragma once

#include <string>

namespace offramp {

class Clipboard {
   public:
    virtual ~Clipboard() = default;
    // Offers `text` to the player; false, with a warning in the log, when the platform refused.
    virtual bool SetText(const std::string& text) = 0;
    // Whether SetText opens a share sheet, which answers the player itself, rather than copying
    // quietly (the game then says "Copied").
    virtual bool OpensShareSheet() const { return false; }
};

// Keeps the last text instead of handing it on: the runner and tests.
class RecordingClipboard : public Clipboard {
   public:
    bool SetText(const std::string& text) override {
        text_ = text;
        return true;
    }
    // The last text set, "" before any.
    const std::string& Text() const { return text_; }

   private:
    std::string text_;
};

}  // namespace offramp
