// The city around a board: a lot on every cell that holds no road and nothing of the level, on
// the board and around it to the screen's edges (and along the menu map's road), so a board
// stands in a town rather than on a lawn.
//
// A lot is one static mesh of the game's art (a garden, a plaza, a park, a house, a shop, a
// block of flats, a tower), picked and tinted from the level's seed, so a level always looks
// the same. Lots never stand on a road cell or a cell that holds a car, a route, a person, a
// light or any other piece of the level, and never hide one: the board camera looks up the
// board (+z) at a fixed pitch, so a lot could only cover what stands behind it in its own
// column, and a lot is only as tall as the free cells behind it allow. A cell right in front of
// something keeps to a garden or a plaza, lower than a car. Nothing of the city moves.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/level/level_file.h"
#include "platform/core/math.h"

namespace offramp {
class Scene;
class GameObject;
class MeshGroup;
}  // namespace offramp

namespace offramp::game::level {

struct PlannedLevel;

// What one kind of lot is, as the planner needs it: its mesh, the box of what stands on its tile
// (how far behind the cell's centre it ends, and how high it rises, in cells), and how often it
// is chosen among the kinds that fit a cell.
struct LotKind {
    const char* mesh;
    float depth;
    float height;
    float weight;
};
// How far behind its cell's centre a lot shows on the ground up the screen of a camera looking
// down at `pitchDegrees` (the board camera's kBoardCameraPitch):
// what it could cover of the cells behind it. The tile reaches 0.485 (it stops short of the
// cell's back edge); what stands on it reaches its depth plus its height over tan(pitch).
float LotReach(const LotKind& kind, float pitchDegrees);
// Every kind, lowest first.
const std::vector<LotKind>& LotKinds();

// A rectangle of cells, in a board's own cell coordinates (x east, y north; cells off the board
// have negative or large coordinates), and which of them must stay clear.
class CityGrid {
   public:
    CityGrid(int x0, int y0, int x1, int y1);  // cells x0 <= x < x1, y0 <= y < y1
    void KeepClear(Cell c);
    bool Clear(Cell c) const;
    bool Contains(Cell c) const { return c.x >= x0_ && c.y >= y0_ && c.x < x1_ && c.y < y1_; }
    int x0() const { return x0_; }
    int y0() const { return y0_; }
    int x1() const { return x1_; }
    int y1() const { return y1_; }

   private:
    int x0_, y0_, x1_, y1_;
    std::vector<uint8_t> clear_;
};

struct SceneryLot {
    Cell cell;
    const LotKind* kind;
    Color tint;
};

// The lots of `grid`: one on every cell that need not stay clear, for a camera looking up the
// grid (+y is +z, away from the camera) no shallower than `pitchDegrees` below the horizon.
// The same grid and seed give the same lots.
std::vector<SceneryLot> PlanCity(const CityGrid& grid, uint64_t seed, float pitchDegrees);

// The seed of a board's scenery: a hash of its layout and cars, so a board looks the same
// wherever it is played from (the table, a daily, a shared code).
uint64_t ScenerySeed(const LevelFile& f);

// Adds each lot to `town` ("Lot x,y"), standing at `centre(cell)` about the town's object.
void PlaceLots(MeshGroup& town, const std::vector<SceneryLot>& lots,
               const std::function<Vec3(Cell)>& centre);

// Builds the city around the board of `level` under `root` (the layout's root, which already
// holds the board, the cars, their routes and the hazards): one "Scenery" object whose
// MeshGroup holds the lots and the run-out roads carried on to the city's edge ("Street x,y").
void BuildScenery(Scene& scene, const PlannedLevel& level, GameObject* root);

}  // namespace offramp::game::level
