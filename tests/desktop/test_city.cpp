// The city around the boards, measured as the renderer draws it: every lot keeps to the reach
// the planner counts on, and on every level of the table no lot hides anything of the board (a
// road, a car, a person, a light, a hazard) from the board camera, whatever its column holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

#include "app/host/app_host.h"
#include "app/sim/runner.h"
#include "app/sim/scenario.h"
#include "game/art/art.h"
#include "game/art/names.h"
#include "game/level/board_framing.h"
#include "game/level/level_table.h"
#include "game/level/scenery.h"
#include "platform/anim/animator.h"
#include "platform/render/art.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "tests/desktop/play_script.h"

using namespace offramp;
using namespace offramp::render;
namespace art = offramp::game::art;
namespace level = offramp::game::level;

namespace {

const ArtCatalogue& GameArt() {
    static const ArtCatalogue catalogue = [] {
        ArtCatalogue c;
        art::RegisterGameArt(c);
        return c;
    }();
    return catalogue;
}

const MeshData& Built(const std::string& name) {
    static std::map<std::string, MeshData> built;
    auto it = built.find(name);
    if (it != built.end()) return it->second;
    MeshData& d = built[name];
    if (const MeshArt* m = GameArt().FindMesh(name)) BuildMesh(*m, d);
    return d;
}

struct Box {
    Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    void Grow(Vec3 p) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
};

// Where `p` of the mesh on `g` lands in the world.
Vec3 World(const GameObject& g, const MeshRenderer& m, Vec3 p) {
    return g.transform()->TransformPoint(
        {p.x * m.meshScale.x, p.y * m.meshScale.y, p.z * m.meshScale.z});
}

// Whether some point of `a` lies between the camera and some point of `b`, for an orthographic
// camera looking along `view` (no turn about y: view.x == 0). A point a hides b when
// a = b - t * view for some t > 0; on each axis that bounds t, and the bounds must meet. A
// hair of overlap (under a hundredth of a cell, about a pixel) is no hiding.
bool Hides(const Box& a, const Box& b, Vec3 view) {
    constexpr float kHair = 0.01f;
    if (a.hi.x <= b.lo.x + kHair || b.hi.x <= a.lo.x + kHair) return false;
    float lo = kHair, hi = 1e9f;
    auto limit = [&](float d0, float d1, float k) {  // t * k within [d0, d1]
        if (std::fabs(k) < 1e-6f) {
            if (d0 > 0 || d1 < 0) hi = -1;
            return;
        }
        float t0 = d0 / k, t1 = d1 / k;
        if (t0 > t1) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    };
    limit(b.lo.y - a.hi.y, b.hi.y - a.lo.y, view.y);  // a.y = b.y - t view.y
    limit(b.lo.z - a.hi.z, b.hi.z - a.lo.z, view.z);
    return lo < hi - kHair;
}

bool IsLot(const std::string& mesh) {
    for (const level::LotKind& k : level::LotKinds())
        if (mesh == k.mesh) return true;
    return false;
}

}  // namespace

// Each lot stays on its own cell, within the box the planner counts on, and so shows no further
// up the screen than its reach; the lots that may stand right in front of a car are lower than
// one.
TEST(City, EveryLotKeepsToItsCellAndItsReach) {
    const float cot = 1.0f / std::tan(level::kBoardCameraPitch * kDeg2Rad);
    for (const level::LotKind& kind : level::LotKinds()) {
        SCOPED_TRACE(kind.mesh);
        const MeshData& d = Built(kind.mesh);
        ASSERT_FALSE(d.vertices.empty());
        float reach = -1e9f;
        for (const MeshVertex& v : d.vertices) {
            reach = std::max(reach, v.pz + v.py * cot);
            // Above the tile, everything keeps to the declared box.
            if (v.py > 0.01f) {
                EXPECT_LE(v.pz, kind.depth + 1e-4f);
                EXPECT_LE(v.py, kind.height + 1e-4f);
            }
        }
        EXPECT_LE(reach, level::LotReach(kind, level::kBoardCameraPitch));
        EXPECT_GE(d.boundsMin.x, -0.5f);
        EXPECT_LE(d.boundsMax.x, 0.5f);
        EXPECT_GE(d.boundsMin.z, -0.5f);
        EXPECT_LE(d.boundsMax.z, 0.5f);
        if (level::LotReach(kind, level::kBoardCameraPitch) < 0.5f) {
            EXPECT_LT(d.boundsMax.y, 0.36f) << "taller than a car";
        }
    }
}

