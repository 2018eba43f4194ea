// The alternative level-map controllers (camera_variants.h) that scene content may use instead of
// CameraMove.
#include "game/menu/camera_variants.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/menu/level_manager_for_menu.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

// The controllers here are independent ways of moving the level map's camera, and two of them
// share one delayed scene load. CameraMove1 and PanZoom read the stored "_ActiveLevel" in Start,
// place the camera at that level's anchor and take drags in Update. Each leaves through its
// LoadScene, which runs LoadAfterLoadingScreen as a coroutine behind a one-shot loading_ flag.
// MenuCamera stores and loads nothing: its Update turns the pointer button into drag phases, and
// its LateUpdate moves the camera.
constexpr int kMenuScene = 1;

// The shortest decimal text that reads back as the same float ("12.5", "-3"), as a log line
// would show the value.
std::string ShortFloat(float v) {
    char buffer[32];
    // Nine significant digits are enough for any finite float, so the last round leaves a usable
    // text even without the break. For 12.5, one and two digits lose the half, and three give
    // "12.5" and stop the loop.
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, double(v));
        if (std::strtof(buffer, nullptr) == v) break;
    }
    return buffer;
}

}  // namespace

Task LoadAfterLoadingScreen(Ref<GameObject> screen, Ref<Image> bar, int sceneNum) {
    co_await WaitForSeconds(1);
    // The references are resolved only after the wait, because the objects may be gone by then. A
    // missing screen or bar skips just its own step, and the load still happens.
    if (GameObject* s = screen.get()) s->SetActive(true);
    if (Image* b = bar.get()) Tweens::FillAmount(b, 1, 0.4f).SetEase(Ease::Linear);
    co_await WaitForSeconds(1);
    SceneManager::LoadScene(sceneNum);
}

// [SECTION] CameraMove1

void CameraMove1::Reflect(ClassBuilder<CameraMove1>& c) {
    ReflectMotion(c);
    c.Field("ldScreen", &CameraMove1::ldScreen);
    c.Field("img", &CameraMove1::img);
    c.Action("moveBack", &CameraMove1::moveBack);
    c.Action("CanDrag", &CameraMove1::CanDrag);
    c.Action("CantDrag", &CameraMove1::CantDrag);
    c.Action("LoadScene", &CameraMove1::LoadScene);
}

void CameraMove1::Start() {
    initialZ = CameraZ();
    temp = PrefStore::Current().GetInt("_ActiveLevel", 0);
    // A stored level of 0 or 1 keeps the camera where the scene put it, and targetZ then takes
    // that z.
    if (temp > 1) {
        float z = 0;
        if (!AnchorZ(temp, z)) return;  // no such anchor: stay, highlight nothing
        targetZ = z;
        SetCameraZ(targetZ);
        HighlightAfter(0.1f, "CameraMove1");
        return;
    }
    HighlightAfter(0.5f, "CameraMove1");
    targetZ = CameraZ();
}

void CameraMove1::Update() {
    DragInput();
    Glide();
}

void CameraMove1::moveBack() {
    // The flag is set once and not cleared here, since the glide ends in a scene load; repeated
    // presses therefore start no second tween.
    if (isMovingBack || temp <= 1) return;
    isMovingBack = true;
    Vec3 p = transform()->position();
    // The tween finishes half a second later, when this component may be destroyed, so the
    // callback holds a Ref it can test instead of a bare this.
    Ref<CameraMove1> self(this);
    Tweens::Move(gameObject(), {p.x, p.y, targetZ}, 0.5f).SetEase(Ease::Linear).OnComplete([self] {
        if (CameraMove1* camera = self.get()) camera->LoadScene(kMenuScene);
    });
}

void CameraMove1::CanDrag() {
    startDrag = true;
}

void CameraMove1::CantDrag() {
    startDrag = false;
}

void CameraMove1::LoadScene(int sceneNum) {
    if (loading_) return;  // one load per opening
    // No code here clears the flag, so the first request wins: later calls during the coroutine's
    // waits are dropped, whatever their sceneNum.
    loading_ = true;
    StartCoroutine(LoadAfterLoadingScreen(ldScreen, img, sceneNum));
}

// [SECTION] PanZoom

void PanZoom::Reflect(ClassBuilder<PanZoom>& c) {
    c.Instance(&PanZoom::instance);
    c.Field("smoothSpeed", &PanZoom::smoothSpeed);
    c.Field("sensitivity", &PanZoom::sensitivity);
    c.Field("touchStart", &PanZoom::touchStart);
    c.Field("holding", &PanZoom::holding);
    c.Field("canDrag", &PanZoom::canDrag);
    c.Field("zTarget", &PanZoom::zTarget);
    c.Field("zoomvalue", &PanZoom::zoomvalue);
    c.Field("minZ", &PanZoom::minZ);
    c.Field("maxZ", &PanZoom::maxZ);
    c.Field("isMovingBack", &PanZoom::isMovingBack);
    c.Field("levelPositions", &PanZoom::levelPositions);
    c.Field("temp", &PanZoom::temp);
    c.Field("LM", &PanZoom::LM);
    c.Field("ldScreen", &PanZoom::ldScreen);
    c.Field("img", &PanZoom::img);
    c.Field("canMove", &PanZoom::canMove);
    c.Action("EnableMovement", &PanZoom::EnableMovement);
    c.Action("CanDrag", &PanZoom::CanDrag);
    c.Action("CantDrag", &PanZoom::CantDrag);
    c.Action("moveBack", &PanZoom::moveBack);
    c.Action("LoadScene", &PanZoom::LoadScene);
}

