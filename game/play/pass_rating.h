// PassRating: the rating part of the level-complete card. When the card opens it shows the
// level's number and the moves the pass used, then the stars it earned (GameManager's
// levelStars, from LevelStars) land one by one in their empty places, each with a chime and a
// little drop from larger, and when the last has landed a burst of small stars flies out
// sideways from behind them, clear of the card's lines of text, so a pass lands as a moment
// rather than a dialog. Everything of it ends: the stars rest at their size, the burst hides.
// Under reduced motion the stars land at their size (same moments, same chimes) and the burst
// is smaller: a third of the sparks, a shorter reach.
#pragma once

#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp {
class Text;
class Image;
}  // namespace offramp

namespace offramp::game {

// Seconds from the card's opening to the first star, between stars, and of each star's drop,
// and how much larger a star starts its drop. The burst's reach and length are PassRating's.
inline constexpr float kStarFirstDelay = 0.35f;
inline constexpr float kStarInterval = 0.35f;
inline constexpr float kStarDropSeconds = 0.22f;
inline constexpr float kStarDropGrowth = 1.7f;

class PassRating : public Component {
    OFFRAMP_CLASS(PassRating)
   public:
    Ref<Text> stats;                     // "Level 13 · 14 moves"
    std::vector<Ref<Image>> stars;       // three, left to right
    std::vector<Ref<GameObject>> burst;  // small stars flying out once the last star landed
    float burstReach = 400;              // pixels the burst travels
    float burstSeconds = 0.7f;
    int starsShown = 0;  // the earned stars that have landed so far
    static void Reflect(ClassBuilder<PassRating>& c);
    // The card was shown: the stars start arriving.
    void OnEnable() override;
    void Update() override;

   private:
    void Burst();
    float elapsed_ = 0;
    int earned_ = 0;
    bool burst_ = true;  // nothing to do until the card opens
};

}  // namespace offramp::game
