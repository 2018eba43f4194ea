// The level generator: a board from a seed and a difficulty profile, solvable by construction.
//
// Roads are a grid of full-length strips (single roads, and double roads of two lanes where
// U-turns live). Cars are added one at a time; each new car is chosen among a handful of random
// candidates, and a candidate that would close a cycle in the removal graph (solver.h) is never
// taken, so every board the generator writes can be cleared. Among the acyclic candidates the
// one that brings the blocking depth nearest the profile's target wins. The same seed and
// profile always give the same board, and both are recorded in the file ("generator").
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "game/level/level_file.h"

namespace offramp::game::levelgen {

struct Profile {
    std::string name;                       // "table-23", or a designer's own
    int width = 7, height = 9;              // board size in cells
    int columns = 1, rows = 1;              // single-lane strips north-south and east-west
    int doubleColumns = 0, doubleRows = 0;  // two-lane strips
    int cars = 6;
    int targetDepth = 2;    // blocking depth the generator aims for
    int slack = 3;          // moves allowed beyond the minimum
    double trucks = 0;      // share of two-cell trucks
    double turns = 0.3;     // share of left and right routes
    double uturns = 0;      // share of U-turns (needs a double road)
    std::string emergency;  // "", "ambulance", "taxi" or "fire truck"
    int siren = 0;          // 1 = the siren plays while the vehicle waits
    int introduction = 0;   // LevelInfo.specialCarLevel: 1 ambulance, 2 taxi, 3 fire truck
    int pedestrians = 0;    // pedestrians crossing roads that routes use
    int lights = 0;         // traffic lights with a stop line on a route
    int hurdles = 0;        // hurdles on a bulldozer's route (the board gets the bulldozer)
    int coins = 0;          // coin volumes on cells that routes run through
    // Weight 0-1 of traps among the candidates: blocked cars whose way is clear up to their
    // turn and blocked after it, which look free to a player who does not follow the route.
    double traps = 0;
};

// The profile as JSON (as recorded in a level file) and back; false with the reason on a bad
// field.
nlohmann::json ProfileToJson(const Profile& p);
bool ProfileFromJson(const nlohmann::json& j, Profile& out, std::string& error);

// The profile the table uses at `index`: the difficulty curve of the shipped levels.
Profile TableProfile(int index);

struct Generated {
    game::level::LevelFile level;
    std::string json;  // the file as written, "generator" record included
    int minimumMoves = 0;
    int blockingDepth = 0;
    int attempts = 0;  // boards tried before one met the profile
};

// Makes a board. Fails (nullopt, with the reason) when no board meeting the profile is found
// within the attempt budget, e.g. more cars than the roads can hold.
std::optional<Generated> Generate(const Profile& profile, uint64_t seed, std::string& error);

// Generate in pieces, for a caller that must not hold a frame for a whole board (the daily
// puzzle on a phone): each Step starts an attempt at a board, places one car of it (the best
// of its candidates) or finishes it. The pieces are the same work in the same order, so the
// board is the one Generate makes, byte for byte.
class Generation {
   public:
    Generation(const Profile& profile, uint64_t seed);
    ~Generation();
    Generation(const Generation&) = delete;
    Generation& operator=(const Generation&) = delete;

    // One piece; true once the generation is over (a board made, or the attempts spent).
    bool Step();
    bool done() const;
    // The share of the present attempt's cars placed, 0 to 1 (1 once done).
    double progress() const;
    // Once done: the board, or nullopt with the reason (what Generate returns).
    std::optional<Generated> Take(std::string& error);

   private:
    struct State;
    std::unique_ptr<State> s_;
};

// A level file as JSON text in the table's layout: one car per line.
std::string WriteLevelJson(const game::level::LevelFile& level, const nlohmann::json& generator);

}  // namespace offramp::game::levelgen
