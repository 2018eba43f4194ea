// [SECTION] Command line
// [SECTION] Start-up and the frame
// [SECTION] Running: interactive, screenshot, script
// [SECTION] Inspector
#include "app/desktop/desktop_app.h"

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "platform/backends/sdl/sdl_clipboard.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBIW_WINDOWS_UTF8
#include <stb/stb_image_write.h>

#include "app/host/state_dump.h"
#include "app/sim/runner.h"
#include "app/sim/scenario.h"
#include "platform/audio/audio.h"
#include "platform/input/input.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_input.h"

#ifndef OFFRAMP_FONT_DIR
// Used when the build defines no path of its own. Being relative, it is looked up from the working
// directory, so it finds nothing unless the program is started beside its fonts.
#define OFFRAMP_FONT_DIR "fonts"
#endif
#ifndef OFFRAMP_FONT_FILE
#define OFFRAMP_FONT_FILE "offramp-font.bin"
#endif

namespace offramp {

// [SECTION] Command line

const char* DesktopUsage() {
    return "usage: offramp [options]\n"
           "  --data-dir DIR        where progress and settings are kept (default: "
           "~/.local/share/offramp)\n"
           "  --culture NAME        date and time format: invariant, en-US, en-GB, de-DE, fr-FR, "
           "ja-JP\n"
           "  --level N             start in the gameplay scene at level table index N (past the\n"
           "                        tutorial when N > 0)\n"
           "  --screenshot FILE     write a PNG of the window and exit\n"
           "  --after SECONDS       ... after this many seconds of game time (default 0)\n"
           "  --script FILE         drive the window with a scenario script (see "
           "docs/scenarios.md);\n"
           "                        with --screenshot the picture is taken when the script ends\n"
           "  --levels DIR          level table folder (default: the content folder's levels)\n"
           "  --content DIR         content folder: levels/ and settings.json (default: the "
           "game's)\n"
           "  --size WxH            window size in points (default 540x960)\n"
           "  --no-audio            run silent\n"
           "  --help                this text\n"
           "keys: arrows move the focus over the cars, Enter or Space taps the focused car,\n"
           "      Tab / Shift+Tab walk the open panel's buttons, Escape closes it or pauses;\n"
           "      F1 inspector (click an object to select it, Tab / Shift+Tab to step through)\n";
}

namespace {
// Accepts the text only when strtod consumed all of it, so "12x" fails on the leftover x. The
// empty string needs its own test because strtod would stop at once on the terminator and pass it
// as 0. isfinite turns away "inf", "nan" and overflows such as "1e999". `out` may be written even
// when the result is false.
bool ParseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out);
}
}  // namespace

// Fills `o` as it goes, so after a false return it may hold the flags read before the bad one. A
// flag given twice keeps its last value. --help only sets `help` and parsing goes on, so a bad
// flag after it is still an error.
bool ParseDesktopArgs(int argc, char** argv, DesktopOptions& o, std::string& error, bool& help) {
    help = false;
    bool afterGiven = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument as the flag's value and moves `i` past it, so the loop does not
        // read the value as a flag. It takes whatever comes next, even text that starts with
        // dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = a + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (a == "--culture") {
            if (!value(o.culture)) return false;
        } else if (a == "--level") {
            if (!value(v)) return false;
            double n;
            // Reading a double and comparing it with its floor rejects 2.5 yet takes "1e3" as
            // 1000. The 1e6 limit also keeps the cast to int below in range.
            if (!ParseNumber(v, n) || n < 0 || n != std::floor(n) || n > 1e6) {
                error = "--level needs a level table index (0, 1, 2, ...), not '" + v + "'";
                return false;
            }
            o.level = int(n);
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (a == "--after") {
            if (!value(v)) return false;
            // Parses straight into o.after, so the range test reads the value just stored.
            if (!ParseNumber(v, o.after) || o.after < 0 || o.after > 3600) {
                error = "--after needs seconds between 0 and 3600, not '" + v + "'";
                return false;
            }
            afterGiven = true;
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--levels") {
            if (!value(o.levelsDir)) return false;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return false;
        } else if (a == "--size") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0;
            std::istringstream in(v);
            // For "540x960" the stream yields 540, the character x and 960. The lower limits, 90
            // by 160, have the same 9:16 shape as the default window.
            if (!(in >> w >> x >> h) || x != 'x' || w < 90 || h < 160 || w > 8192 || h > 8192) {
                error = "--size needs WIDTHxHEIGHT such as 540x960, not '" + v + "'";
                return false;
            }
            o.width = w;
            o.height = h;
        } else if (a == "--no-audio") {
            o.audio = false;
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return false;
        }
    }
    // Tested after the loop so that --after may come before --screenshot. The separate flag is
    // needed because o.after is 0 by default and could not tell "--after 0" from no --after at
    // all.
    if (afterGiven && o.screenshot.empty()) {
        error = "--after only makes sense with --screenshot FILE";
        return false;
    }
    return true;
}

