// The SDL window (sdl_window.h): the window and its GL context, and mouse, touch and keyboard
// events turned into the engine's pointer events.
#include "platform/backends/sdl/sdl_window.h"

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/runtime/camera.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_input.h"

namespace offramp::sdl {

// Owns an SDL window with its GL context and turns SDL's event queue into pointer, text and key
// input. Open fills `window_` and `context_`, which the other methods share, and Close clears
// them, so the destructor may follow an explicit Close. Mouse and finger events take the same
// path: ToReference maps the position, then `pointers_.Send` passes it on together with `onPress`.
// No size is stored: target() asks SDL for the drawable size at each call, so a resize takes
// effect at the next frame or pointer event.
Window::~Window() {
    Close();
}

bool Window::Open(const Options& o, std::string& error) {
    // On failure both pointers are still null, so a later Close does not quit a subsystem that
    // never started.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError() +
                " (is a display available? under a headless session run with xvfb-run)";
        return false;
    }
    if (const char* d = SDL_GetCurrentVideoDriver()) videoDriver_ = d;
    // SDL passes over a display it cannot reach without a word and draws off screen instead;
    // say so, or a window test that finds no window on a display it was given cannot tell why.
    const char* display = std::getenv("DISPLAY");
    if (display && *display && (videoDriver_ == "offscreen" || videoDriver_ == "dummy"))
        Log::Warning("Window: DISPLAY is " + std::string(display) + " but SDL chose the '" +
                     videoDriver_ +
                     "' video driver: the display refused the connection or is not up yet");
    // With both hints off SDL does not turn a click into a finger event or a touch into a mouse
    // event; otherwise one press could arrive twice, as the mouse and as a finger.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                   (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    // OpenGL ES 2.0 first: the renderer's dialect, and what the web build gets too.
    struct Attempt {
        int profile, major, minor;
        bool es;
    } attempts[] = {{SDL_GL_CONTEXT_PROFILE_ES, 2, 0, true},
                    {SDL_GL_CONTEXT_PROFILE_COMPATIBILITY, 2, 1, false}};
    std::string failures;
    // Each attempt needs its own window, because SDL reads the GL attributes when the window is
    // created. The reset clears what the previous attempt set.
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   o.width, o.height, flags);
        if (!window_) {
            failures += std::string(" window: ") + SDL_GetError() + ";";
            continue;
        }
        context_ = SDL_GL_CreateContext(window_);
        if (context_) {
            es_ = a.es;
            break;
        }
        // The reason is kept before the window is destroyed, since a later SDL call may replace
        // the error text. Nulling `window_` keeps Close from destroying it again.
        failures += std::string(a.es ? " OpenGL ES 2.0: " : " OpenGL 2.1: ") + SDL_GetError() + ";";
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (!context_) {
        error = "cannot create a GL context:" + failures;
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Asks for Swap to wait for the display's vertical refresh.
    SDL_GL_SetSwapInterval(1);
    // Looked up at run time, so this code needs no GL header or direct link to the GL library. The
    // lookup needs the context made current above.
    auto getString =
        reinterpret_cast<const unsigned char* (*)(unsigned)>(SDL_GL_GetProcAddress("glGetString"));
    if (getString) {
        const unsigned char* v = getString(0x1F02);  // GL_VERSION
        const unsigned char* r = getString(0x1F01);  // GL_RENDERER
        glDescription_ = std::string(v ? reinterpret_cast<const char*>(v) : "?") + " on " +
                         (r ? reinterpret_cast<const char*>(r) : "?");
    }
    // SDL may start with text input on. Stopping it matches `textInput_`, which starts false, as
    // PumpEvents calls SDL only when the wanted state changes.
    SDL_StopTextInput();
    return true;
}

void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // Quits the subsystem only if something was open, so a second Close does not release it twice.
    // The context goes before the window it was made for.
    if (context_ || window_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    context_ = nullptr;
    window_ = nullptr;
}

void* Window::GetProc(const char* name) {
    return SDL_GL_GetProcAddress(name);
}

render::FrameTarget Window::target() const {
    int w = 1, h = 1;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return render::FitPortrait(w, h);
}

Vec2 Window::ToReference(float wx, float wy) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    render::FrameTarget t = target();
    // Window points to drawable pixels (high-DPI screens have more pixels than points).
    float px = wx * float(t.drawableWidth) / float(std::max(1, ww));
    float py = wy * float(t.drawableHeight) / float(std::max(1, wh));
    // viewportY counts from the bottom, as in GL, while window positions count from the top. With
    // a drawable 2120 high and a 1920 high viewport at viewportY 100, top is 2120 - 100 - 1920 =
    // 100.
    float top = float(t.drawableHeight - t.viewportY - t.viewportHeight);
    float rx = (px - float(t.viewportX)) / float(t.viewportWidth) * float(t.referenceWidth);
    // Flips the axis: a quarter of the way down the viewport gives (1 - 0.25) * 1920 = 1440.
    // Positions in the letterbox bars are not clamped, so they fall outside the reference range.
    float ry = (1.0f - (py - top) / float(t.viewportHeight)) * float(t.referenceHeight);
    return {rx, ry};
}

