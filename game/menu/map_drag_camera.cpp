// The shared drag and glide of the level-map cameras (map_drag_camera.h).
#include "game/menu/map_drag_camera.h"

#include <cmath>
#include <string>

#include "game/menu/level_manager_for_menu.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/runtime/time.h"

namespace offramp::game {

// Works on touch 0 alone, one phase per frame. Clearing `startDrag` in mid-drag also leaves the
// end of that touch unread, so `isDragging` stays set and Glide does nothing until a later touch
// ends.
void MapDragCamera::DragInput() {
    if (Input::touchCount() <= 0 || !startDrag) return;
    const Touch& touch = Input::GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            // Catches a map still gliding, and lets a tap that never moves end without a glide.
            velocityZ = 0;
            dragOrigin = touch.position;
            isDragging = true;
            break;
        case TouchPhase::Moved: {
            // `dragOrigin` is reset on each move, so this is one frame's travel: 20 pixels up at
            // `dragSpeed` 0.1 and a 0.02 s frame gives -0.04.
            float step = -(touch.position.y - dragOrigin.y) * dragSpeed * Time::deltaTime();
            newZ = ClampToMap(CameraZ() + step);
            SetCameraZ(newZ);
            velocityZ = step;
            dragOrigin = touch.position;
            break;
        }
        case TouchPhase::Ended:
            isDragging = false;
            break;
        case TouchPhase::Stationary:
        case TouchPhase::Canceled:
            // A cancelled touch leaves `isDragging` set: no glide until a later touch ends.
            break;
    }
}

void MapDragCamera::Glide() {
    if (isDragging || std::fabs(velocityZ) <= kGlideStopSpeed) return;
    // At damping 5 and a 0.02 s frame a tenth is lost: 0.5 becomes 0.45. Clamp01 stops a long
    // frame from carrying the speed past zero into reverse.
    velocityZ = velocityZ + (0 - velocityZ) * Clamp01(inertiaDamping * Time::deltaTime());
    newZ = ClampToMap(CameraZ() + velocityZ);
    SetCameraZ(newZ);
}

float MapDragCamera::ClampToMap(float z) const {
    if (z > maxZ) z = maxZ;
    if (z < initialZ) z = initialZ;
    return z;
}

float MapDragCamera::CameraZ() const {
    return transform()->position().z;
}

void MapDragCamera::SetCameraZ(float z) {
    Vec3 p = transform()->position();
    transform()->SetPosition({p.x, p.y, z});
}

// On false `z` is left untouched, so the caller's value stands.
bool MapDragCamera::AnchorZ(int index, float& z) const {
    if (index < 0 || index >= int(levelPositions.size())) return false;
    GameObject* anchor = levelPositions[size_t(index)].get();
    if (!anchor) return false;
    z = anchor->transform()->position().z;
    return true;
}

void MapDragCamera::HighlightAfter(float delay, const char* owner) {
    LevelManagerForMenu* markers = LM.get();
    if (!markers) {
        Log::Warning(std::string(owner) +
                     ": no marker set (LM) is set, so no level marker is highlighted; point LM "
                     "at the scene's LevelManagerForMenu");
        return;
    }
    // Invoked by name: the string must match the action that LevelManagerForMenu::Reflect
    // registers.
    markers->Invoke("HighlatedLevel", delay);
}

}  // namespace offramp::game
