// The level builder (level_builder.h): the objects of one layout from a planned level: roads,
// cars with their routes and end points, hazards, and the layout root's LevelData.
#include "game/level/level_builder.h"

#include <cstdio>
#include <memory>

#include "game/art/names.h"
#include "game/cars/crash_mark.h"
#include "game/cars/waypoint_manager.h"
#include "game/level/board_exit_watcher.h"
#include "game/level/board_framing.h"
#include "game/level/car_paint.h"
#include "game/level/hazard_builder.h"
#include "game/level/scenery.h"
#include "game/play/gameplay_parts.h"
#include "game/play/level_data.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game::level {

namespace {

// The return after the switch catches a value outside the enum and falls back to the straight
// arrow.
const char* RouteArrow(RouteKind r) {
    switch (r) {
        case RouteKind::Straight:
            return art::mesh::kArrowStraight;
        case RouteKind::Left:
            return art::mesh::kArrowLeft;
        case RouteKind::Right:
            return art::mesh::kArrowRight;
        case RouteKind::UTurnLeft:
            return art::mesh::kArrowUTurnLeft;
        case RouteKind::UTurnRight:
            return art::mesh::kArrowUTurnRight;
    }
    return art::mesh::kArrowStraight;
}

// The mesh name doubles as the material name. The renderer is returned so that callers can adjust
// its shadow or mesh scale afterwards.
MeshRenderer* Mesh(GameObject* g, const char* mesh, Color color) {
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material.name = mesh;
    r->material.color = color;
    return r;
}

void RoadTile(Scene& scene, const LevelFile& f, Cell c, const char* mesh, Heading along,
              GameObject* parent) {
    char name[32];
    std::snprintf(name, sizeof name, "Road %d,%d", c.x, c.y);
    GameObject* t = scene.CreateObject(name, parent);
    t->transform()->SetLocalPosition(CellCenter(f, c));
    t->transform()->SetLocalRotation(HeadingRotation(along));
    Mesh(t, mesh, {1, 1, 1, 1})->castsShadow = false;
}

// The ground and the board's road tiles, under a new "Board".
GameObject* BuildRoads(Scene& scene, const LevelFile& f, GameObject* root) {
    GameObject* board = scene.CreateObject("Board", root);
    GameObject* ground = scene.CreateObject("Ground", board);
    // Wide enough to reach the screen's edges: the tilted camera sees far past the board's
    // far edge, and a tall phone shows more above and below it.
    ground->transform()->SetLocalScale({float(f.width) + 40, 1, float(f.height) + 60});
    // Just below the road tiles, which lie on y = 0 .. 0.02, so the two never fight for depth.
    ground->transform()->SetLocalPosition({0, -0.03f, 0});
    Mesh(ground, art::mesh::kGround, {0.45f, 0.68f, 0.36f, 1})->castsShadow = false;
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.IsRoad({x, y}))
                RoadTile(scene, f, {x, y}, art::mesh::kRoadPlain, Heading::North, board);
    return board;
}

void BuildBoard(Scene& scene, const PlannedLevel& level, GameObject* root) {
    GameObject* board = BuildRoads(scene, level.file, root);
    for (const PlannedRoute& r : level.routes) BuildRunOut(scene, level.file, r, board);
}

