// MarkerClearance (marker_clearance.h): the level markers fade out before the menu's bars.
#include "game/menu/marker_clearance.h"

#include <algorithm>

#include "game/menu/level_manager_for_menu.h"
#include "platform/anim/animator.h"
#include "platform/core/math.h"
#include "platform/runtime/camera.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

// Sets the alpha of every mesh, label and image under `marker`, shown or hidden.
void SetMarkerAlpha(GameObject* marker, float alpha) {
    // `true` takes in the looks that are switched off, so one shown later already has the marker's
    // current alpha. Only alpha is written; a tint's red, green and blue stay.
    for (MeshRenderer* r : marker->GetComponentsInChildren<MeshRenderer>(true))
        r->material.color.a = alpha;
    for (Text* t : marker->GetComponentsInChildren<Text>(true)) t->color.a = alpha;
    for (Image* i : marker->GetComponentsInChildren<Image>(true)) i->color.a = alpha;
}

}  // namespace

void MarkerClearance::Reflect(ClassBuilder<MarkerClearance>& c) {
    c.Field("markers", &MarkerClearance::markers);
    c.Field("topBar", &MarkerClearance::topBar);
    c.Field("bottomBar", &MarkerClearance::bottomBar);
    c.Field("fadeDistance", &MarkerClearance::fadeDistance);
}

float MarkerClearance::Visibility(float top, float foot, float ceiling, float floor, float fade) {
    // Without a fade distance the marker is cut off sharply, and the division below never sees
    // zero. Just touching a bar still counts as visible.
    if (fade <= 0) return top <= ceiling && foot >= floor ? 1.0f : 0.0f;
    // The tighter side decides. With fade 120, a top 60 below the ceiling gives 0.5 and a foot 90
    // above the floor gives 0.75, so the result is 0.5.
    return std::min(Clamp01((ceiling - top) / fade), Clamp01((foot - floor) / fade));
}

void MarkerClearance::LateUpdate() {
    LevelManagerForMenu* set = markers.get();
    Camera* camera = Camera::main();
    if (!set || !camera) return;
    // Starts from the screen's own edges, which stand as the limits when a list is empty or its
    // bars are all hidden.
    float ceiling = float(Screen::height()), floor = 0;
    for (const Ref<UIRect>& bar : topBar)
        if (UIRect* r = bar.get(); r && r->gameObject()->activeInHierarchy())
            ceiling = std::min(ceiling, r->ScreenBox().y);
    for (const Ref<UIRect>& bar : bottomBar)
        if (UIRect* r = bar.get(); r && r->gameObject()->activeInHierarchy()) {
            // Screen y grows upwards, so a box's `y` is its lower edge and `y + h` its upper one.
            UIRect::Box box = r->ScreenBox();
            floor = std::max(floor, box.y + box.h);
        }
    for (const Ref<GameObject>& entry : set->Levels) {
        GameObject* marker = entry.get();
        if (!marker) continue;
        const Vec3 at = marker->transform()->position();
        const Vec3 top = camera->WorldToScreenPoint(at + kMarkerTop);
        const Vec3 foot = camera->WorldToScreenPoint(at + kMarkerFoot);
        // Behind the camera a marker is not on the screen at all.
        const float visibility = top.z <= 0 || foot.z <= 0
                                     ? 0.0f
                                     : Visibility(top.y, foot.y, ceiling, floor, fadeDistance);
        // A marker switched off here stays in `Levels` and is measured again next frame, which is
        // how it comes back once it scrolls clear.
        marker->SetActive(visibility > 0);
        SetMarkerAlpha(marker, visibility);
    }
}

}  // namespace offramp::game
