// The hazard builder (hazard_builder.h), in two stages: reading a level file's hazard lists into
// checked entries, then building their objects into a layout.
#include "game/level/hazard_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "game/art/names.h"
#include "game/cars/coin_player.h"
#include "game/cars/waypoint_manager.h"
#include "game/hazards/hazard_content.h"
#include "game/hazards/hurdelz.h"
#include "game/hazards/padestrain_script.h"
#include "game/hazards/patient_script.h"
#include "game/hazards/traffic.h"
#include "game/level/board_framing.h"
#include "game/level/level_builder.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

// Section index: [Entries] [Reading] [Checks] [Building]

namespace offramp::game::level {

namespace {

using nlohmann::json;

// [SECTION] Entries: the hazard entries as the builder uses them

struct PointF {
    // `y` runs along the world's z axis, because PointPosition turns (x, y) into an offset (x, 0,
    // y). A fraction lies between centres: x = 1.5 is the border of cells 1 and 2.
    float x = 0, y = 0;  // cell coordinates; whole numbers are cell centres
};

// A closed walk: the last point leads back to the first, and a single point means a pedestrian
// that has no leg to walk. The speeds here stay in force when the level file leaves them out.
struct PedestrianEntry {
    std::vector<PointF> path;
    float moveSpeed = 5, rotationSpeed = 5;
};

struct DetectorEntry {
    Cell cell;
    bool green = false;
};

// `heading` is the direction of the traffic the light stops, so the line lies on the edge by which
// that traffic enters `cell`. The stop line and the red signal volume hang under the red lamp, the
// green signal volume under the green one.
struct LightEntry {
    Cell cell;
    Heading heading = Heading::North;
    float greenTimer = 0;
    bool stopLine = true, redSignal = false, greenSignal = false;
    std::vector<DetectorEntry> detectors;
};

// Without a heading the volume fills the whole cell; with one it shrinks to a thin bar on the
// entry edge. CellOrEdgeVolume makes that choice.
struct SignalEntry {
    Cell cell;
    std::string tag;
    std::optional<Heading> heading;
};

// `cell` is the road cell the vehicle drives through, and `side` is the direction from it in which
// the visible prop stands.
struct PatientEntry {
    bool burning = false;
    Cell cell;
    Heading side = Heading::East;
};

struct CoinVolumeEntry {
    Cell cell;
    std::optional<Heading> heading;
};

// `hurdles` must stay three long, since BuildHurdle reads marks 0 to 2 without asking for the
// size. The reader pads shorter lists to keep this so.
struct HurdleEntry {
    Cell cell;
    Heading heading = Heading::North;
    std::vector<bool> hurdles{false, false, false};
};

// An entry reaches its list only when it raised no problem, so the building code can use the
// values unchecked. The problems of rejected entries gather in `problems`, and one bad entry does
// not keep the others off the board.
struct Entries {
    std::vector<PedestrianEntry> pedestrians;
    std::vector<LightEntry> lights;
    std::vector<SignalEntry> signalVolumes;
    std::vector<PatientEntry> patients;
    std::vector<HurdleEntry> hurdles;
    std::vector<CoinVolumeEntry> coinVolumes;
    std::vector<LevelProblem> problems;
};

// [SECTION] Reading

std::string CellText(Cell c) {
    return "[" + std::to_string(c.x) + ", " + std::to_string(c.y) + "]";
}

// Reads the fields of one entry; every problem names the entry's field.
class EntryReader {
   public:
    // The problem list is shared by all entries, so the reader remembers its length at the start.
    // With 3 problems already listed, ok() holds until a fourth is added. For this to work, an
    // entry must be read to its end before the next reader is made.
    EntryReader(const LevelFile& f, const json& entry, std::string base,
                std::vector<LevelProblem>& out)
        : f_(f), e_(entry), base_(std::move(base)), out_(out), start_(out.size()) {}

    bool ok() const { return out_.size() == start_; }
    const std::string& base() const { return base_; }

    void Problem(const std::string& field, const std::string& reason) {
        out_.push_back({f_.source, field, reason});
    }

    // Reports unknown keys, so a misspelt optional field is noticed: "greentimer" would otherwise
    // leave greenTimer at 0 without a word.
    void Only(std::initializer_list<const char*> keys) {
        for (auto it = e_.begin(); it != e_.end(); ++it) {
            bool known = false;
            for (const char* k : keys) known = known || it.key() == k;
            if (!known) Problem(base_ + "/" + it.key(), "is not a field of this hazard");
        }
    }

    // The pointer leads into the level's own JSON and is null when the key is absent. A key
    // present with the value null still gives a pointer, and the type check of the caller then
    // rejects it.
    const json* Get(const char* key, bool required) {
        auto it = e_.find(key);
        if (it == e_.end()) {
            if (required) Problem(base_ + "/" + key, "is missing");
            return nullptr;
        }
        return &*it;
    }

    // Takes only integers, so 2.0 fails although its value is whole. `c` is written only on
    // success.
    static bool CellOf(const json& v, Cell& c) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() ||
            !v[1].is_number_integer())
            return false;
        // Read wide and kept only when small: a narrowing read of 4294967297 would be cell 1.
        const int64_t x = v[0].get<int64_t>(), y = v[1].get<int64_t>();
        constexpr int64_t kFar = 1000;
        if (x < -kFar || x > kFar || y < -kFar || y > kFar) return false;
        c = {int(x), int(y)};
        return true;
    }