bool Window::PumpEvents() {
    // Text entry follows the focus, so the on-screen keyboard (where there is one) and IME
    // appear only while a field is being edited.
    bool wantText = UIInput::Focused() != nullptr;
    if (wantText != textInput_) {
        textInput_ = wantText;
        if (wantText)
            SDL_StartTextInput();
        else
            SDL_StopTextInput();
    }
    SDL_Event ev;
    bool running = true;
    // Drains the whole queue even after SDL_QUIT, so events queued behind it are still handled
    // before false is returned.
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The mouse is always pointer 0, left button only; events SDL made from a touch
                // are dropped because the finger cases handle them.
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                    break;
                pointers_.mouseDown = true;
                pointers_.Send(PointerEvent::Kind::Down, 0,
                               ToReference(float(ev.button.x), float(ev.button.y)), onPress);
                break;
            case SDL_MOUSEMOTION:
                // Motion counts only during a press, so hovering sends nothing.
                if (ev.motion.which == SDL_TOUCH_MOUSEID || !pointers_.mouseDown) break;
                pointers_.Send(PointerEvent::Kind::Move, 0,
                               ToReference(float(ev.motion.x), float(ev.motion.y)), onPress);
                break;
            case SDL_MOUSEBUTTONUP:
                if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                    break;
                pointers_.mouseDown = false;
                pointers_.Send(PointerEvent::Kind::Up, 0,
                               ToReference(float(ev.button.x), float(ev.button.y)), onPress);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                // SDL gives finger positions as fractions of the window, while ToReference takes
                // window points: 0.5 across a 540 wide window becomes 270.
                Vec2 p = ToReference(ev.tfinger.x * float(ww), ev.tfinger.y * float(wh));
                // Only a finger-down passes true here. A negative slot means there is none for
                // this finger, and its event is dropped.
                int slot = pointers_.FingerSlot(ev.tfinger.fingerId, ev.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                if (ev.type == SDL_FINGERDOWN)
                    pointers_.Send(PointerEvent::Kind::Down, slot, p, onPress);
                else if (ev.type == SDL_FINGERMOTION)
                    pointers_.Send(PointerEvent::Kind::Move, slot, p, onPress);
                else {
                    pointers_.Send(PointerEvent::Kind::Up, slot, p, onPress);
                    // Freed only after Up has been sent with this slot number, so a later finger
                    // cannot take it too early.
                    pointers_.ReleaseFinger(slot);
                }
                break;
            }
            case SDL_TEXTINPUT:
                UIInput::TypeText(ev.text.text);
                break;
            case SDL_KEYDOWN: {
                SDL_Keycode k = ev.key.keysym.sym;
                // KMOD_GUI is the Command key on a Mac, so both Ctrl+V and Cmd+V paste. Without a
                // focused field the key goes to `onKey` instead.
                const bool paste = k == SDLK_v && (ev.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0;
                if (UIInput::Focused() && paste) {
                    // A name copied from elsewhere: one line of it, as a one-line field takes.
                    if (char* clip = SDL_GetClipboardText()) {
                        std::string text(clip);
                        SDL_free(clip);
                        // "Ann\r\nBob" becomes "Ann"; without a line break find_first_of returns
                        // npos and substr keeps the whole text.
                        text = text.substr(0, text.find_first_of("\r\n"));
                        UIInput::TypeText(text);
                    }
                } else if (UIInput::Focused() &&
                           (k == SDLK_BACKSPACE || k == SDLK_RETURN || k == SDLK_KP_ENTER)) {
                    if (k == SDLK_BACKSPACE)
                        UIInput::Backspace();
                    else
                        UIInput::Submit();
                } else if (onKey) {
                    // Also reached while a field has focus, for keys other than paste, Backspace
                    // and Enter; a typed letter can thus arrive both here and as SDL_TEXTINPUT.
                    onKey(int(k), (ev.key.keysym.mod & KMOD_SHIFT) != 0);
                }
                break;
            }
            case SDL_WINDOWEVENT:
                switch (ev.window.event) {
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        if (onExposed) onExposed();
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return running;
}

void Window::WaitEvents(double seconds) {
    if (seconds <= 0) return;
    // Rounds up, so a wait of 0.0004 s becomes 1 ms rather than 0, which would return at once and
    // make a waiting loop spin. The null event pointer is what leaves the event in the queue.
    SDL_WaitEventTimeout(nullptr, int(std::ceil(seconds * 1000.0)));
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

}  // namespace offramp::sdl
