// The level generator (generator.h): cars added one at a time, a candidate that would close a
// cycle in the removal graph never taken, and the one nearest the profile's target depth kept.
#include "game/levelgen/generator.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <set>

#include "game/level/board_framing.h"
#include "game/level/level_routes.h"
#include "game/level/level_table.h"
#include "game/levelgen/rng.h"
#include "game/levelgen/solver.h"

namespace offramp::game::levelgen {

using namespace level;
using nlohmann::json;

// [SECTION] Profiles

json ProfileToJson(const Profile& p) {
    json j = json::object();
    j["name"] = p.name;
    j["width"] = p.width;
    j["height"] = p.height;
    j["columns"] = p.columns;
    j["rows"] = p.rows;
    j["doubleColumns"] = p.doubleColumns;
    j["doubleRows"] = p.doubleRows;
    j["cars"] = p.cars;
    j["targetDepth"] = p.targetDepth;
    j["slack"] = p.slack;
    j["trucks"] = p.trucks;
    j["turns"] = p.turns;
    j["uturns"] = p.uturns;
    j["emergency"] = p.emergency;
    j["siren"] = p.siren;
    j["introduction"] = p.introduction;
    j["pedestrians"] = p.pedestrians;
    j["lights"] = p.lights;
    j["hurdles"] = p.hurdles;
    j["coins"] = p.coins;
    j["traps"] = p.traps;
    return j;
}

bool ProfileFromJson(const json& j, Profile& out, std::string& error) {
    if (!j.is_object()) {
        error = "a profile must be a JSON object";
        return false;
    }
    Profile p;
    auto num = [&](const char* key, int& v, int lo, int hi) {
        if (!j.contains(key)) return true;
        if (!j[key].is_number_integer() || j[key].get<long long>() < lo ||
            j[key].get<long long>() > hi) {
            error = std::string("profile field '") + key + "' must be a whole number from " +
                    std::to_string(lo) + " to " + std::to_string(hi);
            return false;
        }
        v = j[key].get<int>();
        return true;
    };
    auto share = [&](const char* key, double& v) {
        if (!j.contains(key)) return true;
        if (!j[key].is_number() || j[key].get<double>() < 0 || j[key].get<double>() > 1) {
            error = std::string("profile field '") + key + "' must be a share from 0 to 1";
            return false;
        }
        v = j[key].get<double>();
        return true;
    };
    for (auto it = j.begin(); it != j.end(); ++it) {
        static const char* known[] = {"name",        "width",         "height",     "columns",
                                      "rows",        "doubleColumns", "doubleRows", "cars",
                                      "targetDepth", "slack",         "trucks",     "turns",
                                      "uturns",      "emergency",     "siren",      "introduction",
                                      "pedestrians", "lights",        "hurdles",    "coins",
                                      "traps"};
        if (std::find_if(std::begin(known), std::end(known),
                         [&](const char* k) { return it.key() == k; }) == std::end(known)) {
            error = "profile field '" + it.key() + "' is unknown (a misspelt name?)";
            return false;
        }
    }
    if (j.contains("name")) {
        if (!j["name"].is_string()) {
            error = "profile field 'name' must be a text";
            return false;
        }
        p.name = j["name"].get<std::string>();
    }
    if (!num("width", p.width, 3, kMaxBoardSide) || !num("height", p.height, 3, kMaxBoardSide) ||
        !num("columns", p.columns, 0, 8) || !num("rows", p.rows, 0, 8) ||
        !num("doubleColumns", p.doubleColumns, 0, 4) || !num("doubleRows", p.doubleRows, 0, 4) ||
        !num("cars", p.cars, 1, kMaxCars) || !num("targetDepth", p.targetDepth, 1, 50) ||
        !num("slack", p.slack, 0, 99) || !share("trucks", p.trucks) || !share("turns", p.turns) ||
        !share("uturns", p.uturns) || !share("traps", p.traps) || !num("siren", p.siren, 0, 1) ||
        !num("introduction", p.introduction, 0, 3) || !num("pedestrians", p.pedestrians, 0, 8) ||
        !num("lights", p.lights, 0, 8) || !num("hurdles", p.hurdles, 0, 3) ||
        !num("coins", p.coins, 0, 16))
        return false;
    if (j.contains("emergency")) {
        if (!j["emergency"].is_string()) {
            error = "profile field 'emergency' must be a text";
            return false;
        }
        p.emergency = j["emergency"].get<std::string>();
        if (!p.emergency.empty() && p.emergency != "ambulance" && p.emergency != "taxi" &&
            p.emergency != "fire truck") {
            error =
                "profile field 'emergency' must be \"\", \"ambulance\", \"taxi\" or \"fire truck\"";
            return false;
        }
    }
    if (p.columns + p.doubleColumns + p.rows + p.doubleRows == 0) {
        error = "a profile needs at least one road (columns, rows, doubleColumns or doubleRows)";
        return false;
    }
    out = p;
    return true;
}

Profile TableProfile(int index) {
    Profile p;
    p.name = "table-" + std::to_string(index);
    const bool boss = index % 10 == 9;
    const int band = std::min(index / 10, 4);
    const int step = index % 10;  // 0-8 in a band, 9 its boss
    // A simulated player who misjudges one tap in ten passes the boards of a band a little less
    // often, step by step, and its boss least; a band starts about where the last one's middle
    // stood. What a mis-tap costs depends on the taps made while some car is still blocked and
    // on the moves to spare, so the cars climb gently inside a band and the interest comes from
    // the jam's shape: deeper chains band by band, and traps (cars whose way is clear up to a
    // turn and blocked after it) from index 20.
    int cars = 0;
    if (index < 9) {
        cars = 5 + std::max(0, index - 4) / 2;
    } else if (boss) {
        static const int kBossCars[] = {14, 21, 24, 26, 28};
        cars = kBossCars[band];
    } else {
        static const int kBandCars[] = {0, 12, 15, 17, 19};
        cars = kBandCars[band] + (step * 3 + 2) / 5;  // +0 ... +5 over the band
    }
    // Depth: 2 on the first boards, then 3-4, 4-5, 5-6 and 6-7 over the bands (the bosses one
    // more).
    p.targetDepth = index < 9 ? 2 : 2 + band + (step >= 5 ? 1 : 0) + (boss ? 2 : 0);
    // Two spare moves at least everywhere: one mis-tap must never be the end of a level, and a
    // second one gives a player who misjudged once room to breathe. Four before the move counter
    // shows (index 8), three over the first band after it.
    p.slack = index < 8 ? 4 : band == 1 && !boss ? 3 : 2;
    p.traps = index < 20 ? 0.3 : 1.0;

    // Emergency vehicles from index 8: the ambulance, the taxi from 15, the fire truck from 24;
    // from index 10 each is a puzzle of its own (a branching way, decoys about it) in every band.
    struct Special {
        int index;
        const char* kind;
        int introduction;
    };
    static const Special kSpecials[] = {
        {8, "ambulance", 1},   {13, "ambulance", 0},  {15, "taxi", 2},       {22, "taxi", 0},
        {24, "fire truck", 3}, {27, "ambulance", 0},  {32, "fire truck", 0}, {35, "taxi", 0},
        {42, "ambulance", 0},  {45, "fire truck", 0}, {46, "taxi", 0}};
    for (const Special& s : kSpecials)
        if (s.index == index) {
            p.emergency = s.kind;
            p.introduction = s.introduction;
            p.siren = 1;
            // From index 10 a way of three cars at least behind the vehicle, with the moves
            // counted closely: the decoys are what a player must see past.
            p.targetDepth = std::max(index >= 10 ? 3 : 2, p.targetDepth - 1);
            if (index >= 10) p.slack = 2;
        }
    p.cars = cars;

    // Boards for a phone held upright: seven columns at most, so neighbouring cars stand well
    // apart under a fingertip on a 360 px phone, and eleven rows from index 9 on, which fill the
    // height between the HUD bands of a 20:9 screen and still fit whole on a 9:16 one.
    p.width = kPhoneBoardColumns;
    p.height = index < 9 ? 9 : kPhoneBoardRows;
    p.columns = index < 9 ? 1 : 2;
    p.rows = index < 9 ? 1 : index < 20 ? 2 : 3;
    if (index >= 11) {
        p.columns -= 1;
        p.doubleColumns = 1;
        p.uturns = 0.15;
    }
    if (index >= 30) {
        p.rows -= 1;
        p.doubleRows = 1;
    }
    // Hazards where the game introduces them, each kind recurring afterwards: pedestrians from
    // index 5, traffic lights from 18, hurdles with their bulldozer from 31.
    // The last band mixes them as the boards after it once did: a light and a pedestrian on 46,
    // two lights and a hurdle on 48.
    static const int kPedestrians[] = {5,  7,  10, 12, 14, 16, 19, 21, 23, 25,
                                       28, 30, 33, 36, 39, 41, 44, 46, 47, 49};
    static const int kLights[] = {18, 20, 23, 26, 29, 32, 35, 38, 40, 43, 46, 48};
    static const int kHurdles[] = {31, 34, 37, 41, 44, 47, 48};
    auto listed = [index](const auto& list) {
        return std::find(std::begin(list), std::end(list), index) != std::end(list);
    };
    if (listed(kPedestrians)) p.pedestrians = 1 + index / 25;
    if (listed(kLights)) p.lights = index < 40 ? 1 : 2;
    if (listed(kHurdles)) p.hurdles = index < 45 ? 1 : 2;
    // Coin volumes from index 26, every fourth level.
    if (index >= 26 && index % 4 == 2) p.coins = index < 45 ? 2 : 3;
    p.trucks = index < 6 ? 0 : index < 20 ? 0.1 : 0.15;
    p.turns = index < 6 ? 0.25 : index < 20 ? 0.35 : 0.5;
    return p;
}

// [SECTION] Street names and strips

namespace {

const char* const kStreetNames[] = {
    "Harbour Row",     "Mill Lane",     "Station Road",   "Market Street",  "Elm Avenue",
    "Canal Walk",      "Bridge Street", "Orchard Way",    "Foundry Lane",   "Park Crescent",
    "Quarry Road",     "Tannery Yard",  "Chapel Hill",    "Ropewalk",       "Granary Court",
    "Signal Box Lane", "Depot Square",  "Wharf Street",   "Kiln Close",     "Lantern Alley",
    "Cooper's Row",    "Weavers Way",   "Salt Street",    "Bell Yard",      "Tram Street",
    "Ferry Lane",      "Brewery Road",  "Lock Street",    "Hatters Lane",   "Forge Street",
    "Copper Hill",     "Dock Road",     "Loom Street",    "Well Lane",      "Coal Exchange",
    "Printers Row",    "Glass Street",  "Saddler Street", "Ice House Lane", "Clock Tower Square",
    "Pump Street",     "Nail Street",   "Cart Lane",      "Rail Yard",      "Tollgate",
    "Barge Walk",      "Slate Row",     "Mint Lane",      "Sawmill Street", "Dye Works Road",
    "Cistern Court",   "Lamp Lane",     "Quay Street",    "Bobbin Lane",    "Crane Street",
    "Ostler Yard",     "Button Street", "Cobble Lane",    "Windmill Rise",  "Gasworks Road"};

// Places `count` strips of the given widths across `side` cells with grass between them.
std::vector<int> PlaceStrips(Rng& rng, int side, std::vector<int> widths) {
    for (size_t i = widths.size(); i > 1; --i)
        std::swap(widths[i - 1], widths[size_t(rng.Below(int(i)))]);
    const int k = int(widths.size());
    int total = 0;
    for (int w : widths) total += w;
    std::vector<int> gaps(size_t(k + 1), 1);
    int spare = side - total - (k + 1);
    if (spare < 0) {
        gaps.front() = gaps.back() = 0;
        spare += 2;
    }
    // Inner gaps first so blocks between roads stay wide; then anywhere.
    while (spare > 0) {
        int g = k > 1 && rng.Unit() < 0.75 ? 1 + rng.Below(k - 1) : rng.Below(k + 1);
        gaps[size_t(g)] += 1;
        --spare;
    }
    std::vector<int> starts;
    int at = 0;
    for (int i = 0; i < k; ++i) {
        at += gaps[size_t(i)];
        for (int w = 0; w < widths[size_t(i)]; ++w) starts.push_back(at + w);
        at += widths[size_t(i)];
    }
    return starts;
}

// The cells the car covers.
std::vector<Cell> Covered(const CarSpec& c) {
    std::vector<Cell> out;
    for (int k = 0; k < c.length; ++k) out.push_back(Step(c.cell, c.heading, k));
    return out;
}

// Bounds of a route's waypoints and a parked car, widened by a cell, to skip pairs that
// cannot meet before sweeping them.
struct Bounds {
    float x0, z0, x1, z1;
    bool Meets(const Bounds& o) const {
        return x0 <= o.x1 && o.x0 <= x1 && z0 <= o.z1 && o.z0 <= z1;
    }
};
Bounds RouteBounds(const PlannedRoute& r) {
    Bounds b{1e9f, 1e9f, -1e9f, -1e9f};
    for (const Vec3& p : r.waypoints) {
        b.x0 = std::min(b.x0, p.x - 1.2f);
        b.z0 = std::min(b.z0, p.z - 1.2f);
        b.x1 = std::max(b.x1, p.x + 1.2f);
        b.z1 = std::max(b.z1, p.z + 1.2f);
    }
    return b;
}
Bounds ParkedBounds(const LevelFile& f, const CarSpec& c) {
    Vec3 p = ParkedPosition(f, c);
    float h = float(c.length) * 0.5f + 0.5f;
    return {p.x - h, p.z - h, p.x + h, p.z + h};
}

// A route up to its first turn: what a player sees of the way before the car swings round.
PlannedRoute BeforeTurn(const PlannedRoute& r) {
    PlannedRoute cut = r;
    cut.waypoints.resize(std::min<size_t>(2, r.waypoints.size()));
    return cut;
}

// A car's drive along a route as the generator weighs it against the other cars: the bounds
// that skip the cars it cannot reach, and the sweep (RouteSweep), replayed the first time a car
// is near enough and kept for every car after it.
class Drive {
   public:
    Drive() = default;
    Drive(const CarSpec& car, PlannedRoute route)
        : car_(car), route_(std::move(route)), bounds_(RouteBounds(route_)) {}