    // A board cell; `road` asks for a road cell.
    bool ReadCell(const char* key, Cell& c, bool road, const json* from = nullptr,
                  const std::string& field = {}) {
        // A caller that has already found the value passes it as `from` with its full path as
        // `field`. `key` may be null only then, because the text built from `key` is skipped when
        // `field` is not empty.
        const json* v = from ? from : Get(key, true);
        const std::string where = field.empty() ? base_ + "/" + key : field;
        if (!v) return false;
        // The checks run from form to board to road and stop at the first failure, so a bad cell
        // gives one problem. `c` may already hold an off-board cell when false is returned; the
        // entry is dropped through ok(), so that value is not used.
        if (!CellOf(*v, c)) {
            Problem(where, "must be a cell [x, y] of two whole numbers");
            return false;
        }
        if (!f_.OnBoard(c)) {
            Problem(where, "cell " + CellText(c) + " is off the board");
            return false;
        }
        if (road && !f_.IsRoad(c)) {
            Problem(where, "cell " + CellText(c) + " is not road");
            return false;
        }
        return true;
    }

    // False does not have to mean an error: an absent optional heading also returns false, raises
    // no problem and leaves `h` at the caller's default.
    bool ReadHeading(const char* key, Heading& h, bool required) {
        const json* v = Get(key, required);
        if (!v) return false;
        static const std::map<std::string, Heading> names{{"north", Heading::North},
                                                          {"east", Heading::East},
                                                          {"south", Heading::South},
                                                          {"west", Heading::West}};
        // The type is tested first because get<std::string>() throws on a value that is not a
        // string. Such a value takes the same path as an unknown name.
        auto it = v->is_string() ? names.find(v->get<std::string>()) : names.end();
        if (it == names.end()) {
            Problem(base_ + "/" + key, "must be one of \"north\", \"east\", \"south\", \"west\"");
            return false;
        }
        h = it->second;
        return true;
    }

    void ReadBool(const char* key, bool& b) {
        const json* v = Get(key, false);
        if (!v) return;
        if (!v->is_boolean())
            Problem(base_ + "/" + key, "must be true or false");
        else
            b = v->get<bool>();
    }

    // A number from `min` to `max`.
    void ReadNumber(const char* key, float& x, float min, float max) {
        const json* v = Get(key, false);
        if (!v) return;
        // The limits are inclusive and are compared as double, before the narrowing to float. On a
        // failure `x` keeps its default, and the recorded problem rejects the entry.
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min ||
            v->get<double>() > max) {
            Problem(base_ + "/" + key, "must be a number from " + Num(min) + " to " + Num(max));
            return;
        }
        x = v->get<float>();
    }

   private:
    // "%g" prints 50 as "50", where std::to_string would give "50.000000" in the message.
    static std::string Num(float v) {
        char b[32];
        std::snprintf(b, sizeof b, "%g", double(v));
        return b;
    }
    const LevelFile& f_;
    const json& e_;
    std::string base_;
    std::vector<LevelProblem>& out_;
    size_t start_;
};

// Which parked car covers each cell.
std::map<std::pair<int, int>, std::string> CarCells(const LevelFile& f) {
    // A car of length 3 adds three entries. If two cars claimed the same cell, the later one in
    // the file would be the one named.
    std::map<std::pair<int, int>, std::string> cells;
    for (const CarSpec& car : f.cars)
        for (int k = 0; k < car.length; ++k) {
            Cell c = Step(car.cell, car.heading, k);
            cells[{c.x, c.y}] = car.id;
        }
    return cells;
}

// Half the side of a pedestrian's box.
constexpr float kPedestrianHalf = 0.15f;

// The parked car whose collider a box of half side `half` at cell point `p` touches, if any.
const CarSpec* CarUnder(const LevelFile& f, PointF p, float half) {
    for (const CarSpec& car : f.cars) {
        // Taking away the centre of cell (0, 0) brings the car's position into the cell
        // coordinates of `p`; one cell is one world unit, so no scaling is needed.
        const Vec3 c = ParkedPosition(f, car) - CellCenter(f, {0, 0});
        const Vec3 size = CarColliderSize(car.kind, car.length);
        // The collider size is given in the car's own frame, with z along its heading. For a car
        // facing east or west the two ground sides therefore change places.
        const bool alongZ = car.heading == Heading::North || car.heading == Heading::South;
        const float hx = (alongZ ? size.x : size.z) * 0.5f, hz = (alongZ ? size.z : size.x) * 0.5f;
        // Two boxes overlap when their centres are closer than the sum of their half sides on both
        // axes. With hx = 0.2 and half = 0.15 they meet on x below a distance of 0.35; boxes that
        // just touch do not count.
        if (std::fabs(p.x - c.x) < hx + half && std::fabs(p.y - c.z) < hz + half) return &car;
    }
    return nullptr;
}

