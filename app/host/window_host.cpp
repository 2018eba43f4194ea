// The windowed front ends' shared set-up (window_host.h).
#include "app/host/window_host.h"

#include "game/art/art.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/render/test_ad_overlay.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/time.h"

namespace offramp {

WindowHost::~WindowHost() {
    Shutdown();
}

// On failure app_ keeps the failed host, so app() can still be dereferenced but the host is not
// ok.
bool WindowHost::StartApp(AppOptions options, std::string& error) {
    app_ = std::make_unique<AppHost>(std::move(options));
    if (!app_->ok()) {
        error = app_->error();
        return false;
    }
    // This size holds only until the first Fit, which replaces it with the frame target's
    // reference size.
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    Time::SetWorkSliceSeconds(kWorkSliceSeconds);
    return true;
}

void WindowHost::OpenLinksWith(std::unique_ptr<LinkOpener> opener) {
    links_ = std::move(opener);
    InstallServices();
}

void WindowHost::CopyTextsWith(std::unique_ptr<Clipboard> clipboard) {
    clipboard_ = std::move(clipboard);
    InstallServices();
}

// Needs no InstallServices: the recorder stays the installed service and passes cues on through a
// raw pointer, so haptics_ has to keep the device alive.
void WindowHost::VibrateWith(std::unique_ptr<Haptics> device) {
    haptics_ = std::move(device);
    app_->services().haptics().PassTo(haptics_.get());
}

// Each call starts from the app's own bundle and reapplies both overrides, so setting the
// clipboard after the link opener keeps the opener. The bundle holds raw pointers into links_ and
// clipboard_.
void WindowHost::InstallServices() {
    Services bundle = app_->services().Bundle();
    if (links_) bundle.links = links_.get();
    if (clipboard_) bundle.clipboard = clipboard_.get();
    Services::Install(bundle);
}

bool WindowHost::StartRenderer(render::gl::ProcLoader loader, bool es, const FontSource& font,
                               std::string& error) {
    game::art::RegisterGameArt(renderer_.art());
    render::Renderer::Options ro;
    ro.es = es;
    ro.fontFile = font.fontFile;
    ro.fontDir = font.fontDir;
    ro.bake = font.bake;
    return renderer_.Init(loader, ro, error);
}

void WindowHost::StartAudio() {
    std::string why;
    if (audio_.Open(why))
        AudioDevice::SetCurrent(&audio_);
    else
        Log::Info("Audio: " + why + "; playing silence");
}

void WindowHost::Fit(const render::FrameTarget& target) {
    Screen::SetSize(target.referenceWidth, target.referenceHeight);
}

// Updates whichever device is current, not audio_ directly, so the call also holds when StartAudio
// could not open one.
void WindowHost::Frame(double dt) {
    app_->Frame(dt);
    AudioDevice::Current().Update();
}

bool WindowHost::Draw(const render::FrameTarget& target,
                      const std::function<void(render::UiPainter&)>& overlays,
                      render::Renderer::Redraw redraw) {
    renderer_.Begin(target, redraw);
    renderer_.DrawScene();
    render::DrawTestAdOverlay(renderer_.overlay(), app_->services().network());
    if (overlays) overlays(renderer_.overlay());
    return renderer_.End();
}

bool WindowHost::OverlayPress(Vec2 p) {
    return render::PressTestAdOverlay(app_->services().network(), p);
}

// The device is detached before the app goes, so game teardown no longer reaches audio_ as the
// current one. The destructor calls this again after an explicit Shutdown, so each step must bear
// repeating. After it, app() has nothing to return.
void WindowHost::Shutdown() {
    AudioDevice::SetCurrent(nullptr);
    app_.reset();
    renderer_.Shutdown();
}

}  // namespace offramp
