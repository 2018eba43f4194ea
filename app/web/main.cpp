// The web page's module: starts the game on the page's canvas and hands its frame to the
// browser's loop. A start-up failure goes to the page (Module.offrampFailed), which shows it
// instead of a blank canvas.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/web/web_app.h"
#include "game/access/board_words.h"
#include "game/sharing/shared_play.h"
#include "platform/backends/web/browser_services.h"
#include "platform/core/log.h"
#include "platform/render/font.h"

namespace {

std::unique_ptr<offramp::WebApp> gApp;

// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(void, offramp_failed, (const char* message), {
    var text = UTF8ToString(message);
    if (Module['offrampFailed']) Module['offrampFailed'](text);
    else console.error(text);
});
// clang-format on

// The page's fragment (a shared board's "#b=CODE") to the game, and again whenever it changes,
// so a link opened in a tab already playing opens too.
// clang-format off
EM_JS(void, offramp_watch_fragment, (), {
    var send = function() {
        var hash = window.location.hash;
        if (hash.indexOf('#b=') !== 0) return;
        var n = lengthBytesUTF8(hash) + 1;
        var p = _malloc(n);
        stringToUTF8(hash, p, n);
        _offramp_open_link(p);
        _free(p);
    };
    window.addEventListener('hashchange', send);
    send();
});
// clang-format on

void RunFrame(void*) {
    gApp->Frame();
}

// The font file again, by itself, past the browser's cache (the data package brought it
// damaged: a cut download, a proxy that changed it); offramp_font_refetched(1) once it is
// written over the damaged copy, (0) when it could not be fetched.
// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(void, offramp_refetch_font, (const char* path, const char* why), {
    var file = UTF8ToString(path);
    console.warn('Font: ' + UTF8ToString(why) + '; fetching it again');
    fetch('offramp-font.bin', { cache: 'reload', credentials: 'same-origin' })
        .then(function(r) {
            if (!r.ok) throw new Error('the server answered ' + r.status);
            return r.arrayBuffer();
        })
        .then(function(bytes) {
            FS.writeFile(file, new Uint8Array(bytes));
            return 1;
        })
        .catch(function(e) {
            console.warn('Font: fetching the font file again failed: ' + e);
            return 0;
        })
        .then(function(fetched) { _offramp_font_refetched(fetched); });
});
// clang-format on

// The page's options, read from its address before the start.
offramp::WebOptions gOptions;

// Creates the app and starts it; the game then runs in gApp. A failure goes to the page.
bool Start() {
    std::string error;
    gApp = std::make_unique<offramp::WebApp>(gOptions);
    if (!gApp->Start(error)) {
        offramp_failed(error.c_str());
        return false;
    }
    // 0: at the display's refresh rate through requestAnimationFrame, which the browser also
    // stops for a hidden tab. main() returns and the runtime stays, so the app lives on in gApp.
    emscripten_set_main_loop_arg(&RunFrame, nullptr, 0, false);
    return true;
}

// What was wrong with the font file the data package brought, for the log once the game runs.
std::string gFirstDamage;

// The page ships no fonts to bake from, so a damaged font file is fetched once more before the
// game gives up on it.
constexpr const char* kFontRefused =
    "The game's font arrived damaged, twice. Check the connection and reload the page; your "
    "progress is kept.";

}  // namespace

// Test hooks, wrapped for the page by hooks.js: the state dump, where an object is on the
// canvas, and where a reference-screen point is. The returned text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* offramp_state() {
    static std::string json;
    json = gApp ? gApp->StateJson() : std::string("null");
    return json.c_str();
}

// A link's fragment: its board opens from the map (at once when the map is up).
extern "C" EMSCRIPTEN_KEEPALIVE void offramp_open_link(const char* fragment) {
    offramp::game::SetPendingLink(fragment);
}

extern "C" EMSCRIPTEN_KEEPALIVE int offramp_locate(const char* name, float* out) {
    return gApp && gApp->Locate(name, out[0], out[1]) ? 1 : 0;
}

// The screen-reader mirror (web/access.js, through hooks.js): the game in words, and presses of
// what it lists. Only a control in reach or a parked car can be pressed; an unknown id (a page
// a frame behind) changes nothing.
extern "C" EMSCRIPTEN_KEEPALIVE const char* offramp_access() {
    static std::string json;
    json = gApp ? offramp::game::MirrorView().dump() : std::string("null");
    return json.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int offramp_access_press(const char* id) {
    return gApp && offramp::game::MirrorPress(id) ? 1 : 0;
}

extern "C" EMSCRIPTEN_KEEPALIVE int offramp_access_focus(const char* id) {
    return gApp && offramp::game::MirrorFocus(id) ? 1 : 0;
}

// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(void, offramp_mark_main, (), {
    Module['offrampTimings'] = Module['offrampTimings'] || {};
    Module['offrampTimings']['main'] = performance.now();
});
// clang-format on

extern "C" EMSCRIPTEN_KEEPALIVE void offramp_font_refetched(int fetched) {
    std::string why = "it could not be fetched again";
    if (fetched && offramp::render::Font::CheckFile(gOptions.fontFile, why)) {
        if (Start())
            offramp::Log::Warning("Font: " + gFirstDamage + "; fetched again, it is whole");
        return;
    }
    offramp_failed((std::string(kFontRefused) + " What went wrong: " + why + ".").c_str());
}

extern "C" EMSCRIPTEN_KEEPALIVE void offramp_reference_to_css(float x, float y, float* out) {
    offramp::Vec2 p = gApp ? gApp->ReferenceToCss({x, y}) : offramp::Vec2{};
    out[0] = p.x;
    out[1] = p.y;
}

int main() {
    offramp_mark_main();  // the module is downloaded, compiled and its data mounted
    gOptions.fastBoot = offramp::web::QueryParameter("fast-boot");
    offramp_watch_fragment();
    if (!offramp::render::Font::CheckFile(gOptions.fontFile, gFirstDamage)) {
        offramp_refetch_font(gOptions.fontFile.c_str(), gFirstDamage.c_str());
        return 0;  // the start goes on in offramp_font_refetched
    }
    Start();
    return 0;
}
