// The web app (see web_app.h).
//
// [SECTION] Start-up and the frame
// [SECTION] Test hooks
#include "app/web/web_app.h"

#include <emscripten.h>

#include <algorithm>

#include "app/host/state_dump.h"
#include "platform/backends/web/browser_services.h"
#include "platform/core/paths.h"
#include "platform/core/presentation.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp {

// [SECTION] Start-up and the frame

namespace {
// The fast boot's step: long frames, as after a hiccup, so the splash's 8.5 s pass in some 85
// frames; its waits still end in their order, each on the first frame past it.
constexpr double kFastBootDt = 0.1;
// A tab in the background gets no frames; when it comes back the game goes on from where it
// was rather than catching up minutes at once.
constexpr double kLongestFrame = 0.1;
// The splash scene is timed for 8.5 s; a fast boot that has not reached the menu by this much
// game time reports it rather than spinning.
constexpr double kFastBootLimit = 30.0;

// Tells the page how far start-up got: the page's loading screen and the tests read these.
EM_JS(void, offramp_mark, (const char* what), {
    var name = UTF8ToString(what);
    Module['offrampTimings'] = Module['offrampTimings'] || {};
    if (!(name in Module['offrampTimings'])) Module['offrampTimings'][name] = performance.now();
    if (Module['onOfframpMark']) Module['onOfframpMark'](name);
});

// The browser's own wish for less motion (an operating-system setting).
EM_JS(int, offramp_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1
                                                                                              : 0;
});

int ActiveIndex(AppHost& host) {
    Scene* s = host.engine().activeScene();
    return s ? s->buildIndex() : -1;
}
}  // namespace

WebApp::WebApp(WebOptions options) : options_(std::move(options)) {}

WebApp::~WebApp() {
    windowHost_.Shutdown();
    canvas_.Close();
}

bool WebApp::Start(std::string& error) {
    web::InstallAudioUnlock();
    // Reduced motion starts on where the browser asks for it, until the player chooses.
    Presentation::SetSystemPrefersReducedMotion(offramp_prefers_reduced_motion() != 0);
    ContentPaths::SetContentDir(options_.contentDir);

    AppOptions ao;
    // No data folder: progress lives in local storage, and the events file has no place in a
    // browser (the stand-ins keep the events in memory for the state dump).
    ao.storage = std::make_unique<web::LocalStoragePrefStorage>();
    ao.systemClock = std::make_unique<web::BrowserWallClock>();
    ao.culture = web::CultureFromBrowser().Name();
    if (!windowHost_.StartApp(std::move(ao), error)) return false;
    Log::Info("Culture: " + Culture::Current().Name() +
              " (the browser's languages: " + web::BrowserLanguages() + ")");
    // The stand-ins serve everything but the links, which open for real in a new tab, and the
    // shared texts, which go to the share sheet or the clipboard; vibrations are recorded and
    // reach the phone too.
    windowHost_.OpenLinksWith(CreateSystemLinkOpener());
    windowHost_.CopyTextsWith(std::make_unique<web::BrowserClipboard>());
    windowHost_.VibrateWith(std::make_unique<web::BrowserHaptics>());

    if (!canvas_.Open(options_.canvas, error)) return false;
    if (!windowHost_.StartRenderer(&web::Canvas::GetProc, true, {options_.fontFile, "", nullptr},
                                   error))
        return false;
    Log::Info("Renderer: " + canvas_.glDescription());
    offramp_mark("rendererReady");
    canvas_.onPress = [this](Vec2 p) { return windowHost_.OverlayPress(p); };

    windowHost_.StartAudio();
    windowHost_.Fit(canvas_.target());

    // A phone pauses an app it hides; the store is flushed then, as every write that must last
    // is already flushed when it happens.
    web::OnPageHidden([this] { host().Flush(); });
    // Another tab's pass or claim shows here at once, and this tab's next write keeps it.
    web::OnStorageChangedElsewhere([] { PrefStore::Current().TakeOthersWrites(); });

    if (!host().engine().LoadSceneNow(0)) {
        error = "the splash scene (build index 0) is not part of this build";
        return false;
    }
    offramp_mark("started");
    lastFrame_ = emscripten_get_now();
    return true;
}

void WebApp::FastForwardSplash() {
    double t = 0;
    while (ActiveIndex(host()) == 0 && t < kFastBootLimit) {
        host().Frame(kFastBootDt);
        t += kFastBootDt;
    }
    if (ActiveIndex(host()) == 0)
        Log::Error("Fast boot: the splash scene did not open the menu within " +
                   std::to_string(int(kFastBootLimit)) + " s of game time");
}

void WebApp::Frame() {
    double now = emscripten_get_now();
    double dt = std::clamp((now - lastFrame_) / 1000.0, 0.0, kLongestFrame);
    lastFrame_ = now;
    if (options_.fastBoot && ActiveIndex(host()) == 0) {
        FastForwardSplash();
        offramp_mark("splashDone");
        dt = 0;  // the waits are done; this frame only shows their result
    }
    canvas_.FollowSize();
    windowHost_.Fit(canvas_.target());
    textEntry_.TakeInput();
    windowHost_.Frame(dt);
    textEntry_.Follow(canvas_);
    // Left out when it would show what the canvas shows: the browser then composites nothing.
    windowHost_.Draw(canvas_.target(), nullptr, render::Renderer::Redraw::IfChanged);
    if (!menuShown_ && ActiveIndex(host()) == 1) {
        // The menu's first frame is on screen and its buttons take the next touch.
        menuShown_ = true;
        offramp_mark("menuInteractive");
    }
}

// [SECTION] Test hooks

std::string WebApp::StateJson() {
    return BuildStateDump(host()).dump();
}

bool WebApp::Locate(const std::string& name, float& cssX, float& cssY) {
    GameObject* g = FindByDumpName(name);
    if (!g || !g->activeInHierarchy()) return false;
    Vec2 ref;
    if (auto* rect = g->GetComponent<UIRect>()) {
        UIRect::Box b = rect->ScreenBox();
        ref = {b.x + b.w * 0.5f, b.y + b.h * 0.5f};
    } else {
        Camera* cam = Camera::main();
        if (!cam) return false;
        Vec3 world = g->transform()->position();
        if (auto* col = g->GetComponent<BoxCollider>()) world = col->WorldBox().center;
        Vec3 sp = cam->WorldToScreenPoint(world);
        if (sp.z <= 0) return false;
        ref = {sp.x, sp.y};
    }
    Vec2 css = canvas_.FromReference(ref);
    cssX = css.x;
    cssY = css.y;
    return true;
}

}  // namespace offramp
