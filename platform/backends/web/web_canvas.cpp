// The WebGL canvas and its touch and mouse events (see web_canvas.h).
//
// The real GL entry points, which Emscripten implements on WebGL. The renderer reaches them
// through the table in GetProc rather than emscripten_webgl_get_proc_address, which would link
// the JavaScript of every GL function. First, before gl_api.h asks for the header without them.
#define GL_GLES_PROTOTYPES 1
#include "platform/backends/web/web_canvas.h"

#include <GLES2/gl2.h>
#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "platform/input/input.h"
#include "platform/runtime/camera.h"

namespace offramp::web {

namespace {

// The canvas's box on the page (CSS pixels) and the device pixel ratio.
// JavaScript: the C++ formatter would break it ("===" to "== =").
// clang-format off
EM_JS(void, offramp_canvas_box, (const char* selector, double* out), {
    var c = document.querySelector(UTF8ToString(selector));
    var r = c ? c.getBoundingClientRect() : {left: 0, top: 0, width: 1, height: 1};
    HEAPF64[(out >> 3) + 0] = r.left;
    HEAPF64[(out >> 3) + 1] = r.top;
    HEAPF64[(out >> 3) + 2] = r.width;
    HEAPF64[(out >> 3) + 3] = r.height;
    HEAPF64[(out >> 3) + 4] = window.devicePixelRatio || 1;
});

// Whether a key belongs to the game: no control of the page (a mirror button, a text field)
// holds the focus.
EM_JS(int, offramp_key_for_game, (), {
    var a = document.activeElement;
    return (!a || a === document.body || a === document.documentElement ||
            a === Module['canvas']) ? 1 : 0;
});
// clang-format on

}  // namespace

Canvas::~Canvas() {
    Close();
}

bool Canvas::Open(const std::string& selector, std::string& error) {
    selector_ = selector;
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;  // the letterbox is the page's, not blended with it
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_TRUE;
    attrs.premultipliedAlpha = EM_FALSE;
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    // The renderer is plain WebGL 1 (16-bit indices, no derivatives, no float textures):
    // asking the browser for every extension it has costs tens of milliseconds of start-up on a
    // slow phone and buys nothing.
    attrs.enableExtensionsByDefault = EM_FALSE;
    context_ = emscripten_webgl_create_context(selector_.c_str(), &attrs);
    if (context_ <= 0) {
        error = "this browser offers no WebGL (emscripten_webgl_create_context returned " +
                std::to_string(int(context_)) +
                "); turn on hardware acceleration or try another browser";
        context_ = 0;
        return false;
    }
    if (emscripten_webgl_make_context_current(context_) != EMSCRIPTEN_RESULT_SUCCESS) {
        error = "cannot make the WebGL context current";
        Close();
        return false;
    }
    auto str = [](GLenum name) {
        const GLubyte* s = ::glGetString(name);
        return std::string(s ? reinterpret_cast<const char*>(s) : "?");
    };
    glDescription_ = str(GL_VERSION) + " on " + str(GL_RENDERER);

    // Touches on the canvas; the mouse goes down on the canvas but moves and comes up anywhere,
    // so a drag that leaves the canvas still ends. Returning true stops the browser's own
    // handling: no scrolling, no zoom, no mouse events synthesised from touches (which would
    // press twice).
    const char* c = selector_.c_str();
    emscripten_set_touchstart_callback(c, this, EM_TRUE, &Canvas::OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, &Canvas::OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, &Canvas::OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, &Canvas::OnTouch);
    emscripten_set_mousedown_callback(c, this, EM_TRUE, &Canvas::OnMouse);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                      &Canvas::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE,
                                    &Canvas::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &Canvas::OnKey);
    FollowSize();
    return true;
}

void Canvas::Close() {
    if (!context_) return;
    const char* c = selector_.c_str();
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_webgl_destroy_context(context_);
    context_ = 0;
}

void Canvas::FollowSize() {
    double box[5];
    offramp_canvas_box(selector_.c_str(), box);
    cssLeft_ = box[0];
    cssTop_ = box[1];
    cssWidth_ = std::max(1.0, box[2]);
    cssHeight_ = std::max(1.0, box[3]);
    // Capped so a desktop monitor at a high zoom does not ask for a buffer beyond what WebGL
    // implementations allow.
    double ratio = std::clamp(box[4], 0.5, 4.0);
    int w = std::clamp(int(cssWidth_ * ratio + 0.5), 1, 4096);
    int h = std::clamp(int(cssHeight_ * ratio + 0.5), 1, 4096);
    if (w != bufferWidth_ || h != bufferHeight_) {
        emscripten_set_canvas_element_size(selector_.c_str(), w, h);
        bufferWidth_ = w;
        bufferHeight_ = h;
    }
}

