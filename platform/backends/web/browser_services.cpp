// Local storage, languages, sound unlock and page lifecycle, each a few lines of JavaScript
// (EM_JS) behind a C++ call. Strings cross as malloc'd UTF-8 that the C++ side frees.
#include "platform/backends/web/browser_services.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdlib>
#include <map>

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/services/main_thread_queue.h"

namespace offramp::web {

namespace {

// A JavaScript string handed to C++: malloc'd UTF-8 the caller frees, or 0 for none.
// Local storage can throw (SecurityError when switched off, QuotaExceededError when full); the
// message comes back through `errorOut` as such a string.
// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(char*, offramp_storage_get, (const char* key, char** errorOut), {
    function give(s) {
        var n = lengthBytesUTF8(s) + 1;
        var p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    }
    HEAP32[errorOut >> 2] = 0;
    try {
        var v = window.localStorage.getItem(UTF8ToString(key));
        return v === null ? 0 : give(v);
    } catch (e) {
        HEAP32[errorOut >> 2] = give(String(e && e.name ? e.name + ': ' + e.message : e));
        return 0;
    }
});
// clang-format on

// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(char*, offramp_storage_set, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        var s = String(e && e.name ? e.name + ': ' + e.message : e);
        var n = lengthBytesUTF8(s) + 1;
        var p = _malloc(n);
        stringToUTF8(s, p, n);
        return p;
    }
});
// clang-format on

// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(int, offramp_storage_has, (const char* key), {
    try {
        return window.localStorage.getItem(UTF8ToString(key)) === null ? 0 : 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

// Hands `text` to the share sheet or the clipboard; offramp_offer_settled(offer, handover) comes
// back once the browser has answered, never before this returns.
// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(void, offramp_offer_text, (const char* text, int offer), {
    var s = UTF8ToString(text);
    // Handover's values: 0 copied, 1 shared, 2 dismissed, 3 refused.
    function settle(handover) { _offramp_offer_settled(offer, handover); }
    function copy() {
        if (!navigator.clipboard || !navigator.clipboard.writeText) {
            console.warn('Clipboard: this browser has neither a share sheet nor a clipboard API');
            return settle(3);
        }
        navigator.clipboard.writeText(s).then(function() { settle(0); }, function(e) {
            console.warn('Clipboard: the browser refused the text: ' + e);
            settle(3);
        });
    }
    if (typeof navigator.share !== 'function') return copy();
    // The promise settles once the player has shared or closed the sheet. A closed sheet is
    // the player's answer; a sheet that cannot open (no permission, an unsupported text) falls
    // back to the clipboard.
    var sheet;
    try { sheet = Promise.resolve(navigator.share({ text: s })); } catch (e) { sheet = Promise.reject(e); }
    sheet.then(function() { settle(1); }, function(e) {
        if (e && e.name === 'AbortError') return settle(2);
        console.warn('Share: the share sheet did not open (' + e + '); copying instead');
        copy();
    });
});
// clang-format on

// A pattern of `count` durations at `millis`. The API may refuse (no user gesture yet, a
// browser without a motor); a refused buzz is nothing the game could mend, so it is ignored.
// clang-format off
EM_JS(void, offramp_vibrate, (const int* millis, int count), {
    if (typeof navigator.vibrate !== 'function') return;
    var pattern = [];
    for (var i = 0; i < count; ++i) pattern.push(HEAP32[(millis >> 2) + i]);
    try { navigator.vibrate(pattern); } catch (e) {}
});
// clang-format on

// The local wall time in milliseconds since 1970-01-01, as a double: the browser's own 64-bit
// clock with the zone's offset at that instant (daylight saving included).
// clang-format off
EM_JS(double, offramp_local_now_ms, (), {
    var t = Date.now();
    return t - new Date(t).getTimezoneOffset() * 60000;
});
// clang-format on

// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(char*, offramp_browser_languages, (), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                    : [navigator.language || ""];
    var s = Array.prototype.join.call(list, ',');
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// clang-format on

// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(void, offramp_install_audio_unlock, (), {
    if (Module['offrampAudioUnlock']) return;
    // Emscripten's OpenAL keeps its contexts in AL.contexts; each has a Web Audio context that
    // starts suspended until a gesture. touchend and click count as gestures where touchstart
    // does not (iOS), so all of them try, and the listeners go once sound runs.
    var events = ['touchstart', 'touchend', 'mousedown', 'click', 'keydown'];
    function contexts() {
        var out = [];
        if (typeof AL !== 'undefined' && AL.contexts) {
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                if (c && c.audioCtx) out.push(c.audioCtx);
            }
        }
        return out;
    }
    function unlock() {
        var list = contexts();
        var waiting = false;
        list.forEach(function(ac) {
            if (ac.state === 'suspended') {
                waiting = true;
                ac.resume().catch(function() {});
            }
        });
        if (list.length && !waiting) {
            events.forEach(function(e) { document.removeEventListener(e, unlock, true); });
        }
    }
    events.forEach(function(e) { document.addEventListener(e, unlock, true); });
    Module['offrampAudioUnlock'] = unlock;
    Module['offrampAudioState'] = function() {
        var list = contexts();
        return list.length ? list[0].state : 'none';
    };
    // Tests: puts sound back to where a browser that blocks autoplay starts it, so the unlock
    // by the next touch can be seen in any browser.
    Module['offrampSuspendAudioForTest'] = function() {
        contexts().forEach(function(ac) { ac.suspend(); });
        events.forEach(function(e) { document.addEventListener(e, unlock, true); });
    };
});
// clang-format on

// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(char*, offramp_query_parameter, (const char* name), {
    var params = new URLSearchParams(window.location.search);
    var v = params.get(UTF8ToString(name));
    if (v === null) return 0;
    var n = lengthBytesUTF8(v) + 1;
    var p = _malloc(n);
    stringToUTF8(v, p, n);
    return p;
});
// clang-format on

// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(void, offramp_on_page_hidden, (), {
    // pagehide fires on a closed or replaced tab where beforeunload may not (mobile browsers);
    // visibilitychange covers the tab sent to the background.
    function hidden() { _offramp_page_hidden(); }
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden') hidden();
    });
    window.addEventListener('pagehide', hidden);
});
// clang-format on

// clang-format off
EM_JS(void, offramp_on_storage_event, (), {
    window.addEventListener('storage', function() { _offramp_storage_changed(); });
});
// clang-format on

std::string Take(char* p) {
    if (!p) return {};
    std::string s(p);
    std::free(p);
    return s;
}

std::function<void()>& StorageChangedHandler() {
    static std::function<void()> handler;
    return handler;
}

std::function<void()>& PageHiddenHandler() {
    static std::function<void()> handler;
    return handler;
}

// The offers the browser has not answered yet, by number.
struct PendingOffers {
    int next = 1;
    std::map<int, std::function<void(Handover)>> settled;
    static PendingOffers& Instance() {
        static PendingOffers pending;
        return pending;
    }
};

}  // namespace

LocalStoragePrefStorage::LocalStoragePrefStorage(std::string key) : key_(std::move(key)) {}

bool LocalStoragePrefStorage::Read(std::string& bytes, std::string& error) {
    char* err = nullptr;
    char* value = offramp_storage_get(key_.c_str(), &err);
    if (err) {
        error = "the browser refused to read local storage (" + Take(err) +
                "); allow site data for this page to keep progress";
        return false;
    }
    bytes = Take(value);  // none yet: empty bytes, a fresh store
    return true;
}

bool LocalStoragePrefStorage::Write(const std::string& bytes, std::string& error) {
    if (char* err = offramp_storage_set(key_.c_str(), bytes.c_str())) {
        error = "the browser refused to write local storage (" + Take(err) +
                "); allow site data for this page, or free space, to keep progress";
        return false;
    }
    return true;
}

void LocalStoragePrefStorage::KeepCopy(const std::string& bytes, const std::string& reason) {
    for (int n = 1; n < 1000; ++n) {
        std::string aside = key_ + ".damaged-" + std::to_string(n);
        if (offramp_storage_has(aside.c_str())) continue;
        if (char* err = offramp_storage_set(aside.c_str(), bytes.c_str())) {
            Log::Warning("Preferences: could not keep a copy of the damaged store as '" + aside +
                         "' (" + Take(err) + ")");
            return;
        }
        Log::Warning("Preferences: kept a copy of the damaged store as local storage item '" +
                     aside + "' (" + reason + ")");
        return;
    }
}

