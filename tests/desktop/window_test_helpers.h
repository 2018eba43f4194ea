// What the window tests share: whether a real display can be opened, and a mouse click sent
// through SDL's event queue at a point of the reference screen, the way a player's would.
#pragma once

#include <SDL.h>

#include <cmath>
#include <string>

#include "app/desktop/desktop_app.h"

namespace offramp::testing {

// False without a display: SDL then falls back to drivers that open no window, which the app
// refuses for free play.
inline bool DisplayAvailable() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool real = driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return real;
}

// Window pixels (top-left origin) of a reference-screen point (bottom-left origin).
inline void ReferenceToWindow(DesktopApp& app, Vec2 ref, int& wx, int& wy) {
    render::FrameTarget t = app.window().target();
    wx = int(
        std::lround(float(t.viewportX) + ref.x / float(t.referenceWidth) * float(t.viewportWidth)));
    wy = int(std::lround(float(t.drawableHeight - t.viewportY - t.viewportHeight) +
                         (1 - ref.y / float(t.referenceHeight)) * float(t.viewportHeight)));
}

// A left click at window pixels: the button goes down in one frame and up in the next.
inline void ClickWindow(DesktopApp& app, int wx, int wy) {
    for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = wx;
        e.button.y = wy;
        SDL_PushEvent(&e);
        app.Frame(1.0 / 60.0);
    }
}

}  // namespace offramp::testing