    // Whether the drive meets `parked`, standing where it is parked on `board`.
    bool Meets(const LevelFile& board, const CarSpec& parked) const {
        if (!bounds_.Meets(ParkedBounds(board, parked))) return false;
        if (!sweep_) sweep_.emplace(car_, route_);
        return sweep_->Meets(ParkedBox(board, parked));
    }

   private:
    CarSpec car_;
    PlannedRoute route_;
    Bounds bounds_{};
    mutable std::optional<RouteSweep> sweep_;
};

// A car the generator may place, and its drives: the whole route, the route to the service
// stop (an emergency vehicle's; the whole route for any other car) and the way up to the turn.
struct Candidate {
    CarSpec car;
    PlannedRoute route;
    Drive full, toStop, early;
};

bool Acyclic(const std::vector<std::vector<int>>& g) {
    std::vector<int> d = BlockingDepths(g);
    return std::none_of(d.begin(), d.end(), [](int x) { return x < 0; });
}

CarKind KindOf(const std::string& name) {
    if (name == "taxi") return CarKind::Taxi;
    if (name == "fire truck") return CarKind::FireTruck;
    return CarKind::Ambulance;
}

}  // namespace

// [SECTION] Writing

namespace {

// The file's text, appended piece by piece. Not a string stream: the game makes the daily's board
// with this writer, and one stream would pull the whole C++ locale machinery into the web page.
class TextOut {
   public:
    TextOut& operator<<(std::string_view s) {
        text_ += s;
        return *this;
    }
    TextOut& operator<<(const char* s) { return *this << std::string_view(s); }
    TextOut& operator<<(const std::string& s) { return *this << std::string_view(s); }
    TextOut& operator<<(int v) { return *this << std::string_view(std::to_string(v)); }
    // Anything else (a float, a bool, a size) must be written on purpose, not converted.
    template <typename T>
    TextOut& operator<<(T) = delete;

