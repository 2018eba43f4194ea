// The failure screens' controls and art (outcome_ui.h).
#include "game/scenes/outcome_ui.h"

#include <string>

#include "game/art/names.h"
#include "game/hazards/level_manager.h"
#include "game/play/game_manager.h"
#include "game/scenes/ui_parts.h"
#include "platform/core/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

using namespace ui;

namespace {

// Builds the button as an image with an icon and a caption as its children, both named from
// `name`: "pedReplayButton" gets "pedReplayButtonIcon" and "pedReplayButtonLabel". The returned
// button does nothing until the caller binds an action.
Button* CaptionButton(Scene& scene, const std::string& name, GameObject* parent, Vec2 pos,
                      const char* sprite, const char* icon, const std::string& caption) {
    GameObject* g = Element(scene, name, parent, {0.5f, 0}, pos, {360, 140});
    g->AddComponent<Image>()->sprite = sprite;
    Element(scene, name + "Icon", g, {0, 0.5f}, {70, 0}, {80, 80})->AddComponent<Image>()->sprite =
        icon;
    auto* label =
        Element(scene, name + "Label", g, {0.5f, 0.5f}, {30, 0}, {260, 120})->AddComponent<Text>();
    label->text = caption;
    label->fontSize = 50;
    label->bold = true;
    return g->AddComponent<Button>();
}

// The card of a screen built by the outcome screens' builder, which names it after the screen.
GameObject* CardOf(Scene& scene, const Ref<GameObject>& screen) {
    // The card is found by name alone, so "SignalCanvas" leads to "SignalCanvasCard"; renaming
    // either object breaks the link. An unset screen gives null, which Art and WaysOut accept by
    // adding nothing.
    return screen ? scene.Find(screen->name + "Card") : nullptr;
}

void Art(Scene& scene, GameObject* card, const char* sprite) {
    if (!card) return;
    Element(scene, card->name + "Art", card, {0.5f, 0.5f}, {0, 165}, {150, 150})
        ->AddComponent<Image>()
        ->sprite = sprite;
}

// `prefix` keeps the object names of the two screens apart. Both buttons hang from the card's
// bottom centre at x 200 and -200: centres 400 apart and 360 wide, they leave a gap of 40.
void WaysOut(Scene& scene, GameObject* card, const std::string& prefix, GameManager& gm) {
    if (!card) return;
    // The pause flag goes first: it is what lets the replay reload the level.
    Button* replay = CaptionButton(scene, prefix + "ReplayButton", card, {200, 120},
                                   art::sprite::kButtonGreen, art::sprite::kReplay, "Retry");
    replay->BindAction(&gm, "IsPauseAction");
    replay->BindAction(&gm, "Replaying");
    // The argument is passed as text; "1" is the menu's build index (kMenuBuildIndex).
    CaptionButton(scene, prefix + "HomeButton", card, {-200, 120}, art::sprite::kButtonBlue,
                  art::sprite::kHome, "Home")
        ->BindAction(&gm, "GotoHome", "1");
}

}  // namespace

// Needs the cards built and the three canvas fields set beforehand, since a screen without its
// card is passed over silently.
void BuildFailureScreenControls(Scene& scene, LevelManager& lm, GameManager& gm) {
    Art(scene, CardOf(scene, lm.MovesLooseCanvas), art::sprite::kNoMoves);
    GameObject* ped = CardOf(scene, lm.PedestrainCanvas);
    Art(scene, ped, art::sprite::kPedestrianHit);
    WaysOut(scene, ped, "ped", gm);
    GameObject* signal = CardOf(scene, lm.SignalCanvas);
    Art(scene, signal, art::sprite::kRedLight);
    WaysOut(scene, signal, "signal", gm);
}

}  // namespace offramp::game
