/*
 * Gathers the player's presentation settings, the main camera's position and the current focus
 * into one JSON object. Values are read from live engine and interface state on each call, with
 * nothing cached, so the result describes the moment of the call. A missing camera, focus, car or
 * panel gives null under its key, so the keys stay the same from scene to scene.
 */
#include "game/access/access_state.h"

#include "game/access/board_words.h"
#include "game/access/keyboard_play.h"
#include "game/cars/palettes.h"
#include "platform/core/presentation.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui_input.h"

namespace offramp::game {

namespace {
Json Handle(const GameObject* g) {
    return g ? Json(NameOfObject(g)) : Json(nullptr);
}

// Null when no scene is active or the scene has no KeyboardPlay object.
KeyboardPlay* SceneKeyboard() {
    Scene* s = Engine::Current().activeScene();
    GameObject* g = s ? s->Find(KeyboardPlay::kClassName) : nullptr;
    return g ? g->GetComponent<KeyboardPlay>() : nullptr;
}
}  // namespace

Json AccessDumpSection() {
    Json out = Json::object();
    out["palette"] = PaletteLabel(ChosenPalette());
    out["reducedMotion"] = Presentation::reducedMotion();
    out["textScale"] = FloatForJson(Presentation::textScale());
    // Where the main camera stands: what reduced motion keeps still through a crash.
    Camera* cam = Camera::main();
    out["camera"] = cam ? ToJson(cam->transform()->position()) : Json(nullptr);
    out["focus"] = Handle(UIInput::KeyFocus());
    KeyboardPlay* keys = SceneKeyboard();
    out["car"] = Handle(keys ? keys->focusedCar.get() : nullptr);
    out["openPanel"] = Handle(UIInput::OpenPanel());
    out["mirror"] = MirrorView();
    return out;
}

}  // namespace offramp::game
