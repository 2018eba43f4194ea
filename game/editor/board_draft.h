// The board a player is making in the editor: a road layout from a template, the vehicles parked
// on it and the hurdles, changed one edit at a time.
//
// Every edit keeps the board one the level loader accepts: a vehicle covers road cells only,
// overlaps nothing, and has a route that leaves the board; an edit that cannot keep that is
// refused with the reason, and the board stays as it was. Whether the board can be cleared is
// not the draft's business: the editor's check (board_verdict.h) finds that while the player
// goes on editing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/level/level_file.h"

namespace offramp::game::editor {

// What the palette places.
enum class Piece { Car, Truck, Ambulance, Bulldozer, Hurdle };
const char* PieceName(Piece p);

// A road layout of the table's shapes.
struct BoardTemplate {
    const char* name;
    int width, height;
    std::vector<std::string> roads;  // top row first
};
const std::vector<BoardTemplate>& BoardTemplates();

// Hurdles a board holds: each is numbered for the bulldozer that carries it off.
inline constexpr int kMaxHurdles = 3;
// Vehicles a made board holds: more than the largest template's roads can take.
inline constexpr int kMaxDraftCars = 60;

class BoardDraft {
   public:
    explicit BoardDraft(int templateIndex = 0);

    // Starts again on the template's empty roads.
    void UseTemplate(int index);
    int templateIndex() const { return template_; }

    // The board as a level file: cars named car01, car02, ... in the order placed; the counts
    // are set for `minimumMoves` (moves: the minimum plus two), or left at 0 while unknown.
    level::LevelFile File(int minimumMoves = 0) const;
    const std::vector<level::CarSpec>& cars() const { return cars_; }
    int hurdleCount() const { return int(hurdles_.size()); }
    level::Cell hurdleCell(int h) const { return hurdles_[size_t(h)].cell; }

    // The vehicle covering `cell`, or -1; the hurdle standing on it, or -1.
    int CarAt(level::Cell cell) const;
    int HurdleAt(level::Cell cell) const;
    bool IsRoad(level::Cell cell) const;

    // Places `piece` on an empty road cell, facing the first way whose route leaves the board
    // (a hurdle across the road). False with `why` when it cannot stand there.
    bool Place(level::Cell cell, Piece piece, std::string& why);
    // Turns the vehicle to its next route (the route kinds in order, then the next heading) that
    // leaves the board from where it stands. False with `why` when there is no other.
    bool Turn(int car, std::string& why);
    // Moves the vehicle so its back stands on `cell`, keeping its route where that still leaves
    // the board (else the first that does). False with `why`, leaving it where it was.
    bool Move(int car, level::Cell cell, std::string& why);
    void RemoveCar(int car);
    void RemoveHurdle(int hurdle);

   private:
    struct Hurdle {
        level::Cell cell;
        level::Heading heading;
    };
    // Whether `car` may stand where it says, ignoring the vehicle at index `self`.
    bool Fits(const level::CarSpec& car, int self, std::string& why) const;
    bool FirstFitting(level::CarSpec& car, int self, int startCombo, std::string& why) const;
    level::LevelFile Roads() const;

    int template_ = 0;
    std::vector<level::CarSpec> cars_;
    std::vector<Hurdle> hurdles_;
};

}  // namespace offramp::game::editor
