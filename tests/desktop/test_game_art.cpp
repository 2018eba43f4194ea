// The game's art as the front ends register it: every mesh builds outward-facing triangles
// (and its distant version keeps the silhouette), vehicles stand on the ground facing forward,
// effects replay the same way, and every art name a scene of the game uses (each level of the
// table included) and every animator parameter the game sets is in the catalogue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

#include "app/host/app_host.h"
#include "app/sim/runner.h"
#include "app/sim/scenario.h"
#include "game/art/art.h"
#include "game/art/names.h"
#include "game/level/car_paint.h"
#include "game/level/level_table.h"
#include "platform/anim/animator.h"
#include "platform/render/art.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"
#include "tests/desktop/play_script.h"

using namespace offramp;
using namespace offramp::render;
namespace art = offramp::game::art;

namespace {

const ArtCatalogue& GameArt() {
    static const ArtCatalogue catalogue = [] {
        ArtCatalogue c;
        art::RegisterGameArt(c);
        return c;
    }();
    return catalogue;
}

const MeshArt& Mesh(const char* name) {
    const MeshArt* m = GameArt().FindMesh(name);
    EXPECT_NE(m, nullptr) << name;
    static const MeshArt none;
    return m ? *m : none;
}

}  // namespace

TEST(GameArt, EveryMeshAndDistantVersionBuildsOutwardFacingTriangles) {
    int distant = 0;
    for (const MeshArt& info : GameArt().meshes())
        for (bool far : {false, true}) {
            SCOPED_TRACE(info.name + (far ? " (distant)" : ""));
            MeshData d;
            if (far) {
                if (!BuildFarMesh(info, d)) continue;
                ++distant;
                MeshData full;
                BuildMesh(info, full);
                // The distant version is cheaper and keeps the silhouette.
                EXPECT_LT(d.vertices.size(), full.vertices.size() / 2);
                EXPECT_NEAR(d.boundsMax.z - d.boundsMin.z, full.boundsMax.z - full.boundsMin.z,
                            0.25f);
            } else {
                BuildMesh(info, d);
            }
            ASSERT_FALSE(d.vertices.empty());
            ASSERT_EQ(d.vertices.size() % 3, 0u);
            // Culling keeps faces whose winding normal matches the stored normal; a flipped face
            // would vanish on screen.
            for (size_t i = 0; i < d.vertices.size(); i += 3) {
                const MeshVertex &a = d.vertices[i], &b = d.vertices[i + 1], &c = d.vertices[i + 2];
                Vec3 n = Vec3::Cross(Vec3{b.px - a.px, b.py - a.py, b.pz - a.pz},
                                     Vec3{c.px - a.px, c.py - a.py, c.pz - a.pz});
                ASSERT_GT(Vec3::Dot(n, {a.nx, a.ny, a.nz}), 0.0f) << "triangle " << i / 3;
            }
        }
    EXPECT_GE(distant, 6);  // at least every vehicle has one
}

TEST(GameArt, VehiclesStandOnTheGroundFacingForwardWithinTheirShadow) {
    using namespace art::mesh;
    for (const char* name : {kCar, kTaxi, kAmbulance, kFireTruck, kBulldozer, kTruck}) {
        SCOPED_TRACE(name);
        const MeshArt& info = Mesh(name);
        MeshData d;
        BuildMesh(info, d);
        EXPECT_NEAR(d.boundsMin.y, 0.0f, 0.001f);
        // Longer than wide: the length runs along +z, the driving direction.
        EXPECT_GT(d.boundsMax.z - d.boundsMin.z, d.boundsMax.x - d.boundsMin.x);
        EXPECT_LE(d.boundsMax.z, info.footprintZ * 1.3f);
        EXPECT_LE(d.boundsMax.x, info.footprintX * 1.3f);
        EXPECT_TRUE(info.buildFar) << "a board holds hundreds of vehicles: each needs a distant "
                                      "version";
    }
}

// The route arrow lies above every part of its vehicle, so a cargo box, a ladder or a beacon
// never hides the route of a truck or a special vehicle.
TEST(GameArt, EveryVehicleKindsRouteArrowLiesAboveItsHighestPart) {
    using game::level::CarKind;
    for (CarKind kind : {CarKind::Car, CarKind::Taxi, CarKind::Ambulance, CarKind::FireTruck,
                         CarKind::Bulldozer, CarKind::Truck}) {
        const char* name = game::level::VehicleMesh(kind);
        SCOPED_TRACE(name);
        MeshData d;
        BuildMesh(Mesh(name), d);
        EXPECT_GE(game::level::RoofHeight(kind), d.boundsMax.y);
        EXPECT_LE(game::level::RoofHeight(kind), d.boundsMax.y + 0.1f) << "floats off the roof";
    }
}

