// The interface models (ui.h): rectangles, labels, images, buttons and input fields.
#include "platform/ui/ui.h"

#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"

namespace offramp {

// Works out where interface elements sit and turns presses and text edits into calls to game code.
// A rectangle is computed on demand from its ancestors, with no cached layout to refresh. A button
// keeps its listeners beside their descriptions, and a bound action is just a listener that finds
// its target again at each click. The state dumps expose the same fields the game changes.
UIRect::Box UIRect::ScreenBox() const {
    Box parent{0, 0, float(Screen::width()), float(Screen::height())};
    // Ancestors without a UIRect are skipped; the nearest one that has it resolves its own parents
    // by recursion, and the screen serves when none does.
    for (GameObject* p = gameObject()->parent(); p; p = p->parent()) {
        if (auto* r = p->GetComponent<UIRect>()) {
            parent = r->ScreenBox();
            break;
        }
    }
    float ax0 = parent.x + parent.w * anchorMin.x, ax1 = parent.x + parent.w * anchorMax.x;
    float ay0 = parent.y + parent.h * anchorMin.y, ay1 = parent.y + parent.h * anchorMax.y;
    // Equal anchors make sizeDelta the whole size. Anchors 0 and 1 in a 1080 wide parent with
    // sizeDelta -40 give a width of 1040.
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    // Steps back from the pivot to the corner: with the defaults on a 1080 x 1920 screen the pivot
    // is at (540, 960) and the box starts at (490, 910).
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

// Joining the two anchors makes `size` the exact size, and `position` is the offset of the centre
// from the anchor point.
void UIRect::Place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = anchor;
    pivot = {0.5f, 0.5f};
    anchoredPosition = position;
    sizeDelta = size;
}

void Text::DumpState(Json& o) const {
    o["text"] = text;
}

void Image::DumpState(Json& o) const {
    o["sprite"] = sprite;
    o["fillAmount"] = FloatForJson(fillAmount);
}

void Button::AddListener(std::function<void()> fn, std::string description) {
    // Both lists grow together, so an index means the same listener in each.
    listeners_.push_back(std::move(fn));
    descriptions_.push_back(std::move(description));
}

// On failure it logs, returns false and adds no listener.
bool Button::BindAction(Component* target, const std::string& action, std::string argument) {
    if (!target) {
        Log::Error("Button '" + name() + "': no target for action '" + action + "'");
        return false;
    }
    const ActionInfo* a = target->classInfo().FindAction(action);
    if (!a) {
        Log::Error("Button '" + name() + "': " + target->classInfo().name + " has no action '" +
                   action + "'; declare it with Action() in its Reflect");
        return false;
    }
    Ref<Component> ref(target);
    std::string cls = target->classInfo().name;
    AddListener(
        [ref, action, argument, cls] {
            Component* t = ref.get();
            if (!t) return;  // the target went with its object
            // Looked up by name at each click, so the listener stores no pointer to the
            // ActionInfo.
            const ActionInfo* act = t->classInfo().FindAction(action);
            std::string error;
            ActionArgs args;
            // The argument is passed on even when empty; an action of another arity gets none.
            if (act->arity == 1) args.push_back(argument);
            if (!act->invoke(t, args, error)) Log::Error(cls + "." + action + ": " + error);
        },
        cls + "." + action + (argument.empty() ? "" : "(" + argument + ")"));
    return true;
}

void Button::RemoveAllListeners() {
    listeners_.clear();
    descriptions_.clear();
}

bool Button::Click() {
    // The return value reports that the press was taken, so a button without listeners still
    // returns true.
    if (!interactable || !isActiveAndEnabled()) return false;
    // Snapshot: a listener may rebind the button (or load a scene that destroys it).
    auto listeners = listeners_;
    for (auto& fn : listeners) fn();
    return true;
}

void Button::DumpState(Json& o) const {
    o["interactable"] = interactable;
    // A disabled component refuses clicks whatever `interactable` says.
    o["enabled"] = enabled();
    o["onClick"] = descriptions_;
}

std::string InputField::Limited(const std::string& value) const {
    // A limit of zero or less leaves the text whole.
    return characterLimit > 0 ? TruncateUtf16(value, characterLimit) : value;
}

void InputField::SetTextAndSubmit(const std::string& value) {
    // Cut before the callbacks run, so both receive the text as stored at that moment.
    text = Limited(value);
    if (onValueChanged) onValueChanged(text);
    if (onEndEdit) onEndEdit(text);
}

void InputField::DumpState(Json& o) const {
    o["text"] = text;
    o["interactable"] = interactable;
    o["focused"] = focused;
}

// Owned by the image's game object, so Tweens::Cancel on that object stops the fill as well.
TweenHandle Tweens::FillAmount(Image* image, float to, float duration) {
    Ref<Image> r(image);
    return Engine::Current().tweens().AddFloat(
        image->gameObject(), [r] { return r ? r->fillAmount : 0.0f; },
        [r](float v) {
            if (r) r->fillAmount = v;
        },
        to, duration);
}

}  // namespace offramp
