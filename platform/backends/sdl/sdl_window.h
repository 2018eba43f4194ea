// The desktop window backend: an SDL2 window with a GL context, and the translation of mouse,
// touch and keyboard events into the engine's pointer events and the interface's text entry.
//
// The game is laid out for the portrait 1080 x 1920 reference screen. The window may have any
// size (540 x 960 by default, resizable, high-DPI aware); the reference screen is fitted into
// it as the largest 9:16 rectangle (letterboxed), and pointer positions are mapped into
// reference pixels, so a click lands exactly where the headless runner's tap of the same
// object would.
#pragma once

#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/input/pointer_slots.h"
#include "platform/render/renderer.h"

struct SDL_Window;
typedef void* SDL_GLContext;

namespace offramp::sdl {

class Window {
   public:
    struct Options {
        int width = 540, height = 960;
        std::string title = "Offramp";
        bool hidden = false;  // screenshots and tests: draw without showing a window
    };

    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and a GL context: OpenGL ES 2.0 when the system offers one, else
    // desktop OpenGL 2.1. False with the reason when no display or no GL is available.
    bool Open(const Options& options, std::string& error);
    void Close();

    // Handles pending events. Pointer events go to Input::Push in reference pixels (unless
    // onPress takes a press first), keys to the focused text field or onKey. False once the
    // player closed the window.
    bool PumpEvents();
    // Presents the frame.
    void Swap();

    // The drawable and the reference screen's viewport in it.
    render::FrameTarget target() const;
    // Window pixels (origin top left) to reference-screen pixels (origin bottom left).
    Vec2 ToReference(float windowX, float windowY) const;
    bool isES() const { return es_; }
    // SDL's video driver ("x11", "wayland", ...; "offscreen" draws without any display).
    const std::string& videoDriver() const { return videoDriver_; }
    const std::string& glDescription() const { return glDescription_; }

    // Resolves GL functions for the renderer.
    static void* GetProc(const char* name);

    // A press (reference pixels) offered to the app before the game sees it (the test-ad
    // overlay and the inspector); return true to take it.
    std::function<bool(Vec2)> onPress;
    // Keys the app handles (F1, Tab, Escape): SDL key codes.
    std::function<void(int key, bool shift)> onKey;
    // The window's pixels were lost (uncovered, restored, shown again): the next frame must be
    // drawn even when nothing in it changed.
    std::function<void()> onExposed;

    // Sleeps until an event arrives or `seconds` pass, whichever is first; the event stays
    // queued for PumpEvents.
    void WaitEvents(double seconds);

   private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool es_ = false;
    bool textInput_ = false;
    std::string glDescription_;
    std::string videoDriver_;
    PointerSlots pointers_;
};

}  // namespace offramp::sdl