// [SECTION] Start-up and the frame

namespace {
// The font file the build bakes beside the program, and the fonts the renderer bakes from
// when that file is missing: the installed layout first (next to the program), then the build
// tree's.
FontSource FontFiles() {
    // Begins with the build's paths and replaces each one separately, only when the matching file
    // opens beside the program. An install with the baked file but no fonts folder therefore keeps
    // the build's font folder.
    FontSource font{OFFRAMP_FONT_FILE, OFFRAMP_FONT_DIR, &render::BakeFont};
    char buf[4096];
    // readlink adds no terminator, so one byte is held back for the zero written below. It returns
    // -1 on failure, and then the build's paths stand.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) {
        buf[n] = 0;
        std::string dir(buf);
        // Cuts the program's own name off: "/opt/offramp/offramp" becomes "/opt/offramp".
        dir = dir.substr(0, dir.rfind('/'));
        if (std::ifstream(dir + "/" + render::kFontFileName))
            font.fontFile = dir + "/" + render::kFontFileName;
        if (std::ifstream(dir + "/fonts/DejaVuSans.ttf")) font.fontDir = dir + "/fonts";
    }
    return font;
}
// Step length for scripts and screenshot runs. Game time there advances by this amount per frame
// however long the frame really took.
constexpr double kFixedDt = 1.0 / 60.0;
}  // namespace

DesktopApp::DesktopApp(DesktopOptions options) : options_(std::move(options)) {}

DesktopApp::~DesktopApp() {
    // The game goes before the GL context, the context before SDL.
    windowHost_.Shutdown();
    window_.Close();
}

// The order matters: the app exists before the window, the window's GL context before the
// renderer, and all of them before the first scene loads. Any failure returns at once with `error`
// set, and the destructor then takes down what was already up.
bool DesktopApp::Start(std::string& error) {
    AppOptions ao;
    ao.dataDir = options_.dataDir.empty() ? DefaultDataDir() : options_.dataDir;
    ao.culture = options_.culture;
    ao.levelsDir = options_.levelsDir;
    ao.contentDir = options_.contentDir;
    // A script sees the same wall clock as under offramp-sim, so it plays out the same way
    // in the window; free play runs on the system clock.
    if (!options_.script.empty()) ao.manualClockStart = ManualWallClock::DefaultStart();
    if (!windowHost_.StartApp(std::move(ao), error)) return false;

    sdl::Window::Options wo;
    wo.width = options_.width;
    wo.height = options_.height;
    wo.hidden = options_.hidden;
    if (!window_.Open(wo, error)) return false;
    // Without a display SDL can still draw off screen: fine for screenshots and scripts, but
    // free play would run a game nobody can see.
    bool interactive = options_.screenshot.empty() && options_.script.empty() && !options_.hidden;
    // Can only be asked after Open, when SDL has settled on a video driver.
    if (interactive && (window_.videoDriver() == "offscreen" || window_.videoDriver() == "dummy")) {
        error = "no display to open a window on (video driver '" + window_.videoDriver() +
                "'); set DISPLAY, or use --screenshot FILE to draw off screen";
        return false;
    }
    // A player's links open in the browser; scripted and screenshot runs only record them, so
    // tests never start one.
    if (interactive) {
        windowHost_.OpenLinksWith(CreateSystemLinkOpener());
        windowHost_.CopyTextsWith(std::make_unique<sdl::SdlClipboard>());
    }
    if (!windowHost_.StartRenderer(&sdl::Window::GetProc, window_.isES(), FontFiles(), error))
        return false;
    Log::Info("Renderer: " + window_.glDescription());
    // The handlers capture `this`, so the object has to stay at the same address for as long as
    // the window can call them. OverlayPress's result tells whether the press was used up before
    // the game.
    window_.onPress = [this](Vec2 p) { return OverlayPress(p); };
    window_.onKey = [this](int k, bool shift) { OnKey(k, shift); };
    // Frame draws only on a change, so an uncovered window over an unchanged game would stay
    // unpainted without this.
    window_.onExposed = [this] { renderer().Invalidate(); };

    if (options_.audio) windowHost_.StartAudio();
    // Fitted before the first scene loads, so that scene starts with the real window size instead
    // of waiting for the first Frame.
    windowHost_.Fit(window_.target());
    return BootScene(error);
}

