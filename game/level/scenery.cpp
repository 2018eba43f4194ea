// The city around a board (scenery.h): the lot kinds, the plan that fits a lot to the free
// ground behind each cell, and the board's town built from it.
//
// [SECTION] Lot kinds and their paint
// [SECTION] The plan
// [SECTION] The board's city
#include "game/level/scenery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "game/art/names.h"
#include "game/level/board_framing.h"
#include "game/level/level_routes.h"
#include "game/level/level_table.h"
#include "platform/anim/animator.h"
#include "platform/core/fmath.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/scene.h"

namespace offramp::game::level {

// [SECTION] Lot kinds and their paint

const std::vector<LotKind>& LotKinds() {
    // The boxes of the meshes (game/art/meshes.cpp), which the art tests hold them to.
    static const std::vector<LotKind> kinds{
        {art::mesh::kLotGarden, 0.05f, 0.14f, 1.0f}, {art::mesh::kLotPlaza, 0.05f, 0.17f, 1.0f},
        {art::mesh::kLotPark, 0.32f, 0.68f, 1.6f},   {art::mesh::kLotHouse, 0.32f, 0.64f, 3.0f},
        {art::mesh::kLotShop, 0.4f, 0.54f, 2.0f},    {art::mesh::kLotFlats, 0.44f, 1.34f, 2.4f},
        {art::mesh::kLotTower, 0.44f, 2.18f, 0.7f},
    };
    return kinds;
}

float LotReach(const LotKind& kind, float pitchDegrees) {
    constexpr float kTileReach = 0.485f;
    return std::max(kTileReach, kind.depth + kind.height / std::tan(pitchDegrees * kDeg2Rad));
}

namespace {

// The game's bright, chalky palette: walls of the buildings, and near-white tints that keep a
// garden's or a plaza's own colours but make no two lots quite alike.
constexpr Color kWalls[] = {
    {0.98f, 0.89f, 0.74f, 1}, {0.97f, 0.66f, 0.58f, 1}, {0.62f, 0.80f, 0.95f, 1},
    {0.66f, 0.89f, 0.76f, 1}, {0.99f, 0.86f, 0.45f, 1}, {0.80f, 0.72f, 0.93f, 1},
    {0.93f, 0.93f, 0.90f, 1}, {0.96f, 0.74f, 0.45f, 1},
};

bool HasWalls(const LotKind& k) {
    return k.height > 0.5f && k.mesh != art::mesh::kLotPark;
}

// A well-mixed 64-bit hash of the seed and a cell, so neighbours share nothing.
uint64_t Mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
}

uint64_t CellHash(uint64_t seed, Cell c, uint64_t salt) {
    return Mix(seed ^
               Mix((uint64_t(uint32_t(c.x)) << 32 | uint32_t(c.y)) + salt * 0x9e3779b97f4a7c15ULL));
}

float Unit(uint64_t h) {
    return float(h >> 40) / float(1 << 24);
}

}  // namespace

// [SECTION] The plan

CityGrid::CityGrid(int x0, int y0, int x1, int y1)
    : x0_(x0),
      y0_(y0),
      x1_(std::max(x0, x1)),
      y1_(std::max(y0, y1)),
      clear_(size_t(x1_ - x0_) * size_t(y1_ - y0_), 0) {}

void CityGrid::KeepClear(Cell c) {
    if (Contains(c)) clear_[size_t(c.y - y0_) * size_t(x1_ - x0_) + size_t(c.x - x0_)] = 1;
}

bool CityGrid::Clear(Cell c) const {
    return Contains(c) && clear_[size_t(c.y - y0_) * size_t(x1_ - x0_) + size_t(c.x - x0_)] != 0;
}

