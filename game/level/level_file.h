// The level file: one board of the level table as designers write it (JSON, see docs/levels.md),
// read and checked before anything is built from it.
//
// A file describes a road grid, the parked cars with their cell, heading, length, kind and route
// kind, the level's counts (moves, special-vehicle moves, cars to clear, siren, introduction)
// and the hazards of the road. Reading never throws: a file that is not valid JSON, too large,
// too deeply nested, or that misses a field or holds a wrong value is refused with every problem
// found, each naming the file, the field (a JSON Pointer) and the reason.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/json_text.h"

namespace offramp::game::level {

// Limits that keep a damaged or hostile file from costing the game memory or time.
inline constexpr size_t kMaxFileBytes = 1024 * 1024;
inline constexpr int kMaxJsonDepth = 16;
inline constexpr int kMaxBoardSide = 32;
inline constexpr int kMaxCars = 200;
inline constexpr int kMaxHazardsPerKind = 200;
// Detectors of one light; a board holds at most kMaxHazardsPerKind detectors in all.
inline constexpr int kMaxDetectorsPerLight = 16;
inline constexpr int kMaxCarLength = 3;
// Any list and any object at any depth, whatever it holds (the lists above have their own,
// smaller limits); a designer's board is far smaller.
inline constexpr size_t kMaxListEntries = 256;
inline constexpr size_t kMaxObjectFields = 64;

enum class Heading { North, East, South, West };
enum class CarKind { Car, Taxi, Ambulance, FireTruck, Bulldozer, Truck };
enum class RouteKind { Straight, Left, Right, UTurnLeft, UTurnRight };

// A cell of the board: x from the west edge, y from the south edge, both from 0.
struct Cell {
    int x = 0, y = 0;
    bool operator==(const Cell&) const = default;
};

struct CarSpec {
    std::string id;
    Cell cell;  // the cell of the car's back; the car covers `length` cells along its heading
    Heading heading = Heading::North;
    int length = 1;
    CarKind kind = CarKind::Car;
    RouteKind route = RouteKind::Straight;
    std::optional<Cell> turnAt;  // where a turning route turns; default: the first side road
};

// Hazards are placed by later builders; the file keeps their entries as written so that a board
// can already carry them. Each list holds objects.
struct HazardSpecs {
    nlohmann::json pedestrians = nlohmann::json::array();
    nlohmann::json lights = nlohmann::json::array();
    nlohmann::json signalVolumes = nlohmann::json::array();
    nlohmann::json patients = nlohmann::json::array();
    nlohmann::json hurdles = nlohmann::json::array();
    nlohmann::json coinVolumes = nlohmann::json::array();
    bool empty() const;
};

struct LevelFile {
    std::string source;  // file path (or a test's name) for messages
    std::string name;    // designer's title; not shown in the game
    int width = 0, height = 0;
    std::vector<std::string> roads;  // top row first; '#' road, '.' no road
    int moves = 0;
    // The fewest moves that pass the level (the solver's), which the level-complete card rates
    // the player's moves against; -1 when the file does not say.
    int minimumMoves = -1;
    int totalMissions = 0;
    int movesForSpecialVehicle = 0;
    int carCount = 0;
    int siren = 0;         // LevelInfo.ambulanceCountForSiren
    int introduction = 0;  // LevelInfo.specialCarLevel
    std::vector<CarSpec> cars;
    HazardSpecs hazards;

    // Whether the cell lies on the board and holds road.
    bool IsRoad(Cell c) const;
    bool OnBoard(Cell c) const { return c.x >= 0 && c.y >= 0 && c.x < width && c.y < height; }
};

// One reason a file was refused.
struct LevelProblem {
    std::string file;
    std::string field;  // JSON Pointer into the file, "" for the whole file
    std::string reason;
    // "file: field: reason", the line the log and the tools print.
    std::string Text() const;
};

struct LevelReadResult {
    std::optional<LevelFile> level;  // set when the file was accepted
    std::vector<LevelProblem> problems;
};

// Reads a level from JSON text; `source` names it in problems. Checks the format, the fields,
// the board and the cars (placement on road, no overlaps, unique ids); routes are checked by
// the route planner (level_routes.h), which LoadLevel runs as well.
LevelReadResult ParseLevel(const std::string& text, const std::string& source);

// Names used in files and messages.
const char* HeadingName(Heading h);
const char* CarKindName(CarKind k);
const char* RouteKindName(RouteKind r);
// Emergency vehicles (ambulance, taxi, fire truck) serve patients and lead SpecialCars.
bool IsEmergency(CarKind k);

// The cell one step from `c` along `h`.
Cell Step(Cell c, Heading h, int n = 1);
Heading TurnLeft(Heading h);
Heading TurnRight(Heading h);
Heading Reverse(Heading h);

}  // namespace offramp::game::level
