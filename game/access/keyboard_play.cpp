#include "game/access/keyboard_play.h"

#include <cmath>
#include <limits>

#include "game/access/board_words.h"
#include "game/access/player_settings.h"
#include "game/art/names.h"
#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "game/play/level_data.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_input.h"

namespace offramp::game {

namespace {

// The car's box on the reference screen through the main camera.
bool OnScreen(GameObject* car, ScreenRect& out) {
    Camera* cam = Camera::main();
    auto* col = car ? car->GetComponent<BoxCollider>() : nullptr;
    if (!cam || !col) return false;
    physics::Obb box = col->WorldBox();
    out = cam->BoxOnScreen(box.center, box.halfExtents, box.rotation);
    return true;
}

Vec2 Centre(const ScreenRect& r) {
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// A car a finger could tap now: parked, on the board, its collider on (the tutorial and the
// frozen board switch colliders off, and keys reach no more than a finger does).
// The parked car whose box on screen lies nearest `point`, or null.
GameObject* NearestTo(Vec2 point, const std::vector<GameObject*>& cars) {
    GameObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (GameObject* car : cars) {
        ScreenRect r;
        if (!OnScreen(car, r)) continue;
        const Vec2 d = Centre(r) - point;
        if (d.x * d.x + d.y * d.y < bestDistance) {
            bestDistance = d.x * d.x + d.y * d.y;
            best = car;
        }
    }
    return best;
}

bool Parked(GameObject* car) {
    if (!car || !car->activeInHierarchy()) return false;
    auto* wm = car->GetComponent<WaypointManager>();
    auto* col = car->GetComponent<BoxCollider>();
    return wm && !wm->carCollected && !wm->isMoving && !wm->isReturning && col && col->enabled() &&
           col->acceptsTaps;
}

}  // namespace

void KeyboardPlay::Reflect(ClassBuilder<KeyboardPlay>& c) {
    c.Field("ring", &KeyboardPlay::ring);
    c.Field("focusedCar", &KeyboardPlay::focusedCar);
}

std::vector<GameObject*> KeyboardPlay::ParkedCars() {
    std::vector<GameObject*> out;
    if (LevelData* layout = LevelData::Instance.get())
        for (const Ref<GameObject>& car : layout->levelCars)
            if (Parked(car.get())) out.push_back(car.get());
    return out;
}

GameObject* KeyboardPlay::NearestToward(GameObject* from, Vec2 dir) {
    ScreenRect fr;
    if (!OnScreen(from, fr)) return nullptr;
    const Vec2 p = Centre(fr);
    GameObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (GameObject* car : ParkedCars()) {
        ScreenRect r;
        if (car == from || !OnScreen(car, r)) continue;
        const Vec2 d = Centre(r) - p;
        const float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len < 1) continue;
        const float along = (d.x * dir.x + d.y * dir.y) / len;
        // Within 60 degrees of the arrow's way; a car straight ahead beats a nearer one off
        // to the side.
        if (along < 0.5f) continue;
        const float score = len * (2 - along);
        if (score < bestScore) {
            bestScore = score;
            best = car;
        }
    }
    return best;
}

void KeyboardPlay::Start() {
    ApplyPlayerSettings();
}

void KeyboardPlay::Update() {
    for (const KeyPress& k : Input::keysDown()) OnKey(k);
}

void KeyboardPlay::OnKey(const KeyPress& k) {
    // A text field taking typing keeps Space and the arrows for itself.
    if (UIInput::Focused()) {
        if (k.key == Key::Enter) UIInput::Submit();
        if (k.key == Key::Escape) UIInput::ClearFocus();
        if (k.key == Key::Tab) UIInput::FocusNext(k.shift);
        return;
    }
    const bool panelOpen = UIInput::OpenPanel() != nullptr;
    switch (k.key) {
        case Key::Tab:
            UIInput::FocusNext(k.shift);
            return;
        case Key::Left:
        case Key::Right:
        case Key::Up:
        case Key::Down: {
            // Over a panel, or on a screen without cars, the arrows walk the controls.
            const bool back = k.key == Key::Left || k.key == Key::Up;
            if (panelOpen || ParkedCars().empty()) {
                UIInput::FocusNext(back);
                return;
            }
            UIInput::ClearKeyFocus();
            const Vec2 dir = k.key == Key::Left    ? Vec2{-1, 0}
                             : k.key == Key::Right ? Vec2{1, 0}
                             : k.key == Key::Up    ? Vec2{0, 1}
                                                   : Vec2{0, -1};
            MoveCarFocus(dir);
            return;
        }
        case Key::Enter:
        case Key::Space:
            if (UIInput::PressKeyFocus()) return;
            if (panelOpen) return;
            if (!Parked(focusedCar.get())) {
                MoveCarFocus({0, 0});
                return;
            }
            Engine::Current().TapObject(focusedCar.get());
            return;
        case Key::Escape:
            if (Button* cancel = UIInput::CancelButton()) {
                UIInput::ClearKeyFocus();
                cancel->Click();
                return;
            }
            if (panelOpen) return;
            if (GameManager* gm = GameManager::Instance.get())
                if (gm->settingButton)
                    if (auto* pause = gm->settingButton->GetComponent<Button>()) {
                        UIInput::ClearKeyFocus();
                        pause->Click();
                    }
            return;
    }
}

void KeyboardPlay::MoveCarFocus(Vec2 dir) {
    std::vector<GameObject*> cars = ParkedCars();
    if (cars.empty()) {
        focusedCar = {};
        return;
    }
    if (Parked(focusedCar.get()) && (dir.x != 0 || dir.y != 0)) {
        if (GameObject* next = NearestToward(focusedCar.get(), dir)) focusedCar = Ref(next);
        return;
    }
    // No car in focus yet: the one nearest the bottom middle of the board, where a thumb
    // starts.
    GameObject* best = NearestTo({float(Screen::width()) * 0.5f, 0}, cars);
    focusedCar = Ref(best ? best : cars.front());
}

void KeyboardPlay::LateUpdate() {
    // A focused car that drove off hands the focus to the parked car nearest where it stood.
    if (focusedCar && !Parked(focusedCar.get())) {
        ScreenRect was;
        GameObject* next =
            OnScreen(focusedCar.get(), was) ? NearestTo(Centre(was), ParkedCars()) : nullptr;
        focusedCar = Ref(next);
    }
    if (!ring) return;
    ScreenRect r;
    const bool show = focusedCar && !UIInput::OpenPanel() && OnScreen(focusedCar.get(), r);
    ring->SetActive(show);
    if (!show) return;
    const float side = std::max(r.w, r.h) + 40;
    ring->GetComponent<UIRect>()->Place({0, 0}, Centre(r), {side, side});
}

void AddKeyboardPlay(Scene& scene) {
    GameObject* canvas = scene.CreateObject("KeyboardFocus");
    auto* full = canvas->AddComponent<UIRect>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    GameObject* ring = scene.CreateObject("keyboardFocusRing", canvas);
    ring->AddComponent<UIRect>()->Place({0, 0}, {0, 0}, {100, 100});
    auto* picture = ring->AddComponent<Image>();
    picture->sprite = art::sprite::kRing;
    picture->color = {1.0f, 0.85f, 0.1f, 1};
    ring->SetActive(false);
    auto* play = scene.CreateObject(KeyboardPlay::kClassName)->AddComponent<KeyboardPlay>();
    play->ring = ring;
    static int accounts = 0;
    scene.CreateObject(BoardAnnouncer::kClassName)->AddComponent<BoardAnnouncer>()->account =
        ++accounts;
}

}  // namespace offramp::game