// Checking and building both go through this function, so they agree on which entries are good.
// Each kind follows the same pattern: reject unknown keys, read the fields, then keep the entry if
// ok() still holds.
Entries ReadEntries(const LevelFile& f) {
    Entries out;
    const auto cars = CarCells(f);
    // A volume on a parked car's cell would go off in the level's first frame.
    auto clear = [&](EntryReader& r, Cell c, const std::string& field) {
        // Callers ignore the result; it is the recorded problem that makes ok() false and drops
        // the entry. It is called only after ReadCell has accepted the cell.
        auto it = cars.find({c.x, c.y});
        if (it == cars.end()) return true;
        r.Problem(field, "cell " + CellText(c) + " holds car '" + it->second +
                             "'; a hazard there would go off as the level starts");
        return false;
    };
    // Lives outside the light reader below, so it adds up over all lights of the level.
    size_t detectorsInLevel = 0;
    auto each = [&](const json& list, const char* kind, auto&& read) {
        // `i` is the place in the file, counting rejected entries too, so a path such as
        // "/hazards/lights/2" leads straight to the JSON. A list that is JSON null has size 0 and
        // yields nothing.
        for (size_t i = 0; i < list.size(); ++i) {
            EntryReader r(f, list[i], std::string("/hazards/") + kind + "/" + std::to_string(i),
                          out.problems);
            read(r, list[i]);
        }
    };

    each(f.hazards.pedestrians, "pedestrians", [&](EntryReader& r, const json&) {
        r.Only({"path", "moveSpeed", "rotationSpeed"});
        PedestrianEntry p;
        r.ReadNumber("moveSpeed", p.moveSpeed, 0, 50);
        r.ReadNumber("rotationSpeed", p.rotationSpeed, 0, 100);
        const json* path = r.Get("path", true);
        // Clearing `path` turns the point loop below into a no-op, so a malformed list gives one
        // message instead of one for each point.
        if (path && (!path->is_array() || path->empty() || path->size() > 64)) {
            r.Problem(r.base() + "/path", "must be a list of 1 to 64 points [x, y]");
            path = nullptr;
        }
        for (size_t k = 0; path && k < path->size(); ++k) {
            const json& v = (*path)[k];
            const std::string field = r.base() + "/path/" + std::to_string(k);
            if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
                r.Problem(field, "must be a point [x, y] in cells");
                continue;
            }
            PointF pt{v[0].get<float>(), v[1].get<float>()};
            // On a board 8 wide the centres run from 0 to 7 and x may run from -1 to 8, which lets
            // a pedestrian start or turn just outside the board. Written as a negated "inside"
            // test, it also rejects NaN, for which every comparison is false.
            if (!(pt.x >= -1 && pt.y >= -1 && pt.x <= float(f.width) && pt.y <= float(f.height))) {
                r.Problem(field, "lies more than a cell off the board");
                continue;
            }
            p.path.push_back(pt);
        }
        // The loop closes: walk every leg, the last back to the first, with the pedestrian's
        // box against every parked car's collider.
        for (size_t k = 0; r.ok() && k < p.path.size(); ++k) {
            // The modulo closes the loop: with 3 points, leg 2 runs from point 2 to point 0. With
            // a single point both ends are the same, and the standing place itself gets tested.
            PointF a = p.path[k], b = p.path[(k + 1) % p.path.size()];
            const float len = std::hypot(b.x - a.x, b.y - a.y);
            // Samples are at most 0.05 cells apart, well below the box's half side of 0.15, so a
            // car cannot slip between two of them. A leg of length 2 takes 40 steps; the minimum
            // of 1 avoids dividing by zero on a leg without length.
            const int steps = std::max(1, int(std::ceil(len / 0.05f)));
            for (int s = 0; s <= steps; ++s) {
                const float t = float(s) / float(steps);
                const PointF at{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                if (const CarSpec* car = CarUnder(f, at, kPedestrianHalf)) {
                    r.Problem(
                        r.base() + "/path/" + std::to_string(k),
                        "the walk runs into car '" + car->id +
                            "' where it stands; the pedestrian would be hit as the level starts");
                    // Leaves this leg, and the outer loop ends as well because ok() is now false.
                    // A walk thus reports only the first car it runs into.
                    break;
                }
            }
        }
        if (r.ok()) out.pedestrians.push_back(p);
    });

    each(f.hazards.lights, "lights", [&](EntryReader& r, const json&) {
        r.Only(
            {"cell", "heading", "greenTimer", "stopLine", "redSignal", "greenSignal", "detectors"});
        LightEntry l;
        // The occupied-cell test runs only on a cell that passed the road test, so one mistake
        // does not bring a second message.
        if (r.ReadCell("cell", l.cell, true)) clear(r, l.cell, r.base() + "/cell");
        r.ReadHeading("heading", l.heading, true);
        r.ReadNumber("greenTimer", l.greenTimer, 0, 600);
        r.ReadBool("stopLine", l.stopLine);
        r.ReadBool("redSignal", l.redSignal);
        r.ReadBool("greenSignal", l.greenSignal);
        if (const json* d = r.Get("detectors", false)) {
            if (!d->is_array()) r.Problem(r.base() + "/detectors", "must be a list of detectors");
            // Every detector is a trigger volume, and volumes that overlap cost a pair each:
            // a light has a few lanes to watch, and a board a bounded number of them.
            if (d->is_array() && d->size() > size_t(kMaxDetectorsPerLight)) {
                r.Problem(r.base() + "/detectors", "holds " + std::to_string(d->size()) +
                                                       " detectors; a light watches at "
                                                       "most " +
                                                       std::to_string(kMaxDetectorsPerLight));
                // With `d` cleared the detectors are not read one by one, so an oversized list
                // yields a single problem.
                d = nullptr;
            } else if (d->is_array() && detectorsInLevel + d->size() > size_t(kMaxHazardsPerKind)) {
                r.Problem(r.base() + "/detectors", "brings the board's detectors past " +
                                                       std::to_string(kMaxHazardsPerKind));
                d = nullptr;
            }
            // Counted before the detectors are read, so the total is what the file asks for,
            // including the detectors of a light that is dropped later.
            if (d && d->is_array()) detectorsInLevel += d->size();
            // Made anew for each light: it forbids a cell twice within one light, while two lights
            // may watch the same cell.
            std::set<std::pair<int, int>> detectorCells;
            for (size_t k = 0; d && d->is_array() && k < d->size(); ++k) {
                const std::string field = r.base() + "/detectors/" + std::to_string(k);
                const json& dj = (*d)[k];
                DetectorEntry det;
                if (!dj.is_object()) {
                    r.Problem(field, "must be an object with \"cell\" and \"green\"");
                    continue;
                }
                for (auto it = dj.begin(); it != dj.end(); ++it)
                    if (it.key() != "cell" && it.key() != "green")
                        r.Problem(field + "/" + it.key(), "is not a field of a detector");
                if (!dj.contains("cell"))
                    r.Problem(field + "/cell", "is missing");
                else if (r.ReadCell(nullptr, det.cell, true, &dj["cell"], field + "/cell")) {
                    // insert() reports false in `second` when the cell is already in the set. Only
                    // a first occurrence goes on to the parked-car test.
                    if (!detectorCells.insert({det.cell.x, det.cell.y}).second)
                        r.Problem(field + "/cell", "cell " + CellText(det.cell) +
                                                       " already has a detector of this light");
                    else
                        clear(r, det.cell, field + "/cell");
                }
                if (dj.contains("green")) {
                    if (!dj["green"].is_boolean())
                        r.Problem(field + "/green", "must be true or false");
                    else
                        det.green = dj["green"].get<bool>();
                }
                // Stored even if it raised a problem. That does no harm, because one bad detector
                // makes ok() false and the whole light is left out.
                l.detectors.push_back(det);
            }
        }
        if (r.ok()) out.lights.push_back(l);
    });

    each(f.hazards.signalVolumes, "signalVolumes", [&](EntryReader& r, const json& e) {
        r.Only({"cell", "tag", "heading"});
        SignalEntry s;
        if (r.ReadCell("cell", s.cell, true)) clear(r, s.cell, r.base() + "/cell");
        const json* tag = r.Get("tag", true);
        if (tag) {
            if (tag->is_string() && (*tag == "RedSignals" || *tag == "GreenSignals"))
                s.tag = tag->get<std::string>();
            else
                r.Problem(r.base() + "/tag", "must be \"RedSignals\" or \"GreenSignals\"");
        }
        // An absent heading leaves the optional empty, which later means a volume over the whole
        // cell. Once the key is there it must hold a valid direction.
        if (e.contains("heading")) {
            Heading h;
            if (r.ReadHeading("heading", h, true)) s.heading = h;
        }
        if (r.ok()) out.signalVolumes.push_back(s);
    });

    each(f.hazards.patients, "patients", [&](EntryReader& r, const json&) {
        r.Only({"kind", "cell", "side"});
        PatientEntry p;
        const json* kind = r.Get("kind", true);
        if (kind) {
            // Comparing JSON with a text is simply unequal for a number or a null, so no type
            // check is needed and such values end in the message below.
            if (*kind == "burning")
                p.burning = true;
            else if (*kind != "patient")
                r.Problem(r.base() + "/kind", "must be \"patient\" or \"burning\"");
        }
        if (r.ReadCell("cell", p.cell, true)) clear(r, p.cell, r.base() + "/cell");
        r.ReadHeading("side", p.side, false);
        if (r.ok()) out.patients.push_back(p);
    });

    each(f.hazards.hurdles, "hurdles", [&](EntryReader& r, const json&) {
        r.Only({"cell", "heading", "hurdles"});
        HurdleEntry h;
        if (r.ReadCell("cell", h.cell, true)) clear(r, h.cell, r.base() + "/cell");
        r.ReadHeading("heading", h.heading, false);
        if (const json* v = r.Get("hurdles", false)) {
            // `good` also guards the loop, so the marks are not indexed unless the value is a list
            // of at most three.
            bool good = v->is_array() && v->size() <= 3;
            for (size_t k = 0; good && k < v->size(); ++k) good = (*v)[k].is_boolean();
            if (!good) {
                r.Problem(r.base() + "/hurdles", "must be a list of up to three true/false marks");
            } else {
                // Starts from three false marks, so a short list is filled up: [false, true]
                // becomes false, true, false.
                h.hurdles.assign(3, false);
                for (size_t k = 0; k < v->size(); ++k) h.hurdles[k] = (*v)[k].get<bool>();
            }
        }
        if (r.ok()) out.hurdles.push_back(h);
    });

    each(f.hazards.coinVolumes, "coinVolumes", [&](EntryReader& r, const json& e) {
        r.Only({"cell", "heading"});
        CoinVolumeEntry c;
        if (r.ReadCell("cell", c.cell, true)) clear(r, c.cell, r.base() + "/cell");
        if (e.contains("heading")) {
            Heading h;
            if (r.ReadHeading("heading", h, true)) c.heading = h;
        }
        if (r.ok()) out.coinVolumes.push_back(c);
    });
    return out;
}

