// MarkerClearance: keeps the level markers clear of the menu's bars. The map scrolls under the
// top bar (coins, lives) and the bottom one (the road-progress strip over Play); a marker fades
// out as it nears either and is hidden before it reaches it, so no number, disc or star shows
// between a bar's buttons or under them.
//
// Every frame, after the camera has moved: the marker's top (its number) and its foot (its
// stars) are taken to the screen; the marker's visibility is how far the top stays below the
// lowest lower edge of the `topBar` elements and the foot above the highest upper edge of the
// `bottomBar` ones, over `fadeDistance` reference pixels, 0 to 1. The marker's parts are opaque:
// the visibility becomes the alpha of every mesh, label and image of the marker, and a marker
// at 0 is switched off as a whole (the marker set switches only its looks, the children).
#pragma once

#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp {
class UIRect;
}

namespace offramp::game {

class LevelManagerForMenu;

class MarkerClearance : public Component {
    OFFRAMP_CLASS(MarkerClearance)
   public:
    Ref<LevelManagerForMenu> markers;
    // Elements along the top of the screen: markers stay below them.
    std::vector<Ref<UIRect>> topBar;
    // Elements along the bottom of the screen: markers stay above them.
    std::vector<Ref<UIRect>> bottomBar;
    // Reference pixels over which a marker fades, ending at the bar.
    float fadeDistance = 120;

    // A marker's top and foot, from its position, in world units.
    static constexpr Vec3 kMarkerTop{0, 0.6f, 0};
    static constexpr Vec3 kMarkerFoot{0, 0, -0.75f};

    static void Reflect(ClassBuilder<MarkerClearance>& c);
    void LateUpdate() override;

    // Visibility, 0 to 1, of a marker whose top and foot are at screen heights `top` and `foot`,
    // under a top bar whose lower edge is at `ceiling` and over a bottom bar whose upper edge is
    // at `floor`.
    static float Visibility(float top, float foot, float ceiling, float floor, float fade);
};

}  // namespace offramp::game
