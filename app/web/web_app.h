// The game in a browser tab: the windowed front ends' shared set-up (WindowHost: the app, the
// renderer with the game's art, Emscripten's OpenAL, the test-ad overlay) on a WebGL canvas,
// with the preference store in local storage and the browser's language as the culture, plus
// what only the page has: the hooks the browser tests read the game through, and a test-only
// fast boot.
//
// The browser owns the loop: main() starts the app and hands Frame() to
// emscripten_set_main_loop, which calls it once per display refresh.
#pragma once

#include <memory>
#include <string>

#include "app/host/window_host.h"
#include "platform/backends/web/web.h"

namespace offramp {

struct WebOptions {
    std::string canvas = "#canvas";
    // Where the page's file system holds the content (level table, settings) and the baked
    // font; the build preloads them there. No TTF fonts ship: the page has no fallback bake.
    std::string contentDir = "/content";
    std::string fontFile = "/offramp-font.bin";
    // Test-only (?fast-boot in the address): the splash scene's waits run at once, so a test
    // can time the page load and the start-up up to the menu without the 8.5 s the splash is
    // timed for. The boot sequence itself runs unchanged, in its order.
    bool fastBoot = false;
};

class WebApp {
   public:
    explicit WebApp(WebOptions options);
    ~WebApp();

    // Creates the app, the WebGL canvas, the renderer and the sound, and loads the splash
    // scene; false with the reason (which the page shows).
    bool Start(std::string& error);
    // One browser frame: the game advanced by the real time since the last one, sound, drawing.
    void Frame();

    // The state dump as JSON text (tests).
    std::string StateJson();
    // Where the named object (a dump name) is on the page, in CSS pixels from the canvas's top
    // left: an interface element's centre, else its collider's (or position's) projection
    // through the main camera. False when the object is missing, hidden or behind the camera.
    bool Locate(const std::string& name, float& cssX, float& cssY);
    // A reference-screen point (origin bottom left) in CSS pixels from the canvas's top left:
    // for what has no object, such as the test-ad overlay's controls.
    Vec2 ReferenceToCss(Vec2 reference) const { return canvas_.FromReference(reference); }

    AppHost& host() { return windowHost_.app(); }

   private:
    void FastForwardSplash();

    WebOptions options_;
    // The canvas outlives the host: the renderer frees its GL objects while the context exists.
    web::Canvas canvas_;
    web::TextEntry textEntry_;
    WindowHost windowHost_;
    double lastFrame_ = 0;
    bool menuShown_ = false;
};

}  // namespace offramp
