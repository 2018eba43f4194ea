// The level file reader (level_file.h): JSON to a checked level; a refused file logs why.
#include "game/level/level_file.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/core/json_text.h"

namespace offramp::game::level {

using nlohmann::json;

namespace {

// Collects problems while the Read functions below pull typed fields out of the JSON. The getters
// return true only when the field was present and valid, and they write to their out parameter
// only then, so a caller sets the default first and a failed or absent field leaves it alone. A
// false result does not tell absence from a bad value; ReadCars asks contains() where that
// matters. Recording a problem does not stop the reading, so one pass can report many, but a
// single one is enough for ParseLevel to withhold the level.
class Reader {
   public:
    Reader(std::string source, std::vector<LevelProblem>& problems)
        : source_(std::move(source)), problems_(problems) {}

    // The field is a slash-separated path from the document's root, such as "/cars/2/id"; an empty
    // path means the file as a whole.
    void Problem(const std::string& field, const std::string& reason) {
        problems_.push_back({source_, field, reason});
    }

    // A member of an object; reports it when required and absent.
    const json* Member(const json& obj, const std::string& base, const char* key, bool required) {
        // A key whose value is null still counts as present, so it is not reported as missing here
        // but fails the type check of the getter that asked.
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Problem(base + "/" + key, "missing field");
            return nullptr;
        }
        // Points into the parsed document, so it stays valid only as long as that document lives
        // unchanged.
        return &*it;
    }

    // The range lo to hi includes both ends. A number held as floating point is refused rather
    // than rounded.
    bool Int(const json& obj, const std::string& base, const char* key, bool required, int lo,
             int hi, int& out) {
        const json* v = Member(obj, base, key, required);
        if (!v) return false;
        if (!v->is_number_integer()) {
            Problem(base + "/" + key, "must be a whole number");
            return false;
        }
        // Compared at 64 bits before narrowing: 4294967297 cut to a 32-bit int first would become
        // 1 and pass as a small valid number.
        long long n = v->get<long long>();
        if (n < lo || n > hi) {
            Problem(base + "/" + key, "must be from " + std::to_string(lo) + " to " +
                                          std::to_string(hi) + ", not " + std::to_string(n));
            return false;
        }
        out = int(n);
        return true;
    }

    bool String(const json& obj, const std::string& base, const char* key, bool required,
                std::string& out) {
        const json* v = Member(obj, base, key, required);
        if (!v) return false;
        if (!v->is_string()) {
            Problem(base + "/" + key, "must be a text");
            return false;
        }
        out = v->get<std::string>();
        return true;
    }

    bool CellAt(const json& obj, const std::string& base, const char* key, bool required,
                Cell& out) {
        const json* v = Member(obj, base, key, required);
        if (!v) return false;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number_integer() ||
            !(*v)[1].is_number_integer()) {
            Problem(base + "/" + key, "must be a cell [x, y] of two whole numbers");
            return false;
        }
        // The bound keeps the narrowing to int lossless and leaves later cell arithmetic far from
        // overflow. It says nothing about the board itself: [50, 2] passes here on a board 6 wide,
        // and for a car's cell CheckPlacement reports it.
        long long x = (*v)[0].get<long long>(), y = (*v)[1].get<long long>();
        if (x < -1000 || x > 1000 || y < -1000 || y > 1000) {
            Problem(base + "/" + key, "cell is far outside any board");
            return false;
        }
        out = {int(x), int(y)};
        return true;
    }

    // A stray key is a problem like any other and so refuses the file. A new field therefore has
    // to be added to the list its caller passes as well as being read.
    void UnknownKeys(const json& obj, const std::string& base,
                     std::initializer_list<const char*> known) {
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) Problem(base + "/" + it.key(), "unknown field (a misspelt name?)");
        }
    }

   private:
    std::string source_;
    // A reference to the caller's list, which must outlive the reader; in ParseLevel it is the
    // list inside the result being returned.
    std::vector<LevelProblem>& problems_;
};