    std::string str() { return std::move(text_); }

   private:
    std::string text_;
};

}  // namespace

std::string WriteLevelJson(const LevelFile& f, const json& generator) {
    TextOut o;
    o << "{\n  \"format\": 1,\n";
    o << "  \"name\": " << json(f.name).dump() << ",\n";
    if (!generator.is_null()) o << "  \"generator\": " << generator.dump() << ",\n";
    o << "  \"board\": {\n    \"width\": " << f.width << ",\n    \"height\": " << f.height
      << ",\n    \"roads\": [\n";
    for (size_t i = 0; i < f.roads.size(); ++i)
        o << "      " << json(f.roads[i]).dump() << (i + 1 < f.roads.size() ? ",\n" : "\n");
    o << "    ]\n  },\n";
    o << "  \"moves\": " << f.moves << ",\n";
    if (f.minimumMoves >= 0) o << "  \"minimumMoves\": " << f.minimumMoves << ",\n";
    o << "  \"movesForSpecialVehicle\": " << f.movesForSpecialVehicle << ",\n";
    o << "  \"carCount\": " << f.carCount << ",\n";
    o << "  \"siren\": " << f.siren << ",\n";
    o << "  \"introduction\": " << f.introduction << ",\n";
    o << "  \"cars\": [\n";
    for (size_t i = 0; i < f.cars.size(); ++i) {
        const CarSpec& c = f.cars[i];
        json car = json::object();
        o << "    { \"id\": " << json(c.id).dump() << ", \"cell\": [" << c.cell.x << ", "
          << c.cell.y << "], \"heading\": \"" << HeadingName(c.heading) << "\", \"kind\": \""
          << CarKindName(c.kind) << "\", \"route\": \"" << RouteKindName(c.route) << "\"";
        const int defaultLength =
            (c.kind == CarKind::Truck || c.kind == CarKind::FireTruck) ? 2 : 1;
        if (c.length != defaultLength) o << ", \"length\": " << c.length;
        if (c.turnAt) o << ", \"turnAt\": [" << c.turnAt->x << ", " << c.turnAt->y << "]";
        o << " }" << (i + 1 < f.cars.size() ? ",\n" : "\n");
    }
    o << "  ],\n";
    const HazardSpecs& h = f.hazards;
    o << "  \"hazards\": {\n";
    o << "    \"pedestrians\": " << h.pedestrians.dump() << ",\n";
    o << "    \"lights\": " << h.lights.dump() << ",\n";
    o << "    \"signalVolumes\": " << h.signalVolumes.dump() << ",\n";
    o << "    \"patients\": " << h.patients.dump() << ",\n";
    o << "    \"hurdles\": " << h.hurdles.dump() << ",\n";
    o << "    \"coinVolumes\": " << h.coinVolumes.dump() << "\n";
    o << "  }\n}\n";
    return o.str();
}

// [SECTION] Generation

namespace {

// A pedestrian's step out onto its verge and its walking speed (units, units per second).
constexpr double kVergeStep = 0.35;
constexpr double kWalkSpeed = 2.5;

// One attempt at a board from `rng`: the roads, then the cars one by one (each the best of
// a few random candidates that keeps the blocking graph acyclic and within the profile's
// depth), then the hazards on the finished jam, then the cars' ids. The order of the random
// draws is the board's identity: a seed always gives the same board.
class Attempt {
   public:
    Attempt(const Profile& p, Rng& rng, LevelFile& f)
        : p_(p),
          rng_(rng),
          f_(f),
          hasDouble_(p.doubleColumns + p.doubleRows > 0),
          emergencyIndex_(p.emergency.empty() ? -1 : 0),
          dozerIndex_(p.hurdles > 0 ? (emergencyIndex_ >= 0 ? 1 : 0) : -1) {}

