// Interface presses (ui_input.h): the element under a press, clicks on lift, and the focused
// field.
#include "platform/ui/ui_input.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/ui.h"

namespace offramp {

namespace {
Ref<InputField> gFocused;
// The control the keyboard walks to with Tab.
Ref<GameObject> gKeyFocus;
// The button under a finger that is still down: it clicks when that finger lifts on it, and
// lets go when the finger drags away (a drag that starts on a map marker scrolls the map).
Ref<Button> gPressed;
int gPressedFinger = -1;
Vec2 gPressedAt;
bool gPressedLive = false;
double gReleasedAt = 0;
constexpr float kDragSlop = 40;  // reference pixels a finger may wander and still click

double Now() {
    return Engine::Current().clock().realtimeSinceStartup;
}

void Collect(GameObject* g, int inherited, std::vector<std::pair<GameObject*, int>>& out) {
    if (!g->activeSelf()) return;
    int order = inherited;
    if (auto* r = g->GetComponent<UIRect>()) {
        if (r->enabled()) {
            if (r->sortingOrder != 0) order = r->sortingOrder;
            out.push_back({g, order});
        }
    }
    for (GameObject* c : g->children()) Collect(c, order, out);
}

void FinishEdit(InputField* f) {
    f->focused = false;
    if (f->onEndEdit) f->onEndEdit(f->text);
}
}  // namespace

std::vector<GameObject*> UIInput::DrawOrder() {
    std::vector<std::pair<GameObject*, int>> all;
    for (Scene* s : Engine::Current().liveScenes())
        for (GameObject* root : s->roots()) Collect(root, 0, all);
    std::stable_sort(all.begin(), all.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<GameObject*> out;
    out.reserve(all.size());
    for (const auto& [g, o] : all) out.push_back(g);
    return out;
}

GameObject* UIInput::PressTargetAt(Vec2 point) {
    std::vector<GameObject*> order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        if (!g->GetComponent<UIRect>()->ScreenBox().Contains(point)) continue;
        if (auto* f = g->GetComponent<InputField>();
            f && f->isActiveAndEnabled() && f->interactable)
            return g;
        if (auto* b = g->GetComponent<Button>(); b && b->isActiveAndEnabled()) return g;
    }
    return nullptr;
}

bool UIInput::HandlePress(Vec2 point) {
    GameObject* g = PressTargetAt(point);
    if (auto* f = g ? g->GetComponent<InputField>() : nullptr;
        f && f->isActiveAndEnabled() && f->interactable) {
        Focus(f);
        return true;
    }
    if (auto* b = g ? g->GetComponent<Button>() : nullptr) {
        if (gFocused) {
            FinishEdit(gFocused.get());
            gFocused = {};
        }
        if (!b->interactable) return true;  // a disabled button still lies over the board
        if (gPressed) gPressed->pressed = false;
        b->pressed = true;
        gPressed = Ref<Button>(b);
        gPressedAt = point;
        gPressedLive = true;
        gPressedFinger = -1;
        // The finger that pressed: the touch at the press point (a press and its release
        // can arrive in the same frame, so its phase may already be Ended).
        for (const Touch& t : Engine::Current().input().touches)
            if (t.position == point && gPressedFinger < 0) gPressedFinger = t.fingerId;
        return true;
    }
    if (gFocused) {
        FinishEdit(gFocused.get());
        gFocused = {};
    }
    return false;
}

void UIInput::Update() {
    Button* b = gPressed.get();
    if (!b) {
        gPressedLive = false;
        return;
    }
    if (gPressedLive) {
        const Touch* finger = nullptr;
        for (const Touch& t : Engine::Current().input().touches)
            if (t.fingerId == gPressedFinger) finger = &t;
        bool click = false, done = false;
        if (!finger) {
            done = true;  // the finger is gone without a release we saw
        } else if ((finger->position - gPressedAt).Magnitude() > kDragSlop ||
                   finger->phase == TouchPhase::Canceled) {
            done = true;  // dragged away: a scroll, not a click
        } else if (finger->phase == TouchPhase::Ended) {
            done = true;
            UIRect* r = b->GetComponent<UIRect>();
            click = r && r->ScreenBox().Contains(finger->position);
        }
        if (done) {
            gPressedLive = false;
            gReleasedAt = Now();
            if (click) b->Click();  // may load a scene or rebind the button
        }
        return;
    }
    // Keep the pressed look a moment after the release, so a quick click is seen.
    if (Now() - gReleasedAt > 0.08) {
        if (Button* still = gPressed.get()) still->pressed = false;
        gPressed = {};
    }
}

InputField* UIInput::Focused() {
    InputField* f = gFocused.get();
    if (f && (!f->isActiveAndEnabled() || !f->focused)) {
        gFocused = {};
        return nullptr;
    }
    return f;
}

void UIInput::Focus(InputField* f) {
    if (!f || gFocused.get() == f) return;
    if (InputField* before = gFocused.get()) FinishEdit(before);
    f->focused = true;
    gFocused = Ref<InputField>(f);
}

void UIInput::TypeText(const std::string& utf8) {
    InputField* f = Focused();
    if (!f || !f->interactable) return;
    // The limit counts UTF-16 units, as a browser's field does: ten letters of any script.
    std::string next = f->Limited(f->text + utf8);
    if (next == f->text) return;
    f->text = next;
    if (f->onValueChanged) f->onValueChanged(f->text);
}

std::string UIInput::ReplaceText(const std::string& utf8) {
    InputField* f = Focused();
    if (!f || !f->interactable) return f ? f->text : std::string();
    std::string next = f->Limited(utf8);
    if (next != f->text) {
        f->text = next;
        if (f->onValueChanged) f->onValueChanged(f->text);
    }
    return f->text;
}

void UIInput::Backspace() {
    InputField* f = Focused();
    if (!f || f->text.empty()) return;
    size_t i = f->text.size() - 1;
    while (i > 0 && (uint8_t(f->text[i]) & 0xC0) == 0x80) --i;
    f->text.resize(i);
    if (f->onValueChanged) f->onValueChanged(f->text);
}

void UIInput::Submit() {
    InputField* f = Focused();
    if (!f) return;
    gFocused = {};
    if (f->onSubmit) f->onSubmit(f->text);
    FinishEdit(f);
}

void UIInput::EndEdit() {
    InputField* f = Focused();
    if (!f) return;
    gFocused = {};
    FinishEdit(f);
}

void UIInput::ClearFocus() {
    if (InputField* f = gFocused.get()) f->focused = false;
    gFocused = {};
}

// [SECTION] Keyboard focus ---------------------------------------------------------------------

namespace {
bool Focusable(GameObject* g) {
    if (auto* b = g->GetComponent<Button>()) return b->isActiveAndEnabled() && b->interactable;
    if (auto* f = g->GetComponent<InputField>()) return f->isActiveAndEnabled() && f->interactable;
    return false;
}

}  // namespace

GameObject* UIInput::OpenPanel() {
    std::vector<GameObject*> order = DrawOrder();
    const float w = float(Screen::width()), h = float(Screen::height());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* img = (*it)->GetComponent<Image>();
        if (!img || !img->isActiveAndEnabled()) continue;
        UIRect::Box b = (*it)->GetComponent<UIRect>()->ScreenBox();
        if (b.x <= 1 && b.y <= 1 && b.x + b.w >= w - 1 && b.y + b.h >= h - 1) return *it;
    }
    return nullptr;
}

