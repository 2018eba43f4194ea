// The names of the game's art, shared by the scripts and scene builders that use them and by
// the art (game/art) that registers them in the renderer's catalogue. Only names live here, so
// the headless game includes this header without linking any art; the art tests build every
// scene and find each name it uses in the registered catalogue.
//
// Meshes (`MeshRenderer::mesh`), conventions shared by all of them, so builders can place
// objects without reading the recipes:
//   - Units: one world unit is one road cell. Vehicles are sized for a cell of that size
//     (a sedan is 0.9 long and 0.45 wide); scale them with the transform or `meshScale`.
//   - Axes: +z is the object's forward (the way a vehicle faces and drives), +x its right,
//     +y up. Vehicles, people and props stand on y = 0 with their origin at the footprint's
//     centre; flat pieces (ground, road tiles, markings) lie in y = 0 .. 0.02.
//   - Paint: the parts a material colours (a car's body, a building's walls) take
//     `MeshRenderer::material.color`; glass, tyres, lights and trim keep their own colours,
//     so one mesh reads right in every paint. Lamps and the hint glow are unlit (they glow).
//   - A mesh with a footprint gets a soft shadow blob on the ground when `castsShadow` is set.
// A name the catalogue does not hold draws as a grey placeholder box and is logged once.
//
// Sprites (`Image::sprite`) are drawn by our own code from shapes and the font's symbols, so
// they stay sharp at any window size; `Image::color` tints them, `fillAmount` cuts the filled
// kinds. An empty sprite draws a plain rectangle in the image's colour; an unknown name draws
// the same and is logged once. An Image (or Text) on an object without a UIRect is a
// world-space sprite: a camera-facing square of 1 unit per 100 reference pixels at scale 1
// (the traffic light's countdown sits above the light this way, at a local scale of 0.01).
#pragma once