    // The attempt in its order, a piece at a time (Generation steps through it): the roads,
    // then PlaceNextCar while Placing(), then Finish.
    void Begin() { LayRoads(); }
    bool Placing() const { return int(placed_.size()) < p_.cars && rounds_ < p_.cars * 60; }
    int placed() const { return int(placed_.size()); }
    // The hazards and the ids; false when the roads ran out of room. `reachedDepth` is the
    // board's blocking depth.
    bool Finish(int& reachedDepth) {
        if (int(placed_.size()) < p_.cars) return false;
        if (dozerIndex_ >= 0 && !PlaceHurdles()) return false;
        if (emergencyIndex_ >= 0 && !PlaceServiceStop()) return false;
        PlaceLights();
        PlacePedestrians();
        PlaceCoins();
        std::vector<int> depth = BlockingDepths(graph_);
        reachedDepth = emergencyIndex_ >= 0 ? depth[size_t(emergencyIndex_)]
                                            : *std::max_element(depth.begin(), depth.end());
        NameCars();
        return true;
    }

   private:
    // Road strips across the board, single and double, at random places.
    void LayRoads() {
        f_ = LevelFile{};
        f_.width = p_.width;
        f_.height = p_.height;
        std::vector<int> colWidths(size_t(p_.columns), 1), rowWidths(size_t(p_.rows), 1);
        colWidths.insert(colWidths.end(), size_t(p_.doubleColumns), 2);
        rowWidths.insert(rowWidths.end(), size_t(p_.doubleRows), 2);
        std::vector<int> cols = PlaceStrips(rng_, p_.width, colWidths);
        std::vector<int> rows = PlaceStrips(rng_, p_.height, rowWidths);
        f_.roads.assign(size_t(p_.height), std::string(size_t(p_.width), '.'));
        for (int y = 0; y < p_.height; ++y)
            for (int x = 0; x < p_.width; ++x) {
                bool road = std::find(cols.begin(), cols.end(), x) != cols.end() ||
                            std::find(rows.begin(), rows.end(), y) != rows.end();
                if (road) f_.roads[size_t(p_.height - 1 - y)][size_t(x)] = '#';
            }
        for (int y = 0; y < p_.height; ++y)
            for (int x = 0; x < p_.width; ++x)
                if (f_.IsRoad({x, y})) roadCells_.push_back({x, y});
        taken_.assign(size_t(p_.width), std::vector<bool>(size_t(p_.height), false));
    }