std::vector<GameObject*> UIInput::FocusableControls() {
    GameObject* panel = OpenPanel();
    std::vector<GameObject*> out;
    std::vector<GameObject*> order = DrawOrder();
    // With a panel open, only what is drawn over its backdrop is in reach.
    bool over = panel == nullptr;
    for (GameObject* g : order) {
        if (g == panel) over = true;
        if (over && Focusable(g)) out.push_back(g);
    }
    std::stable_sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
        UIRect::Box ba = a->GetComponent<UIRect>()->ScreenBox();
        UIRect::Box bb = b->GetComponent<UIRect>()->ScreenBox();
        const float ya = ba.y + ba.h * 0.5f, yb = bb.y + bb.h * 0.5f;
        // One row while the centres lie within half a button of each other.
        if (std::abs(ya - yb) > std::min(ba.h, bb.h) * 0.5f) return ya > yb;
        return ba.x < bb.x;
    });
    return out;
}

GameObject* UIInput::KeyFocus() {
    if (gKeyFocus && !(gKeyFocus->activeInHierarchy() && Focusable(gKeyFocus.get())))
        gKeyFocus = {};
    return gKeyFocus.get();
}

GameObject* UIInput::FocusNext(bool backwards) {
    std::vector<GameObject*> walk = FocusableControls();
    if (walk.empty()) {
        gKeyFocus = {};
        return nullptr;
    }
    auto at = std::find(walk.begin(), walk.end(), KeyFocus());
    size_t i = 0;
    if (at == walk.end())
        i = backwards ? walk.size() - 1 : 0;
    else
        i = size_t(at - walk.begin());
    if (at != walk.end())
        i = backwards ? (i + walk.size() - 1) % walk.size() : (i + 1) % walk.size();
    gKeyFocus = Ref<GameObject>(walk[i]);
    return walk[i];
}

void UIInput::ClearKeyFocus() {
    gKeyFocus = {};
}

bool UIInput::PressKeyFocus() {
    GameObject* g = KeyFocus();
    if (!g) return false;
    if (auto* f = g->GetComponent<InputField>()) {
        Focus(f);
        return true;
    }
    EndEdit();
    if (auto* b = g->GetComponent<Button>()) b->Click();
    return true;
}

Button* UIInput::CancelButton() {
    for (GameObject* g : FocusableControls())
        if (auto* b = g->GetComponent<Button>(); b && b->cancel) return b;
    return nullptr;
}

}  // namespace offramp