// [SECTION] Building

Vec3 Direction(Heading h) {
    // North is +z and east is +x, in line with a cell's y growing along world z. The return after
    // the switch covers a value outside the enum.
    switch (h) {
        case Heading::North:
            return {0, 0, 1};
        case Heading::East:
            return {1, 0, 0};
        case Heading::South:
            return {0, 0, -1};
        case Heading::West:
            return {-1, 0, 0};
    }
    return {0, 0, 1};
}

Vec3 PointPosition(const LevelFile& f, PointF p) {
    // Point (1.5, 2) lands 1.5 units along x and 2 along z from the centre of cell (0, 0), at
    // ground height.
    return CellCenter(f, {0, 0}) + Vec3{p.x, 0, p.y};
}

MeshRenderer* Mesh(GameObject* g, const char* mesh, Color color, bool shadow = true) {
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material.name = mesh;
    r->material.color = color;
    r->castsShadow = shadow;
    return r;
}

// A road volume: a trigger that taps pass through.
BoxCollider* Volume(GameObject* g, Vec3 size) {
    // The centre is raised by half the height so that the box stands on its object's origin: a
    // height of 0.5 gives a centre at 0.25 and a span from 0 to 0.5.
    auto* box = g->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->acceptsTaps = false;
    box->size = size;
    box->center = {0, size.y * 0.5f, 0};
    return box;
}