    // A random car on a free road cell with a route it can drive; false when this draw fits
    // nowhere.
    bool MakeCandidate(bool emergency, bool dozer, Candidate& out) {
        CarSpec c;
        c.cell = roadCells_[size_t(rng_.Below(int(roadCells_.size())))];
        c.heading = Heading(rng_.Below(4));
        if (emergency) {
            c.kind = KindOf(p_.emergency);
        } else if (dozer) {
            c.kind = CarKind::Bulldozer;
        } else {
            c.kind = rng_.Unit() < p_.trucks ? CarKind::Truck : CarKind::Car;
        }
        c.length = (c.kind == CarKind::Truck || c.kind == CarKind::FireTruck) ? 2 : 1;
        double r = rng_.Unit();
        const double uturns = hasDouble_ ? p_.uturns : 0;
        // The vehicle's route must turn: it stops at the turn, so a straight route would stop
        // where it is parked.
        if (emergency) r = p_.turns * rng_.Unit();
        if (dozer) r = 1;  // straight on, carrying its hurdles off the board
        if (r < p_.turns)
            c.route = rng_.Below(2) ? RouteKind::Left : RouteKind::Right;
        else if (r < p_.turns + uturns)
            c.route = rng_.Below(2) ? RouteKind::UTurnLeft : RouteKind::UTurnRight;
        else
            c.route = RouteKind::Straight;
        for (const Cell& cell : Covered(c)) {
            if (!f_.OnBoard(cell) || !f_.IsRoad(cell) || taken_[size_t(cell.x)][size_t(cell.y)])
                return false;
        }
        // A car stands along its road, not across it.
        Cell back = Step(c.cell, Reverse(c.heading));
        Cell front = Step(c.cell, c.heading, c.length);
        if (!(f_.IsRoad(front) || !f_.OnBoard(front)) || !(f_.IsRoad(back) || !f_.OnBoard(back)))
            return false;
        std::string reason;
        if (!PlanRoute(f_, c, out.route, reason)) {
            if (c.route == RouteKind::Straight) return false;
            // The first side road may be a dead end (the other lane of a double road): try the
            // junctions further ahead.
            bool ok = false;
            for (Cell t = Step(c.cell, c.heading, c.length); f_.OnBoard(t) && !ok;
                 t = Step(t, c.heading)) {
                c.turnAt = t;
                ok = PlanRoute(f_, c, out.route, reason);
            }
            if (!ok) return false;
        }
        out.car = c;
        PlannedRoute toStop = out.route;
        if (emergency) toStop.waypoints.resize(out.route.waypoints.size() - 1);
        out.full = Drive(c, out.route);
        out.toStop = Drive(c, std::move(toStop));
        out.early = Drive(c, BeforeTurn(out.route));
        return true;
    }

