// The web page's module: starts the game on the page's canvas and hands its frame to the
// browser's loop. A start-up failure goes to the page (Module.offrampFailed), which shows it
// instead of a blank canvas.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/web/web_app.h"
#include "game/access/board_words.h"
#include "platform/backends/web/browser_services.h"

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

void RunFrame(void*) {
    gApp->Frame();
}

}  // namespace

// Test hooks, wrapped for the page by hooks.js: the state dump, where an object is on the
// canvas, and where a reference-screen point is. The returned text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* offramp_state() {
    static std::string json;
    json = gApp ? gApp->StateJson() : std::string("null");
    return json.c_str();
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

extern "C" EMSCRIPTEN_KEEPALIVE void offramp_reference_to_css(float x, float y, float* out) {
    offramp::Vec2 p = gApp ? gApp->ReferenceToCss({x, y}) : offramp::Vec2{};
    out[0] = p.x;
    out[1] = p.y;
}

int main() {
    offramp_mark_main();  // the module is downloaded, compiled and its data mounted
    offramp::WebOptions options;
    options.fastBoot = offramp::web::QueryParameter("fast-boot");
    gApp = std::make_unique<offramp::WebApp>(options);
    std::string error;
    if (!gApp->Start(error)) {
        offramp_failed(error.c_str());
        return 1;
    }
    // 0: at the display's refresh rate through requestAnimationFrame, which the browser also
    // stops for a hidden tab. main() returns and the runtime stays, so the app lives on in gApp.
    emscripten_set_main_loop_arg(&RunFrame, nullptr, 0, false);
    return 0;
}