// A car of a layout; a car that only stands (`drives` false, in the editor's picture) has its
// body, route arrow and tap box but no controller and no effects.
GameObject* BuildCar(Scene& scene, const LevelFile& f, const CarSpec& carFile, GameObject* root,
                     bool drives = true) {
    GameObject* car = scene.CreateObject(carFile.id, root);
    car->tag = "Car";
    car->transform()->SetLocalPosition(ParkedPosition(f, carFile));
    car->transform()->SetLocalRotation(HeadingRotation(carFile.heading));
    auto* col = car->AddComponent<BoxCollider>();
    col->size = CarColliderSize(carFile.kind, carFile.length);
    col->center = {0, col->size.y * 0.5f, 0};

    GameObject* dust = nullptr;
    if (drives) {
        dust = scene.CreateObject(carFile.id + ".particles", car);
        auto* dustFx = dust->AddComponent<ParticleSystem>();
        dustFx->effect = art::effect::kDust;
        dustFx->looping = true;
        dust->transform()->SetLocalPosition({0, 0.05f, -col->size.z * 0.5f});
        dust->SetActive(false);
        GameObject* coins = scene.CreateObject(carFile.id + ".CoinParticles", car);
        auto* coinFx = coins->AddComponent<ParticleSystem>();
        coinFx->effect = art::effect::kCoins;
        coins->SetActive(false);
    }

    GameObject* body = scene.CreateObject(carFile.id + ".SimpleCar", car);
    body->AddComponent<Animator>();
    const float lengthScale = col->size.z / 0.9f;
    auto* bodyMesh = Mesh(body, VehicleMesh(carFile.kind), RouteColor(carFile.route));
    const float widthScale =
        col->size.x /
        (IsWideVehicle(carFile.kind, carFile.length) ? kLongCarModelWidth : kCarModelWidth);
    bodyMesh->meshScale = {widthScale, 1, 1};
    if (carFile.kind == CarKind::Car || carFile.kind == CarKind::Taxi)
        bodyMesh->meshScale.z = lengthScale;
    // The route arrow lies on the vehicle's highest part, so no cargo box or ladder hides it,
    // over a light halo (the same arrow, wider) that keeps its dark ink readable on any paint.
    GameObject* arrow = scene.CreateObject(carFile.id + ".Arrow", body);
    arrow->transform()->SetLocalPosition({0, RoofHeight(carFile.kind) + 0.02f, 0});
    const float arrowScale = widthScale * kRouteArrowScale;
    arrow->transform()->SetLocalScale({arrowScale, 1, arrowScale});
    Mesh(arrow, RouteArrow(carFile.route), kRouteArrowColor)->castsShadow = false;
    GameObject* halo = scene.CreateObject(carFile.id + ".ArrowHalo", arrow);
    halo->transform()->SetLocalPosition({0, -0.01f, 0});
    halo->transform()->SetLocalScale({1.35f, 1, 1.35f});
    Mesh(halo, RouteArrow(carFile.route), kCabinColor)->castsShadow = false;
    col->tapSlop = kCarTapSlop;
    // A standing picture keeps the model in its route's colour: the paint that replaces it
    // follows the level being played.
    if (!drives) return car;
    AttachCarPaint(scene, carFile, body);
    AttachCrashMark(scene, car, body, bodyMesh->mesh, bodyMesh->meshScale);

    auto* wm = car->AddComponent<WaypointManager>();
    wm->ambulance = IsEmergency(carFile.kind);
    wm->buldozer = carFile.kind == CarKind::Bulldozer;
    wm->truck = carFile.kind == CarKind::Truck;
    wm->canPick = carFile.kind == CarKind::Car;
    wm->particles = dust;
    wm->Arrow = arrow;
    if (wm->ambulance) {
        GameObject* label = scene.CreateObject(carFile.id + ".ambulanceCount", car);
        label->transform()->SetLocalPosition({0, kCarHeight + 0.4f, 0});
        // A world-space label: at scale 1 its 36 pixels would cover the board.
        label->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
        auto* text = label->AddComponent<Text>();
        text->fontSize = 36;
        wm->ambulanceCount = text;
    }
    return car;
}

}  // namespace

std::string LayoutName(int tableIndex) {
    // Indices of three or more digits print in full, as in "Level 100"; snprintf cuts the name at
    // 15 characters.
    char name[16];
    std::snprintf(name, sizeof name, "Level %02d", tableIndex);
    return name;
}

namespace {

// The board, cars, routes, end points and hazards of one layout, under its root.
void PlaceLayoutContent(const PlannedLevel& level, LevelInfo& info) {
    GameObject* root = info.LevelData.get();
    if (!root) return;  // the layout was destroyed before it was ever shown
    Scene& scene = *root->scene();
    const LevelFile& f = level.file;
    auto* data = root->GetComponent<LevelData>();

    BuildBoard(scene, level, root);

    GameObject* routes = scene.CreateObject("Routes", root);
    std::vector<GameObject*> cars;
    for (size_t i = 0; i < f.cars.size(); ++i) {
        const CarSpec& carFile = f.cars[i];
        GameObject* car = BuildCar(scene, f, carFile, root);
        auto* wm = car->GetComponent<WaypointManager>();
        const std::vector<Vec3>& points = level.routes[i].waypoints;
        for (size_t k = 0; k < points.size(); ++k) {
            GameObject* wp = scene.CreateObject(carFile.id + "-wp" + std::to_string(k), routes);
            wp->transform()->SetLocalPosition(points[k]);
            wm->waypoints.push_back(wp);
        }
        car->AddComponent<BoardExitWatcher>()->levelData = data;
        cars.push_back(car);
        info.Cars.push_back(car);
        if (IsEmergency(carFile.kind)) info.SpecialCars.push_back(car);
        data->levelCars.push_back(car);
    }
    for (size_t i = 0; i < cars.size(); ++i) {
        auto* wm = cars[i]->GetComponent<WaypointManager>();
        for (int j : level.Blockers()[i]) wm->carsList.push_back(cars[size_t(j)]);
    }

    // One end point per place where routes leave the board, just past the edge.
    std::vector<Cell> exits;
    for (const PlannedRoute& r : level.routes) {
        bool seen = false;
        for (const Cell& c : exits) seen = seen || c == r.exit;
        if (seen) continue;
        exits.push_back(r.exit);
        GameObject* end = scene.CreateObject("EndPoint" + std::to_string(exits.size()), root);
        end->transform()->SetLocalPosition(CellCenter(f, r.exit));
        auto* box = end->AddComponent<BoxCollider>();
        box->isTrigger = true;
        box->acceptsTaps = false;
        box->size = {1, 1, 1};
        box->center = {0, 0.5f, 0};
        end->AddComponent<EndPointScript>();
    }

    if (!f.hazards.empty()) BuildHazards(scene, level, info, root);
    // Last, so it keeps clear of everything the level placed.
    BuildScenery(scene, level, root);
    // Placed during the referee's Start, the layout counts as having stood in the scene since
    // the frame began: its cars start and run in this frame, before anything is drawn.
    Engine::Current().JoinCurrentFrame(root);
}

}  // namespace

