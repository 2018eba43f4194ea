// Car paint in a small scene of its own: the fire truck's and the special car's own materials,
// the repaint by level band that follows for a fire truck not marked special, and the clear
// errors for a car without a placeholder or a template and for a material set too short.
#include <gtest/gtest.h>

#include "game/cars/replace_car.h"
#include "game/play/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "tests/game/test_economy_fixture.h"

using namespace offramp;
using namespace offramp::game;

namespace {

MeshRenderer* Renderer(GameObject* g) {
    return g->AddComponent<MeshRenderer>();
}

// A body template with its own renderer and three parts.
GameObject* Template(const std::string& name) {
    Scene& t = Engine::Current().templates();
    if (GameObject* g = t.Find(name)) return g;
    GameObject* root = t.CreateObject(name);
    Renderer(root)->material.name = "template";
    for (int i = 0; i < 3; ++i)
        Renderer(t.CreateObject("part" + std::to_string(i), root))->material.name = "template";
    return root;
}

std::string MaterialOf(const Ref<GameObject>& body, int child) {
    GameObject* g = child < 0 ? body.get() : body->transform()->GetChild(child)->gameObject();
    return g->GetComponent<MeshRenderer>()->material.name;
}

}  // namespace

class PaintTest : public offramp::testing::GameAppTest {
   protected:
    // One car under a GameManager playing stored index `index`; `set` configures its paint.
    ReplaceCar* Build(int index, std::function<void(ReplaceCar&)> set, bool marker = true) {
        StartApp();
        prefs().SetInt("_ActiveLevel", index);
        ReplaceCar* paint = nullptr;
        LoadScene([&](Scene& s) {
            auto* gm = s.CreateObject("GameManager")->AddComponent<GameManager>();
            SetCarPaintSets(*gm);
            GameObject* car = s.CreateObject("car");
            GameObject* model = s.CreateObject("model", car);
            Renderer(model)->mesh = "car";
            if (marker) model->AddComponent<game::thisCar>();
            paint = car->AddComponent<ReplaceCar>();
            paint->carTemplate = Template("truck body");
            paint->turn = ReplaceCar::kRight;
            paint->carMaterials = OwnCarMaterials();
            set(*paint);
        });
        Frames(1);
        return paint;
    }
};

TEST_F(PaintTest, AFireTruckTakesItsOwnMaterialAndIsRepaintedByLevelBandUnlessSpecial) {
    ReplaceCar* p = Build(12, [](ReplaceCar& r) { r.isFireTruck = true; });
    ASSERT_TRUE(p->temp);
    EXPECT_EQ(MaterialOf(p->temp, 0), "red Right");
    EXPECT_EQ(MaterialOf(p->temp, 1), "red Right");
    EXPECT_EQ(MaterialOf(p->temp, 2), "red Right");
    EXPECT_EQ(MaterialOf(p->temp, -1), "template");
    EXPECT_TRUE(p->leftWing);

    p = Build(12, [](ReplaceCar& r) {
        r.isFireTruck = true;
        r.isSpecialCar = true;
    });
    EXPECT_EQ(MaterialOf(p->temp, 0), "own Right");
    EXPECT_EQ(MaterialOf(p->temp, 1), "own Right");
    EXPECT_EQ(MaterialOf(p->temp, 2), "template");
    EXPECT_EQ(MaterialOf(p->temp, -1), "own Right");
    EXPECT_FALSE(p->leftWing);
    EXPECT_FALSE(p->rightWing);
}

TEST_F(PaintTest, AnAmbulanceBodyTakesTheOwnMaterialOnItsOwnRenderer) {
    ReplaceCar* p = Build(3, [](ReplaceCar& r) {
        r.isAmbulance = true;
        r.isSpecialCar = true;
    });
    EXPECT_EQ(MaterialOf(p->temp, -1), "own Right");
    EXPECT_EQ(MaterialOf(p->temp, 0), "template");
    EXPECT_EQ(p->temp->transform()->parent(), p->transform());
    EXPECT_FALSE(p->thisCar->activeSelf());
}

TEST_F(PaintTest, MissingPlaceholderTemplateOrMaterialsAreReportedAndTheCarKeepsItsModel) {
    ReplaceCar* p = Build(
        3, [](ReplaceCar&) {}, false);
    EXPECT_FALSE(p->temp);
    EXPECT_TRUE(Logged(LogLevel::Error, "no placeholder carries the thisCar marker"));

    p = Build(3, [](ReplaceCar& r) { r.carTemplate = nullptr; });
    EXPECT_FALSE(p->temp);
    EXPECT_TRUE(p->thisCar->activeSelf());
    EXPECT_TRUE(Logged(LogLevel::Error, "no carTemplate is set"));

    p = Build(3, [](ReplaceCar& r) { r.carMaterials.resize(2); });
    ASSERT_TRUE(p->temp);
    EXPECT_EQ(MaterialOf(p->temp, 0), "template");
    EXPECT_TRUE(Logged(LogLevel::Warning, "route kind 3 has no entry in a material set of 2"));
}
