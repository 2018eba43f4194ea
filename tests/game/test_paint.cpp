// Car paint in a small scene of its own: the fire truck's and the special car's own materials,
// the repaint by level band that follows for a fire truck not marked special, and the clear
// errors for a car without a placeholder or a template and for a material set too short.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "game/cars/palettes.h"
#include "game/cars/replace_car.h"
#include "game/level/car_paint.h"
#include "game/play/game_manager.h"
#include "platform/anim/animator.h"
#include "platform/prefs/prefs.h"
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

// [SECTION] What the colours tell every player

namespace {

float Linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// WCAG's relative luminance and contrast ratio.
float Luminance(Color c) {
    return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
}
float Contrast(Color a, Color b) {
    float la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05f) / (lb + 0.05f);
}

// Full-severity dichromacy on linear RGB (Machado, Oliveira and Fernandes 2009).
using Matrix = std::array<std::array<float, 3>, 3>;
const Matrix kProtanopia{{{0.152286f, 1.052583f, -0.204868f},
                          {0.114503f, 0.786281f, 0.099216f},
                          {-0.003882f, -0.048116f, 1.051998f}}};
const Matrix kDeuteranopia{{{0.367322f, 0.860646f, -0.227968f},
                            {0.280085f, 0.672501f, 0.047413f},
                            {-0.011820f, 0.042940f, 0.968881f}}};
const Matrix kTritanopia{{{1.255528f, -0.076749f, -0.178779f},
                          {-0.078411f, 0.930809f, 0.147602f},
                          {0.004733f, 0.691367f, 0.303900f}}};
const Matrix kTypical{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// CIELAB (D65) of a colour as a viewer with `m` sees it.
std::array<float, 3> Lab(Color c, const Matrix& m) {
    const float l[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    float s[3];
    for (int i = 0; i < 3; ++i)
        s[i] = std::clamp(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2], 0.0f, 1.0f);
    const float x = (0.4124f * s[0] + 0.3576f * s[1] + 0.1805f * s[2]) / 0.95047f;
    const float y = 0.2126f * s[0] + 0.7152f * s[1] + 0.0722f * s[2];
    const float z = (0.0193f * s[0] + 0.1192f * s[1] + 0.9505f * s[2]) / 1.08883f;
    auto f = [](float t) { return t > 0.008856f ? std::cbrt(t) : 7.787f * t + 16.0f / 116.0f; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

float DeltaE(Color a, Color b, const Matrix& m) {
    const auto p = Lab(a, m), q = Lab(b, m);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

}  // namespace

// The five route colours of every paint set the game uses stay apart. The standard paint keeps
// them 10 apart (CIE76) for typical vision and under simulated protanopia, deuteranopia and
// tritanopia; a colour-vision palette keeps them 20 apart, clearly different at a glance, for
// the viewer it is made for (and for typical vision), and the high-contrast palette for every
// viewer. Under a palette every level band paints from it. The roof arrow, the cue beyond
// colour, contrasts at least 3 : 1 with the light cabin or halo it lies on, in shade and sun.
TEST_F(PaintTest, RouteColoursStayApartInEveryPaletteForTheViewersItServes) {
    StartApp();
    GameManager* gm = nullptr;
    LoadScene([&](Scene& s) { gm = s.CreateObject("GameManager")->AddComponent<GameManager>(); });
    const std::pair<const char*, const Matrix*> typical{"typical", &kTypical},
        protan{"protanopia", &kProtanopia}, deutan{"deuteranopia", &kDeuteranopia},
        tritan{"tritanopia", &kTritanopia};
    struct Case {
        Palette palette;
        float apart;
        std::vector<std::pair<const char*, const Matrix*>> viewers;
    };
    const Case cases[] = {
        {Palette::Standard, 10, {typical, protan, deutan, tritan}},
        {Palette::RedGreenProtan, 20, {typical, protan}},
        {Palette::RedGreenDeutan, 20, {typical, deutan}},
        {Palette::BlueYellow, 20, {typical, tritan}},
        {Palette::HighContrast, 20, {typical, protan, deutan, tritan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(PaletteLabel(c.palette));
        ChoosePalette(c.palette);
        SetCarPaintSets(*gm);
        const std::pair<const char*, std::vector<Material>> sets[] = {{"own", OwnCarMaterials()},
                                                                      {"purple", gm->purple},
                                                                      {"red", gm->red},
                                                                      {"seaGreen", gm->seaGreen},
                                                                      {"orange", gm->orange}};
        for (const auto& [set, materials] : sets) {
            ASSERT_EQ(materials.size(), 5u) << set;
            if (c.palette != Palette::Standard) {
                for (size_t i = 0; i < 5; ++i)
                    EXPECT_EQ(materials[i].color.r, PaletteColours(c.palette)[i].r) << set;
            }
            for (const auto& [vision, m] : c.viewers)
                for (size_t i = 0; i < 5; ++i) {
                    EXPECT_NE(ColourNameOf(materials[i].color), "") << materials[i].name;
                    for (size_t j = i + 1; j < 5; ++j)
                        EXPECT_GE(DeltaE(materials[i].color, materials[j].color, *m), c.apart)
                            << set << ": " << materials[i].name << " and " << materials[j].name
                            << " look alike with " << vision << " vision";
                }
        }
    }
    // The light on an up-facing roof ranges from the shade of a tall neighbour to full sun.
    for (float light : {0.6f, 0.85f, 1.0f}) {
        auto lit = [light](Color c) {
            return Color{std::min(c.r * light, 1.0f), std::min(c.g * light, 1.0f),
                         std::min(c.b * light, 1.0f), 1};
        };
        EXPECT_GE(Contrast(lit(level::kRouteArrowColor), lit(level::kCabinColor)), 3.0f)
            << "at light " << light;
    }
}

// A palette chosen during a level repaints the cars already on the board, special ones too.
TEST_F(PaintTest, ChoosingAPaletteRepaintsTheCarsOnTheBoard) {
    ReplaceCar* sedan = Build(20, [](ReplaceCar&) {});
    ASSERT_TRUE(sedan->temp);
    EXPECT_EQ(MaterialOf(sedan->temp, 0), "seaGreen Right");
    const Color before = sedan->temp->transform()
                             ->GetChild(0)
                             ->gameObject()
                             ->GetComponent<MeshRenderer>()
                             ->material.color;
    ChoosePalette(Palette::BlueYellow);
    RepaintCars(*sedan->gameObject()->scene());
    for (int part = 0; part < 3; ++part) {
        const Color now = sedan->temp->transform()
                              ->GetChild(part)
                              ->gameObject()
                              ->GetComponent<MeshRenderer>()
                              ->material.color;
        EXPECT_EQ(now.r, PaletteColours(Palette::BlueYellow)[ReplaceCar::kRight].r) << part;
        EXPECT_NE(now.r, before.r) << part;
    }
    EXPECT_EQ(ColourNameOf(PaletteColours(Palette::BlueYellow)[ReplaceCar::kRight]), "mint");

    ReplaceCar* ambulance = Build(20, [](ReplaceCar& r) {
        r.isAmbulance = true;
        r.isSpecialCar = true;
    });
    ChoosePalette(Palette::HighContrast);
    RepaintCars(*ambulance->gameObject()->scene());
    EXPECT_EQ(ambulance->temp->GetComponent<MeshRenderer>()->material.color.g,
              PaletteColours(Palette::HighContrast)[ReplaceCar::kRight].g);
    // A stored number the game does not know is the standard paint, not a crash.
    PrefStore::Current().SetInt(kPaletteKey, 99);
    EXPECT_EQ(ChosenPalette(), Palette::Standard);
}
