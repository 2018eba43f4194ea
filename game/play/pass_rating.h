// PassRating: the rating part of the level-complete card. When the card opens it shows the
// level's number and the moves the pass used, fills one to three stars (GameManager's
// levelStars, from LevelStars) and sends a burst of small stars out from behind them, so a
// pass lands as a moment rather than a dialog.
#pragma once

#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp {
class Text;
class Image;
}  // namespace offramp

namespace offramp::game {

class PassRating : public Component {
    OFFRAMP_CLASS(PassRating)
   public:
    Ref<Text> stats;                     // "Level 13 · 14 moves"
    std::vector<Ref<Image>> stars;       // three, left to right
    std::vector<Ref<GameObject>> burst;  // small stars flying out as the card opens
    float burstReach = 330;              // pixels the burst travels
    float burstSeconds = 0.7f;
    static void Reflect(ClassBuilder<PassRating>& c);
    // The card was shown.
    void OnEnable() override;
};

}  // namespace offramp::game
