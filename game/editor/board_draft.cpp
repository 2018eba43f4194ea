// The editor's board being made (board_draft.h): templates and the edits that keep it a board
// the loader takes.
#include "game/editor/board_draft.h"

#include <algorithm>

#include "game/level/level_routes.h"

namespace offramp::game::editor {

using level::CarKind;
using level::CarSpec;
using level::Cell;
using level::Heading;
using level::LevelFile;
using level::RouteKind;

namespace {

// Holds the edited board as a template index plus lists of vehicles and hurdles, and builds a
// level file from them on request. Place, Turn and Move prepare a candidate vehicle, ask Fits
// whether its cells are free road and its route leaves the board, and store it only then, so a
// refusal leaves the lists alone. Heading and route are handled together as one number, the combo,
// which FirstFitting and Turn step through as a ring. Vehicles and hurdles are addressed by list
// position, so a removal shifts the indices of those behind it.
constexpr Heading kHeadings[] = {Heading::North, Heading::East, Heading::South, Heading::West};
constexpr RouteKind kRoutes[] = {RouteKind::Straight, RouteKind::Left, RouteKind::Right,
                                 RouteKind::UTurnLeft, RouteKind::UTurnRight};
constexpr int kCombos = 4 * 5;  // heading, then route kind

// Packs heading and route into 0 to 19, which needs the numeric values of Heading and RouteKind to
// follow the order of kHeadings and kRoutes. The second heading with the third route gives 1 * 5 +
// 2 = 7, and SetCombo gets back 7 / 5 = 1 and 7 % 5 = 2.
int ComboOf(const CarSpec& c) {
    return int(c.heading) * 5 + int(c.route);
}

void SetCombo(CarSpec& c, int combo) {
    c.heading = kHeadings[(combo / 5) % 4];
    c.route = kRoutes[combo % 5];
}

// Counts from one and pads to two digits: index 2 gives car03, index 9 gives car10.
std::string CarId(size_t index) {
    std::string n = std::to_string(index + 1);
    return "car" + (n.size() < 2 ? "0" + n : n);
}

}  // namespace

const char* PieceName(Piece p) {
    switch (p) {
        case Piece::Car:
            return "Car";
        case Piece::Truck:
            return "Truck";
        case Piece::Ambulance:
            return "Ambulance";
        case Piece::Bulldozer:
            return "Bulldozer";
        case Piece::Hurdle:
            return "Hurdle";
    }
    return "Car";
}

// Each entry's width must equal the length of its rows and its height their number, since Roads
// copies all three as they stand. Layouts are chosen by position, so reordering the entries
// changes what an index means.
const std::vector<BoardTemplate>& BoardTemplates() {
    // The table's shapes, from its first crossroads to a boss's three avenues.
    static const std::vector<BoardTemplate> templates = {
        {"Crossroads", 5, 6, {"..#..", "..#..", "..#..", "#####", "..#..", "..#.."}},
        {"Two streets",
         9,
         11,
         {".#.....#.", ".#.....#.", ".#.....#.", ".#.....#.", ".#.....#.", "#########", ".#.....#.",
          ".#.....#.", ".#.....#.", ".#.....#.", ".#.....#."}},
        {"Avenue",
         11,
         12,
         {"..#.....##.", "###########", "..#.....##.", "..#.....##.", "..#.....##.", "..#.....##.",
          "..#.....##.", "..#.....##.", "..#.....##.", "###########", "..#.....##.",
          "..#.....##."}},
        {"Town",
         11,
         15,
         {".#.....##..", "###########", ".#.....##..", ".#.....##..", ".#.....##..", ".#.....##..",
          "###########", ".#.....##..", ".#.....##..", ".#.....##..", ".#.....##..", ".#.....##..",
          "###########", ".#.....##..", ".#.....##.."}},
    };
    return templates;
}

BoardDraft::BoardDraft(int templateIndex) {
    UseTemplate(templateIndex);
}

// An index outside the table is clamped, so -1 picks the first layout and 9 the last. The lists
// are emptied because their cells may not be road in the new layout.
void BoardDraft::UseTemplate(int index) {
    const int count = int(BoardTemplates().size());
    template_ = std::clamp(index, 0, count - 1);
    cars_.clear();
    hurdles_.clear();
}

LevelFile BoardDraft::Roads() const {
    const BoardTemplate& t = BoardTemplates()[size_t(template_)];
    LevelFile f;
    f.source = "editor";
    f.name = "Made in the editor";
    f.width = t.width;
    f.height = t.height;
    f.roads = t.roads;
    return f;
}

LevelFile BoardDraft::File(int minimumMoves) const {
    LevelFile f = Roads();
    f.cars = cars_;
    // Ids come from the position in the list, so after a removal the later vehicles are renumbered
    // without a gap.
    for (size_t i = 0; i < f.cars.size(); ++i) f.cars[i].id = CarId(i);
    const bool emergency = std::any_of(f.cars.begin(), f.cars.end(),
                                       [](const CarSpec& c) { return level::IsEmergency(c.kind); });
    f.minimumMoves = minimumMoves;
    // A minimum of 7 gives 9 moves, and 9 for the special vehicle too if an emergency vehicle is
    // on the board, else 1.
    f.moves = minimumMoves > 0 ? minimumMoves + 2 : 0;
    f.totalMissions = f.moves;
    f.movesForSpecialVehicle = emergency ? f.moves : 1;
    f.carCount = int(f.cars.size());
    // The limit in Place keeps h below three; a fourth hurdle would get three false marks and so
    // no number.
    for (size_t h = 0; h < hurdles_.size(); ++h) {
        // Hurdle k is the k-th bulldozer's to carry off: the first true mark numbers it.
        nlohmann::json marks = nlohmann::json::array({h == 0, h == 1, h == 2});
        f.hazards.hurdles.push_back({{"cell", {hurdles_[h].cell.x, hurdles_[h].cell.y}},
                                     {"heading", level::HeadingName(hurdles_[h].heading)},
                                     {"hurdles", marks}});
    }
    return f;
}

bool BoardDraft::IsRoad(Cell cell) const {
    return Roads().IsRoad(cell);
}

int BoardDraft::CarAt(Cell cell) const {
    // A vehicle's cell is its back, and the rest of its length lies ahead along its heading, so a
    // truck of length 2 is found from either cell. Vehicles never overlap, so the first match is
    // the only one.
    for (size_t i = 0; i < cars_.size(); ++i)
        for (int k = 0; k < cars_[i].length; ++k)
            if (level::Step(cars_[i].cell, cars_[i].heading, k) == cell) return int(i);
    return -1;
}

int BoardDraft::HurdleAt(Cell cell) const {
    for (size_t h = 0; h < hurdles_.size(); ++h)
        if (hurdles_[h].cell == cell) return int(h);
    return -1;
}

bool BoardDraft::Fits(const CarSpec& car, int self, std::string& why) const {
    const LevelFile roads = Roads();
    for (int k = 0; k < car.length; ++k) {
        const Cell c = level::Step(car.cell, car.heading, k);
        if (!roads.IsRoad(c)) {
            why = "A vehicle stands on the road only.";
            return false;
        }
        // A vehicle being turned or moved may cover its own old cells, which is why index self is
        // let through; a new vehicle passes -1 and gets no exemption.
        const int other = CarAt(c);
        if ((other >= 0 && other != self) || HurdleAt(c) >= 0) {
            why = "Something stands there already.";
            return false;
        }
    }
    // Emergency vehicles stop on their way: a straight route would stop where it is parked.
    if (level::IsEmergency(car.kind) && car.route == RouteKind::Straight) {
        why = "An emergency vehicle needs a turn.";
        return false;
    }
    level::PlannedRoute route;
    if (!level::PlanRoute(roads, car, route, why)) {
        why = "No route leaves the board from there.";
        return false;
    }
    return true;
}

// Tries all twenty combos from startCombo, wrapping round, and leaves the first that fits in car.
// On failure car holds the last combo tried, so callers pass a copy. Even on success why may keep
// the reason of a rejected combo; it counts only when the result is false.
bool BoardDraft::FirstFitting(CarSpec& car, int self, int startCombo, std::string& why) const {
    for (int k = 0; k < kCombos; ++k) {
        SetCombo(car, (startCombo + k) % kCombos);
        if (Fits(car, self, why)) return true;
    }
    return false;
}

bool BoardDraft::Place(Cell cell, Piece piece, std::string& why) {
    if (!IsRoad(cell)) {
        why = "Tap a road to place it.";
        return false;
    }
    if (CarAt(cell) >= 0 || HurdleAt(cell) >= 0) {
        why = "Something stands there already.";
        return false;
    }
    if (piece == Piece::Hurdle) {
        if (int(hurdles_.size()) >= kMaxHurdles) {
            why = "A board holds at most three hurdles.";
            return false;
        }
        // Across the road: a road running north-south is closed by a bar spanning x.
        const bool northSouth =
            IsRoad(level::Step(cell, Heading::North)) || IsRoad(level::Step(cell, Heading::South));
        // One road neighbour to the north or south is enough to choose North, so a hurdle on a
        // crossing also gets North. East is left for cells with road only to the sides or none
        // around.
        hurdles_.push_back({cell, northSouth ? Heading::North : Heading::East});
        return true;
    }
    if (int(cars_.size()) >= kMaxDraftCars) {
        why = "This board is full.";
        return false;
    }
    CarSpec car;
    car.cell = cell;
    car.kind = piece == Piece::Truck       ? CarKind::Truck
               : piece == Piece::Ambulance ? CarKind::Ambulance
               : piece == Piece::Bulldozer ? CarKind::Bulldozer
                                           : CarKind::Car;
    car.length = car.kind == CarKind::Truck ? 2 : 1;
    if (!FirstFitting(car, -1, 0, why)) {
        // The reason from FirstFitting belongs to the last combo tried, which says little about
        // the other nineteen, so a truck gets a general one.
        if (car.length > 1) why = "There is no room for a truck there.";
        return false;
    }
    cars_.push_back(car);
    return true;
}

bool BoardDraft::Turn(int car, std::string& why) {
    if (car < 0 || car >= int(cars_.size())) return false;
    CarSpec turned = cars_[size_t(car)];
    const int now = ComboOf(turned);
    // Starting at 1 and stopping before 20 leaves out the present combo. From 18 the order is 19,
    // 0, 1 and on to 17.
    for (int k = 1; k < kCombos; ++k) {
        SetCombo(turned, (now + k) % kCombos);
        if (Fits(turned, car, why)) {
            cars_[size_t(car)] = turned;
            return true;
        }
    }
    why = "It has no other way off the board from there.";
    return false;
}

bool BoardDraft::Move(int car, Cell cell, std::string& why) {
    if (car < 0 || car >= int(cars_.size())) return false;
    CarSpec moved = cars_[size_t(car)];
    moved.cell = cell;
    // The present heading and route are tried first; only if they fail on the new cell does the
    // search go round from there.
    if (!Fits(moved, car, why) && !FirstFitting(moved, car, ComboOf(moved), why)) return false;
    cars_[size_t(car)] = moved;
    return true;
}

// An index out of range is ignored. Indices held from before the call may name another vehicle
// afterwards.
void BoardDraft::RemoveCar(int car) {
    if (car >= 0 && car < int(cars_.size())) cars_.erase(cars_.begin() + car);
}

// Later hurdles move down one place, so File then marks each of them for the bulldozer before.
void BoardDraft::RemoveHurdle(int hurdle) {
    if (hurdle >= 0 && hurdle < int(hurdles_.size())) hurdles_.erase(hurdles_.begin() + hurdle);
}

}  // namespace offramp::game::editor