   public:
    // The next car: the best-scored of 40 candidates, or none when no candidate fits (the
    // rounds are limited to 60 a car).
    void PlaceNextCar() {
        ++rounds_;
        const bool emergency = int(placed_.size()) == emergencyIndex_;
        const bool dozer = int(placed_.size()) == dozerIndex_;
        struct Scored {
            Candidate c;
            std::vector<int> out, in;  // new car's blockers; cars the new car blocks
            double score;
        };
        std::optional<Scored> best;
        for (int tries = 0; tries < 40; ++tries) {
            Scored s{{}, {}, {}, 0};
            if (!MakeCandidate(emergency, dozer, s.c)) continue;
            const Candidate& cand = s.c;
            int traps = 0;  // cars that look free by this candidate: it stands past their turn
            bool reject = false;
            for (size_t j = 0; j < placed_.size() && !reject; ++j) {
                const Candidate& o = placed_[j];
                if (cand.full.Meets(f_, o.car)) s.out.push_back(int(j));
                bool oFull = o.full.Meets(f_, cand.car);
                bool oStop = int(j) == emergencyIndex_ ? o.toStop.Meets(f_, cand.car) : oFull;
                // A car beyond the vehicle's stop would sit in its list but never be reached.
                if (oFull != oStop) reject = true;
                if (oFull) {
                    s.in.push_back(int(j));
                    if (p_.traps > 0 && o.route.waypoints.size() > 2 &&
                        !o.early.Meets(f_, cand.car))
                        ++traps;
                }
            }
            // The candidate itself looks free when all it meets lies past its turn.
            if (p_.traps > 0 && !s.out.empty() && cand.route.waypoints.size() > 2) {
                if (std::none_of(s.out.begin(), s.out.end(), [&](int j) {
                        return cand.early.Meets(f_, placed_[size_t(j)].car);
                    }))
                    ++traps;
            }
            if (reject) continue;
            if (emergency && !s.out.empty()) continue;  // the first car has no one to meet
            std::vector<std::vector<int>> g = graph_;
            g.push_back(s.out);
            for (int j : s.in) g[size_t(j)].push_back(int(placed_.size()));
            if (!Acyclic(g)) continue;
            std::vector<int> depth = BlockingDepths(g);
            int d = emergencyIndex_ >= 0 ? depth[size_t(emergencyIndex_)]
                                         : *std::max_element(depth.begin(), depth.end());
            // Deeper than the profile is a harder board than asked for: the bosses stand out
            // only if the boards around them keep to their depth.
            if (d > p_.targetDepth) continue;
            s.score = d * 4.0 + (s.out.empty() ? 0 : 1) + double(s.in.size()) * 0.5 +
                      p_.traps * 8.0 * traps + rng_.Unit();
            if (emergencyIndex_ >= 0 && !emergency) s.score += VehiclePuzzleScore(g, s.out);
            if (!best || s.score > best->score) best = std::move(s);
        }
        if (!best) return;
        const int id = int(placed_.size());
        for (int j : best->in) graph_[size_t(j)].push_back(id);
        graph_.push_back(best->out);
        for (const Cell& cell : Covered(best->c.car)) taken_[size_t(cell.x)][size_t(cell.y)] = true;
        placed_.push_back(std::move(best->c));
    }

   private:
    // On an emergency board the vehicle's way should be a puzzle: a closure (the cars that must
    // go before it, and theirs) of half the board that branches, among free decoys that
    // help nothing. A candidate that joins a small closure, or stands free outside it while
    // decoys are few, is worth a level of depth.
    double VehiclePuzzleScore(const std::vector<std::vector<int>>& g,
                              const std::vector<int>& out) const {
        std::vector<bool> closure(g.size(), false);
        std::vector<int> todo = {emergencyIndex_};
        closure[size_t(emergencyIndex_)] = true;
        int size = 1;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            for (int j : g[size_t(i)])
                if (!closure[size_t(j)]) {
                    closure[size_t(j)] = true;
                    ++size;
                    todo.push_back(j);
                }
        }
        const int candidate = int(g.size()) - 1;
        if (closure[size_t(candidate)]) return size <= std::max(6, p_.cars / 2) ? 4.0 : 0.0;
        if (!out.empty()) return 0;
        int decoys = 0;
        for (size_t i = 0; i + 1 < g.size(); ++i) decoys += !closure[i] && g[i].empty() ? 1 : 0;
        return decoys < 4 ? 4.0 : 0.0;
    }

    bool IsTaken(Cell c) const { return f_.OnBoard(c) && taken_[size_t(c.x)][size_t(c.y)]; }
    bool FreeCell(Cell c) const {
        return f_.IsRoad(c) && !IsTaken(c) && !hazardCells_.count({c.x, c.y});
    }
    // The cars (but `except`) whose routes pass within `reach` of `at`.
    std::vector<int> Crossers(Vec3 at, float reach, int except) const {
        std::vector<int> out;
        for (size_t i = 0; i < placed_.size(); ++i)
            if (int(i) != except && RoutePasses(placed_[i].route, at, reach)) out.push_back(int(i));
        return out;
    }
    Cell Pick(const std::vector<Cell>& cells) {
        return cells[size_t(rng_.Below(int(cells.size())))];
    }

    // Hurdles along the bulldozer's way: the cars that would run into one wait for the bulldozer.
    bool PlaceHurdles() {
        const CarSpec& d = placed_[size_t(dozerIndex_)].car;
        std::vector<Cell> ahead;
        for (Cell c = Step(d.cell, d.heading, 1); f_.OnBoard(c); c = Step(c, d.heading))
            if (FreeCell(c)) ahead.push_back(c);
        int number = 0;
        for (size_t tries = 0; tries < ahead.size() * 2 && number < p_.hurdles && !ahead.empty();
             ++tries) {
            Cell c = Pick(ahead);
            if (hazardCells_.count({c.x, c.y})) continue;
            std::vector<int> held;
            for (size_t i = 0; i < placed_.size(); ++i)
                if (int(i) != dozerIndex_ &&
                    DriveMeetsHurdle(f_, placed_[i].car, placed_[i].route, c, d.heading))
                    held.push_back(int(i));
            if (held.empty() || std::find(held.begin(), held.end(), emergencyIndex_) != held.end())
                continue;
            std::vector<std::vector<int>> g = graph_;
            for (int i : held)
                if (std::find(g[size_t(i)].begin(), g[size_t(i)].end(), dozerIndex_) ==
                    g[size_t(i)].end())
                    g[size_t(i)].push_back(dozerIndex_);
            if (!Acyclic(g)) continue;
            std::vector<int> dd = BlockingDepths(g);
            if (*std::max_element(dd.begin(), dd.end()) > p_.targetDepth + 1) continue;
            graph_ = g;
            hazardCells_.insert({c.x, c.y});
            json marks = json::array({false, false, false});
            marks[size_t(number)] = true;
            f_.hazards.hurdles.push_back(
                {{"cell", {c.x, c.y}}, {"heading", HeadingName(d.heading)}, {"hurdles", marks}});
            ++number;
        }
        return number > 0;
    }