std::vector<SceneryLot> PlanCity(const CityGrid& grid, uint64_t seed, float pitchDegrees) {
    // A little room, so a rounding of the framing never lets a roof touch what stands behind.
    constexpr float kSpare = 0.005f;
    const std::vector<LotKind>& kinds = LotKinds();
    std::vector<SceneryLot> lots;
    std::vector<const LotKind*> fitting;
    for (int y = grid.y0(); y < grid.y1(); ++y)
        for (int x = grid.x0(); x < grid.x1(); ++x) {
            const Cell c{x, y};
            if (grid.Clear(c)) continue;
            // The free ground behind this cell's centre, up to the first cell that must show.
            float room = 1e9f;
            for (int k = 1; y + k < grid.y1(); ++k)
                if (grid.Clear({x, y + k})) {
                    room = float(k) - 0.5f;
                    break;
                }
            fitting.clear();
            for (const LotKind& kind : kinds)
                if (LotReach(kind, pitchDegrees) + kSpare <= room) fitting.push_back(&kind);
            if (fitting.empty()) continue;
            // A low town: houses, shops and flats where they fit, gardens, plazas and parks
            // between them, a tower now and then.
            float total = 0;
            for (const LotKind* k : fitting) total += k->weight;
            float pick = Unit(CellHash(seed, c, 1)) * total;
            const LotKind* kind = fitting.back();
            for (const LotKind* k : fitting) {
                if (pick < k->weight) {
                    kind = k;
                    break;
                }
                pick -= k->weight;
            }
            Color tint{1, 1, 1, 1};
            if (HasWalls(*kind)) tint = kWalls[CellHash(seed, c, 3) % std::size(kWalls)];
            const float shade = 0.94f + 0.08f * Unit(CellHash(seed, c, 4));
            tint.r = std::min(1.0f, tint.r * shade);
            tint.g = std::min(1.0f, tint.g * shade);
            tint.b = std::min(1.0f, tint.b * shade);
            lots.push_back({c, kind, tint});
        }
    return lots;
}

uint64_t ScenerySeed(const LevelFile& f) {
    uint64_t h = 1469598103934665603ULL;
    auto add = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ULL; };
    add(uint64_t(f.width));
    add(uint64_t(f.height));
    for (const std::string& row : f.roads)
        for (char ch : row) add(uint8_t(ch));
    for (const CarSpec& car : f.cars) {
        add(uint64_t(uint32_t(car.cell.x)));
        add(uint64_t(uint32_t(car.cell.y)));
        add(uint64_t(car.heading));
        add(uint64_t(car.kind));
    }
    return Mix(h);
}

// [SECTION] The board's city

namespace {

// The cells the camera may show around a board, on every screen shape the game lays out for
// (9:21 to 3:4), with room for a tower in front of the near edge whose roof rises into view.
CityGrid VisibleArea(const LevelFile& f) {
    const float s = fm::Sin(kBoardCameraPitch * kDeg2Rad);
    float halfWide = 0, nearZ = 0, farZ = 0;
    for (auto [sw, sh] : {std::pair{1080, 2520}, std::pair{1080, 1920}, std::pair{1440, 1920}}) {
        const BoardView v = FrameBoard(f.width, f.height, sw, sh);
        halfWide = std::max(halfWide, v.orthographicSize * float(sw) / float(sh));
        nearZ = std::min(nearZ, (v.lift - v.orthographicSize) / s);
        farZ = std::max(farZ, (v.lift + v.orthographicSize) / s);
    }
    constexpr int kMost = 48;  // cells beyond the board on any side, whatever the framing says
    auto cellX = [&](float x) { return int(std::floor(x + float(f.width) * 0.5f)); };
    auto cellY = [&](float z) { return int(std::floor(z + float(f.height) * 0.5f)); };
    const int x0 = std::max(-kMost, cellX(-halfWide) - 1);
    const int x1 = std::min(f.width + kMost, cellX(halfWide) + 2);
    const int y0 = std::max(-kMost, cellY(nearZ) - 3);
    const int y1 = std::min(f.height + kMost, cellY(farZ) + 2);
    return CityGrid(x0, y0, x1, y1);
}

Cell CellAt(const LevelFile& f, Vec3 p) {
    return {int(std::floor(p.x + float(f.width) * 0.5f)),
            int(std::floor(p.z + float(f.height) * 0.5f))};
}

// Keeps clear every cell a path from `a` to `b` of something `halfWidth` wide crosses.
void KeepPathClear(CityGrid& grid, const LevelFile& f, Vec3 a, Vec3 b, float halfWidth) {
    Vec3 d = b - a;
    d.y = 0;
    const float length = d.Magnitude();
    const Vec3 side = length > 1e-4f ? Vec3{-d.z / length, 0, d.x / length} : Vec3{1, 0, 0};
    const int steps = std::max(1, int(std::ceil(length / 0.2f)));
    for (int i = 0; i <= steps; ++i) {
        const Vec3 p = a + d * (float(i) / float(steps));
        for (float o : {-halfWidth, 0.0f, halfWidth}) grid.KeepClear(CellAt(f, p + side * o));
    }
}

// Everything of the level under `g` keeps its cells clear: where each object stands, the box of
// each collider, and each path of waypoints ("<name>-wp0", "<name>-wp1", ...) end to end.
void KeepContentClear(CityGrid& grid, const LevelFile& f, GameObject* g) {
    std::map<std::string, Vec3> lastPoint;
    for (GameObject* child : g->children()) {
        if (child->name == "Board" || child->name == "Scenery") continue;
        const Vec3 at = child->transform()->position();
        grid.KeepClear(CellAt(f, at));
        if (auto* box = child->GetComponent<BoxCollider>()) {
            const Vec3 h = box->size * 0.5f;
            for (float sx : {-1.0f, 0.0f, 1.0f})
                for (float sz : {-1.0f, 0.0f, 1.0f})
                    grid.KeepClear(CellAt(f, child->transform()->TransformPoint(
                                                 box->center + Vec3{h.x * sx, 0, h.z * sz})));
        }
        if (const size_t wp = child->name.rfind("-wp"); wp != std::string::npos) {
            const std::string path = child->name.substr(0, wp);
            if (auto it = lastPoint.find(path); it != lastPoint.end())
                KeepPathClear(grid, f, it->second, at, 0.35f);
            lastPoint[path] = at;
        }
        KeepContentClear(grid, f, child);
    }
}

}  // namespace