bool DesktopApp::BootScene(std::string& error) {
    if (!options_.script.empty()) return true;  // the script boots what it wants
    // Tests whether the option was given, not its value, so "--level 0" comes in here too instead
    // of going to the splash scene.
    if (options_.level) {
        // The gameplay scene plays the level stored as the active one, as it opens for a
        // player who reached it: past the tutorial, with its number on the counter.
        host().prefs().SetInt("_ActiveLevel", *options_.level);
        // Level 0 leaves the user level and the tutorial mark as the store has them. With "--level
        // 5" both level entries become 5 and the tutorial counts as done.
        if (*options_.level > 0) {
            host().prefs().SetInt("_CurrentUserLevel", *options_.level);
            host().prefs().SetInt("_TutorialCompleted", 1);
        }
        if (!host().engine().LoadSceneNow(2)) {
            error = "the gameplay scene (build index 2) is not part of this build";
            return false;
        }
        return true;
    }
    if (!host().engine().LoadSceneNow(0)) {
        error = "the splash scene (build index 0) is not part of this build";
        return false;
    }
    return true;
}

// Events come first so that input and a new window size count in this same frame. A close request
// is only reported at the end: the frame in which it arrives still runs in full.
bool DesktopApp::Frame(double dt) {
    bool open = window_.PumpEvents();
    windowHost_.Fit(window_.target());
    windowHost_.Frame(dt);
    // A frame that shows what the window already shows is neither drawn nor presented.
    if (Draw(render::Renderer::Redraw::IfChanged)) window_.Swap();
    return open;
}

// The inspector is painted through the callback, on top of the game and within the same frame, so
// screenshots include it when it is open.
bool DesktopApp::Draw(render::Renderer::Redraw redraw) {
    return windowHost_.Draw(
        window_.target(),
        [this](render::UiPainter& p) {
            if (inspector_) DrawInspector(p);
        },
        redraw);
}

bool DesktopApp::WriteScreenshot(const std::string& path, std::string& error) {
    int w = 0, h = 0;
    // Three bytes per pixel with no padding between rows, hence the stride of w * 3 given to the
    // PNG writer.
    std::vector<uint8_t> rgb = renderer().ReadPixels(w, h);
    if (!stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3)) {
        error = "cannot write the screenshot '" + path + "'";
        return false;
    }
    return true;
}

// [SECTION] Running: interactive, screenshot, script