render::FrameTarget Canvas::target() const {
    return render::FitPortrait(bufferWidth_, bufferHeight_);
}

Vec2 Canvas::ToReference(double cssX, double cssY) const {
    render::FrameTarget t = target();
    // CSS pixels to drawing-buffer pixels, then into the 9:16 viewport (GL's origin is bottom
    // left).
    double px = cssX * double(t.drawableWidth) / cssWidth_;
    double py = cssY * double(t.drawableHeight) / cssHeight_;
    double top = double(t.drawableHeight - t.viewportY - t.viewportHeight);
    double rx = (px - double(t.viewportX)) / double(t.viewportWidth) * double(t.referenceWidth);
    double ry = (1.0 - (py - top) / double(t.viewportHeight)) * double(t.referenceHeight);
    return {float(rx), float(ry)};
}

Vec2 Canvas::FromReference(Vec2 r) const {
    render::FrameTarget t = target();
    double top = double(t.drawableHeight - t.viewportY - t.viewportHeight);
    double px =
        double(t.viewportX) + double(r.x) / double(t.referenceWidth) * double(t.viewportWidth);
    double py = top + (1.0 - double(r.y) / double(t.referenceHeight)) * double(t.viewportHeight);
    return {float(px * cssWidth_ / double(t.drawableWidth)),
            float(py * cssHeight_ / double(t.drawableHeight))};
}

EM_BOOL Canvas::OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (!offramp_key_for_game()) return EM_FALSE;
    static const std::pair<const char*, Key> keys[] = {
        {"ArrowLeft", Key::Left}, {"ArrowRight", Key::Right}, {"ArrowUp", Key::Up},
        {"ArrowDown", Key::Down}, {"Enter", Key::Enter},      {" ", Key::Space},
        {"Tab", Key::Tab},        {"Escape", Key::Escape},
    };
    for (const auto& [name, key] : keys)
        if (std::strcmp(e->key, name) == 0) {
            Input::PushKey({key, e->shiftKey != 0});
            return EM_TRUE;  // no page scroll, no browser focus move
        }
    return EM_FALSE;
}

EM_BOOL Canvas::OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    auto* self = static_cast<Canvas*>(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        if (!t.isChanged) continue;
        Vec2 p = self->ToReference(double(t.clientX) - self->cssLeft_,
                                   double(t.clientY) - self->cssTop_);
        bool down = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        int slot = self->pointers_.FingerSlot(t.identifier, down);
        if (slot < 0) continue;
        if (down) {
            self->pointers_.Send(PointerEvent::Kind::Down, slot, p, self->onPress);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            self->pointers_.Send(PointerEvent::Kind::Move, slot, p, self->onPress);
        } else {
            self->pointers_.Send(type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? PointerEvent::Kind::Cancel
                                                                      : PointerEvent::Kind::Up,
                                 slot, p, self->onPress);
            self->pointers_.ReleaseFinger(slot);
        }
    }
    return EM_TRUE;
}

EM_BOOL Canvas::OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    auto* self = static_cast<Canvas*>(user);
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    Vec2 p =
        self->ToReference(double(e->clientX) - self->cssLeft_, double(e->clientY) - self->cssTop_);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (self->pointers_.FingerHoldsPrimary())
                return EM_TRUE;  // a finger holds the primary pointer
            self->pointers_.mouseDown = true;
            self->pointers_.Send(PointerEvent::Kind::Down, 0, p, self->onPress);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (!self->pointers_.mouseDown) return EM_FALSE;
            self->pointers_.Send(PointerEvent::Kind::Move, 0, p, self->onPress);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!self->pointers_.mouseDown) return EM_FALSE;
            self->pointers_.mouseDown = false;
            self->pointers_.Send(PointerEvent::Kind::Up, 0, p, self->onPress);
            return EM_TRUE;
        default:
            return EM_FALSE;
    }
}

void* Canvas::GetProc(const char* name) {
    struct Entry {
        const char* name;
        void* fn;
    };
    // Every function the renderer loads (gl_api.h), bound to the linked implementation.
#define OFFRAMP_GL_ENTRY(type, fname) {#fname, reinterpret_cast<void*>(&::fname)},
    static const Entry table[] = {OFFRAMP_GL_FUNCTIONS(OFFRAMP_GL_ENTRY)};
#undef OFFRAMP_GL_ENTRY
    for (const Entry& e : table)
        if (std::strcmp(e.name, name) == 0) return e.fn;
    return nullptr;
}

}  // namespace offramp::web
