// The interface parts every scene builder assembles its screens from: elements placed on the
// reference screen, pictures, labels, buttons with a caption. One set, so a panel built for the
// menu and one built for a level look and behave alike.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/ui/ui.h"

namespace offramp {
class Scene;
class GameObject;
}  // namespace offramp

namespace offramp::game::ui {

inline constexpr Color kWhite{1, 1, 1, 1};
// Dark text for light cards.
inline constexpr Color kInk{0.16f, 0.18f, 0.24f, 1};
// Notices that answer a press on a panel (not enough coins) draw over every panel, under the
// loading screen (30).
inline constexpr int kNoticeSortingOrder = 25;

// A UI element under `parent`, centred at `pos` (pixels from the parent's anchor point).
GameObject* Element(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                    Vec2 pos, Vec2 size);
// A rectangle that fills its parent.
GameObject* FullScreen(Scene& scene, const std::string& name, GameObject* parent);
// An image on `g`.
Image* Picture(GameObject* g, const char* sprite, Color color = kWhite, float corner = 0);
// A text element.
Text* Label(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
            Vec2 size, const std::string& text, float fontSize, Color color = kWhite);
// A button with its sprite and, unless `caption` is empty, a bold caption ("<name>Label").
Button* MakeButton(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor, Vec2 pos,
                   Vec2 size, const char* sprite, const std::string& caption, float captionSize,
                   Text** captionOut = nullptr);

// The "no video ready" notice (AdNotice) on `canvas`: a plate near the top, hidden.
void BuildAdNotice(Scene& scene, GameObject* canvas);

}  // namespace offramp::game::ui