    // The patient (or the burning house) where the vehicle stops.
    bool PlaceServiceStop() {
        const Candidate& v = placed_[size_t(emergencyIndex_)];
        const Vec3 stop = v.route.waypoints[v.route.waypoints.size() - 2];
        std::vector<Cell> way;
        for (Cell c = Step(v.car.cell, v.car.heading, v.car.length); f_.OnBoard(c);
             c = Step(c, v.car.heading)) {
            if (FreeCell(c)) way.push_back(c);
            if (Vec3::Distance(CellCenter(f_, c), stop) < 0.01f) break;
        }
        // Every emergency board has the place the vehicle is called to.
        if (way.empty()) return false;
        {
            Cell c = way.back();
            Heading side = TurnLeft(v.car.heading);
            if (f_.IsRoad(Step(c, side)) || !f_.OnBoard(Step(c, side))) side = Reverse(side);
            hazardCells_.insert({c.x, c.y});
            f_.hazards.patients.push_back(
                {{"kind", v.car.kind == CarKind::FireTruck ? "burning" : "patient"},
                 {"cell", {c.x, c.y}},
                 {"side", HeadingName(side)}});
        }
        return true;
    }

    // Traffic lights at junctions the routes run into.
    void PlaceLights() {
        for (int n = 0, tries = 0; n < p_.lights && tries < 200; ++tries) {
            Cell c = roadCells_[size_t(rng_.Below(int(roadCells_.size())))];
            Heading h = Heading(rng_.Below(4));
            Cell before = Step(c, Reverse(h));
            const bool junction =
                f_.IsRoad(Step(c, TurnLeft(h))) || f_.IsRoad(Step(c, TurnRight(h)));
            if (!FreeCell(c) || !f_.IsRoad(before) || !junction ||
                hazardCells_.count({before.x, before.y}))
                continue;
            const Vec3 edge = (CellCenter(f_, c) + CellCenter(f_, before)) * 0.5f;
            if (Crossers(edge, 0.3f, -1).empty()) continue;
            hazardCells_.insert({c.x, c.y});
            f_.hazards.lights.push_back(
                {{"cell", {c.x, c.y}}, {"heading", HeadingName(h)}, {"greenTimer", 1}});
            ++n;
        }
    }

    // Pedestrians crossing a single road between the verges, where routes run.
    void PlacePedestrians() {
        for (int n = 0, tries = 0; n < p_.pedestrians && tries < 300; ++tries) {
            Cell c = roadCells_[size_t(rng_.Below(int(roadCells_.size())))];
            const bool northSouth =
                !f_.IsRoad(Step(c, Heading::East)) && !f_.IsRoad(Step(c, Heading::West)) &&
                f_.OnBoard(Step(c, Heading::East)) && f_.OnBoard(Step(c, Heading::West));
            const bool eastWest =
                !f_.IsRoad(Step(c, Heading::North)) && !f_.IsRoad(Step(c, Heading::South)) &&
                f_.OnBoard(Step(c, Heading::North)) && f_.OnBoard(Step(c, Heading::South));
            if (!FreeCell(c) || (!northSouth && !eastWest)) continue;
            if (Crossers(CellCenter(f_, c), 0.45f, -1).empty()) continue;
            Cell a = northSouth ? Step(c, Heading::West) : Step(c, Heading::South);
            Cell b = northSouth ? Step(c, Heading::East) : Step(c, Heading::North);
            hazardCells_.insert({c.x, c.y});
            // Across, a step back from the far verge and one along it, across again a step
            // further along, and back to the start. The pedestrian turns to face where it goes
            // as it pauses, so a player sees it about to step off a verge; on the far side it
            // stands turned away from the road or along it for two pauses, which leaves a
            // player two seconds to tap while the way plainly looks clear.
            const double ox = northSouth ? kVergeStep : 0, oy = northSouth ? 0 : kVergeStep;
            const double sx = northSouth ? 0 : kVergeStep, sy = northSouth ? kVergeStep : 0;
            f_.hazards.pedestrians.push_back({{"path",
                                               {{a.x, a.y},
                                                {b.x, b.y},
                                                {b.x + ox, b.y + oy},
                                                {b.x + ox + sx, b.y + oy + sy},
                                                {a.x - ox + sx, a.y - oy + sy},
                                                {a.x - ox, a.y - oy}}},
                                              {"moveSpeed", kWalkSpeed}});
            ++n;
        }
    }

    // Coin volumes where routes run.
    void PlaceCoins() {
        for (int n = 0, tries = 0; n < p_.coins && tries < 300; ++tries) {
            Cell c = roadCells_[size_t(rng_.Below(int(roadCells_.size())))];
            if (!FreeCell(c) || Crossers(CellCenter(f_, c), 0.3f, -1).empty()) continue;
            hazardCells_.insert({c.x, c.y});
            f_.hazards.coinVolumes.push_back({{"cell", {c.x, c.y}}});
            ++n;
        }
    }

