// What the browser backend provides besides the canvas: the preference store in the page's
// local storage, the device culture from the browser's languages, the unlock of sound on the
// first touch, the page's lifecycle (hidden tab, closed tab), its share sheet and its vibration.
#pragma once

#include <functional>
#include <string>

#include "platform/core/clock.h"
#include "platform/core/culture.h"
#include "platform/prefs/prefs.h"
#include "platform/services/clipboard.h"
#include "platform/services/haptics.h"

namespace offramp::web {

// The serialised store as one local-storage item. setItem replaces the item in one step, so a
// reader (the next page load) sees the old or the new store whole, and the call returns only
// once the browser holds the value: what was flushed survives a reload or a closed tab.
// Storage that is switched off (private modes, blocked cookies) or full is reported as a failed
// read or write with the browser's reason; the store then keeps its changes in memory and
// retries.
class LocalStoragePrefStorage : public PrefStorage {
   public:
    explicit LocalStoragePrefStorage(std::string key = "offramp-prefs");
    bool Read(std::string& bytes, std::string& error) override;
    bool Write(const std::string& bytes, std::string& error) override;
    // Copies the damaged store to "<key>.damaged-<n>" (the first free n), so it can be looked at
    // in the browser's developer tools.
    void KeepCopy(const std::string& bytes, const std::string& reason) override;
    // Plays from "<key>.fallback".
    bool UseFallback() override;
    std::string Describe() const override { return "local storage item '" + key_ + "'"; }
    // Every tab of the page, and the installed app, share the item.
    bool SharedWithOthers() const override { return true; }

   private:
    std::string key_;
};

// The browser's preferred languages (navigator.languages, else navigator.language), in order.
std::string BrowserLanguages();
// The first of the browser's languages that is a known culture ("de-DE"); invariant when none
// is, as an unknown locale gives on the desktop.
const Culture& CultureFromBrowser();

// Resumes the page's sound on the first touch, click or key, as browsers only let a page
// start audio from a user gesture. Safe to call before the audio device exists.
void InstallAudioUnlock();

// Calls `changed` when another tab or window of the page changes local storage (the browser's
// storage event, which never fires in the tab that wrote).
void OnStorageChangedElsewhere(std::function<void()> changed);

// Calls `flush` when the page is hidden (another tab, the phone locked) or closed, the moments a
// phone would pause the game.
void OnPageHidden(std::function<void()> flush);

// The page's way to pass a text on: the share sheet where the browser has one (phones), else
// the Clipboard API. Both answer later: the offer settles once the player has shared or closed
// the sheet, or the clipboard has taken or refused the text (a sheet that cannot open falls back
// to the clipboard, and the browser's console says why).
class BrowserClipboard : public Clipboard {
   public:
    void Offer(const std::string& text, std::function<void(Handover)> settled) override;
};

// How the browser answered offer number `offer` (the page's JavaScript calls it): logs a refusal
// or a closed sheet and posts the offer's `settled` to the main-thread queue. An offer settled
// twice, or never made, is ignored.
void SettleOffer(int offer, Handover handover);

// The page's local wall clock, read from the browser's own (64-bit) clock. The C library's
// time_t is 32 bits on wasm32 and wraps on 2038-01-19, after which the system clock would read
// 1901; the web front end installs this one instead.
class BrowserWallClock : public WallClock {
   public:
    DateTime Now() const override;
};

// The page's vibration: navigator.vibrate with the pattern, where the browser has it (phones'
// Chrome and Firefox; not Safari, where the game simply does not buzz).
class BrowserHaptics : public Haptics {
   public:
    void Vibrate(const std::string& cue, const std::vector<int>& pattern) override;
};

// The value of a query parameter of the page's address ("?fast-boot" gives "" for fast-boot);
// false when absent.
bool QueryParameter(const std::string& name, std::string* value = nullptr);

}  // namespace offramp::web