void BuildScenery(Scene& scene, const PlannedLevel& level, GameObject* root) {
    const LevelFile& f = level.file;
    CityGrid grid = VisibleArea(f);
    for (int y = 0; y < f.height; ++y)
        for (int x = 0; x < f.width; ++x)
            if (f.IsRoad({x, y})) grid.KeepClear({x, y});
    KeepContentClear(grid, f, root);

    GameObject* city = scene.CreateObject("Scenery", root);
    // The roads that leave the board run on through the town to the edge of what is seen.
    std::set<std::pair<int, int>> paved;
    for (const PlannedRoute& r : level.routes)
        for (int k = 0;; ++k) {
            const Cell c = Step(r.exit, r.exitHeading, k);
            if (!grid.Contains(c)) break;
            grid.KeepClear(c);
            if (k <= kRunOutCells || !paved.insert({c.x, c.y}).second) continue;
            char name[32];
            std::snprintf(name, sizeof name, "Street %d,%d", c.x, c.y);
            GameObject* t = scene.CreateObject(name, city);
            t->transform()->SetLocalPosition(CellCenter(f, c));
            t->transform()->SetLocalRotation(HeadingRotation(r.exitHeading));
            auto* mesh = t->AddComponent<MeshRenderer>();
            mesh->mesh = art::mesh::kRoad;
            mesh->material.name = art::mesh::kRoad;
            mesh->castsShadow = false;
        }

    PlaceLots(scene, city, PlanCity(grid, ScenerySeed(f), kBoardCameraPitch),
              [&f](Cell c) { return CellCenter(f, c); });
}

void PlaceLots(Scene& scene, GameObject* parent, const std::vector<SceneryLot>& lots,
               const std::function<Vec3(Cell)>& centre) {
    for (const SceneryLot& lot : lots) {
        char name[32];
        std::snprintf(name, sizeof name, "Lot %d,%d", lot.cell.x, lot.cell.y);
        GameObject* g = scene.CreateObject(name, parent);
        g->transform()->SetLocalPosition(centre(lot.cell));
        auto* mesh = g->AddComponent<MeshRenderer>();
        mesh->mesh = lot.kind->mesh;
        mesh->material.name = lot.kind->mesh;
        mesh->material.color = lot.tint;
        mesh->castsShadow = false;
    }
}

}  // namespace offramp::game::level