ParticleSystem* Effect(Scene& scene, const std::string& name, GameObject* parent,
                       const char* effect, bool looping, bool playNow) {
    GameObject* g = scene.CreateObject(name, parent);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->effect = effect;
    ps->looping = looping;
    ps->playOnAwake = playNow;
    return ps;
}

// World-space labels are drawn at 100 units per reference pixel's worth of scale 1; this makes a
// 40-pixel label about 0.4 units tall over the board.
constexpr float kWorldTextScale = 0.01f;

// A camera-facing sprite (an image on an object without a rectangle).
Image* WorldSprite(Scene& scene, const std::string& name, GameObject* parent, Vec3 local,
                   const char* sprite, float scale) {
    GameObject* g = scene.CreateObject(name, parent);
    g->transform()->SetLocalPosition(local);
    g->transform()->SetLocalScale({scale, scale, scale});
    auto* img = g->AddComponent<Image>();
    img->sprite = sprite;
    return img;
}

// The thin volume across a cell's entry edge for traffic heading `h`, placed in world space.
GameObject* EdgeVolume(Scene& scene, const std::string& name, GameObject* parent,
                       const LevelFile& f, Cell cell, Heading h) {
    GameObject* g = scene.CreateObject(name, parent);
    // Traffic enters a cell from behind its heading, so the edge is half a cell back from the
    // centre: heading north, that is the south edge. Position and rotation are set in world space
    // because the parent can be a lamp on a turned pole.
    g->transform()->SetPosition(CellCenter(f, cell) - Direction(h) * 0.5f);
    g->transform()->SetRotation(HeadingRotation(h));
    Volume(g, {0.9f, 0.5f, 0.1f});
    return g;
}

// Pedestrians are drawn at least this much larger than their model (0.4 high): at the size of
// a car beside them they were a few pixels on a phone. On a board framed small (the widest
// boards) they grow further, until they stand 24 CSS px tall on a 412 px phone (62.9 reference
// pixels, soles to crown, rounded up to 63), up to the largest scale at which a figure still
// reads as a person beside a car rather than a giant. Their trigger keeps its size, so a car runs
// one down exactly where it did before, on every board and screen.
constexpr float kPedestrianModelHeight = 0.4f;
// With the model 0.4 high, this scale gives a figure of 0.88 units, and the maximum of 3.5 below
// gives 1.4.
constexpr float kPedestrianDrawScale = 2.2f;
constexpr float kPedestrianMaximumScale = 3.5f;
constexpr float kPedestrianMinimumPixels = 63.0f;
// The star over a pedestrian's head floats this far above the crown.
constexpr float kPedestrianMarkerGap = 0.25f;

// Zebra stripes on every road cell a pedestrian's walk crosses, turned along the walk, so the
// player sees where someone will step out before they do.
void BuildCrossings(Scene& scene, const LevelFile& f, const PedestrianEntry& e,
                    const std::string& name, GameObject* root) {
    // Shared by all legs of this walk, so a cell crossed twice gets one set of stripes, turned
    // along the first leg that reached it.
    std::vector<Cell> marked;
    // The corner of cell (0, 0), not its centre. Measured from here, the centre of cell (2, 1) is
    // (2.5, 1.5), and floor gives (2, 1) for any point inside that cell.
    const Vec3 origin = CellCenter(f, {0, 0}) - Vec3{0.5f, 0, 0.5f};
    for (size_t k = 0; k < e.path.size(); ++k) {
        const Vec3 a = PointPosition(f, e.path[k]);
        const Vec3 b = PointPosition(f, e.path[(k + 1) % e.path.size()]);
        const Vec3 leg = b - a;
        const float length = leg.Magnitude();
        // A leg without length has no direction to turn the stripes to. A pedestrian with a
        // one-point path therefore gets no crossing.
        if (length < 1e-3f) continue;
        // The added 1 keeps samples closer than 0.25 and the divisor above zero: a leg of length 2
        // gives 9 steps, about 0.22 apart.
        const int steps = int(length / 0.25f) + 1;
        for (int i = 0; i <= steps; ++i) {
            const Vec3 p = a + leg * (float(i) / float(steps)) - origin;
            const Cell c{int(std::floor(p.x)), int(std::floor(p.z))};
            // Walks may run over pavement and up to a cell beyond the board, so such samples are
            // normal and are passed over.
            if (!f.OnBoard(c) || !f.IsRoad(c)) continue;
            if (std::find(marked.begin(), marked.end(), c) != marked.end()) continue;
            marked.push_back(c);
            GameObject* z =
                scene.CreateObject(name + ".crossing" + std::to_string(marked.size()), root);
            // Just above the road tile (y 0 .. 0.02), so the two never fight for depth.
            z->transform()->SetPosition(CellCenter(f, c) + Vec3{0, 0.004f, 0});
            // A slanted leg is rounded to the axis it covers more of; an exact diagonal counts as
            // running along z.
            const bool acrossX = std::fabs(leg.x) > std::fabs(leg.z);
            z->transform()->SetRotation(Quat::Euler(0, acrossX ? 90.0f : 0.0f, 0));
            Mesh(z, art::mesh::kRoadCrossing, {1, 1, 1, 1}, false);
        }
    }
}

