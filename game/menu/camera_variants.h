// The alternative level-map controllers. The menu scene places CameraMove; these three are
// kept, built and tested for scenes that want another feel, and no other code refers to them.
//
// - CameraMove1: CameraMove's drag and glide with only the loading screen; it centres on anchor
//   `temp` (not `temp` + 1), its play action glides only from index 2 on, and its level load
//   has no lives check.
// - PanZoom: a pointer drag that sets a target z which the camera eases towards every frame;
//   movement starts 0.2 s after opening, and dragging only after CanDrag.
// - MenuCamera: a grab-the-world drag: the point under the pointer stays under it, on all
//   three axes. Meant for an orthographic camera (a perspective one turns the pointer at depth
//   0 into its own position).
#pragma once

#include <string>
#include <vector>

#include "game/menu/map_drag_camera.h"
#include "platform/runtime/coroutine.h"

namespace offramp {
class Camera;
class Image;
}  // namespace offramp

namespace offramp::game {

class LevelManagerForMenu;

// Loads build index `sceneNum` after the loading screen: wait 1 s, show `screen`, fill `bar`
// over 0.4 s, wait 1 s, load synchronously.
Task LoadAfterLoadingScreen(Ref<GameObject> screen, Ref<Image> bar, int sceneNum);

class CameraMove1 : public MapDragCamera {
    OFFRAMP_CLASS(CameraMove1)
   public:
    // Loading screen and its bar.
    Ref<GameObject> ldScreen;
    Ref<Image> img;

    static void Reflect(ClassBuilder<CameraMove1>& c);

    // Centres on anchor "_ActiveLevel" from index 2 on and asks for the highlight.
    void Start() override;
    // Touch drag, then glide.
    void Update() override;
    // Glides back to the current level and loads the menu again; nothing from index 1 down.
    void moveBack();
    // Allow or stop dragging.
    void CanDrag();
    void CantDrag();
    // Loads build index `sceneNum` after the loading screen; no lives check.
    void LoadScene(int sceneNum);

   private:
    bool loading_ = false;
};

class PanZoom : public Component {
    OFFRAMP_CLASS(PanZoom)
   public:
    static inline Ref<PanZoom> instance;

    // Rate per second of the ease towards the target z.
    float smoothSpeed = 5;
    // World units of target z per pixel of pointer travel.
    float sensitivity = 0.5f;
    // Pointer position at the last processed frame of the drag.
    Vec3 touchStart;
    // The pointer is held since a press this controller saw.
    bool holding = false;
    // Dragging is allowed (CanDrag / CantDrag).
    bool canDrag = false;
    // The z the camera eases towards.
    float zTarget = 0;
    // The z of the current level (the opening target, then the glide back's).
    float zoomvalue = 0;
    // Limits of the target z; `minZ` is the camera's z at opening, `maxZ` scene-set.
    float minZ = 0;
    float maxZ = 0;
    // The glide back to the current level is running.
    bool isMovingBack = false;
    // Anchor objects along the map.
    std::vector<Ref<GameObject>> levelPositions;
    // The level index the map shows.
    int temp = 0;
    // The marker set.
    Ref<LevelManagerForMenu> LM;
    // Loading screen and its bar.
    Ref<GameObject> ldScreen;
    Ref<Image> img;
    // Movement is allowed (0.2 s after opening).
    bool canMove = false;

    static void Reflect(ClassBuilder<PanZoom>& c);

    // Claims `instance` when no live one is set.
    void Awake() override;
    // Centres on anchor "_ActiveLevel" (default 1) and schedules EnableMovement.
    void Start() override;
    // Pointer drag of the target, then the ease towards it.
    void Update() override;
    // Allows movement (a delayed call 0.2 s after opening).
    void EnableMovement();
    // Allow or stop dragging.
    void CanDrag();
    void CantDrag();
    // Glides back to the current level; in every other case loads the menu again.
    void moveBack();
    // Loads build index `sceneNum` after the loading screen; no lives check.
    void LoadScene(int sceneNum);

   private:
    bool loading_ = false;
};

class MenuCamera : public Component {
    OFFRAMP_CLASS(MenuCamera)
   public:
    // World point under the pointer when the drag started.
    Vec3 origin;
    // World point under the pointer minus the camera's position, last frame of the drag.
    Vec3 difference;
    // The camera on the same object, taken when created.
    Ref<Camera> mainCamera;
    // A drag is under way.
    bool dragged = false;

    // Phases of the drag input action.
    enum class DragPhase { Started, Performed, Canceled };

    static void Reflect(ClassBuilder<MenuCamera>& c);

    // Takes the camera of the object.
    void Awake() override;
    // Feeds the drag action from the primary pointer: press starts, hold performs, release
    // cancels.
    void Update() override;
    // After every other frame step: keep the grabbed world point under the pointer.
    void LateUpdate() override;
    // The drag action's callback.
    void OnDrag(DragPhase phase);

   private:
    Vec3 PointerInWorld() const;
};

}  // namespace offramp::game
