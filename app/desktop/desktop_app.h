// The desktop game: the windowed front ends' shared set-up (WindowHost: the app, the renderer
// with the game's art, OpenAL, the test-ad overlay) in an SDL window, plus what only the
// desktop has: its command line, the F1 inspector, screenshots and scripted runs that draw as
// they go. The `offramp` program, the render benchmark and the desktop tests all drive this
// one class.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/host/window_host.h"
#include "platform/backends/sdl/sdl.h"

namespace offramp {

struct DesktopOptions {
    std::string dataDir;       // empty = DefaultDataDir()
    std::string culture;       // empty = from the environment
    std::optional<int> level;  // start in the gameplay scene at this table index
    std::string screenshot;    // write a PNG of the window here, then exit
    double after = 0;          // ... this many seconds of game time after the start (or the script)
    std::string script;        // drive the window with a scenario script
    std::string levelsDir;     // level table folder; empty = the content folder
    std::string contentDir;    // content folder (levels/, settings.json); empty = the game's
    int width = 540, height = 960;
    bool hidden = false;  // no visible window (benchmarks)
    bool audio = true;
};

class DesktopApp {
   public:
    explicit DesktopApp(DesktopOptions options);
    ~DesktopApp();

    // Creates the app, the window, the renderer and the audio device; false with the reason.
    bool Start(std::string& error);
    // Runs what the options ask for; returns the process exit code.
    int Run();

    // One frame of `dt` seconds: events, the game, sound, and drawing when what the window
    // would show changed. False when the window was closed.
    bool Frame(double dt);
    // Draws the current state (without advancing the game) and presents nothing; with
    // Redraw::IfChanged only when it differs from the last drawn frame. True when drawn.
    bool Draw(render::Renderer::Redraw redraw = render::Renderer::Redraw::Always);
    // Writes the last drawn frame as a PNG; false with the reason.
    bool WriteScreenshot(const std::string& path, std::string& error);

    AppHost& host() { return windowHost_.app(); }
    render::Renderer& renderer() { return windowHost_.renderer(); }
    sdl::Window& window() { return window_; }

   private:
    bool BootScene(std::string& error);
    bool OverlayPress(Vec2 p);
    void DrawInspector(render::UiPainter& p);
    void OnKey(int key, bool shift);
    void SelectAt(Vec2 p);

    DesktopOptions options_;
    // The window outlives the host: the renderer frees its GL objects while the context exists.
    sdl::Window window_;
    WindowHost windowHost_;
    bool inspector_ = false;
    std::string selected_;
    bool pacing_ = true;
};

// Parses the command line into options; false with a message for a bad or unknown flag.
bool ParseDesktopArgs(int argc, char** argv, DesktopOptions& out, std::string& error, bool& help);
// The --help text.
const char* DesktopUsage();

}  // namespace offramp