    // Ids by kind and position, read top to bottom like the board.
    void NameCars() {
        std::vector<size_t> idx(placed_.size());
        for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
        std::stable_sort(idx.begin(), idx.end(), [&](size_t a, size_t b) {
            const Cell& ca = placed_[a].car.cell;
            const Cell& cb = placed_[b].car.cell;
            return ca.y != cb.y ? ca.y > cb.y : ca.x < cb.x;
        });
        int n = 0;
        for (size_t i : idx) {
            CarSpec c = placed_[i].car;
            ++n;
            char id[24];
            if (IsEmergency(c.kind))
                std::snprintf(id, sizeof id, "%s",
                              c.kind == CarKind::Taxi        ? "taxi"
                              : c.kind == CarKind::FireTruck ? "firetruck"
                                                             : "ambulance");
            else
                std::snprintf(id, sizeof id, "%s%02d",
                              c.kind == CarKind::Truck       ? "truck"
                              : c.kind == CarKind::Bulldozer ? "dozer"
                                                             : "car",
                              n);
            c.id = id;
            f_.cars.push_back(c);
        }
    }

    const Profile& p_;
    Rng& rng_;
    LevelFile& f_;
    const bool hasDouble_;
    const int emergencyIndex_;
    const int dozerIndex_;
    std::vector<Cell> roadCells_;
    std::vector<std::vector<bool>> taken_;
    std::vector<Candidate> placed_;
    std::vector<std::vector<int>> graph_;  // car -> cars in its way (to its stop, for the vehicle)
    std::set<std::pair<int, int>> hazardCells_;
    int rounds_ = 0;  // of PlaceNextCar
};

}  // namespace

namespace {
constexpr int kAttempts = 60;
}  // namespace

struct Generation::State {
    State(const Profile& profile, uint64_t s) : p(profile), seed(s), rng(s) {}
    const Profile p;
    const uint64_t seed;
    Rng rng;
    LevelFile f;
    std::unique_ptr<Attempt> attempt;
    int attempts = 0;  // started
    int bestDepth = 0;
    bool done = false;
    std::optional<Generated> result;
    std::string error;

    // The board of a finished attempt, through the game's own loader and the solver: what the
    // game plays is what we checked.
    void Write() {
        done = true;
        f.name = std::string(kStreetNames[rng.Below(int(std::size(kStreetNames)))]);
        f.carCount = int(f.cars.size());
        f.siren = p.siren;
        f.introduction = p.introduction;
        f.moves = 1;
        f.movesForSpecialVehicle = 1;
        json gen = {
            {"tool", "offramp-levels generate"}, {"seed", seed}, {"profile", ProfileToJson(p)}};
        LevelLoadResult loaded = PlanLevel(WriteLevelJson(f, gen), "generated");
        if (!loaded.level) {
            error = "generated board was refused by the loader: " + loaded.problems.front().Text();
            return;
        }
        Solution s = Solve(*loaded.level);
        if (!s.solvable) {
            error = "generated board cannot be cleared (a generator fault): " +
                    (s.cycle.empty() ? s.blockedBy : "a cycle through " + s.cycle.front());
            return;
        }
        f.moves = s.minimumMoves + p.slack;
        // Stored with the board, as the table needs it for the stars.
        f.minimumMoves = s.minimumMoves;
        f.totalMissions = f.moves;
        f.movesForSpecialVehicle = s.emergency >= 0 ? f.moves : 1;
        Generated g;
        g.level = f;
        g.json = WriteLevelJson(f, gen);
        g.minimumMoves = s.minimumMoves;
        g.blockingDepth = s.blockingDepth;
        g.attempts = attempts;
        result = std::move(g);
    }
};

Generation::Generation(const Profile& profile, uint64_t seed)
    : s_(std::make_unique<State>(profile, seed)) {}

Generation::~Generation() = default;

bool Generation::Step() {
    State& s = *s_;
    if (s.done) return true;
    if (!s.attempt) {
        if (s.attempts == kAttempts) {
            s.done = true;
            s.error = "no board met the profile in " + std::to_string(kAttempts) +
                      " attempts (deepest " + std::to_string(s.bestDepth) + " of " +
                      std::to_string(s.p.targetDepth) +
                      "); give the roads more room or lower the car count or target depth";
            return true;
        }
        ++s.attempts;
        s.f = LevelFile{};
        s.attempt = std::make_unique<Attempt>(s.p, s.rng, s.f);
        s.attempt->Begin();
        return false;
    }
    if (s.attempt->Placing()) {
        s.attempt->PlaceNextCar();
        return false;
    }
    int depth = 0;
    const bool made = s.attempt->Finish(depth);
    s.attempt.reset();
    if (!made) return false;
    s.bestDepth = std::max(s.bestDepth, depth);
    if (depth < s.p.targetDepth) return false;
    s.Write();
    return true;
}

bool Generation::done() const {
    return s_->done;
}

double Generation::progress() const {
    const State& s = *s_;
    if (s.done) return 1;
    return s.attempt && s.p.cars > 0 ? double(s.attempt->placed()) / s.p.cars : 0;
}

std::optional<Generated> Generation::Take(std::string& error) {
    if (!s_->result) error = s_->error.empty() ? "the generation is not done" : s_->error;
    return std::move(s_->result);
}

std::optional<Generated> Generate(const Profile& p, uint64_t seed, std::string& error) {
    Generation g(p, seed);
    while (!g.Step()) {
    }
    return g.Take(error);
}

}  // namespace offramp::game::levelgen