void BuildPedestrian(Scene& scene, const LevelFile& f, const PedestrianEntry& e, int n,
                     GameObject* root, GameObject* routes) {
    const std::string name = "Pedestrian" + std::to_string(n);
    BuildCrossings(scene, f, e, name, root);
    GameObject* g = scene.CreateObject(name, root);
    // The first point exists, because the reader rejects an empty path.
    g->transform()->SetPosition(PointPosition(f, e.path[0]));
    Mesh(g, art::mesh::kPedestrian, {0.85f, 0.3f, 0.3f, 1});
    g->AddComponent<Animator>();
    Volume(g, {0.3f, 0.5f, 0.3f});
    auto* p = g->AddComponent<PadestrainScript>();
    p->moveSpeed = e.moveSpeed;
    p->rotationSpeed = e.rotationSpeed;
    p->stars = Effect(scene, name + ".stars", g, art::effect::kStars, false, false);
    p->arrow = WorldSprite(scene, name + ".arrow", g, {}, art::sprite::kStar, 0.004f)->gameObject();
    auto* figure = g->AddComponent<FigureScale>();
    // Looked up while building, so the root must already carry its BoardFraming when the hazards
    // are built.
    figure->framing = root->GetComponent<BoardFraming>();
    figure->marker = p->arrow;
    figure->modelHeight = kPedestrianModelHeight;
    figure->drawScale = kPedestrianDrawScale;
    figure->maximumScale = kPedestrianMaximumScale;
    figure->minimumPixels = kPedestrianMinimumPixels;
    figure->markerGap = kPedestrianMarkerGap;
    // Called after all the fields above are filled in, since it works from them.
    figure->Apply();
    for (size_t k = 0; k < e.path.size(); ++k) {
        // Waypoints belong to the separate routes object. As children of the pedestrian they would
        // move along with it, and it could not reach them.
        GameObject* wp = scene.CreateObject(name + "-wp" + std::to_string(k), routes);
        wp->transform()->SetPosition(PointPosition(f, e.path[k]));
        p->waypoints.push_back(wp);
    }
}

void BuildLight(Scene& scene, const LevelFile& f, const LightEntry& e, int n, GameObject* root,
                int& detectorCount) {
    const std::string name = "TrafficLight" + std::to_string(n);
    // For a light facing north on a cell centred at (3, 0, 4), `forward` is (0, 0, 1) and `edge`
    // is (3, 0, 3.5). The pole then stands 0.6 to the right, at x = 3.6, just outside the lane's
    // half width of 0.5.
    const Vec3 forward = Direction(e.heading), right = Direction(TurnRight(e.heading));
    const Vec3 edge = CellCenter(f, e.cell) - forward * 0.5f;

    GameObject* line = scene.CreateObject(name + ".line", root);
    line->transform()->SetPosition(edge + Vec3{0, 0.001f, 0});
    line->transform()->SetRotation(HeadingRotation(e.heading));
    Mesh(line, art::mesh::kStopLine, {1, 1, 1, 1}, false);

    // The pole stands at the right of the lane and faces the cars that come to it.
    GameObject* pole = scene.CreateObject(name, root);
    pole->transform()->SetPosition(edge + right * 0.6f);
    // The pole is turned against the traffic, which brings the lamps, set 0.07 forward in its
    // local frame, to the side that approaching drivers see.
    pole->transform()->SetRotation(HeadingRotation(Reverse(e.heading)));
    Mesh(pole, art::mesh::kTrafficLight, {0.25f, 0.27f, 0.3f, 1});
    auto* tm = pole->AddComponent<TrafficManager>();
    tm->greenTimer = e.greenTimer;
    GameObject* red = scene.CreateObject(name + ".redlight", pole);
    red->transform()->SetLocalPosition({0, 0.78f, 0.07f});
    Mesh(red, art::mesh::kLamp, {1, 0.15f, 0.1f, 1}, false);
    GameObject* green = scene.CreateObject(name + ".greenLight", pole);
    green->transform()->SetLocalPosition({0, 0.6f, 0.07f});
    Mesh(green, art::mesh::kLamp, {0.2f, 1, 0.3f, 1}, false);
    // The light starts on red: the green lamp is off and the timer image above it shows the stop
    // sprite. Change these together.
    green->SetActive(false);
    tm->redlight = red;
    tm->greenLight = green;
    tm->timerImage = WorldSprite(scene, name + ".timerImage", pole, {0, 1.15f, 0},
                                 art::sprite::kTimerStop, TrafficManager::kSymbolScale);
    tm->Stop = art::sprite::kTimerStop;
    tm->Go = art::sprite::kTimerGo;
    tm->t4 = art::sprite::kTimer4;
    tm->t3 = art::sprite::kTimer3;
    tm->t2 = art::sprite::kTimer2;
    tm->t1 = art::sprite::kTimer1;

    // What the lamps carry is there only while the lamp is lit.
    if (e.stopLine) {
        GameObject* stop = EdgeVolume(scene, name + ".stopLine", red, f, e.cell, e.heading);
        stop->AddComponent<RedLightStopLine>()->light = tm;
    }
    if (e.redSignal)
        EdgeVolume(scene, name + ".RedSignals", red, f, e.cell, e.heading)->tag = "RedSignals";
    // Its parent is the green lamp, which starts inactive, so this volume is out of play until the
    // light turns green.
    if (e.greenSignal)
        EdgeVolume(scene, name + ".GreenSignals", green, f, e.cell, e.heading)->tag =
            "GreenSignals";

    for (const DetectorEntry& d : e.detectors) {
        // The count runs on from light to light, which keeps names unique on the board: if the
        // first light has two detectors, the second light's first one is Detector3.
        const std::string dname = "Detector" + std::to_string(++detectorCount);
        // Placed under the root rather than the pole or a lamp, so switching the lamps leaves it
        // in place.
        GameObject* g = scene.CreateObject(dname, root);
        g->transform()->SetPosition(CellCenter(f, d.cell));
        Volume(g, {0.9f, 0.5f, 0.9f});
        auto* det = g->AddComponent<TrafficDetector>();
        det->Green = d.green;
        Image* counter = WorldSprite(scene, dname + ".moveCOunter", g, {0, 0.9f, 0},
                                     art::sprite::kMoves, 0.008f);
        // The two are linked both ways: the flash knows its detector, and the detector gets the
        // counter object below. The counter starts hidden.
        counter->gameObject()->AddComponent<MoveCounterFlash>()->detector = det;
        counter->gameObject()->SetActive(false);
        det->moveCOunter = counter->gameObject();
    }
}