// The match is exact, including case and spaces: "fire truck" is a kind, "Fire Truck" is not. On a
// miss `out` keeps its value.
template <class E>
bool ParseName(const std::string& text, const std::map<std::string, E>& names, E& out) {
    auto it = names.find(text);
    if (it == names.end()) return false;
    out = it->second;
    return true;
}

// Joins the accepted names for an error message. The map sorts its keys, so headings come out as
// "east, north, south, west", whatever order the table lists them in.
template <class E>
std::string NameList(const std::map<std::string, E>& names) {
    std::string s;
    for (const auto& [n, e] : names) s += (s.empty() ? "" : ", ") + n;
    return s;
}

// The words a file may use for a heading. HeadingName gives the same words back, and
// BuildPictureHurdle compares against those, so the two must change together. The same pairing
// holds for Kinds with CarKindName and Routes with RouteKindName.
const std::map<std::string, Heading>& Headings() {
    static const std::map<std::string, Heading> m = {{"north", Heading::North},
                                                     {"east", Heading::East},
                                                     {"south", Heading::South},
                                                     {"west", Heading::West}};
    return m;
}
const std::map<std::string, CarKind>& Kinds() {
    static const std::map<std::string, CarKind> m = {{"car", CarKind::Car},
                                                     {"taxi", CarKind::Taxi},
                                                     {"ambulance", CarKind::Ambulance},
                                                     {"fire truck", CarKind::FireTruck},
                                                     {"bulldozer", CarKind::Bulldozer},
                                                     {"truck", CarKind::Truck}};
    return m;
}
const std::map<std::string, RouteKind>& Routes() {
    static const std::map<std::string, RouteKind> m = {{"straight", RouteKind::Straight},
                                                       {"left", RouteKind::Left},
                                                       {"right", RouteKind::Right},
                                                       {"u-turn left", RouteKind::UTurnLeft},
                                                       {"u-turn right", RouteKind::UTurnRight}};
    return m;
}

// Ids become parts of object names ("<id>-wp0", "<id>.Arrow"), so the dot and the space are kept
// out of them.
bool ValidId(const std::string& id) {
    if (id.empty() || id.size() > 32) return false;
    // The cast matters because isalnum is undefined for negative values, which a byte of non-ASCII
    // text can be where char is signed.
    for (char ch : id)
        if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-') return false;
    return true;
}

// Fills width, height and roads. The roads end up either complete, with one row per board row, or
// empty; IsRoad and CheckPlacement rely on that and treat empty as no known board.
void ReadBoard(Reader& r, const json& root, LevelFile& level) {
    const json* board = r.Member(root, "", "board", true);
    if (!board) return;
    if (!board->is_object()) {
        r.Problem("/board", "must be an object with width, height and roads");
        return;
    }
    r.UnknownKeys(*board, "/board", {"width", "height", "roads"});
    // Both sizes are read before either result is tested, so a file with two bad sizes hears about
    // both at once.
    bool okW = r.Int(*board, "/board", "width", true, 1, kMaxBoardSide, level.width);
    bool okH = r.Int(*board, "/board", "height", true, 1, kMaxBoardSide, level.height);
    const json* roads = r.Member(*board, "/board", "roads", true);
    // The rows are measured against width and height, so without both of them any message about
    // the rows would mislead.
    if (!roads || !okW || !okH) return;
    if (!roads->is_array() || int(roads->size()) != level.height) {
        r.Problem("/board/roads", "must be a list of " + std::to_string(level.height) +
                                      " rows (one per board row, top row first)");
        return;
    }
    for (size_t i = 0; i < roads->size(); ++i) {
        std::string field = "/board/roads/" + std::to_string(i);
        const json& row = (*roads)[i];
        // The length is counted in bytes, which equals characters for the two that are allowed.
        if (!row.is_string() || int(row.get<std::string>().size()) != level.width) {
            r.Problem(field, "must be a text of " + std::to_string(level.width) +
                                 " characters ('#' road, '.' no road)");
            continue;
        }
        const std::string s = row.get<std::string>();
        if (s.find_first_not_of("#.") != std::string::npos) {
            r.Problem(field, "holds a character other than '#' (road) and '.' (no road)");
            continue;
        }
        level.roads.push_back(s);
    }
    // A skipped row would move the later ones up by one and put roads at the wrong y. With height
    // 5 and one bad row, 4 rows remain and all are dropped.
    if (int(level.roads.size()) != level.height) level.roads.clear();
}

