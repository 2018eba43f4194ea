// The rows of settings a player can change wherever the game offers them: the sound, music and
// vibration switches, the paint palette, reduced motion and the larger text, each a button whose
// caption says its state ("Music: On", "Colours: Deutan"). One builder, so the in-level settings
// panel and the map's settings card offer the same choices the same way.
#pragma once

#include <functional>
#include <vector>

namespace offramp {
class Scene;
class GameObject;
}  // namespace offramp

namespace offramp::game::ui {

// How far apart the rows stand, top to bottom.
inline constexpr float kSettingRowStep = 115;

// Builds the six rows on `card` (anchored at its centre), the first at height `top`, one row
// step apart. Returns the refreshes of their captions, which the card runs each time it opens
// (a switch may have changed on the other card). The audio switches reach the scene's audio
// manager when pressed; a new palette repaints the cars of the scene.
std::vector<std::function<void()>> BuildSettingRows(Scene& scene, GameObject* card, float top);

}  // namespace offramp::game::ui
