// The user-interface models the game drives: rectangles, text labels, images, buttons and
// text input fields. Panels are plain objects shown and hidden by their active flag.
//
// Layout is in pixels of the portrait 1080 x 1920 reference screen: each element sits in its
// parent element's rectangle by anchors (0..1 of the parent), a pivot, an anchored position and
// a size. The renderer scales the reference screen to the window; the runner never draws.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/runtime/component.h"
#include "platform/tween/tween.h"

namespace offramp {

// Where an element sits on the reference screen.
class UIRect : public Component {
    OFFRAMP_CLASS(UIRect)
   public:
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;     // pixels from the anchor point to the pivot
    Vec2 sizeDelta{100, 100};  // size, plus the anchors' spread
    // Draw order among siblings follows hierarchy order; this lifts a whole canvas above others.
    int sortingOrder = 0;

    // Rectangle on the reference screen: x, y of the bottom-left corner, then width, height.
    struct Box {
        float x, y, w, h;
        bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    };
    Box ScreenBox() const;
    // Places the element: centre at (x, y) from the parent's bottom-left, given size.
    void Place(Vec2 anchor, Vec2 position, Vec2 size);
};

enum class TextAlign { Left, Center, Right };

// A text label. Rich-text tags (<b>, <color=#..>, <size=..>) are kept in the text as written.
class Text : public Component {
    OFFRAMP_CLASS(Text)
   public:
    std::string text;
    float fontSize = 48;
    Color color{1, 1, 1, 1};
    TextAlign alignment = TextAlign::Center;
    bool bold = false;
    void DumpState(Json& objectJson) const override;
};

enum class ImageKind { Simple, FilledHorizontal, FilledVertical, FilledRadial };

// An image with a named sprite and a fill amount (progress bars, countdowns).
class Image : public Component {
    OFFRAMP_CLASS(Image)
   public:
    std::string sprite;  // a sprite name the renderer knows, or empty for a plain rectangle
    Color color{1, 1, 1, 1};
    ImageKind kind = ImageKind::Simple;
    float fillAmount = 1;
    float cornerRadius = 0;  // pixels; rounded panels and buttons
    void DumpState(Json& objectJson) const override;
};

// A button: clickable while shown and interactable.
class Button : public Component {
    OFFRAMP_CLASS(Button)
   public:
    bool interactable = true;
    // Escape presses it while its panel is the open one: the panel's close or resume button.
    bool cancel = false;

    // Adds a click listener.
    void AddListener(std::function<void()> fn, std::string description = "code");
    // Binds a click to a described action of a component, as a scene control does. An action
    // the class does not declare is reported at once, naming the class and the action.
    bool BindAction(Component* target, const std::string& action, std::string argument = {});
    void RemoveAllListeners();
    // A press: runs the listeners when the button is shown and interactable. Returns whether it
    // was taken.
    bool Click();
    // Pressed look while a finger is on it (renderer).
    bool pressed = false;
    const std::vector<std::string>& bindings() const { return descriptions_; }
    void DumpState(Json& objectJson) const override;

   private:
    std::vector<std::function<void()>> listeners_;
    std::vector<std::string> descriptions_;
};

// A one-line text input field.
class InputField : public Component {
    OFFRAMP_CLASS(InputField)
   public:
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // in UTF-16 units, as a browser's field counts; 0 = no limit
    bool interactable = true;
    bool focused = false;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;
    // Enter (a phone keyboard's "Done"), before the edit ends.
    std::function<void(const std::string&)> onSubmit;
    // `value` cut to the character limit.
    std::string Limited(const std::string& value) const;
    // Replaces the text as typing would (limit applied), then ends the edit.
    void SetTextAndSubmit(const std::string& value);
    void DumpState(Json& objectJson) const override;
};

namespace Tweens {
// The fill amount of an image.
TweenHandle FillAmount(Image* image, float to, float duration);
}  // namespace Tweens

}  // namespace offramp

// The module's other public header (press routing); ui.h is the module's umbrella.
#include "platform/ui/ui_input.h"  // IWYU pragma: export
