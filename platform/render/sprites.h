// The catalogue of interface sprites: the names scene builders put in `Image::sprite`.
//
// Sprites are drawn by our own code from shapes and the font's symbols (ui_draw.cpp), so they
// stay sharp at any window size. An image draws its sprite inside its rectangle, tinted by
// `Image::color` (white keeps the sprite's own colours), cut by `fillAmount` for the filled
// kinds. An empty sprite name draws a plain rectangle in the image's colour with its
// `cornerRadius`; an unknown name draws the same and is logged once.
//
// An Image (or Text) on an object without a UIRect is a world-space sprite: a camera-facing
// square of 1 unit per 100 reference pixels at scale 1, centred on the object (the traffic
// light's countdown sits above the light this way, at a local scale of 0.01 to 0.015).
#pragma once

#include <string_view>
#include <vector>

namespace offramp::render {

namespace sprite {
// [Panels and buttons] rounded, shaded shapes that fill their rectangle.
inline constexpr const char* kPanel = "panel";           // cream card with a soft shadow
inline constexpr const char* kPanelDark = "panel_dark";  // translucent dark card (HUD)
inline constexpr const char* kRibbon = "ribbon";         // title ribbon across a panel
inline constexpr const char* kButtonGreen = "button_green";
inline constexpr const char* kButtonBlue = "button_blue";
inline constexpr const char* kButtonRed = "button_red";
inline constexpr const char* kButtonYellow = "button_yellow";
inline constexpr const char* kButtonGrey = "button_grey";
inline constexpr const char* kButtonRound = "button_round";  // round icon button (blue)
inline constexpr const char* kDim = "dim";                   // full-screen dark veil behind popups
inline constexpr const char* kBar = "bar";                   // progress bar trough
inline constexpr const char* kBarFill = "bar_fill";          // progress bar fill (use fillAmount)
inline constexpr const char* kCircle = "circle";             // filled circle
inline constexpr const char* kRing = "ring";                 // ring (radial countdowns)

// [Icons] square symbols, drawn to fit the shorter side of the rectangle.
inline constexpr const char* kCoin = "coin";
inline constexpr const char* kHeart = "heart";
inline constexpr const char* kStar = "star";
inline constexpr const char* kStarEmpty = "star_empty";
inline constexpr const char* kLock = "lock";
inline constexpr const char* kPlay = "play";
inline constexpr const char* kPause = "pause";
inline constexpr const char* kSettings = "settings";
inline constexpr const char* kHome = "home";
inline constexpr const char* kReplay = "replay";
inline constexpr const char* kNext = "next";
inline constexpr const char* kClose = "close";
inline constexpr const char* kCheck = "check";
inline constexpr const char* kPlus = "plus";
inline constexpr const char* kHint = "hint";  // light bulb
inline constexpr const char* kFly = "fly";    // winged car
inline constexpr const char* kSkip = "skip";
inline constexpr const char* kAd = "ad";          // video badge of rewarded offers
inline constexpr const char* kGift = "gift";      // daily reward
inline constexpr const char* kTrophy = "trophy";  // leaderboard
inline constexpr const char* kClock = "clock";
inline constexpr const char* kMoves = "moves";  // steering wheel of the move counter
inline constexpr const char* kSoundOn = "sound_on";
inline constexpr const char* kSoundOff = "sound_off";
inline constexpr const char* kMusicOn = "music_on";
inline constexpr const char* kMusicOff = "music_off";
inline constexpr const char* kVibrationOn = "vibration_on";
inline constexpr const char* kVibrationOff = "vibration_off";
inline constexpr const char* kPrivacy = "privacy";
inline constexpr const char* kCar = "car";                       // small car seen from above (map)
inline constexpr const char* kLogo = "logo";                     // the game's title mark
inline constexpr const char* kPedestrianHit = "pedestrian_hit";  // failure screen art
inline constexpr const char* kRedLight = "red_light";            // failure screen art
inline constexpr const char* kNoMoves = "no_moves";              // failure screen art

// [Traffic light countdown] shown above the light.
inline constexpr const char* kTimerStop = "timer_stop";
inline constexpr const char* kTimerGo = "timer_go";
inline constexpr const char* kTimer1 = "timer_1";
inline constexpr const char* kTimer2 = "timer_2";
inline constexpr const char* kTimer3 = "timer_3";
inline constexpr const char* kTimer4 = "timer_4";

// [Level map]
inline constexpr const char* kMapRoad = "map_road";        // the road strip (filled horizontally)
inline constexpr const char* kMarkerDone = "marker_done";  // passed level
inline constexpr const char* kMarkerOpen = "marker_open";  // current or later level
inline constexpr const char* kMarkerCurrent = "marker_current";  // highlighted current level
}  // namespace sprite

// Every sprite name of the catalogue.
const std::vector<std::string_view>& SpriteCatalogue();
// Whether the renderer knows a sprite name.
bool IsKnownSprite(std::string_view name);

}  // namespace offramp::render
