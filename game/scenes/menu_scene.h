// The menu scene (build index 1, "MainMenuScene"): the level map with one marker and one camera
// anchor per level of the table, the map camera with its actions, the road-progress strip, and
// the menu's interface on the 1080 x 1920 portrait reference: coin and lives labels, the play
// button, the boss-level and out-of-lives panels, the not-enough-coins notice, the loading
// screen, the leaderboard, the daily-reward calendar and the legal links.
//
// Objects are named for scripts and dumps: the camera "CameraMove", the marker set
// "LevelManagerForMenu" with markers "Marker<i>" (looks "Marker<i>Open", "...Done",
// "...Current"), anchors "Anchor<i>", and the interface by the fields that hold it ("playButton",
// "totalCoins", "livesText", "timerText", "bossLevelScreen", "getMoreLives", "ldScreen", "img",
// "dailyRewards", "claimButton", "prizeText", "leaderboardScreen", "input", "submitBtn", ...),
// with buttons of our own named for what they do ("bossPlayButton", "dailyCloseButton",
// "leaderboardButton", "privacyPolicyButton", "termsButton").
//
// Start order matters once: EnablingDailyRewards clears the daily flag before the camera reads
// it, and the calendar starts after the camera, so the calendar has the last word on whether
// its panel shows.
#pragma once

namespace offramp {
class Scene;
}

namespace offramp::game {

inline constexpr int kMenuBuildIndex = 1;

// How the map is laid out along world z (one world unit is one road cell).
struct MenuMapLayout {
    // Distance between consecutive markers along z.
    static constexpr float kMarkerSpacing = 1.2f;
    // World z of marker 0.
    static constexpr float kFirstMarkerZ = 3.0f;
    // Camera height and downward pitch; the camera looks along +z.
    static constexpr float kCameraHeight = 7.0f;
    static constexpr float kCameraPitch = 55.0f;
    // The camera's vertical field of view, in degrees.
    static constexpr float kFieldOfView = 60.0f;
    // Where a centred marker sits, in halves of the view's height above its middle: the middle
    // of the map's clear band, between the top bar and the road-progress strip over Play, whose
    // edges the markers fade out before (MarkerClearance).
    static constexpr float kClearBandRaise = 0.2f;
    // How far ahead of the camera (in z) the clear band's middle meets the ground.
    static float LookAhead();
    // The camera's z when the menu opens (anchor 0, which shows markers 0 and 1).
    static float OpeningZ();
    // World z of marker `index`, and the camera z that centres it (anchor `index` + 1).
    static float MarkerZ(int index);
    static float AnchorZ(int anchorIndex);
};

// Builds the menu for the game's level table (ContentPaths::LevelsDir()).
void BuildMenuScene(Scene& scene);
// Builds the menu with `levelCount` markers and `levelCount` + 1 anchors.
void BuildMenuScene(Scene& scene, int levelCount);
// Registers the scene as build index 1, "MainMenuScene".
void RegisterMenuScene();

}  // namespace offramp::game