void PanZoom::Awake() {
    ClaimInstance(instance, this);
}

void PanZoom::Start() {
    Vec3 p = transform()->position();
    // Must be read before SetPosition below, or the opening level's z would become the lower drag
    // limit.
    minZ = p.z;
    temp = PrefStore::Current().GetInt("_ActiveLevel", 1);
    float target = minZ;
    // Usable indices run from 1 to size - 1, so entry 0 is never an anchor. With five entries,
    // level 4 takes the last one and level 5 falls back to index 1 with the camera left at minZ.
    GameObject* anchor = temp > 0 && temp < int(levelPositions.size())
                             ? levelPositions[size_t(temp)].get()
                             : nullptr;
    if (anchor) {
        target = anchor->transform()->position().z;
    } else {
        temp = 1;
    }
    // The target equals the camera's new z, so the first eased frames have no distance to cover.
    zTarget = zoomvalue = target;
    transform()->SetPosition({p.x, p.y, target});
    Log::Info("Loaded Level: " + std::to_string(temp) + ", zTarget: " + ShortFloat(zTarget));
    if (LevelManagerForMenu* markers = LM.get())
        markers->Invoke("HighlatedLevel", 0.1f);
    else
        Log::Warning("PanZoom: no marker set (LM) is set, so no level marker is highlighted");
    Invoke("EnableMovement", 0.2f);
}

void PanZoom::Update() {
    if (!canMove) return;
    Vec2 pointer = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) {
        // Restarting from the press position keeps the gap between two separate touches from
        // counting as drag travel.
        touchStart = {pointer.x, pointer.y, 0};
        holding = true;
    }
    if (Input::GetMouseButton(0) && holding && canDrag) {
        // With sensitivity 0.5, a pointer going from y 300 to 290 adds 5 to the target, which is
        // then held within minZ and maxZ.
        zTarget = Clamp(zTarget + (touchStart.y - pointer.y) * sensitivity, minZ, maxZ);
        // Each frame must add only its own travel; without this step the whole distance since the
        // press would be added again every frame.
        touchStart = {pointer.x, pointer.y, 0};
    }
    if (Input::GetMouseButtonUp(0)) holding = false;

    Vec3 p = transform()->position();
    // At smoothSpeed 5 and a 0.02 s frame the factor is 0.1, so a camera at 0 with target 10 goes
    // to 1, then 1.9. Clamp01 stops a frame longer than 0.2 s from overshooting the target.
    float z = p.z + (zTarget - p.z) * Clamp01(smoothSpeed * Time::deltaTime());
    transform()->SetPosition({p.x, p.y, z});
}

void PanZoom::EnableMovement() {
    canMove = true;
}

void PanZoom::CanDrag() {
    canDrag = true;
}

void PanZoom::CantDrag() {
    canDrag = false;
}

void PanZoom::moveBack() {
    GameObject* anchor = temp > 0 && temp < int(levelPositions.size())
                             ? levelPositions[size_t(temp)].get()
                             : nullptr;
    // A second press during the 0.3 s glide lands here and loads the menu at once. After the glide
    // the flag is clear again, so a press then starts another glide.
    if (isMovingBack || !anchor) {
        LoadScene(kMenuScene);
        return;
    }
    isMovingBack = true;
    zoomvalue = anchor->transform()->position().z;
    Vec3 p = transform()->position();
    Ref<PanZoom> self(this);
    Tweens::Move(gameObject(), {p.x, p.y, zoomvalue}, 0.3f)
        .SetEase(Ease::Linear)
        .OnComplete([self] {
            if (PanZoom* camera = self.get()) camera->isMovingBack = false;
        });
}

void PanZoom::LoadScene(int sceneNum) {
    if (loading_) return;  // one load per opening
    loading_ = true;
    StartCoroutine(LoadAfterLoadingScreen(ldScreen, img, sceneNum));
}

// [SECTION] MenuCamera

void MenuCamera::Reflect(ClassBuilder<MenuCamera>& c) {
    c.Field("origin", &MenuCamera::origin);
    c.Field("difference", &MenuCamera::difference);
    c.Field("mainCamera", &MenuCamera::mainCamera);
    c.Field("dragged", &MenuCamera::dragged);
}

void MenuCamera::Awake() {
    mainCamera = GetComponent<Camera>();
}

void MenuCamera::Update() {
    if (Input::GetMouseButtonDown(0))
        OnDrag(DragPhase::Started);
    else if (Input::GetMouseButton(0))
        OnDrag(DragPhase::Performed);
    else if (Input::GetMouseButtonUp(0))
        OnDrag(DragPhase::Canceled);
}

void MenuCamera::OnDrag(DragPhase phase) {
    // The grabbed point is taken only at the press and stays fixed for the whole drag; LateUpdate
    // measures against it.
    if (phase == DragPhase::Started) origin = PointerInWorld();
    dragged = phase == DragPhase::Started || phase == DragPhase::Performed;
}

void MenuCamera::LateUpdate() {
    if (!dragged) return;
    difference = PointerInWorld() - transform()->position();
    // Solves for the camera position that puts origin back under the pointer. With origin x 5, the
    // camera at 0 and the pointer now over 7, difference is 7 and the camera moves to -2, where
    // the same offset of 7 meets 5 again.
    transform()->SetPosition(origin - difference);
}

Vec3 MenuCamera::PointerInWorld() const {
    Camera* camera = mainCamera.get();
    // Without a camera the pointer counts as the object's own position, so difference is zero and
    // a drag leaves the object where it was at the press.
    if (!camera) return transform()->position();
    Vec2 pointer = Input::mousePosition();
    return camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
}

}  // namespace offramp::game