// A volume over a whole road cell, or a bar across its entry edge for traffic of `heading`.
GameObject* CellOrEdgeVolume(Scene& scene, const std::string& name, GameObject* root,
                             const LevelFile& f, Cell cell, const std::optional<Heading>& heading) {
    // A bar is touched only by what crosses that edge, while the full volume of 0.9 by 0.9 is met
    // from whichever side the cell is entered.
    if (heading) return EdgeVolume(scene, name, root, f, cell, *heading);
    GameObject* g = scene.CreateObject(name, root);
    g->transform()->SetPosition(CellCenter(f, cell));
    Volume(g, {0.9f, 0.5f, 0.9f});
    return g;
}

void BuildSignalVolume(Scene& scene, const LevelFile& f, const SignalEntry& e, int n,
                       GameObject* root) {
    CellOrEdgeVolume(scene, "SignalVolume" + std::to_string(n), root, f, e.cell, e.heading)->tag =
        e.tag;
}

void BuildCoinVolume(Scene& scene, const LevelFile& f, const CoinVolumeEntry& e, int n,
                     GameObject* root) {
    CellOrEdgeVolume(scene, "CoinVolume" + std::to_string(n), root, f, e.cell, e.heading)
        ->AddComponent<CoinPlayer>();
}

// The move-spent indicator a site hands to the referee: flashed for 0.4 s on every move.
GameObject* MoveCounter(Scene& scene, const std::string& name, GameObject* parent) {
    // Font size 44 at the world text scale of 0.01 comes to about 0.44 units. The object starts
    // inactive, so it stays unseen until something activates it.
    GameObject* g = scene.CreateObject(name, parent);
    g->transform()->SetLocalPosition({0, 1.0f, 0});
    g->transform()->SetLocalScale({kWorldTextScale, kWorldTextScale, kWorldTextScale});
    auto* t = g->AddComponent<Text>();
    t->text = "-1";
    t->fontSize = 44;
    t->color = {1, 0.3f, 0.25f, 1};
    g->SetActive(false);
    return g;
}

void BuildPatient(Scene& scene, const LevelFile& f, const PatientEntry& e, int n,
                  GameObject* root) {
    // Both kinds share one count in file order, so a patient followed by a burning site gives
    // Patient1 and BurningSite2.
    const std::string name = (e.burning ? "BurningSite" : "Patient") + std::to_string(n);
    // The volume covers the road cell the vehicle drives through; the prop stands beside it.
    GameObject* g = scene.CreateObject(name, root);
    g->transform()->SetPosition(CellCenter(f, e.cell));
    Volume(g, {0.9f, 0.5f, 0.9f});
    GameObject* prop = scene.CreateObject(name + ".prop", g);
    // 0.8 from the centre is 0.3 past the cell's edge, which keeps the prop off the lane while the
    // trigger stays on the road.
    prop->transform()->SetPosition(CellCenter(f, e.cell) + Direction(e.side) * 0.8f);
    if (!e.burning) {
        Mesh(prop, art::mesh::kPatient, {1, 1, 1, 1});
        auto* p = g->AddComponent<PatientScriptV2>();
        GameObject* help = scene.CreateObject(name + ".help", prop);
        help->transform()->SetLocalPosition({0, 0.6f, 0});
        help->transform()->SetLocalScale({kWorldTextScale, kWorldTextScale, kWorldTextScale});
        auto* t = help->AddComponent<Text>();
        t->text = "Help!";
        t->fontSize = 40;
        t->color = {1, 0.25f, 0.2f, 1};
        p->help = help;
        p->happy =
            WorldSprite(scene, name + ".happy", prop, {0, 0.6f, 0}, art::sprite::kHeart, 0.006f)
                ->gameObject();
        // At the start the call for help is visible and the heart is hidden; both hang at the same
        // height of 0.6, so only one should be active at a time.
        p->happy->SetActive(false);
        p->Counter = MoveCounter(scene, name + ".Counter", prop);
        return;
    }
    Mesh(prop, art::mesh::kBurningSite, {0.45f, 0.4f, 0.38f, 1});
    auto* p = g->AddComponent<PatientScript>();
    // Fire and smoke run from the start. Water and explosion are made with playNow false, so they
    // do not start by themselves; the explosion also does not loop.
    p->fire = Effect(scene, name + ".fire", prop, art::effect::kFire, true, true);
    p->smoke = Effect(scene, name + ".smoke", prop, art::effect::kSmoke, true, true);
    p->water = Effect(scene, name + ".water", prop, art::effect::kWater, true, false);
    p->explosion = Effect(scene, name + ".explosion", prop, art::effect::kExplosion, false, false);
    // The finishing smoke outlives the site, so it is not one of its children.
    GameObject* done = scene.CreateObject(name + ".completeSmoke", root);
    // Copied in world space because this object hangs under the root, not under the prop. It stays
    // inactive, so its looping smoke does not show yet.
    done->transform()->SetPosition(prop->transform()->position());
    auto* ps = done->AddComponent<ParticleSystem>();
    ps->effect = art::effect::kSmoke;
    ps->looping = true;
    done->SetActive(false);
    p->completeSmoke = ps;
    p->Counter = MoveCounter(scene, name + ".Counter", prop);
}