// Reads the fields of a car one after another even when an earlier one failed, so its problems are
// reported together; `ok` gathers whether the car as a whole can be used. Whether the cars fit the
// road is left to CheckPlacement.
void ReadCars(Reader& r, const json& root, LevelFile& level) {
    const json* cars = r.Member(root, "", "cars", true);
    if (!cars) return;
    if (!cars->is_array() || cars->empty()) {
        r.Problem("/cars", "must be a non-empty list of cars");
        return;
    }
    if (int(cars->size()) > kMaxCars) {
        r.Problem("/cars", "holds " + std::to_string(cars->size()) + " cars; at most " +
                               std::to_string(kMaxCars) + " fit a board");
        return;
    }
    // An id is taken as soon as it is read, even if its car is refused for another field, so a
    // second use is still reported.
    std::set<std::string> ids;
    for (size_t i = 0; i < cars->size(); ++i) {
        std::string base = "/cars/" + std::to_string(i);
        const json& c = (*cars)[i];
        if (!c.is_object()) {
            r.Problem(base, "must be an object");
            continue;
        }
        r.UnknownKeys(c, base, {"id", "cell", "heading", "length", "kind", "route", "turnAt"});
        CarSpec car;
        bool ok = true;
        if (r.String(c, base, "id", true, car.id)) {
            if (!ValidId(car.id)) {
                r.Problem(base + "/id",
                          "must be 1 to 32 letters, digits, '_' or '-' (scripts "
                          "name cars by it)");
                ok = false;
            } else if (!ids.insert(car.id).second) {
                r.Problem(base + "/id", "'" + car.id + "' is used by another car");
                ok = false;
            }
        } else {
            ok = false;
        }
        // The &= evaluates its right side even when ok is already false; && would skip the call
        // and lose its messages.
        ok &= r.CellAt(c, base, "cell", true, car.cell);
        std::string text;
        if (r.String(c, base, "heading", true, text)) {
            if (!ParseName(text, Headings(), car.heading)) {
                r.Problem(base + "/heading",
                          "unknown heading '" + text + "' (expected " + NameList(Headings()) + ")");
                ok = false;
            }
        } else {
            ok = false;
        }
        // The kind may be left out, which keeps CarSpec's default. The contains() test below
        // catches the other way String returns false: a kind that is there but is not a text.
        if (r.String(c, base, "kind", false, text)) {
            if (!ParseName(text, Kinds(), car.kind)) {
                r.Problem(base + "/kind",
                          "unknown kind '" + text + "' (expected " + NameList(Kinds()) + ")");
                ok = false;
            }
        } else if (c.contains("kind")) {
            ok = false;
        }
        // The default length depends on the kind, so the kind has to be read first. A "truck" with
        // no length covers 2 cells and a "bulldozer" covers 1; a length in the file replaces
        // either, from 1 to kMaxCarLength.
        car.length = (car.kind == CarKind::Truck || car.kind == CarKind::FireTruck) ? 2 : 1;
        if (c.contains("length"))
            ok &= r.Int(c, base, "length", false, 1, kMaxCarLength, car.length);
        if (r.String(c, base, "route", true, text)) {
            if (!ParseName(text, Routes(), car.route)) {
                r.Problem(base + "/route", "unknown route kind '" + text + "' (expected " +
                                               NameList(Routes()) + ")");
                ok = false;
            }
        } else {
            ok = false;
        }
        // Left unset when the file does not give it, so later code can tell a chosen turning cell
        // from none.
        if (c.contains("turnAt")) {
            Cell t;
            if (r.CellAt(c, base, "turnAt", false, t))
                car.turnAt = t;
            else
                ok = false;
        }
        // A refused car keeps its place (with no id) so later messages keep the file's indices.
        level.cars.push_back(ok ? car : CarSpec{});
    }
}

