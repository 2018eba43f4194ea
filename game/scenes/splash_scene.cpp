// The splash scene's builder (splash_scene.h): the boot components, the app-wide objects and the
// logo with its loading bar.
#include "game/scenes/splash_scene.h"

#include "game/boot/app_objects.h"
#include "game/boot/splash_components.h"
#include "game/scenes/ui_parts.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

using namespace ui;

namespace {

// Fills the splash scene with the boot components and the screen shown meanwhile. BuildSplashScene
// creates the app-wide objects first, because the boot initializer is handed three of them, then
// adds the frame-rate component and draws the screen last. The screen is a canvas with a title, a
// tagline and a loading bar. Nothing here moves the bar: it starts empty, and its fill image is
// handed to SplashLoadingBar.
void BuildSplashUi(Scene& scene) {
    GameObject* canvas = scene.CreateObject("SplashCanvas");
    auto* screen = canvas->AddComponent<UIRect>();
    screen->anchorMin = {0, 0};
    screen->anchorMax = {1, 1};
    screen->sizeDelta = {0, 0};
    auto* background = canvas->AddComponent<Image>();
    background->color = {0.11f, 0.13f, 0.18f, 1};

    GameObject* logo = Element(scene, "Logo", canvas, {0.5f, 0.62f}, {0, 0}, {900, 220});
    auto* title = logo->AddComponent<Text>();
    title->text = "Offramp";
    title->fontSize = 150;
    title->bold = true;

    GameObject* tagline = Element(scene, "Tagline", canvas, {0.5f, 0.55f}, {0, 0}, {900, 90});
    auto* taglineText = tagline->AddComponent<Text>();
    taglineText->text = "Clear the jam";
    taglineText->fontSize = 56;
    taglineText->color = {0.8f, 0.85f, 0.9f, 1};

    GameObject* bar = Element(scene, "LoadingBar", canvas, {0.5f, 0.2f}, {0, 0}, {760, 48});
    auto* barBack = bar->AddComponent<Image>();
    barBack->color = {0.25f, 0.28f, 0.35f, 1};
    barBack->cornerRadius = 24;
    // The fill is a child of the bar with the same size and centre, so a fill amount of 1 covers
    // the back exactly; change both sizes and corner radii together.
    GameObject* fillObject = Element(scene, "LoadingBarFill", bar, {0.5f, 0.5f}, {0, 0}, {760, 48});
    auto* fill = fillObject->AddComponent<Image>();
    fill->color = {1.0f, 0.78f, 0.2f, 1};
    fill->kind = ImageKind::FilledHorizontal;
    fill->fillAmount = 0;
    fill->cornerRadius = 24;
    bar->AddComponent<SplashLoadingBar>()->fill = fill;

    // Shares the bar's anchor, so the two move together. The label's lower edge is 80 - 35 = 45
    // above the anchor and the bar's upper edge 24, which leaves a gap of 21.
    GameObject* loading = Element(scene, "LoadingLabel", canvas, {0.5f, 0.2f}, {0, 80}, {760, 70});
    auto* loadingText = loading->AddComponent<Text>();
    loadingText->text = "Loading...";
    loadingText->fontSize = 44;
}

}  // namespace

void BuildSplashScene(Scene& scene) {
    // Has to run before the initializer is wired below, which takes its ads, analytics and
    // services pointers from this result.
    AppWideObjects app = CreateAppWideObjects(scene);

    GameObject* boot = scene.CreateObject(SplashScreen_SDKInitializer::kClassName);
    auto* init = boot->AddComponent<SplashScreen_SDKInitializer>();
    init->adsManager = app.ads;
    init->SdkManager = app.analytics;
    init->servicesInit = app.servicesInit;
    scene.CreateObject(FPSLock::kClassName)->AddComponent<FPSLock>();

    BuildSplashUi(scene);
}

void RegisterSplashScene() {
    SceneRegistry::Register(kSplashSceneIndex, "SplashScene", BuildSplashScene);
}

}  // namespace offramp::game
