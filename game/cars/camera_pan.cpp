// CameraPan (camera_pan.h): the intro zoom blocks taps, eases the camera in, then frees the taps
// and starts the level's introductions.
#include "game/cars/camera_pan.h"

#include "game/hazards/level_manager.h"
#include "game/play/game_manager.h"
#include "platform/core/log.h"
#include "platform/tween/tween.h"

namespace offramp::game {

void CameraPan::Reflect(ClassBuilder<CameraPan>& c) {
    c.Field("cameraToZoom", &CameraPan::cameraToZoom);
    c.Field("fromOrthoSize", &CameraPan::fromOrthoSize);
    c.Field("duration", &CameraPan::duration);
    c.Field("fromFOV", &CameraPan::fromFOV);
    c.Action("OnIntroZoomComplete", &CameraPan::OnIntroZoomComplete);
}

void CameraPan::OnEnable() {
    if (GameManager* gm = GameManager::Instance.get()) gm->noCarMove = true;
    cameraToZoom = GetComponent<Camera>();
    if (Camera* cam = cameraToZoom.get()) {
        fromOrthoSize = cam->orthographicSize - 0.5f;
        if (cam->orthographic) {
            const float to = cam->orthographicSize;
            cam->orthographicSize = fromOrthoSize;
            Tweens::OrthographicSize(cam, to, duration).SetEase(Ease::Linear);
        } else {
            const float to = cam->fieldOfView;
            cam->fieldOfView = fromFOV;
            Tweens::FieldOfView(cam, to, duration).SetEase(Ease::Linear);
        }
    }
    // Taps come back after a fixed second, however long the zoom itself runs.
    Invoke("OnIntroZoomComplete", 1.0f);
}

void CameraPan::Reframe(float authoredOrthoSize) {
    Camera* cam = cameraToZoom.get();
    if (!cam || !cam->orthographic) return;
    Tweens::Cancel(cam->gameObject());
    if (zoomOver_) {
        cam->orthographicSize = authoredOrthoSize;
        return;
    }
    fromOrthoSize = authoredOrthoSize - 0.5f;
    cam->orthographicSize = fromOrthoSize;
    Tweens::OrthographicSize(cam, authoredOrthoSize, duration).SetEase(Ease::Linear);
}

void CameraPan::OnIntroZoomComplete() {
    zoomOver_ = true;
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    // An introduction shown at level start (the flying car's, the hint's) keeps the board
    // waiting for its OK, which releases the taps; without one they come back now.
    LevelManager* lm = LevelManager::Instance.get();
    if (!lm || !lm->IntroductionUp()) {
        gm->noCarMove = false;
        Log::Info(std::to_string(gm->currentLevel));
    }
    gm->StartCoroutine(gm->HintsWithDelay());
}

}  // namespace offramp::game