// Cars must stand on road cells of the board, one car per cell.
void CheckPlacement(Reader& r, LevelFile& level) {
    // With the roads dropped, IsRoad is false everywhere and each car would be reported on top of
    // the board problem that caused it.
    if (level.roads.empty()) return;
    // Maps a cell to the id of the first car that claimed it. Cars are taken in file order, so an
    // overlap is reported against the later one.
    std::map<std::pair<int, int>, std::string> owner;
    for (size_t i = 0; i < level.cars.size(); ++i) {
        const CarSpec& car = level.cars[i];
        // An empty id marks a refused car, whose cell and length are mere defaults.
        if (car.id.empty()) continue;
        std::string base = "/cars/" + std::to_string(i);
        for (int k = 0; k < car.length; ++k) {
            // The car's cell is its rear end and the body reaches forward along its heading: cell
            // [2, 3] heading east with length 2 covers [2, 3] and [3, 3].
            Cell c = Step(car.cell, car.heading, k);
            std::string where = "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]";
            if (!level.OnBoard(c)) {
                r.Problem(base + "/cell",
                          "car '" + car.id + "' covers cell " + where + ", which is off the board");
                // One problem per car is enough; a long car hanging over the edge would otherwise
                // repeat it for each further cell.
                break;
            }
            if (!level.IsRoad(c)) {
                r.Problem(base + "/cell",
                          "car '" + car.id + "' covers cell " + where + ", which is not road");
                break;
            }
            // emplace leaves an existing entry alone, so on a clash `it` still names the earlier
            // car for the message.
            auto [it, fresh] = owner.emplace(std::make_pair(c.x, c.y), car.id);
            if (!fresh) {
                r.Problem(base + "/cell", "car '" + car.id + "' overlaps car '" + it->second +
                                              "' at cell " + where);
                break;
            }
        }
    }
}

// Checks only the shape: known list names, list sizes and entries that are objects. The fields
// inside the entries are left to CheckHazards, whose problems drop a single entry, while a problem
// found here refuses the whole file.
void ReadHazards(Reader& r, const json& root, LevelFile& level) {
    const json* hz = r.Member(root, "", "hazards", false);
    if (!hz) return;
    if (!hz->is_object()) {
        r.Problem("/hazards", "must be an object of hazard lists");
        return;
    }
    r.UnknownKeys(*hz, "/hazards",
                  {"pedestrians", "lights", "signalVolumes", "patients", "hurdles", "coinVolumes"});
    // An absent list leaves its member as it was, which HazardSpecs::empty counts as empty.
    auto list = [&](const char* key, json& out) {
        const json* v = r.Member(*hz, "/hazards", key, false);
        if (!v) return;
        std::string field = std::string("/hazards/") + key;
        if (!v->is_array()) {
            r.Problem(field, "must be a list of objects");
            return;
        }
        if (int(v->size()) > kMaxHazardsPerKind) {
            r.Problem(field, "holds more than " + std::to_string(kMaxHazardsPerKind) + " entries");
            return;
        }
        for (size_t i = 0; i < v->size(); ++i)
            if (!(*v)[i].is_object())
                r.Problem(field + "/" + std::to_string(i), "must be an object");
        // The list is copied even if an entry was reported above; that problem already keeps
        // ParseLevel from handing the level out.
        out = *v;
    };
    list("pedestrians", level.hazards.pedestrians);
    list("lights", level.hazards.lights);
    list("signalVolumes", level.hazards.signalVolumes);
    list("patients", level.hazards.patients);
    list("hurdles", level.hazards.hurdles);
    list("coinVolumes", level.hazards.coinVolumes);
}

