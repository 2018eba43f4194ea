#include "game/access/access_state.h"

#include "game/access/keyboard_play.h"
#include "game/cars/palettes.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui_input.h"

namespace offramp::game {

namespace {
Json Handle(const GameObject* g) {
    return g ? Json(NameOfObject(g)) : Json(nullptr);
}

KeyboardPlay* SceneKeyboard() {
    Scene* s = Engine::Current().activeScene();
    GameObject* g = s ? s->Find(KeyboardPlay::kClassName) : nullptr;
    return g ? g->GetComponent<KeyboardPlay>() : nullptr;
}
}  // namespace

Json AccessDumpSection() {
    Json out = Json::object();
    out["palette"] = PaletteLabel(ChosenPalette());
    out["focus"] = Handle(UIInput::KeyFocus());
    KeyboardPlay* keys = SceneKeyboard();
    out["car"] = Handle(keys ? keys->focusedCar.get() : nullptr);
    out["openPanel"] = Handle(UIInput::OpenPanel());
    return out;
}

}  // namespace offramp::game
