// The editor's board picture (board_picture.h): what an edit changed is built, the rest kept.
#include "game/editor/board_picture.h"

#include <string_view>

#include "game/level/level_builder.h"
#include "game/level/level_routes.h"
#include "platform/core/log.h"
#include "platform/runtime/scene.h"

namespace offramp::game::editor {

using level::CarSpec;
using level::Cell;
using level::Heading;

namespace {

// The same vehicle standing the same way, whatever its number.
bool SameVehicle(const CarSpec& a, const CarSpec& b) {
    return a.cell == b.cell && a.heading == b.heading && a.length == b.length && a.kind == b.kind &&
           a.route == b.route && a.turnAt == b.turnAt;
}

// Renames an object and the parts named after it ("car04.Arrow" -> "car03.Arrow").
void Rename(GameObject* object, std::string_view from, const std::string& to) {
    if (object->name.compare(0, from.size(), from) == 0)
        object->name = to + object->name.substr(from.size());
    for (int i = 0; i < object->transform()->childCount(); ++i)
        Rename(object->transform()->GetChild(i)->gameObject(), from, to);
}

Heading HurdleHeading(const nlohmann::json& hurdle) {
    for (Heading k : {Heading::North, Heading::East, Heading::South, Heading::West})
        if (hurdle.value("heading", "north") == level::HeadingName(k)) return k;
    return Heading::North;
}

}  // namespace

void BoardPicture::Clear() {
    if (root_) Destroy(root_);
    root_ = nullptr;
    vehicles_.clear();
    hurdles_.clear();
    runOuts_.clear();
}

void BoardPicture::Show(Scene& scene, const level::LevelFile& f, GameObject* parent) {
    lastBuilt_ = 0;
    // Takes the first part `same` finds out of `drawn`; none gives one without an object.
    auto take = [](std::vector<Drawn>& drawn, auto same) {
        for (size_t i = 0; i < drawn.size(); ++i)
            if (same(drawn[i])) {
                const Drawn found = drawn[i];
                drawn.erase(drawn.begin() + long(i));
                return found;
            }
        return Drawn{};
    };
    if (!root_ || f.width != width_ || f.height != height_ || f.roads != roads_) {
        Clear();
        width_ = f.width;
        height_ = f.height;
        roads_ = f.roads;
        root_ = level::BuildPictureRoads(scene, f, parent);
        ++lastBuilt_;
    }

    std::vector<Drawn> before = std::move(vehicles_);
    vehicles_.clear();
    for (const CarSpec& car : f.cars) {
        Drawn d = take(before, [&](const Drawn& o) { return SameVehicle(o.car, car); });
        if (d.object) {
            if (d.car.id != car.id) Rename(d.object, d.car.id, car.id);
            // A drag moves the drawn vehicle with the finger: it goes back to its cell.
            d.object->transform()->SetLocalPosition(level::ParkedPosition(f, car));
        } else {
            d.object = level::BuildStandingCar(scene, f, car, root_);
            ++lastBuilt_;
        }
        d.car = car;
        vehicles_.push_back(d);
    }
    for (const Drawn& gone : before) Destroy(gone.object);

    before = std::move(hurdles_);
    hurdles_.clear();
    for (size_t h = 0; h < f.hazards.hurdles.size(); ++h) {
        const nlohmann::json& hurdle = f.hazards.hurdles[h];
        const Cell cell{hurdle["cell"][0].get<int>(), hurdle["cell"][1].get<int>()};
        const Heading heading = HurdleHeading(hurdle);
        Drawn d =
            take(before, [&](const Drawn& o) { return o.cell == cell && o.heading == heading; });
        if (d.object) {
            d.object->name = "Hurdle" + std::to_string(h + 1);
        } else {
            d.object = level::BuildPictureHurdle(scene, f, h, root_);
            ++lastBuilt_;
        }
        d.cell = cell;
        d.heading = heading;
        hurdles_.push_back(d);
    }
    for (const Drawn& gone : before) Destroy(gone.object);

    // One run-out per place where routes leave, however many routes leave there. Every vehicle
    // of a draft has a route that leaves the board (the draft keeps to that).
    before = std::move(runOuts_);
    runOuts_.clear();
    for (const CarSpec& car : f.cars) {
        level::PlannedRoute r;
        std::string why;
        if (!level::PlanRoute(f, car, r, why)) {
            Log::Error("BoardPicture: " + car.id + " has no route: " + why);
            continue;
        }
        auto same = [&](const Drawn& o) { return o.cell == r.exit && o.heading == r.exitHeading; };
        bool drawn = false;
        for (const Drawn& o : runOuts_) drawn = drawn || same(o);
        if (drawn) continue;
        Drawn d = take(before, same);
        if (!d.object) {
            d.object = scene.CreateObject("RunOut", root_);
            level::BuildRunOut(scene, f, r, d.object);
            ++lastBuilt_;
        }
        d.cell = r.exit;
        d.heading = r.exitHeading;
        runOuts_.push_back(d);
    }
    for (const Drawn& gone : before) Destroy(gone.object);
}

GameObject* BoardPicture::Vehicle(int index) const {
    return index >= 0 && index < int(vehicles_.size()) ? vehicles_[size_t(index)].object : nullptr;
}

}  // namespace offramp::game::editor