// The limits of a level file's JSON.
JsonLimits LevelJsonLimits() {
    JsonLimits limits;
    limits.maxBytes = kMaxFileBytes;
    limits.maxDepth = kMaxJsonDepth;
    limits.maxListEntries = kMaxListEntries;
    limits.maxObjectMembers = kMaxObjectFields;
    return limits;
}

}  // namespace

// A list missing from the file stays a JSON null, and empty() is true for null as well as for an
// empty list.
bool HazardSpecs::empty() const {
    return pedestrians.empty() && lights.empty() && signalVolumes.empty() && patients.empty() &&
           hurdles.empty() && coinVolumes.empty();
}

// Off-board cells are simply not road, so callers may ask about any cell without checking first.
bool LevelFile::IsRoad(Cell c) const {
    if (!OnBoard(c) || roads.empty()) return false;
    // The file lists the top row first while y grows northwards from the bottom, so the row index
    // is flipped. With height 5, y = 0 reads row 4 and y = 4 reads row 0.
    return roads[size_t(height - 1 - c.y)][size_t(c.x)] == '#';
}

// Gives "file: field: reason", as in "a.json: /cars/0/id: missing field", and leaves the middle
// part out when the problem concerns the whole file.
std::string LevelProblem::Text() const {
    std::string s = file + ": ";
    if (!field.empty()) s += field + ": ";
    return s + reason;
}

// Works in stages. A text that is too long, does not parse or is not an object ends the reading at
// once, because nothing after it could be judged; from then on problems only pile up. The level is
// set in the result only if the list is still empty at the end, so a caller gets either a fully
// checked level or the reasons for the refusal.
LevelReadResult ParseLevel(const std::string& text, const std::string& source) {
    LevelReadResult result;
    Reader r(source, result.problems);
    if (text.size() > kMaxFileBytes) {
        r.Problem("", "file is " + std::to_string(text.size()) + " bytes; a level may be at most " +
                          std::to_string(kMaxFileBytes));
        return result;
    }
    // Nesting, list lengths, duplicate keys and numbers past 64 bits are refused before a
    // document is built; the syntax error names its line and column.
    json root;
    JsonTextProblem problem;
    if (!ParseJsonText(text, LevelJsonLimits(), root, problem)) {
        r.Problem(problem.pointer, problem.reason);
        return result;
    }
    if (!root.is_object()) {
        r.Problem("", "must be a JSON object");
        return result;
    }
    r.UnknownKeys(root, "",
                  {"format", "name", "board", "moves", "minimumMoves", "totalMissions",
                   "movesForSpecialVehicle", "carCount", "siren", "introduction", "cars", "hazards",
                   "generator"});
    // How a tool made the board (seed and difficulty profile); the game does not read it.
    if (const json* gen = r.Member(root, "", "generator", false); gen && !gen->is_object())
        r.Problem("/generator", "must be an object (the seed and profile the board was made from)");
    LevelFile level;
    level.source = source;
    int format = 0;
    // A number outside 1 to 1000 is reported by Int itself, so this message is for the valid
    // numbers from 2 up.
    if (r.Int(root, "", "format", true, 1, 1000, format) && format != 1)
        r.Problem("/format", "format " + std::to_string(format) + " is newer than this game (1)");
    r.String(root, "", "name", false, level.name);
    ReadBoard(r, root, level);
    r.Int(root, "", "moves", true, -1, 999, level.moves);
    r.Int(root, "", "minimumMoves", false, 0, 999, level.minimumMoves);
    // Follows moves unless the file says otherwise, so it must be set after moves is read and
    // before its own field: moves 12 without totalMissions gives 12 for both.
    level.totalMissions = level.moves;
    r.Int(root, "", "totalMissions", false, -1, 999, level.totalMissions);
    ReadCars(r, root, level);
    // Refused cars, which have no id, are passed over, so the extra field is required only on
    // account of an emergency vehicle that was read without problems.
    bool hasEmergency = false;
    for (const CarSpec& c : level.cars)
        hasEmergency = hasEmergency || (!c.id.empty() && IsEmergency(c.kind));
    // Without an emergency vehicle the count is never spent, but a move made at 0 blocks taps,
    // so such boards default to 1.
    level.movesForSpecialVehicle = 1;
    r.Int(root, "", "movesForSpecialVehicle", hasEmergency, -1, 999, level.movesForSpecialVehicle);
    // Needs the cars to be read already. A carCount in the file replaces the number of listed cars
    // and may differ from it.
    level.carCount = int(level.cars.size());
    r.Int(root, "", "carCount", false, 0, kMaxCars, level.carCount);
    r.Int(root, "", "siren", false, 0, 1, level.siren);
    r.Int(root, "", "introduction", false, 0, 3, level.introduction);
    ReadHazards(r, root, level);
    // Comes after ReadBoard and ReadCars, since it compares what the two produced.
    CheckPlacement(r, level);
    if (result.problems.empty()) result.level = std::move(level);
    return result;
}