// Distance in the ground plane from `p` to the segment a-b.
float GroundDistance(Vec3 p, Vec3 a, Vec3 b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    const float len2 = dx * dx + dz * dz;
    // `t` is how far along the segment the nearest point lies, and the clamp below keeps it
    // between the ends. For p = (1, 1), a = (0, 0), b = (4, 0) on the ground, t = 4 / 16 = 0.25
    // and the distance is 1. A segment without length uses t = 0, the distance to `a`.
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0;
    t = std::fmin(1.0f, std::fmax(0.0f, t));
    return std::hypot(p.x - (a.x + dx * t), p.z - (a.z + dz * t));
}

// Also writes to the built cars, so `info.Cars` must be filled before this runs. Index i has to
// mean the same car in the file, in `info.Cars` and in the level's routes.
void BuildHurdle(Scene& scene, const PlannedLevel& level, const HurdleEntry& e, int n,
                 GameObject* root, LevelInfo& info) {
    const LevelFile& f = level.file;
    const std::string name = "Hurdle" + std::to_string(n);
    GameObject* g = scene.CreateObject(name, root);
    const Vec3 at = CellCenter(f, e.cell);
    g->transform()->SetPosition(at);
    g->transform()->SetRotation(HeadingRotation(e.heading));
    Mesh(g, art::mesh::kHurdle, {1, 1, 1, 1});
    Volume(g, {0.8f, 0.3f, 0.3f});
    g->AddComponent<Hurdelz>()->hurdles = e.hurdles;

    // Mark the cars whose route runs through the hurdle with its number (the first true mark).
    int number = 0;
    // Stops at the first true mark: false, true, true gives number 2, and the third mark has no
    // effect on the cars.
    for (int k = 0; k < 3 && !number; ++k)
        if (e.hurdles[size_t(k)]) number = k + 1;
    // Without a mark the hurdle still stands on the board with its script and trigger, but no car
    // is flagged for it.
    if (!number) return;
    for (size_t i = 0; i < f.cars.size() && i < info.Cars.size(); ++i) {
        auto* wm = info.Cars[i] ? info.Cars[i]->GetComponent<WaypointManager>() : nullptr;
        // Cars with `buldozer` set get no hurdle flag, even when their route runs through the
        // hurdle.
        if (!wm || wm->buldozer) continue;
        const std::vector<Vec3>& pts = level.routes[i].waypoints;
        bool crosses = false;
        // Comparing k + 1 with the size also handles an empty or one-point route, where size() - 1
        // could wrap around. The limit of 0.45 is under half a cell, so a route along the centres
        // of the next lane, 1 away, does not match.
        for (size_t k = 0; k + 1 < pts.size() && !crosses; ++k)
            crosses = GroundDistance(at, pts[k], pts[k + 1]) < 0.45f;
        if (!crosses) continue;
        // Flags are only set here, not cleared, so a car whose route meets hurdles 1 and 3 ends up
        // with both.
        if (number == 1) wm->hurdel1 = true;
        if (number == 2) wm->hurdel2 = true;
        if (number == 3) wm->hurdel3 = true;
    }
}

}  // namespace

// Builds nothing and changes nothing. What it returns is the same list that BuildHazards logs for
// the same level.
std::vector<LevelProblem> CheckHazards(const PlannedLevel& level) {
    return ReadEntries(level.file).problems;
}

// Expects the cars to be built and listed in `info` and the root to carry its BoardFraming. Bad
// entries are logged and skipped, so a level with faulty hazards still gets the rest of them.
void BuildHazards(Scene& scene, const PlannedLevel& level, LevelInfo& info, GameObject* root) {
    const LevelFile& f = level.file;
    Entries entries = ReadEntries(f);
    for (const LevelProblem& p : entries.problems)
        Log::Error(p.Text() + " (this hazard is left out of the board)");

    // The null is harmless: without pedestrians the loop that passes it on does not run.
    GameObject* routes =
        entries.pedestrians.empty() ? nullptr : scene.CreateObject("PedestrianRoutes", root);
    // Names count accepted entries from 1, not places in the file. If "/hazards/pedestrians/0" was
    // rejected, the entry at index 1 becomes Pedestrian1. The count starts again for the other
    // kinds.
    int n = 0;
    for (const PedestrianEntry& e : entries.pedestrians)
        BuildPedestrian(scene, f, e, ++n, root, routes);
    n = 0;
    // Kept apart from `n` because it must carry on across lights instead of counting them.
    int detectors = 0;
    for (const LightEntry& e : entries.lights) BuildLight(scene, f, e, ++n, root, detectors);
    n = 0;
    for (const SignalEntry& e : entries.signalVolumes) BuildSignalVolume(scene, f, e, ++n, root);
    n = 0;
    for (const PatientEntry& e : entries.patients) BuildPatient(scene, f, e, ++n, root);
    n = 0;
    // Takes the whole planned level and `info`, unlike the other kinds, because it compares the
    // hurdle with the cars' planned routes and flags the cars that cross it.
    for (const HurdleEntry& e : entries.hurdles) BuildHurdle(scene, level, e, ++n, root, info);
    n = 0;
    for (const CoinVolumeEntry& e : entries.coinVolumes) BuildCoinVolume(scene, f, e, ++n, root);
}

}  // namespace offramp::game::level
