// The browser backend's canvas: a WebGL 1 context for the renderer, and the page's touches and
// mouse turned into the engine's pointer events.
//
// The game is laid out for the portrait 1080 x 1920 reference screen. The page sizes the canvas
// (letterboxed to portrait on wide screens); the canvas keeps its drawing buffer at the CSS size
// times the device pixel ratio, so text stays sharp on a phone, and the reference screen is
// fitted into it as the largest 9:16 rectangle. Touch and mouse positions are mapped into
// reference pixels (origin bottom left), so a touch lands exactly where the headless runner's tap
// of the same object would.
#pragma once

#include <emscripten/html5.h>

#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/input/pointer_slots.h"
#include "platform/render/renderer.h"

namespace offramp::web {

class Canvas {
   public:
    Canvas() = default;
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Creates the WebGL 1 context on the canvas matching `selector` ("#canvas") and starts
    // listening to its touches and the mouse. False with the reason when the browser offers no
    // WebGL.
    bool Open(const std::string& selector, std::string& error);
    // Stops listening and destroys the context.
    void Close();

    // Matches the drawing buffer to the canvas's CSS size times the device pixel ratio. Once per
    // frame, before drawing: rotation, resizes and zoom all change it.
    void FollowSize();
    // The drawing buffer and the reference screen's viewport in it.
    render::FrameTarget target() const;
    // Canvas CSS pixels (origin top left) to reference-screen pixels (origin bottom left).
    Vec2 ToReference(double cssX, double cssY) const;
    // Reference-screen pixels to canvas CSS pixels (origin top left); the inverse of ToReference.
    Vec2 FromReference(Vec2 reference) const;
    // "WebGL 1.0 (OpenGL ES 2.0 Chromium) on <renderer>", for the log.
    const std::string& glDescription() const { return glDescription_; }

    // Resolves GL functions for the renderer, from the functions Emscripten links.
    static void* GetProc(const char* name);

    // A press (reference pixels) offered to the app before the game sees it (the test-ad
    // overlay); return true to take it.
    std::function<bool(Vec2)> onPress;

   private:
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    // The game's keys (arrows, Enter, Space, Tab, Escape) while no control of the page holds
    // the focus: the screen-reader mirror's buttons and text fields keep theirs.
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);

    std::string selector_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    std::string glDescription_;
    double cssLeft_ = 0, cssTop_ = 0, cssWidth_ = 1, cssHeight_ = 1;  // the canvas on the page
    int bufferWidth_ = 1, bufferHeight_ = 1;
    PointerSlots pointers_;
};

}  // namespace offramp::web