const char* HeadingName(Heading h) {
    switch (h) {
        case Heading::North:
            return "north";
        case Heading::East:
            return "east";
        case Heading::South:
            return "south";
        case Heading::West:
            return "west";
    }
    return "?";
}
const char* CarKindName(CarKind k) {
    switch (k) {
        case CarKind::Car:
            return "car";
        case CarKind::Taxi:
            return "taxi";
        case CarKind::Ambulance:
            return "ambulance";
        case CarKind::FireTruck:
            return "fire truck";
        case CarKind::Bulldozer:
            return "bulldozer";
        case CarKind::Truck:
            return "truck";
    }
    return "?";
}
const char* RouteKindName(RouteKind r) {
    switch (r) {
        case RouteKind::Straight:
            return "straight";
        case RouteKind::Left:
            return "left";
        case RouteKind::Right:
            return "right";
        case RouteKind::UTurnLeft:
            return "u-turn left";
        case RouteKind::UTurnRight:
            return "u-turn right";
    }
    return "?";
}
// Taxis count as emergency vehicles here. The answer reaches beyond this reader: BuildCar gives
// such a car its count label and the layout lists it among the SpecialCars.
bool IsEmergency(CarKind k) {
    return k == CarKind::Ambulance || k == CarKind::Taxi || k == CarKind::FireTruck;
}

// North is +y and east is +x. A distance of 0 gives the cell itself and a negative one steps
// backwards: 2 north of [1, 1] is [1, 3], and -1 north is [1, 0].
Cell Step(Cell c, Heading h, int n) {
    switch (h) {
        case Heading::North:
            return {c.x, c.y + n};
        case Heading::East:
            return {c.x + n, c.y};
        case Heading::South:
            return {c.x, c.y - n};
        case Heading::West:
            return {c.x - n, c.y};
    }
    return c;
}
// The turns rely on Heading being numbered 0 to 3 clockwise; reordering the enum would break them.
// Adding 3 is one step back without going negative: 0 becomes 3, whereas (0 - 1) % 4 is -1 in C++.
Heading TurnLeft(Heading h) {
    return Heading((int(h) + 3) % 4);
}
// One step clockwise, with the remainder wrapping 3 round to 0.
Heading TurnRight(Heading h) {
    return Heading((int(h) + 1) % 4);
}
// Half a turn, so applying it twice gives the first heading back: 1 becomes 3, and 3 becomes 5 % 4
// = 1.
Heading Reverse(Heading h) {
    return Heading((int(h) + 2) % 4);
}

}  // namespace offramp::game::level