int DesktopApp::Run() {
    using Clock = std::chrono::steady_clock;
    auto shoot = [&]() {
        // Draw once more so the picture shows the state the last frame left.
        Draw();
        std::string error;
        if (!WriteScreenshot(options_.screenshot, error)) {
            std::cerr << "offramp: " << error << "\n";
            return 1;
        }
        // Presented only after the pixels were read, because a swap leaves the content of the back
        // buffer undefined.
        window_.Swap();
        return 0;
    };
    // Runs whole fixed steps until `seconds` is covered; 0 runs none. The small tolerance stops
    // rounding in the summed steps from adding a frame: 0.05 s gives three steps, not four. False
    // means the window was closed on the way.
    auto fixedFor = [&](double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += kFixedDt)
            if (!Frame(kFixedDt)) return false;
        return true;
    };

    if (!options_.script.empty()) {
        std::ifstream in(options_.script);
        if (!in) {
            std::cerr << "offramp: cannot read the script '" << options_.script << "'\n";
            return 2;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        std::vector<ScenarioCommand> cmds;
        std::string error;
        // The whole script is parsed before the first command runs, so a syntax error ends with
        // code 2 and nothing played.
        if (!ParseScenario(ss.str(), cmds, error)) {
            std::cerr << options_.script << ": " << error << "\n";
            return 2;
        }
        ScenarioRunner runner(host(), kFixedDt, std::cout, std::cerr);
        // With a screenshot to take the script runs flat out; otherwise at the pace of the
        // clock, so a person can watch it play.
        bool paced = options_.screenshot.empty();
        bool open = true;
        // Closing the window does not stop the script. From then on `open` stays false and the
        // remaining steps advance the app alone, without events or drawing, so the script still
        // reaches its own result.
        runner.frame = [&](double dt) {
            auto start = Clock::now();
            if (open)
                open = Frame(dt);
            else
                host().Frame(dt);
            // Counted from the start of the step, so work time is included: a 5 ms frame sleeps
            // about 11.7 ms of a 16.7 ms step, and one that overran does not sleep.
            if (paced) std::this_thread::sleep_until(start + std::chrono::duration<double>(dt));
        };
        int rc = runner.Run(cmds);
        // A failed script returns its own code and takes no picture.
        if (rc != kRunOk) return rc;
        if (!options_.screenshot.empty()) {
            if (!fixedFor(options_.after)) return 0;
            return shoot();
        }
        return 0;
    }

    if (!options_.screenshot.empty()) {
        // Fixed steps: the same command line always gives the same picture.
        if (!fixedFor(options_.after)) return 0;
        return shoot();
    }

    auto last = Clock::now();
    for (;;) {
        auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // Caps what one frame may advance. After a stall of 5 s the game moves on by 0.1 s instead
        // of leaping ahead.
        if (!Frame(std::min(dt, 0.1))) break;
        // The game runs at its target rate whether or not a frame was drawn (timers, sound, the
        // lives clock); in between the loop sleeps, woken early by the player's input.
        int fps = Time::targetFrameRate() > 0 ? Time::targetFrameRate() : 60;
        auto due = now + std::chrono::duration<double>(1.0 / fps);
        // `due` is measured from the start of this pass, so the wait is what the frame left over:
        // at 60 fps, 4 ms of work leaves about 12.7 ms.
        window_.WaitEvents(std::chrono::duration<double>(due - Clock::now()).count());
    }
    host().Flush();
    return 0;
}

// [SECTION] Inspector

bool DesktopApp::OverlayPress(Vec2 p) {
    // The host's overlay has first claim on a press. After it an open inspector takes every press,
    // even one that hits no object, so selecting does not also play the game.
    if (windowHost_.OverlayPress(p)) return true;
    if (inspector_) {
        SelectAt(p);
        return true;
    }
    return false;
}

void DesktopApp::OnKey(int key, bool shift) {
    // Handled before anything else because F1 works in both states, opening and closing.
    if (key == SDLK_F1) {
        inspector_ = !inspector_;
        return;
    }
    if (!inspector_) {
        // The game's own keys (game/access/keyboard_play.h); the inspector's win while it is
        // open.
        KeyPress press{Key::Enter, shift};
        switch (key) {
            case SDLK_LEFT:
                press.key = Key::Left;
                break;
            case SDLK_RIGHT:
                press.key = Key::Right;
                break;
            case SDLK_UP:
                press.key = Key::Up;
                break;
            case SDLK_DOWN:
                press.key = Key::Down;
                break;
            case SDLK_RETURN:
            case SDLK_KP_ENTER:
                press.key = Key::Enter;
                break;
            case SDLK_SPACE:
                press.key = Key::Space;
                break;
            case SDLK_TAB:
                press.key = Key::Tab;
                break;
            case SDLK_ESCAPE:
                press.key = Key::Escape;
                break;
            // Keys outside the table are dropped here, so the Key::Enter that `press` starts with
            // is not sent for them.
            default:
                return;
        }
        Input::PushKey(press);
        return;
    }
    // The selection is kept as a name and looked up afresh on each press, so no pointer to a
    // destroyed object is held between frames.
    if (key == SDLK_TAB) {
        auto named = NamedObjects();
        if (named.empty()) return;
        // Ends equal to named.size() when nothing is selected or the selected object is gone; Tab
        // then starts at the first name and Shift+Tab at the last. The size is added before 1 is
        // taken off because size_t cannot go below zero: with 3 names, stepping back from 0 gives
        // (0 + 3 - 1) % 3 = 2.
        size_t i = 0;
        for (; i < named.size(); ++i)
            if (named[i].first == selected_) break;
        if (i == named.size())
            i = shift ? named.size() - 1 : 0;
        else
            i = shift ? (i + named.size() - 1) % named.size() : (i + 1) % named.size();
        selected_ = named[i].first;
    } else if (key == SDLK_ESCAPE) {
        inspector_ = false;
    }
}