TEST(GameArt, TurnArrowsPointTheirWay) {
    // The head of each arrow is its extreme point in the direction it shows.
    struct Case {
        const char* name;
        int axis;
        float sign;
    };
    const Case cases[] = {{art::mesh::kArrowStraight, 2, 1},
                          {art::mesh::kArrowLeft, 0, -1},
                          {art::mesh::kArrowRight, 0, 1},
                          {art::mesh::kArrowUTurnLeft, 0, -1},
                          {art::mesh::kArrowUTurnRight, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData d;
        BuildMesh(Mesh(c.name), d);
        float lo = c.axis == 0 ? d.boundsMin.x : d.boundsMin.z,
              hi = c.axis == 0 ? d.boundsMax.x : d.boundsMax.z;
        EXPECT_GT(c.sign > 0 ? hi : -lo, (c.sign > 0 ? -lo : hi) * 0.95f);
    }
    // U-turns come back: their lowest point on the returning side reaches below the middle.
    MeshData u;
    BuildMesh(Mesh(art::mesh::kArrowUTurnLeft), u);
    EXPECT_LT(u.boundsMin.z, -0.1f);
}

TEST(GameArt, EffectsAreDeterministicAndEndWhenBursts) {
    using namespace art::effect;
    for (const char* name :
         {kCrash, kSparks, kCoins, kStars, kDust, kFire, kSmoke, kWater, kExplosion}) {
        SCOPED_TRACE(name);
        const EffectArt* e = GameArt().FindEffect(name);
        ASSERT_NE(e, nullptr);
        int alive = 0;
        for (int i = 0; i < e->count; ++i) {
            Particle a, b;
            bool la = SampleParticle(*e, i, 0.3f, true, 7, {0, 0, 1}, a);
            bool lb = SampleParticle(*e, i, 0.3f, true, 7, {0, 0, 1}, b);
            ASSERT_EQ(la, lb);
            if (la) {
                ++alive;
                EXPECT_EQ(a.offset, b.offset);
            }
            Particle late;
            EXPECT_FALSE(SampleParticle(*e, i, e->lifetime + 0.5f, false, 7, {0, 0, 1}, late));
        }
        EXPECT_GT(alive, 0);
    }
}

TEST(GameArt, EveryAnimatorParameterTheGameSetsHasAPose) {
    using namespace art::anim;
    for (const char* p : {kFly, kFrontLeft, kFrontRight, kBack, kFront, kHit, kWalk})
        EXPECT_NE(GameArt().FindPose(p), nullptr) << p;
    // A knocked-down pedestrian walks no more: the fall comes before the walk and ends the list.
    const auto& poses = GameArt().poses();
    auto at = [&](const char* p) {
        for (size_t i = 0; i < poses.size(); ++i)
            if (poses[i].parameter == p) return i;
        return poses.size();
    };
    EXPECT_LT(at(kHit), at(kWalk));
    EXPECT_TRUE(GameArt().FindPose(kHit)->final);
}

// Every scene of the game, built as a player reaches it, names only art the catalogue holds:
// the splash, the menu and the gameplay scene on every level of the table (inactive objects
// and templates included, so run-time copies are covered too).
TEST(GameArt, EverySceneNamesOnlyRegisteredArt) {
    std::set<std::string> meshes, sprites, effects;
    auto collect = [&](AppHost& host) {
        std::vector<Scene*> scenes = host.engine().liveScenes();
        scenes.push_back(&host.engine().templates());
        for (Scene* s : scenes)
            for (GameObject* g : s->AllObjects()) {
                if (auto* m = g->GetComponent<MeshRenderer>(); m && !m->mesh.empty())
                    meshes.insert(m->mesh);
                if (auto* i = g->GetComponent<Image>(); i && !i->sprite.empty())
                    sprites.insert(i->sprite);
                if (auto* p = g->GetComponent<ParticleSystem>(); p) effects.insert(p->effect);
            }
    };
    auto play = [&](const std::string& script) {
        AppHost host(HeadlessOptions());
        ASSERT_TRUE(test::PlayScript(host, script));
        collect(host);
    };
    play("load 0\nframes 2\n");
    play("load 1\nframes 2\n");
    const int levels = int(game::level::GameLevelTable().levels.size());
    ASSERT_GE(levels, 50);
    for (int i = 0; i < levels; ++i)
        play("load 2\npref-set _TutorialCompleted int 1\npref-set _ActiveLevel int " +
             std::to_string(i) + "\nframes 2\n");

    // The scenes do use the art (a collection that found nothing would check nothing).
    EXPECT_TRUE(meshes.count(art::mesh::kCar));
    EXPECT_TRUE(sprites.count(art::sprite::kCoin));
    EXPECT_TRUE(effects.count(art::effect::kSparks));
    for (const std::string& m : meshes) EXPECT_NE(GameArt().FindMesh(m), nullptr) << "mesh " << m;
    for (const std::string& s : sprites)
        EXPECT_NE(GameArt().FindSprite(s), nullptr) << "sprite " << s;
    for (const std::string& e : effects)
        EXPECT_NE(GameArt().FindEffect(e), nullptr) << "effect '" << e << "'";
}

namespace {

// CSS pixels of a phone 412 CSS px wide, whose 1080 reference pixels across they are.
constexpr float kCssPerReference = 412.0f / 1080.0f;
// A pedestrian must stand this tall on such a phone to be seen before a car is sent at it.
constexpr float kPedestrianCss = 24.0f;

// The height on screen, in reference pixels, of `mesh` drawn on `g` through `cam`: its bounds
// from the soles to the crown, at the object's mesh scale and transform, projected up the
// screen. (The outline drawn reaches a little further: the feet's and the head's depth add to
// it at the camera's pitch.)
float DrawnHeight(const MeshData& mesh, const GameObject& g, const Vec3& meshScale,
                  const Camera& cam) {
    auto up = [&](float y) {
        return cam.WorldToScreenPoint(g.transform()->TransformPoint({0, y * meshScale.y, 0})).y;
    };
    return up(mesh.boundsMax.y) - up(mesh.boundsMin.y);
}

}  // namespace

// Every pedestrian of the table, as the renderer draws it (the person mesh or its distant
// version, at the pedestrian's mesh scale and transform) and seen through the board camera at
// its framing once the intro zoom has ended, stands at least 24 CSS px tall on a 412 px phone,
// on a 9:16 and on a 20:9 screen. Each level's shortest figure is printed.
TEST(GameArt, EveryPedestrianOfTheTableStandsTallEnoughToSeeOnAPhone) {
    const MeshArt& person = Mesh(art::mesh::kPedestrian);
    MeshData full, far;
    BuildMesh(person, full);
    ASSERT_TRUE(BuildFarMesh(person, far));
    const auto& table = game::level::GameLevelTable().levels;
    int measured = 0;
    std::string shortLevels;
    for (auto [sw, sh] : {std::pair{1080, 1920}, std::pair{1080, 2400}}) {
        Screen::SetSize(sw, sh);
        for (size_t index = 0; index < table.size(); ++index) {
            if (!table[index].playable || table[index].file.hazards.pedestrians.empty()) continue;
            const std::string where = "level " + std::to_string(index) + " at " +
                                      std::to_string(sw) + "x" + std::to_string(sh);
            SCOPED_TRACE(where);
            AppHost host(HeadlessOptions());
            // Past the one-second intro zoom: the camera shows the board at its framing.
            ASSERT_TRUE(test::PlayScript(host, test::TableLevelPastIntro(index)));
            const Camera* cam = Camera::main();
            ASSERT_TRUE(cam && cam->orthographic);
            float shortest = 1e9f;
            std::string shortestName;
            int people = 0;
            for (Scene* s : host.engine().liveScenes())
                for (GameObject* g : s->AllObjects()) {
                    auto* m = g->GetComponent<MeshRenderer>();
                    if (!m || m->mesh != art::mesh::kPedestrian || !g->activeInHierarchy())
                        continue;
                    ++people;
                    for (const MeshData* d : {&full, &far}) {
                        const float h = DrawnHeight(*d, *g, m->meshScale, *cam);
                        if (h < shortest) {
                            shortest = h;
                            shortestName = g->name;
                        }
                    }
                }
            EXPECT_EQ(people, int(table[index].file.hazards.pedestrians.size()));
            if (people == 0) continue;
            ++measured;
            const float css = shortest * kCssPerReference;
            std::printf("%s: shortest pedestrian %s %.0f px (%.1f CSS px)%s\n", where.c_str(),
                        shortestName.c_str(), shortest, css,
                        css < kPedestrianCss ? "  << too short" : "");
            EXPECT_GE(css, kPedestrianCss) << shortestName << " is too short to see";
            if (css < kPedestrianCss)
                shortLevels += " " + std::to_string(index) + "@" + std::to_string(sh);
        }
    }
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
    EXPECT_GT(measured, 0) << "the table has no pedestrians to measure";
    std::printf("levels with a pedestrian under %.0f CSS px (index@height):%s\n", kPedestrianCss,
                shortLevels.empty() ? " none" : shortLevels.c_str());
}
