// CoinFlight: the coin a car earns as it leaves the board flies from where it left up to the
// level's coin chip in the HUD, on a curve, and the chip swells for a moment as it lands, so
// the player sees what the car paid and where it went. The count itself changes when the car
// leaves (GameManager); the flight shows it.
//
// It lives on a screen-filling element of the HUD with a few coin images it reuses: a coin
// still in the air when the next car leaves flies on, and the next one takes a free image (or
// the oldest one, when a jam of cars leaves at once). Every flight ends: the images are hidden
// again and the chip is back to its size. The length, curve and sizes are the constants below.
// Under reduced motion a coin flies straight, arrives in a share of the time and waits hidden
// on the chip for the rest, and the chip does not swell: the flights keep their length.
#pragma once

#include <vector>

#include "platform/core/math.h"
#include "platform/runtime/game_object.h"

namespace offramp::game {

// Seconds from the car to the chip, how far (reference pixels) the curve bows to the side, the
// coin's size, and the chip's swell: how long and how much larger at its largest.
inline constexpr float kCoinFlightSeconds = 0.6f;
inline constexpr float kCoinFlightBow = 180.0f;
inline constexpr float kCoinFlightSize = 86.0f;
inline constexpr float kCoinLandingSeconds = 0.25f;
inline constexpr float kCoinLandingGrowth = 1.3f;

class CoinFlight : public Component {
    OFFRAMP_CLASS(CoinFlight)
   public:
    static inline Ref<CoinFlight> Instance;
    Ref<GameObject> counter;             // the chip the coins fly to
    std::vector<Ref<GameObject>> coins;  // the images, hidden between flights
    int launched = 0;                    // coins sent this level
    int landed = 0;                      // coins that reached the chip
    static void Reflect(ClassBuilder<CoinFlight>& c);
    void Awake() override;
    // Sends a coin from the world point `from` (seen through the main camera) to the chip.
    void Launch(Vec3 from);
    void Update() override;

   private:
    struct Flight {
        size_t coin;
        Vec2 from;
        float elapsed;
    };
    Vec2 Target() const;
    void Land();
    std::vector<Flight> flights_;
    float landing_ = -1;  // seconds into the chip's swell, -1 when still
};

}  // namespace offramp::game
