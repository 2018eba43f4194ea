// LevelManagerForMenu (level_manager_for_menu.h): the map markers' looks from the stored
// progress.
#include "game/menu/level_manager_for_menu.h"

#include <string>

#include "game/art/names.h"
#include "game/play/stars.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

// The best rating stored for table index `index` on the marker's three stars ("MarkerNStar1"
// .. 3); a level never rated shows none.
void ShowStars(GameObject* marker, int index, PrefStore& prefs) {
    const int stars = prefs.GetInt(StarsKey(index));
    for (int k = 0; k < 3; ++k) {
        Transform* t = marker->transform()->Find(marker->name + "Star" + std::to_string(k + 1));
        if (!t) continue;
        t->gameObject()->SetActive(stars > 0);
        if (auto* img = t->gameObject()->GetComponent<Image>())
            img->sprite = k < stars ? art::sprite::kStar : art::sprite::kStarEmpty;
    }
}

// Shows or hides child `index` of the marker; a marker with fewer children is left as it is.
void SetLook(GameObject* marker, int index, bool shown) {
    if (Transform* child = marker->transform()->GetChild(index))
        child->gameObject()->SetActive(shown);
}

constexpr const char* kStageKey = "Anti_Destroyer";

// Past the table every level is cleared: the markers ahead stand for boards still to be drawn,
// open to play, so they wear the blue of a level to play, not the locked grey of the table's
// levels ahead.
constexpr Color kReplayAheadColour{0.25f, 0.55f, 0.95f, 1};

void PaintLook(GameObject* marker, int index, Color colour) {
    if (Transform* child = marker->transform()->GetChild(index))
        if (auto* r = child->gameObject()->GetComponent<MeshRenderer>()) r->material.color = colour;
}

}  // namespace

int LevelManagerForMenu::StoredCurrentLevel(const PrefStore& prefs) {
    const int stage = prefs.GetInt(kStageKey, 0);
    return stage == 0 || stage == 1 ? prefs.GetInt("_ActiveLevel", 0) : 0;
}

bool LevelManagerForMenu::InReplayStage(const PrefStore& prefs) {
    return prefs.GetInt(kStageKey, 0) == 1;
}

void LevelManagerForMenu::Reflect(ClassBuilder<LevelManagerForMenu>& c) {
    c.Field("Levels", &LevelManagerForMenu::Levels);
    c.Field("currentlevel", &LevelManagerForMenu::currentlevel);
    c.Action("HighlatedLevel", &LevelManagerForMenu::HighlatedLevel);
}

void LevelManagerForMenu::Start() {
    PrefStore& prefs = PrefStore::Current();
    int stage = prefs.GetInt(kStageKey, 0);
    Log::Info("1-----Anti Destroyer Number  " + std::to_string(stage));
    if (stage == 0 || stage == 1) currentlevel = StoredCurrentLevel(prefs);
    // Stored at the end of the frame, once the map camera has read the stage too.
    if (stage == 0 && currentlevel >= 49) switchStage_ = true;

    // A single marker has nothing to lay out against; the scene's looks stand.
    if (Levels.size() < 2) return;
    for (size_t i = 0; i < Levels.size(); ++i) {
        GameObject* marker = Levels[i].get();
        if (!marker) continue;
        bool passed = int(i) < currentlevel;
        SetLook(marker, kHighlightLook, false);
        SetLook(marker, kPassedLook, passed);
        SetLook(marker, kOpenLook, !passed);
        if (stage == 1) PaintLook(marker, kOpenLook, kReplayAheadColour);
        // In the fixed stage marker i is table index i; the replay stage's markers count passes
        // of boards drawn at random, which no stored rating belongs to.
        if (stage == 0) ShowStars(marker, int(i), prefs);
    }
}

void LevelManagerForMenu::LateUpdate() {
    if (!switchStage_) return;
    switchStage_ = false;
    PrefStore& prefs = PrefStore::Current();
    prefs.SetInt(kStageKey, 1);
    Log::Info("2------Anti Destroyer Number  " + std::to_string(prefs.GetInt(kStageKey, 0)));
}

void LevelManagerForMenu::HighlatedLevel() {
    if (currentlevel < 0 || currentlevel >= int(Levels.size())) return;
    GameObject* marker = Levels[size_t(currentlevel)].get();
    if (Log::Missing(marker, "marker of the current level")) return;
    SetLook(marker, kHighlightLook, true);
    SetLook(marker, kPassedLook, false);
    SetLook(marker, kOpenLook, false);
}

}  // namespace offramp::game
