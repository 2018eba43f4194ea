// The set-up the windowed front ends (the desktop window, the web page) share on top of
// AppHost: the reference screen, the renderer with the game's art registered, the OpenAL
// sound, the player's link opener, the frame (game, then sound) and the draw (scene, test-ad
// overlay, the front end's own overlays). Each front end keeps only what its platform owns:
// its window or canvas, its event loop and its events.
//
// Start-up, in this order: StartApp, then (with the GL context current) StartRenderer, then
// StartAudio. Shutdown (or the destructor) undoes it while the context still exists.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/host/app_host.h"
#include "platform/backends/sdl/openal_audio.h"
#include "platform/render/renderer.h"
#include "platform/services/clipboard.h"
#include "platform/services/haptics.h"
#include "platform/services/links.h"

namespace offramp {

// Where the renderer finds the interface font: the baked file, and the fallback bake from the
// TTF files of a folder (none without `bake`: the web page links no baker).
struct FontSource {
    std::string fontFile;
    std::string fontDir;
    render::FontBaker bake = nullptr;
};

class WindowHost {
   public:
    // What long work spread over frames may take of one (Time::workSliceSeconds): half a frame
    // at 60 Hz, the rest left to the game, the drawing and the browser.
    static constexpr double kWorkSliceSeconds = 0.008;

    WindowHost() = default;
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Creates the app and sizes the screen to the reference one (touches arrive in reference
    // pixels whatever the window size, as in the runner); false with the reason.
    bool StartApp(AppOptions options, std::string& error);
    // Links open for real with `opener` (a player's free play) instead of being recorded by the
    // stand-ins; the other services stay. After StartApp.
    void OpenLinksWith(std::unique_ptr<LinkOpener> opener);
    // Shared texts go to the platform's `clipboard` instead of being recorded. After StartApp.
    void CopyTextsWith(std::unique_ptr<Clipboard> clipboard);
    // Vibrations go on to the platform's `device` as well as being recorded. After StartApp.
    void VibrateWith(std::unique_ptr<Haptics> device);
    // Registers the game's art and starts the renderer on the current GL context (`es`: an
    // OpenGL ES or WebGL context) with the font file the build baked (`font.fontFile`; the
    // renderer falls back to baking from `font.fontDir` when one is given); false with the
    // reason.
    bool StartRenderer(render::gl::ProcLoader loader, bool es, const FontSource& font,
                       std::string& error);
    // Opens the sound device; without one the game plays silence, logged once.
    void StartAudio();

    // The game lays its screen out for the window's shape (Screen::ReferenceFor): called with
    // the frame's target before the scene is built and before every frame, so a resized window
    // or a turned phone moves the HUD to its edges and reframes the board.
    void Fit(const render::FrameTarget& target);
    // One frame of `dt` seconds: the game, then the sound it started.
    void Frame(double dt);
    // Draws the scene and the test-ad overlay into `target`, then the front end's `overlays`
    // (drawn with the same painter, in reference pixels). With Redraw::IfChanged a frame that
    // shows the same as the last one drawn is left out: false, and there is nothing to present.
    bool Draw(const render::FrameTarget& target,
              const std::function<void(render::UiPainter&)>& overlays = nullptr,
              render::Renderer::Redraw redraw = render::Renderer::Redraw::Always);
    // A press on the test-ad overlay's controls (close, watch to the end): true when the
    // overlay took it, so it reaches neither the interface nor the scene.
    bool OverlayPress(Vec2 p);

    // The game first, then the renderer (the GL context must still be current), then the sound.
    void Shutdown();

    AppHost& app() { return *app_; }
    render::Renderer& renderer() { return renderer_; }

   private:
    // Installs the stand-ins with the player's own link opener and clipboard where given.
    void InstallServices();

    // The player's link opener outlives the app, whose game code holds the installed services.
    std::unique_ptr<LinkOpener> links_;
    std::unique_ptr<Clipboard> clipboard_;
    std::unique_ptr<Haptics> haptics_;
    std::unique_ptr<AppHost> app_;
    render::Renderer renderer_;
    sdl::OpenALDevice audio_;
};

}  // namespace offramp