namespace offramp::game::art {

namespace mesh {
// [Primitives] the engine's own (render::primitive), unit-sized, centred on the origin.
inline constexpr const char* kBox = "box";            // 1 x 1 x 1 cube
inline constexpr const char* kCylinder = "cylinder";  // radius 0.5, y -0.5 .. 0.5
inline constexpr const char* kSphere = "sphere";      // radius 0.5
inline constexpr const char* kQuad = "quad";          // 1 x 1 in the x-z plane, facing up
inline constexpr const char* kCone = "cone";          // traffic cone, 0.25 high

// [Ground and city] flat pieces are 1 x 1 in x-z unless noted; scale them to the board.
inline constexpr const char* kGround = "ground";         // plain plane (grass, paving)
inline constexpr const char* kRoad = "road";             // asphalt, dashed centre line along z
inline constexpr const char* kRoadPlain = "road_plain";  // asphalt, no markings (junctions)
inline constexpr const char* kRoadEdge = "road_edge";    // asphalt, solid edge lines at x = +-0.45
inline constexpr const char* kRoadCrossing = "road_crossing";  // asphalt with zebra stripes along z
inline constexpr const char* kStopLine = "stop_line";          // white bar across x, 1 x 0.08
inline constexpr const char* kKerb = "kerb";  // kerb stone along z: 0.08 wide, 0.05 high, 1 long
inline constexpr const char* kSidewalk = "sidewalk";  // paved tile 0.03 high with kerb edges
inline constexpr const char* kBuilding = "building";  // city block 1 x 1 x 1.2 with windows, roof
inline constexpr const char* kBuildingTall = "building_tall";  // tower 1 x 1 x 2.4
inline constexpr const char* kTree = "tree";                   // low-poly tree, 0.7 high
inline constexpr const char* kStreetLamp = "street_lamp";      // lamp post, 0.8 high
// City lots, one per cell around a board (game/level/scenery.h): each covers its 1 x 1 cell
// with its own ground (lawn or paving) and what stands on it; only the faces the board camera
// can see are made (the top, the front toward -z, the sides). Walls (and a lawn's or a
// plaza's ground) are painted. Lowest first:
inline constexpr const char* kLotGarden = "lot_garden";  // lawn, hedge, flower bed; 0.13 high
inline constexpr const char* kLotPlaza = "lot_plaza";    // paving, bench, planter; 0.15 high
inline constexpr const char* kLotPark = "lot_park";      // lawn with two trees and a bench
inline constexpr const char* kLotHouse = "lot_house";    // small house with a pitched roof
inline constexpr const char* kLotShop = "lot_shop";      // corner shop with a striped awning
inline constexpr const char* kLotFlats = "lot_flats";    // block of flats, four floors
inline constexpr const char* kLotTower = "lot_tower";    // office tower, seven floors

// [Vehicles] on y = 0, facing +z. Full vehicles:
inline constexpr const char* kCar = "car";              // sedan, 0.9 long, 0.45 wide, 0.36 high
inline constexpr const char* kTaxi = "taxi";            // sedan with a roof sign (paint: body)
inline constexpr const char* kAmbulance = "ambulance";  // box van, white with red cross and beacons
inline constexpr const char* kFireTruck = "fire_truck";  // long red truck with ladder
inline constexpr const char* kBulldozer =
    "bulldozer";                                // tracks, cab and front blade (paint: yellow body)
inline constexpr const char* kTruck = "truck";  // cab and cargo box (paint: cargo box)
// Parts, for a car assembled from children (body = child 0, wings = children 1 and 2):
inline constexpr const char* kCarBody = "car_body";  // lower body with lights, no cabin, no wheels
inline constexpr const char* kCabin = "cabin";  // glasshouse and roof, y 0 .. 0.135: place it at
                                                // y 0.2 on a car_body (roof top at 0.335)
inline constexpr const char* kWheel = "wheel";  // tyre and hub, radius 0.08, axle along x, centred
inline constexpr const char* kWing = "wing";    // flat wing reaching from its origin to z = -0.4;
                                                // folded at 0 deg, spread by the wings' y +-90
// Roof arrows of the route kinds: flat, 0.3 long, pointing +z (or turning), lie on y 0 .. 0.02.
inline constexpr const char* kArrowStraight = "arrow_straight";
inline constexpr const char* kArrowLeft = "arrow_left";
inline constexpr const char* kArrowRight = "arrow_right";
inline constexpr const char* kArrowUTurnLeft = "arrow_uturn_left";
inline constexpr const char* kArrowUTurnRight = "arrow_uturn_right";

// [Hazards and level pieces]
inline constexpr const char* kPedestrian = "pedestrian";  // person, 0.4 high (paint: shirt)
inline constexpr const char* kTrafficLight =
    "traffic_light";                                // pole and housing, 0.9 high, faces +z
inline constexpr const char* kLamp = "lamp";        // unlit lamp disc, radius 0.05, faces +z
inline constexpr const char* kHurdle = "hurdle";    // striped barrier, 0.8 wide, 0.2 high
inline constexpr const char* kPatient = "patient";  // person lying on a stretcher
inline constexpr const char* kBurningSite =
    "burning_site";                           // charred house, 0.8 x 0.8 (add fire particles)
inline constexpr const char* kCoin = "coin";  // gold coin standing up, radius 0.12
inline constexpr const char* kHintGlow = "hint_glow";    // unlit ring on the ground, radius 0.6
inline constexpr const char* kMapMarker = "map_marker";  // level marker disc for the menu map
}  // namespace mesh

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
inline constexpr const char* kCircle = "circle";             // filled circle (the engine's)
inline constexpr const char* kRing = "ring";  // ring, for radial countdowns (the engine's)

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
inline constexpr const char* kCarRight = "car_right";            // the same car heading right
inline constexpr const char* kLogo = "logo";                     // the game's title mark
inline constexpr const char* kPedestrianHit = "pedestrian_hit";  // failure screen art
inline constexpr const char* kRedLight = "red_light";            // failure screen art
inline constexpr const char* kNoMoves = "no_moves";              // failure screen art
// [Tips] little square scenes of what a hazard introduction teaches, drawn as the board shows it
// from above: a road up the middle, a car on it, and the thing to mind.
inline constexpr const char* kTipCrossing = "tip_crossing";       // a person on a zebra crossing
inline constexpr const char* kTipLight = "tip_light";             // a red light and its stop line
inline constexpr const char* kTipDoubleRoad = "tip_double_road";  // two lanes, two ways
inline constexpr const char* kTipEmergency = "tip_emergency";     // an ambulance with its beacons
inline constexpr const char* kTipTaxi = "tip_taxi";               // a taxi and a waiting passenger
inline constexpr const char* kTipPatient = "tip_patient";         // a patient on a stretcher
inline constexpr const char* kTipFire = "tip_fire";               // a house on fire, a fire truck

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

// Particle effects (`ParticleSystem::effect`). Looping systems emit while they play; bursts
// run their course (about a second). The object's scale scales the effect.
namespace effect {
inline constexpr const char* kCrash = "crash";    // sparks and puffs of a crash
inline constexpr const char* kSparks = "sparks";  // the same as crash: what a crash throws
inline constexpr const char* kCoins = "coins";    // a burst of spinning coins
inline constexpr const char* kStars = "stars";    // stars circling above a head while it plays
inline constexpr const char* kDust = "dust";
inline constexpr const char* kFire = "fire";
inline constexpr const char* kSmoke = "smoke";
inline constexpr const char* kWater = "water";  // a jet along the object's forward axis
inline constexpr const char* kExplosion = "explosion";
}  // namespace effect

// Animator parameters (`Animator::SetBool`, `Animator::SetTrigger`): the names the game design
// gives them, and the poses game/art/poses.cpp draws for them on the object and its children.
namespace anim {
inline constexpr const char* kFly = "Fly";        // bool: lifts off, nose up, banking
inline constexpr const char* kFrontLeft = "fl";   // trigger: rocks sideways (hit front left)
inline constexpr const char* kFrontRight = "fr";  // trigger: rocks sideways (hit front right)
inline constexpr const char* kBack = "back";      // trigger: pitches and jolts (hit from behind)
inline constexpr const char* kFront = "frnt";     // trigger: pitches and jolts (hit in front)
inline constexpr const char* kHit = "Hit";        // trigger: falls over and stays down
inline constexpr const char* kWalk = "Walk";      // bool: legs and arms swing, the body bobs
}  // namespace anim

}  // namespace offramp::game::art