// Looks through the interface first and casts a ray into the scene only when nothing there was
// hit, since the interface lies in front.
void DesktopApp::SelectAt(Vec2 p) {
    GameObject* hit = nullptr;
    std::vector<GameObject*> ui = UIInput::DrawOrder();
    // Walks the draw order backwards, so the object drawn last, the topmost, wins. Objects without
    // an image, text or button are passed over; otherwise a bare layout box would hide what can be
    // seen under it.
    for (auto it = ui.rbegin(); it != ui.rend() && !hit; ++it)
        if ((*it)->GetComponent<UIRect>()->ScreenBox().Contains(p) &&
            ((*it)->GetComponent<Image>() || (*it)->GetComponent<Text>() ||
             (*it)->GetComponent<Button>()))
            hit = *it;
    if (!hit) {
        if (Camera* cam = Camera::main()) {
            Ray ray = cam->ScreenPointToRay(p);
            physics::RayHit rh;
            Engine& e = host().engine();
            // The ray reports a physics body, which is traced back to its collider and then to the
            // object. With no collider found, `hit` stays null.
            if (e.physics().Raycast(ray.origin, ray.direction, cam->farClipPlane, rh))
                if (BoxCollider* c = e.ColliderOfBody(rh.body)) hit = c->gameObject();
        }
    }
    // A press on empty space keeps the earlier selection.
    if (!hit) return;
    // Finds the name for the object that was hit. An object not in the list changes nothing.
    for (auto& [name, g] : NamedObjects())
        if (g == hit) selected_ = name;
}

// Positions here grow upwards: the panel spans y 20 to 920, the title sits at 850 and the rows go
// down from 800.
void DesktopApp::DrawInspector(render::UiPainter& p) {
    render::Rect panel{20, 20, 1040, 900};
    p.RoundRect(panel, 30, {0.05f, 0.06f, 0.1f, 0.88f});
    p.RoundRectOutline(panel, 30, 3, {0.4f, 0.7f, 1, 0.6f});
    render::TextOptions h;
    h.size = 40;
    h.bold = true;
    h.align = render::HAlign::Left;
    h.color = {0.55f, 0.8f, 1, 1};
    h.wrap = false;
    h.rich = false;
    // Built anew on each draw, so the panel shows the state of the frame it is drawn over.
    Json dump = BuildStateDump(host());
    std::string title = "Inspector  ·  " + dump["scene"].value("name", std::string("?")) +
                        "  ·  frame " + std::to_string(dump["time"].value("frame", 0));
    p.Text(title, {50, 850, 980, 56}, h);
    render::TextOptions b = h;
    b.size = 30;
    b.bold = false;
    b.color = {0.9f, 0.92f, 0.96f, 1};
    // What the frame on screen cost GL (the inspector's own drawing included).
    const render::RenderStats& rs = renderer().stats();
    std::vector<std::string> lines = {
        std::to_string(rs.drawCalls) + " draw calls  ·  " + std::to_string(rs.stateChanges) +
            " state changes  ·  " + std::to_string(rs.triangles) + " triangles",
        "frames drawn " + std::to_string(renderer().framesDrawn()) + ", left out unchanged " +
            std::to_string(renderer().framesLeftOut()),
        ""};
    // The selected object may have left the scene since it was picked. The hint is shown then, but
    // the name is kept, so the object's state comes back if the name does.
    if (selected_.empty() || !dump["objects"].contains(selected_)) {
        lines.insert(lines.end(), {"Click an object (or press Tab) to see its state.", "",
                                   "F1 or Escape closes the inspector."});
    } else {
        lines.push_back("/objects/" + selected_);
        // The indented JSON is split at its line breaks because each row is drawn as a text of its
        // own.
        std::istringstream in(dump["objects"][selected_].dump(2));
        for (std::string l; std::getline(in, l);) lines.push_back(l);
    }
    float y = 800;
    for (const std::string& l : lines) {
        // Rows are 36 apart, so 21 fit: the last is at 800 - 20 * 36 = 80. A 22nd would be at 44,
        // and the ellipsis takes its place.
        if (y < 50) {
            p.Text("…", {50, y, 980, 36}, b);
            break;
        }
        p.Text(l, {50, y, 980, 36}, b);
        y -= 36;
    }
}

}  // namespace offramp
