// The level builder: turns a planned level (level_table.h) into the objects of one layout of
// the gameplay scene and the LevelInfo entry that plays it.
//
// The layout root is named "Level NN" (its two-digit table index) and starts inactive; the
// referee shows the chosen one. Under it: the board (ground and road tiles), each car's route
// as waypoint objects ("<id>-wp0" is the parking place), the cars named by their ids, and one
// end point per place where routes leave the board. Each car carries its controller with its
// blocker list, a solid box collider tagged "Car", and children 0 "<id>.particles", 1
// "<id>.CoinParticles" and 2 "<id>.SimpleCar" (the body with its animator and meshes), named
// after the car so scripts can reach each car's parts.
#pragma once

#include <memory>
#include <string>

#include "game/level/level_table.h"
#include "game/play/level_info.h"

namespace offramp {
class Scene;
class GameObject;
}  // namespace offramp

namespace offramp::game::level {

// Seconds a crashed car waits before driving back (the referee's Timer).
inline constexpr float kCrashReturnDelay = 0.6f;

// "Level 07" for index 7.
std::string LayoutName(int tableIndex);

// Builds the root of the layout of `level` under `parent` (inactive, with its LevelData) and
// returns its table entry. The board, cars and hazards follow when the entry's PlaceContent()
// runs, under the still inactive root, so they wake together when the layout is shown.
LevelInfo BuildLevelLayout(Scene& scene, std::shared_ptr<const PlannedLevel> level, int tableIndex,
                           GameObject* parent);

// [SECTION] The parts of a board's picture
// A board as a picture holds none of what plays (controllers, routes, end points). The editor
// shows the board being made so, and redraws only the parts an edit changed.

// A new "BoardPicture" under `parent`: the ground, the board's road tiles and a named place on
// every road cell ("Cell_2_3") for scripts to tap.
GameObject* BuildPictureRoads(Scene& scene, const LevelFile& f, GameObject* parent);
// The road running on past the board's edge where `route` leaves it.
void BuildRunOut(Scene& scene, const LevelFile& f, const PlannedRoute& route, GameObject* parent);
// A vehicle that stands: its body in its route's colour, its route arrow and its tap box, named
// by its id (children "<id>.SimpleCar", "<id>.Arrow", "<id>.ArrowHalo").
GameObject* BuildStandingCar(Scene& scene, const LevelFile& f, const CarSpec& car,
                             GameObject* parent);
// Hurdle `index` of the file's hurdles ("Hurdle1" for the first).
GameObject* BuildPictureHurdle(Scene& scene, const LevelFile& f, size_t index, GameObject* parent);

}  // namespace offramp::game::level
