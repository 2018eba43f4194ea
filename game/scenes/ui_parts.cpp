// The shared interface parts (ui_parts.h) the scene builders assemble their screens from.
#include "game/scenes/ui_parts.h"

#include "game/art/names.h"
#include "game/boot/ad_notice.h"
#include "platform/runtime/scene.h"

namespace offramp::game::ui {

// Creates interface objects under a parent the caller gives and returns the new part, so the
// caller can go on adjusting it. Element is the base: Label and MakeButton place their object
// through it and then add what is drawn, and BuildAdNotice puts a plate together from the same
// parts. FullScreen stands apart because it stretches with its parent instead of having a size of
// its own.
GameObject* Element(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                    Vec2 pos, Vec2 size) {
    GameObject* g = scene.CreateObject(name, parent);
    g->AddComponent<UIRect>()->Place(anchor, pos, size);
    return g;
}

GameObject* FullScreen(Scene& scene, const std::string& name, GameObject* parent) {
    GameObject* g = scene.CreateObject(name, parent);
    auto* r = g->AddComponent<UIRect>();
    // Anchors on the parent's opposite corners with no size added make the rectangle follow the
    // parent's size, whatever that is.
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->sizeDelta = {0, 0};
    return g;
}

Image* Picture(GameObject* g, const char* sprite, Color color, float corner) {
    auto* img = g->AddComponent<Image>();
    img->sprite = sprite;
    img->color = color;
    img->cornerRadius = corner;
    return img;
}

Text* Label(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
            Vec2 size, const std::string& text, float fontSize, Color color) {
    GameObject* g = Element(scene, name, parent, anchor, pos, size);
    auto* t = g->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

Button* MakeButton(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                   Vec2 size, const char* sprite, const std::string& caption, float captionSize,
                   Text** captionOut) {
    GameObject* g = Element(scene, name, parent, anchor, pos, size);
    Picture(g, sprite);
    auto* b = g->AddComponent<Button>();
    // With an empty caption no label is made and `captionOut` is left untouched, so a caller that
    // passes it should start its pointer at null.
    if (!caption.empty()) {
        Text* t = Label(scene, name + "Label", g, {0.5f, 0.5f}, {0, 0}, size, caption, captionSize);
        t->bold = true;
        if (captionOut) *captionOut = t;
    }
    return b;
}

void BuildAdNotice(Scene& scene, GameObject* canvas) {
    // Two lines' room: at the larger text the notice wraps rather than shrinks.
    GameObject* plate = Element(scene, "adNotice", canvas, {0.5f, 1}, {0, -430}, {900, 180});
    Picture(plate, art::sprite::kPanelDark, kWhite, 36);
    // The text box is 40 narrower and 20 lower than the plate, which keeps a margin of 20 at the
    // sides and 10 above and below.
    Label(scene, "adNoticeText", plate, {0.5f, 0.5f}, {0, 0}, {860, 160}, kNoAdReadyNotice, 44);
    plate->SetActive(false);
    // The component sits on an object of its own under the canvas, not on the plate, so switching
    // the plate off does not switch off the object that holds the component.
    auto* notice = scene.CreateObject(AdNotice::kClassName, canvas)->AddComponent<AdNotice>();
    notice->plate = plate;
}

}  // namespace offramp::game::ui