void BuildRunOut(Scene& scene, const LevelFile& f, const PlannedRoute& route, GameObject* parent) {
    // The road runs on past the edge, its centre line along the way out.
    for (int k = 0; k <= kRunOutCells; ++k)
        RoadTile(scene, f, Step(route.exit, route.exitHeading, k), art::mesh::kRoad,
                 route.exitHeading, parent);
}

GameObject* BuildPictureRoads(Scene& scene, const LevelFile& f, GameObject* parent) {
    GameObject* root = scene.CreateObject("BoardPicture", parent);
    BuildRoads(scene, f, root);
    // A named place on every road cell ("Cell_2_3"), for scripts to tap.
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.IsRoad({x, y}))
                scene.CreateObject("Cell_" + std::to_string(x) + "_" + std::to_string(y), root)
                    ->transform()
                    ->SetLocalPosition(CellCenter(f, {x, y}));
    return root;
}

GameObject* BuildStandingCar(Scene& scene, const LevelFile& f, const CarSpec& car,
                             GameObject* parent) {
    return BuildCar(scene, f, car, parent, false);
}

GameObject* BuildPictureHurdle(Scene& scene, const LevelFile& f, size_t index, GameObject* parent) {
    const nlohmann::json& hurdle = f.hazards.hurdles[index];
    const Cell c{hurdle["cell"][0].get<int>(), hurdle["cell"][1].get<int>()};
    Heading heading = Heading::North;
    for (Heading k : {Heading::North, Heading::East, Heading::South, Heading::West})
        if (hurdle.value("heading", "north") == HeadingName(k)) heading = k;
    GameObject* g = scene.CreateObject("Hurdle" + std::to_string(index + 1), parent);
    g->transform()->SetLocalPosition(CellCenter(f, c));
    g->transform()->SetLocalRotation(HeadingRotation(heading));
    Mesh(g, art::mesh::kHurdle, {1, 1, 1, 1});
    return g;
}

LevelInfo BuildLevelLayout(Scene& scene, std::shared_ptr<const PlannedLevel> level, int tableIndex,
                           GameObject* parent) {
    const LevelFile& f = level->file;
    GameObject* root = scene.CreateObject(LayoutName(tableIndex), parent);
    // Deactivated before any component is added, so nothing under the root wakes early.
    root->SetActive(false);
    auto* data = root->AddComponent<LevelData>();
    data->carcounter = f.carCount;
    data->moves = f.moves;
    data->minimumMoves = f.minimumMoves;
    auto* framing = root->AddComponent<BoardFraming>();
    framing->width = f.width;
    framing->height = f.height;
    framing->orthographicSize = FrameBoard(f.width, f.height).orthographicSize;

    LevelInfo info;
    info.LevelData = root;
    // The total comes from its own field in the file, which may differ from the moves the entry
    // starts with.
    info.totalMissions = f.totalMissions;
    info.currentMission = f.moves;
    info.movesForSpecialVehicle = f.movesForSpecialVehicle;
    info.CarCount = f.carCount;
    info.ambulanceCountForSiren = f.siren;
    info.specialCarLevel = f.introduction;
    // The lambda takes over the shared pointer, so the plan lives as long as the callback or a
    // copy of it. The entry arrives as an argument instead of being captured, because the local
    // info is returned by value and a reference to it would dangle.
    info.placeContent = [level = std::move(level)](LevelInfo& placed) {
        PlaceLayoutContent(*level, placed);
    };
    return info;
}

}  // namespace offramp::game::level