bool LocalStoragePrefStorage::UseFallback() {
    key_ += kPrefFallbackSuffix;
    return true;
}

std::string BrowserLanguages() {
    return Take(offramp_browser_languages());
}

const Culture& CultureFromBrowser() {
    const std::string languages = BrowserLanguages();
    for (std::string_view tag : SplitText(languages, ','))
        if (!tag.empty())
            if (const Culture* c = Culture::Find(tag)) return *c;
    return Culture::Invariant();
}

void InstallAudioUnlock() {
    offramp_install_audio_unlock();
}

void OnStorageChangedElsewhere(std::function<void()> changed) {
    bool first = !StorageChangedHandler();
    StorageChangedHandler() = std::move(changed);
    if (first) offramp_on_storage_event();
}

void OnPageHidden(std::function<void()> flush) {
    bool first = !PageHiddenHandler();
    PageHiddenHandler() = std::move(flush);
    if (first) offramp_on_page_hidden();
}

void BrowserClipboard::Offer(const std::string& text, std::function<void(Handover)> settled) {
    PendingOffers& pending = PendingOffers::Instance();
    const int offer = pending.next++;
    pending.settled[offer] = std::move(settled);
    offramp_offer_text(text.c_str(), offer);
}

void SettleOffer(int offer, Handover handover) {
    PendingOffers& pending = PendingOffers::Instance();
    auto it = pending.settled.find(offer);
    if (it == pending.settled.end()) return;
    std::function<void(Handover)> settled = std::move(it->second);
    pending.settled.erase(it);
    if (handover == Handover::Refused)
        Log::Warning(
            "Clipboard: the browser took the text neither to a share sheet nor to the "
            "clipboard; nothing was passed on");
    else if (handover == Handover::Dismissed)
        Log::Info("Share: the share sheet was closed without sharing");
    // The promise settles between frames; game code runs on the main thread's queue.
    if (settled) MainThreadQueue::Instance().Post([settled, handover] { settled(handover); });
}

DateTime BrowserWallClock::Now() const {
    // 1970-01-01 counted from 0001-01-01, the origin of DateTime.
    constexpr int64_t kUnixEpochMs = 62135596800000;
    const double local = offramp_local_now_ms();
    if (!(local == local)) return DateTime::MinValue();  // NaN: no clock at all
    // Clamped before the conversion, which is undefined for a double outside int64_t.
    const double lowest = -double(kUnixEpochMs);
    const double highest = double(DateTime::kMaxTotalMilliseconds - kUnixEpochMs);
    const double clamped = local < lowest ? lowest : (local > highest ? highest : local);
    return DateTime::FromTotalMilliseconds(kUnixEpochMs + static_cast<int64_t>(clamped));
}

void BrowserHaptics::Vibrate(const std::string&, const std::vector<int>& pattern) {
    if (!pattern.empty()) offramp_vibrate(pattern.data(), int(pattern.size()));
}

bool QueryParameter(const std::string& name, std::string* value) {
    char* p = offramp_query_parameter(name.c_str());
    if (!p) return false;
    std::string v = Take(p);
    if (value) *value = v;
    return true;
}

}  // namespace offramp::web

// Called by the page's storage listener.
extern "C" EMSCRIPTEN_KEEPALIVE void offramp_storage_changed() {
    if (auto& handler = offramp::web::StorageChangedHandler()) handler();
}

// Called when the share sheet or the clipboard has answered an offer (offramp_offer_text).
extern "C" EMSCRIPTEN_KEEPALIVE void offramp_offer_settled(int offer, int handover) {
    const bool known =
        handover >= int(offramp::Handover::Copied) && handover <= int(offramp::Handover::Refused);
    offramp::web::SettleOffer(offer,
                              known ? offramp::Handover(handover) : offramp::Handover::Refused);
}

// Called by the page's visibility and pagehide listeners.
extern "C" EMSCRIPTEN_KEEPALIVE void offramp_page_hidden() {
    if (auto& handler = offramp::web::PageHiddenHandler()) handler();
}