// Every table level seen through its board camera once the intro zoom has ended, on a 9:16 and
// a 9:21 screen: no triangle of any lot lies in front of anything else the board draws (road
// tiles, cars and their parts, people, lights, hazards), and every board stands in a town.
TEST(City, NoLotOfAnyTableLevelHidesTheBoard) {
    const auto& table = level::GameLevelTable().levels;
    int levels = 0;
    for (auto [sw, sh] : {std::pair{1080, 1920}, std::pair{1080, 2520}}) {
        Screen::SetSize(sw, sh);
        for (size_t index = 0; index < table.size(); ++index) {
            if (!table[index].playable) continue;
            SCOPED_TRACE("level " + std::to_string(index) + " at " + std::to_string(sw) + "x" +
                         std::to_string(sh));
            AppHost host(HeadlessOptions());
            ASSERT_TRUE(test::PlayScript(host, test::TableLevelPastIntro(index)));
            const Camera* cam = Camera::main();
            ASSERT_TRUE(cam && cam->orthographic);
            const Vec3 view = cam->transform()->forward();
            ASSERT_NEAR(view.x, 0, 1e-4f);

            struct Lot {
                std::string name;
                Box box;
                std::vector<Box> triangles;
            };
            std::vector<Lot> lots;
            std::vector<std::pair<std::string, Box>> shown;
            // One mesh of the catalogue as it stands in the world through `toWorld`: a lot
            // keeps its triangles, anything else its box.
            auto add = [&](const std::string& name, const std::string& mesh, auto toWorld) {
                const MeshData& d = Built(mesh);
                if (IsLot(mesh)) {
                    Lot lot{name, {}, {}};
                    for (size_t v = 0; v + 2 < d.vertices.size(); v += 3) {
                        Box t;
                        for (size_t k = 0; k < 3; ++k) {
                            const MeshVertex& p = d.vertices[v + k];
                            t.Grow(toWorld(Vec3{p.px, p.py, p.pz}));
                        }
                        lot.box.Grow(t.lo);
                        lot.box.Grow(t.hi);
                        lot.triangles.push_back(t);
                    }
                    lots.push_back(std::move(lot));
                    return;
                }
                Box b;
                for (float x : {d.boundsMin.x, d.boundsMax.x})
                    for (float y : {d.boundsMin.y, d.boundsMax.y})
                        for (float z : {d.boundsMin.z, d.boundsMax.z}) b.Grow(toWorld({x, y, z}));
                shown.emplace_back(name, b);
            };
            for (Scene* s : host.engine().liveScenes())
                for (GameObject* g : s->AllObjects()) {
                    if (!g->activeInHierarchy()) continue;
                    if (auto* group = g->GetComponent<MeshGroup>(); group && group->enabled())
                        for (const MeshGroup::Part& part : group->parts())
                            add(part.name, part.mesh, [&](Vec3 p) {
                                return g->transform()->TransformPoint(part.position +
                                                                      part.rotation * p);
                            });
                    auto* m = g->GetComponent<MeshRenderer>();
                    if (!m || !m->enabled() || m->mesh == art::mesh::kGround) continue;
                    add(g->name, m->mesh, [&](Vec3 p) { return World(*g, *m, p); });
                }
            ASSERT_FALSE(lots.empty()) << "the board stands in no town";
            ++levels;
            int hidden = 0;
            for (const Lot& lot : lots)
                for (const auto& [name, b] : shown) {
                    if (!Hides(lot.box, b, view)) continue;
                    for (const Box& t : lot.triangles)
                        if (Hides(t, b, view)) {
                            ADD_FAILURE() << lot.name << " hides " << name;
                            ++hidden;
                            break;
                        }
                    if (hidden > 10) FAIL() << "and more";
                }
        }
    }
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    EXPECT_GT(levels, 0);
}
