// A real GL frame: a small street scene of the game's art drawn through the window backend, a
// click mapped from window pixels to a tap on a car, and the interface taking presses meant
// for it. Needs a display (Xvfb in CI); skips itself when none can be opened.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

#include "game/art/art.h"
#include "game/art/names.h"
#include "platform/anim/animator.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/core/log.h"
#include "platform/render/renderer.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/ui.h"

using namespace offramp;
namespace art = offramp::game::art;

namespace {

// Drives forward once tapped, as a car sent on its route does.
class TapMover : public Component {
    // The component must sit on the object that has the collider: the engine's mouse-down callback
    // arrives here, and the tests read the counters to tell a hit from a miss.
    OFFRAMP_CLASS(TapMover)
   public:
    bool moving = false;
    // Counts presses rather than storing a flag, so a test can tell one tap from a doubled one,
    // and zero proves that the interface kept the press.
    int taps = 0;
    void OnMouseDown() override {
        moving = true;
        ++taps;
    }
    void Update() override {
        // Movement is scaled by frame time: at 3 units a second, 40 frames of 1/60 s add up to 2
        // units, which takes the car from z = -2.6 to about -0.6.
        if (moving) transform()->Translate({0, 0, 3.0f * Time::deltaTime()});
    }
};

// Position and yaw are local, so with a parent they are offsets from it and the mesh moves along
// with that parent. Yaw is in degrees about the vertical axis.
GameObject* Mesh(Scene& s, const char* name, const char* mesh, Vec3 pos, Color c, float yaw = 0,
                 GameObject* parent = nullptr) {
    GameObject* g = s.CreateObject(name, parent);
    g->transform()->SetLocalPosition(pos);
    g->transform()->SetLocalEulerAngles({0, yaw, 0});
    auto* mr = g->AddComponent<MeshRenderer>();
    mr->mesh = mesh;
    mr->material.color = c;
    return g;
}

// The anchor is a fraction of the parent's rectangle and pos is an offset from that point, with y
// growing upward: anchor {0.5, 1} with pos {0, -110} lies 110 units below the middle of the
// parent's top edge.
GameObject* Ui(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* g = s.CreateObject(name, parent);
    g->AddComponent<UIRect>()->Place(anchor, pos, size);
    return g;
}

// The street the tests look at: a crossing with cars of every kind, people, a light, and a
// HUD with a button.
void BuildStreet(Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    // From 9.5 up and pitched 60 degrees down, the view's centre meets the ground about 9.5 / tan
    // 60 = 5.5 units ahead, near z = 0.3, so the junction lies in the middle of the picture.
    cam->transform()->SetPosition({0, 9.5f, -5.2f});
    cam->transform()->SetEulerAngles({60, 0, 0});
    auto* c = cam->AddComponent<Camera>();
    c->fieldOfView = 42;
    c->backgroundColor = {0.52f, 0.78f, 0.92f, 1};
    // Placed slightly below y = 0, where the road tiles are put, so that the two flat surfaces do
    // not compete for the same depth.
    GameObject* ground =
        Mesh(s, "Ground", art::mesh::kGround, {0, -0.01f, 0}, {0.55f, 0.78f, 0.42f, 1});
    ground->transform()->SetLocalScale({30, 1, 30});
    // Thirteen tiles run along z, with the pedestrian crossing at z = 2. The row along x leaves
    // out 0 because the z row already has a tile there.
    for (int i = -6; i <= 6; ++i) {
        Mesh(s, "RoadZ", i == 2 ? art::mesh::kRoadCrossing : art::mesh::kRoad, {0, 0, float(i)},
             {1, 1, 1, 1});
        if (i != 0) Mesh(s, "RoadX", art::mesh::kRoad, {float(i), 0, 0}, {1, 1, 1, 1}, 90);
    }
    Mesh(s, "Junction", art::mesh::kRoadPlain, {0, 0, 0}, {1, 1, 1, 1});
    for (float sx : {-1.5f, 1.5f})
        for (float sz : {-1.5f, 1.5f}) {
            GameObject* walk = Mesh(s, "Sidewalk", art::mesh::kSidewalk, {sx, 0, sz}, {1, 1, 1, 1});
            walk->transform()->SetLocalScale({2, 1, 2});
        }
    // Vehicles and pedestrians pick from this by index, so the order matters: entry 2 is the
    // yellow that the taxi uses and that the paint test looks for in the pixels.
    const Color paints[] = {{0.95f, 0.3f, 0.3f, 1},
                            {0.3f, 0.6f, 0.95f, 1},
                            {0.98f, 0.8f, 0.2f, 1},
                            {0.4f, 0.8f, 0.4f, 1}};
    Mesh(s, "Block", art::mesh::kBuilding, {-3.2f, 0, 3.0f}, {0.95f, 0.75f, 0.6f, 1});
    Mesh(s, "Tower", art::mesh::kBuildingTall, {3.2f, 0, 3.4f}, {0.7f, 0.78f, 0.9f, 1});
    Mesh(s, "Tree", art::mesh::kTree, {-2.2f, 0.03f, -2.4f}, {1, 1, 1, 1});
    // The car the first test taps, with its roof arrow.
    GameObject* car = Mesh(s, "Car", art::mesh::kCar, {0.22f, 0, -2.6f}, paints[0]);
    // With a height of 0.36 and a centre at 0.18, the box reaches from the road at y = 0 up to
    // 0.36. The tests aim at y = 0.18 to hit its middle.
    car->AddComponent<BoxCollider>()->size = {0.45f, 0.36f, 0.9f};
    car->GetComponent<BoxCollider>()->center = {0, 0.18f, 0};
    car->AddComponent<TapMover>();
    // As a child of the car, the arrow keeps its place on the roof while the car drives.
    Mesh(s, "Arrow", art::mesh::kArrowStraight, {0, 0.335f, 0}, {1, 1, 1, 1}, 0, car);
    struct V {
        const char* mesh;
        Vec3 pos;
        float yaw;
        // An index into paints, so it must stay between 0 and 3.
        int paint;
        // Null means that the vehicle has no roof arrow; the loop tests for it before creating the
        // child.
        const char* arrow;
    };
    const V vehicles[] = {
        {art::mesh::kTaxi, {-2.5f, 0, 0.22f}, 90, 2, art::mesh::kArrowLeft},
        {art::mesh::kAmbulance, {2.6f, 0, -0.22f}, -90, 1, art::mesh::kArrowRight},
        {art::mesh::kFireTruck, {-0.22f, 0, 3.6f}, 180, 0, nullptr},
        {art::mesh::kBulldozer, {-4.0f, 0, -0.22f}, 90, 2, nullptr},
        {art::mesh::kTruck, {4.4f, 0, 0.22f}, -90, 3, nullptr},
        {art::mesh::kCar, {0.22f, 0, -4.0f}, 0, 3, art::mesh::kArrowUTurnLeft}};
    for (const V& v : vehicles) {
        GameObject* g = Mesh(s, "Vehicle", v.mesh, v.pos, paints[v.paint], v.yaw);
        if (v.arrow) Mesh(s, "Arrow", v.arrow, {0, 0.335f, 0}, {1, 1, 1, 1}, 0, g);
    }
    // The three stand at x = -0.6, -0.1 and 0.4 with z = 2, which puts them on the crossing tile
    // laid above.
    for (int i = 0; i < 3; ++i) {
        GameObject* p = Mesh(s, "Pedestrian", art::mesh::kPedestrian,
                             {-0.6f + 0.5f * float(i), 0, 2.0f}, paints[i], 90);
        p->AddComponent<Animator>()->SetBool(art::anim::kWalk, true);
    }
    GameObject* light =
        Mesh(s, "TrafficLight", art::mesh::kTrafficLight, {0.75f, 0.03f, -1.2f}, {1, 1, 1, 1}, 180);
    // The lamp's offset is turned with the light's 180 degrees, so local z = 0.045 becomes -0.045
    // in the world. The lamp ends up at about {0.75, 0.85, -1.245}, on the side that faces the
    // camera.
    Mesh(s, "RedLamp", art::mesh::kLamp, {0, 0.82f, 0.045f}, {1, 0.2f, 0.15f, 1}, 0, light);
    Mesh(s, "Hurdle", art::mesh::kHurdle, {-2.0f, 0, -0.22f}, {1, 1, 1, 1}, 90);
    Mesh(s, "Patient", art::mesh::kPatient, {2.2f, 0.03f, -1.6f}, {0.3f, 0.6f, 0.95f, 1}, 90);
    GameObject* site =
        Mesh(s, "BurningSite", art::mesh::kBurningSite, {-3.2f, 0, -3.0f}, {1, 1, 1, 1});
    GameObject* fire = s.CreateObject("Fire", site);
    auto* ps = fire->AddComponent<ParticleSystem>();
    ps->effect = "fire";
    // Looping keeps the flames coming, so what a shot shows does not depend on how long ago the
    // scene was loaded.
    ps->looping = true;
    GameObject* smoke = s.CreateObject("Smoke", site);
    auto* sm = smoke->AddComponent<ParticleSystem>();
    sm->effect = "smoke";
    sm->looping = true;

    GameObject* canvas = s.CreateObject("Canvas");
    auto* cr = canvas->AddComponent<UIRect>();
    // Anchors from 0 to 1 with no extra size stretch the canvas over the whole screen, which makes
    // the anchors of its direct children fractions of the screen.
    cr->anchorMin = {0, 0};
    cr->anchorMax = {1, 1};
    cr->sizeDelta = {0, 0};
    GameObject* bar = Ui(s, "TopBar", canvas, {0.5f, 1}, {0, -110}, {1000, 150});
    bar->AddComponent<Image>()->sprite = art::sprite::kPanelDark;
    // Anchors here are relative to the bar, not the screen: the coin sits 90 units in from the
    // bar's left edge and the heart 90 units in from its right edge.
    GameObject* coin = Ui(s, "CoinIcon", bar, {0, 0.5f}, {90, 0}, {100, 100});
    coin->AddComponent<Image>()->sprite = art::sprite::kCoin;
    GameObject* label = Ui(s, "Moves", bar, {0.5f, 0.5f}, {0, 0}, {500, 120});
    auto* t = label->AddComponent<Text>();
    t->text = "Moves: <b>12</b>";
    t->fontSize = 64;
    GameObject* heart = Ui(s, "Heart", bar, {1, 0.5f}, {-90, 0}, {100, 100});
    heart->AddComponent<Image>()->sprite = art::sprite::kHeart;
    GameObject* btn = Ui(s, "HintButton", canvas, {0.5f, 0}, {0, 200}, {420, 160});
    btn->AddComponent<Image>()->sprite = art::sprite::kButtonGreen;
    btn->AddComponent<Button>();
    // The label is a child of the button, so it follows when a test moves the button over the car.
    GameObject* bl = Ui(s, "HintLabel", btn, {0.5f, 0.5f}, {0, 8}, {380, 120});
    auto* blt = bl->AddComponent<Text>();
    blt->text = "Hint";
    blt->fontSize = 64;
    blt->bold = true;
}

// Three bytes a pixel, rows from the top down without padding, so pixel (x, y) starts at (y * w +
// x) * 3.
struct Rgb {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
};

// Sum of absolute channel differences in a window-pixel rectangle (top-left origin).
long Difference(const Rgb& a, const Rgb& b, int x0, int y0, int x1, int y1) {
    // Both shots must have the same size, since the bounds and the row stride come from the first.
    // The rectangle is clipped to the image, its right and bottom edges are exclusive, and one
    // wholly outside gives 0. Even a full 540 by 960 frame at the largest difference sums to about
    // 397 million, which fits a 32-bit long.
    long d = 0;
    for (int y = std::max(0, y0); y < std::min(a.h, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(a.w, x1); ++x)
            for (int c = 0; c < 3; ++c)
                d += std::abs(int(a.px[size_t((y * a.w + x) * 3 + c)]) -
                              int(b.px[size_t((y * a.w + x) * 3 + c)]));
    return d;
}

// Each test gets its own window, renderer and freshly loaded street. Frames advances the game,
// while Shot draws the state as it stands and reads it back, so a test changes something, runs
// frames, and then shoots.
class RenderGL : public ::testing::Test {
   protected:
    void SetUp() override {
        std::string error;
        // Skipping returns from SetUp and the test body is not run, but TearDown still is, so the
        // renderer and the window must accept being shut down without having been started.
        if (!window.Open({540, 960, "offramp test", false}, error))
            GTEST_SKIP() << "no display: " << error;
        // The window comes first because the renderer fetches its GL functions through it, and
        // which GL flavour to use is known only from the opened window.
        render::Renderer::Options o;
        o.es = window.isES();
        o.fontFile = OFFRAMP_FONT_FILE;
        art::RegisterGameArt(renderer.art());
        ASSERT_TRUE(renderer.Init(&sdl::Window::GetProc, o, error)) << error;
        // Makes WorldToScreenPoint answer in reference-screen units, 1080 by 1920, which is what
        // Click and the pixel lookups divide by.
        Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
        // The registry is shared by the whole process, so scenes left by another test are dropped
        // before the street takes index 0.
        SceneRegistry::Clear();
        SceneRegistry::Register(0, "Street", BuildStreet);
        ASSERT_TRUE(engine.LoadSceneNow(0));
    }
    void TearDown() override {
        // The renderer goes first, while the window's GL context still exists to release its
        // resources in.
        renderer.Shutdown();
        window.Close();
        SceneRegistry::Clear();
    }
    Rgb Shot() {
        renderer.Begin(window.target());
        renderer.DrawScene();
        renderer.End();
        Rgb r;
        // Pixels are read before the swap, because the contents of the back buffer are undefined
        // after it. The call also fills in the width and height.
        r.px = renderer.ReadPixels(r.w, r.h);
        window.Swap();
        return r;
    }
    void Save(const Rgb& r, const std::string& name) {
        // The image writer does not create directories. The result of the write is ignored, so a
        // picture that cannot be saved does not fail the test.
        std::filesystem::create_directories(OFFRAMP_TEST_TMP);
        stbi_write_png((std::string(OFFRAMP_TEST_TMP) + "/" + name).c_str(), r.w, r.h, 3,
                       r.px.data(), r.w * 3);
    }
    // A left click at a reference-screen point, sent through SDL as the mouse would.
    void Click(Vec2 ref) {
        render::FrameTarget t = window.target();
        // The window size in mouse units, which must match the size that SetUp opens. It can
        // differ from the drawable size on high-density screens, hence the scaling below.
        int ww = 540, wh = 960;
        float wx = (float(t.viewportX) + ref.x / 1080.0f * float(t.viewportWidth)) * float(ww) /
                   float(t.drawableWidth);
        // Reference y grows upward and mouse y downward, so the height is flipped, and the strip
        // above the viewport is added. With a viewport filling a 540 by 960 window, the point
        // (540, 480) becomes x = 270 and y = 0.75 * 960 = 720.
        float wy = (float(t.drawableHeight - t.viewportY - t.viewportHeight) +
                    (1 - ref.y / 1920.0f) * float(t.viewportHeight)) *
                   float(wh) / float(t.drawableHeight);
        // Press and release are both queued before the single pump, so the engine meets a click
        // that began and ended between two frames.
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = int(std::lround(wx));
            e.button.y = int(std::lround(wy));
            e.button.which = 0;
            SDL_PushEvent(&e);
        }
        // This only hands the input over; callers run at least one frame before they check what
        // the click did.
        window.PumpEvents();
    }
    void Frames(int n) {
        // A fixed step keeps movement and animation independent of how fast the machine draws.
        for (int i = 0; i < n; ++i) engine.RunFrame(1.0 / 60.0);
    }

    // Members are destroyed in reverse order, so the renderer goes before the window whose context
    // it used.
    Engine engine;
    sdl::Window window;
    render::Renderer renderer;
};

}  // namespace

// Without its font file, or with a damaged one (a flipped bit in the atlas), the desktop still
// starts: the renderer says why and bakes from the fonts, drawing the same text; with no baker
// (the web page) it refuses with the reason.
TEST_F(RenderGL, AMissingOrDamagedFontFileFallsBackToTheBakeAndSaysSo) {
    std::vector<uint8_t> bytes = renderer.font().Serialize();
    bytes[bytes.size() - 1000] ^= 0x10;
    const std::string damaged = std::string(OFFRAMP_TEST_TMP) + "/damaged-font.bin";
    std::ofstream(damaged, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    for (const auto& [file, why] :
         {std::pair<std::string, std::string>{std::string(OFFRAMP_TEST_TMP) + "/no-such-font.bin",
                                              "cannot read"},
          {damaged, "checksum does not match"}}) {
        MemoryLogSink log;
        Log::AddSink(&log);
        render::Renderer fallback, none;
        render::Renderer::Options o;
        o.es = window.isES();
        o.fontFile = file;
        o.fontDir = OFFRAMP_FONT_DIR;
        std::string error;
        bool noBaker = none.Init(&sdl::Window::GetProc, o, error);
        EXPECT_NE(error.find(why), std::string::npos) << file << ": " << error;
        o.bake = &render::BakeFont;
        bool baked = fallback.Init(&sdl::Window::GetProc, o, error);
        Log::RemoveSink(&log);
        EXPECT_FALSE(noBaker) << file;
        EXPECT_TRUE(baked) << file << ": " << error;
        EXPECT_EQ(fallback.font().Serialize(), renderer.font().Serialize())
            << file << ": the bake gives what the build baked";
        bool said = false;
        for (const LogLine& l : log.lines)
            said =
                said || (l.level == LogLevel::Warning && l.text.find(file) != std::string::npos &&
                         l.text.find(why) != std::string::npos &&
                         l.text.find("baking") != std::string::npos);
        EXPECT_TRUE(said) << file << ": the log names the file, what is wrong and the fallback";
        fallback.Shutdown();
        none.Shutdown();
    }
}

TEST_F(RenderGL, ClickedCarDrivesAndItsPixelsMove) {
    Frames(2);
    Rgb before = Shot();
    Save(before, "street_before.png");
    // Not blank: the frame holds many distinct colours.
    std::set<uint32_t> colours;
    // Takes one pixel in seven, about 74,000 samples of a 540 by 960 frame, and packs each into
    // one number so that the set counts distinct colours.
    for (size_t i = 0; i + 2 < before.px.size(); i += 3 * 7)
        colours.insert(uint32_t(before.px[i]) << 16 | uint32_t(before.px[i + 1]) << 8 |
                       before.px[i + 2]);
    EXPECT_GT(colours.size(), 200u);

    GameObject* car = FindObject("Car");
    ASSERT_NE(car, nullptr);
    // The point is raised by 0.18 to the middle of the collider, so the click has the largest
    // margin on each side.
    Vec3 sp = Camera::main()->WorldToScreenPoint(car->transform()->position() + Vec3{0, 0.18f, 0});
    Click({sp.x, sp.y});
    // The car needs 1.6 units to pass the z = -1 checked below, which is 32 frames of driving; 40
    // leave a few to spare.
    Frames(40);
    Rgb after = Shot();
    Save(after, "street_after.png");
    EXPECT_EQ(car->GetComponent<TapMover>()->taps, 1);
    EXPECT_GT(car->transform()->position().z, -1.0f);
    // Where the car stood the picture changed; a corner far from it did not.
    int cx = int(sp.x / 1080.0f * float(before.w)),
        cy = int((1 - sp.y / 1920.0f) * float(before.h));
    // Over 1600 pixels the limits are an average change of 30 a pixel, summed over three channels,
    // where the car stood, and less than 3 a pixel in the bottom-left corner. The second catches a
    // change of the whole picture, which would satisfy the first by itself.
    EXPECT_GT(Difference(before, after, cx - 20, cy - 20, cx + 20, cy + 20), 40L * 40 * 30);
    EXPECT_LT(Difference(before, after, 0, before.h - 40, 40, before.h), 40L * 40 * 3);
}

TEST_F(RenderGL, PressOnAButtonClicksItInsteadOfTappingTheCarBehind) {
    Frames(1);
    GameObject* car = FindObject("Car");
    GameObject* btn = FindObject("HintButton");
    int clicks = 0;
    btn->GetComponent<Button>()->AddListener([&] { ++clicks; });
    // Put the button over the car.
    Vec3 sp = Camera::main()->WorldToScreenPoint(car->transform()->position());
    auto* r = btn->GetComponent<UIRect>();
    // With both anchors at the bottom-left corner, anchoredPosition is measured from the screen's
    // origin like sp. Under the old bottom-centre anchor the button would land 540 units too far
    // right.
    r->anchorMin = r->anchorMax = {0, 0};
    r->anchoredPosition = {sp.x, sp.y};
    Click({sp.x, sp.y});
    Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(car->GetComponent<TapMover>()->taps, 0);
    EXPECT_TRUE(btn->GetComponent<Button>()->pressed);  // the pressed look outlasts a quick click
    Rgb pressed = Shot();
    Save(pressed, "street_pressed.png");
    // A press that drags off the button is a scroll: no click, and no tap on the car.
    Frames(10);
    {
        render::FrameTarget t = window.target();
        // Click presses and releases at one point, so the drag is built by hand. These shorter
        // mappings hold while the viewport starts at 0, 0 and the drawable has the window's size.
        auto wx = [&](float x) { return int(std::lround(x / 1080.0f * float(t.viewportWidth))); };
        auto wy = [&](float y) {
            return int(std::lround((1 - y / 1920.0f) * float(t.viewportHeight)));
        };
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = wx(sp.x);
        e.button.y = wy(sp.y);
        SDL_PushEvent(&e);
        window.PumpEvents();
        // The press gets a frame of its own, so the button is already held when the drag arrives.
        Frames(1);
        EXPECT_TRUE(btn->GetComponent<Button>()->pressed);
        SDL_Event m{};
        m.type = SDL_MOUSEMOTION;
        m.motion.x = wx(sp.x);
        // The button is 160 units high and centred on the press, so 300 units up is well outside
        // it.
        m.motion.y = wy(sp.y + 300);
        SDL_PushEvent(&m);
        // The copy keeps the left button and the x of the press; just the event type and the
        // height change.
        SDL_Event u = e;
        u.type = SDL_MOUSEBUTTONUP;
        u.button.y = wy(sp.y + 300);
        SDL_PushEvent(&u);
        window.PumpEvents();
        // Enough frames for the pressed look to run out, which the last of the checks below needs.
        Frames(10);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(car->GetComponent<TapMover>()->taps, 0);
    EXPECT_FALSE(btn->GetComponent<Button>()->pressed);
    // A disabled button still covers the car but clicks nothing.
    btn->GetComponent<Button>()->interactable = false;
    Click({sp.x, sp.y});
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(car->GetComponent<TapMover>()->taps, 0);
}

TEST_F(RenderGL, VehiclesShowTheirPaintAndFlyingCarsLeaveTheirShadowBehind) {
    // Close on the crossing: the taxi is painted yellow, so yellow must show where it stands.
    GameObject* camObj = Camera::main()->gameObject();
    // Placed at the taxi's own x of -2.5 and pitched 55 degrees down from 3.2 up, the camera has
    // the taxi close to the middle of the view.
    camObj->transform()->SetPosition({-2.5f, 3.2f, -1.6f});
    camObj->transform()->SetEulerAngles({55, 0, 0});
    Frames(2);
    Rgb shot = Shot();
    Save(shot, "street_close.png");
    GameObject* taxi = nullptr;
    // The taxi shares the name "Vehicle" with the others, so it is told apart by its mesh.
    for (GameObject* g : engine.activeScene()->AllObjects())
        if (auto* mr = g->GetComponent<MeshRenderer>(); mr && mr->mesh == art::mesh::kTaxi)
            taxi = g;
    ASSERT_NE(taxi, nullptr);
    Vec3 sp = Camera::main()->WorldToScreenPoint(taxi->transform()->position() + Vec3{0, 0.2f, 0});
    int cx = int(sp.x / 1080.0f * float(shot.w)), cy = int((1 - sp.y / 1920.0f) * float(shot.h));
    int yellow = 0;
    // A square of 30 by 30 pixels, of which more than 100 out of 900 must be yellow. Unlike
    // Difference this does not clip, so the centre has to be at least 15 pixels inside the
    // picture.
    for (int y = cy - 15; y < cy + 15; ++y)
        for (int x = cx - 15; x < cx + 15; ++x) {
            const uint8_t* p = &shot.px[size_t((y * shot.w + x) * 3)];
            // The paint is about 250, 204, 51 in bytes; the limits leave room for shading while
            // still asking for strong red and green with little blue.
            if (p[0] > 150 && p[1] > 110 && p[2] < 90) ++yellow;
        }
    EXPECT_GT(yellow, 100) << "no yellow paint where the taxi stands";

    // A flying car rises off the board; its shadow stays on the road, darker than the road
    // beside it.
    GameObject* car = FindObject("Car");
    camObj->transform()->SetPosition({0.22f, 4.5f, -5.2f});
    camObj->transform()->SetEulerAngles({60, 0, 0});
    car->AddComponent<Animator>()->SetBool(art::anim::kFly, true);
    Frames(1);
    // Taken one frame into the animation, this is the picture to compare with once the car has
    // risen 50 frames later.
    Rgb start = Shot();
    Frames(50);
    Rgb flying = Shot();
    Save(flying, "street_flying.png");
    // Read after the flight and still used as the point on the road: the checks rely on the
    // animation lifting the drawn car and not its transform.
    Vec3 base = car->transform()->position();
    // Returns the brightness of one pixel as the sum of its channels, 0 to 765. The world point
    // must be on screen, since the index is not checked.
    auto pixel = [&](const Rgb& r, Vec3 world) {
        Vec3 p = Camera::main()->WorldToScreenPoint(world);
        int x = int(p.x / 1080.0f * float(r.w)), y = int((1 - p.y / 1920.0f) * float(r.h));
        const uint8_t* q = &r.px[size_t((y * r.w + x) * 3)];
        return int(q[0]) + int(q[1]) + int(q[2]);
    };
    // The second sample lies 0.9 units nearer the camera in the same lane, so both are road. The
    // margin of 15 is about 5 a channel.
    EXPECT_LT(pixel(flying, base), pixel(flying, base + Vec3{0, 0, -0.9f}) - 15)
        << "no shadow under the flying car";
    // Where the car would stand on the screen 1.2 units up.
    Vec3 high = Camera::main()->WorldToScreenPoint(base + Vec3{0, 1.2f, 0.2f});
    int hx = int(high.x / 1080.0f * float(start.w)),
        hy = int((1 - high.y / 1920.0f) * float(start.h));
    // The limit is an average change of 20 a pixel over 900 pixels, 18,000 in total.
    EXPECT_GT(Difference(start, flying, hx - 15, hy - 15, hx + 15, hy + 15), 30L * 30 * 20)
        << "the car did not rise";
}

// Scenery that never moves is one object: the street's buildings and tree moved into a
// MeshGroup look as they did as objects of their own, a part added later shows, what is out of
// view is not drawn, a group put away is drawn no more, and one seen along a single direction
// draws fewer triangles and the same picture.
TEST_F(RenderGL, AMeshGroupDrawsItsPartsAsTheirOwnObjectsWould) {
    // High enough to see the buildings on both sides of the crossing.
    GameObject* camObj = Camera::main()->gameObject();
    camObj->transform()->SetPosition({0, 16, -6});
    camObj->transform()->SetEulerAngles({65, 0, 0});
    // Objects count as still (and are baked into the still batch) after 20 drawn frames.
    auto settled = [&] {
        for (int i = 0; i < 24; ++i) {
            Frames(1);
            Shot();
        }
        return Shot();
    };
    // Where a world point lands in a shot, in window pixels (top-left origin).
    auto onScreen = [&](const Rgb& r, Vec3 world) {
        Vec3 p = Camera::main()->WorldToScreenPoint(world);
        return std::pair{int(p.x / 1080.0f * float(r.w)), int((1 - p.y / 1920.0f) * float(r.h))};
    };
    // A group casts no shadow blobs: neither do its parts here.
    for (const char* name : {"Block", "Tower", "Tree"})
        FindObject(name)->GetComponent<MeshRenderer>()->castsShadow = false;
    const Rgb apart = settled();
    const int objectsApart = renderer.stats().meshObjects;

    GameObject* town = engine.activeScene()->CreateObject("Town");
    auto* group = town->AddComponent<MeshGroup>();
    std::vector<Vec3> standing;
    for (const char* name : {"Block", "Tower", "Tree"}) {
        GameObject* g = FindObject(name);
        ASSERT_NE(g, nullptr) << name;
        const auto* mr = g->GetComponent<MeshRenderer>();
        group->Add({name, mr->mesh, g->transform()->position(), g->transform()->rotation(),
                    mr->material.color});
        standing.push_back(g->transform()->position());
        g->SetActive(false);
    }
    const Rgb grouped = settled();
    Save(grouped, "street_grouped.png");
    EXPECT_EQ(renderer.stats().meshObjects, objectsApart - 3 + 1);
    // Each looks the same, but for a rounding of a vertex's position here and there (the
    // people and the fire about them move on).
    for (Vec3 at : standing) {
        auto [x, y] = onScreen(grouped, at + Vec3{0, 0.3f, 0});
        EXPECT_LT(Difference(apart, grouped, x - 20, y - 20, x + 20, y + 20), 40L * 40 * 3)
            << "the group looks other than its parts at " << x << "," << y;
    }

    // A part added shows where it stands (on a square of the ground of its own: one more
    // piece, one more draw), and one far out of view costs no draw.
    const int draws = renderer.stats().meshDraws;
    const Vec3 at{2.2f, 0.03f, -2.4f};
    group->Add({"Tree 2", art::mesh::kTree, at, Quat::Identity(), {1, 1, 1, 1}});
    const Rgb grown = Shot();
    EXPECT_EQ(renderer.stats().meshDraws, draws + 1);
    group->Add({"Far tree", art::mesh::kTree, {60, 0, 0}, Quat::Identity(), {1, 1, 1, 1}});
    Shot();
    EXPECT_EQ(renderer.stats().meshDraws, draws + 1) << "a piece out of view was drawn";
    auto [cx, cy] = onScreen(grown, at + Vec3{0, 0.3f, 0});
    EXPECT_GT(Difference(grouped, grown, cx - 10, cy - 10, cx + 10, cy + 10), 20L * 20 * 20)
        << "the added part does not show";

    // Put away, it is drawn no more: where the tower stood shows what is behind it.
    town->SetActive(false);
    const Rgb without = Shot();
    EXPECT_EQ(renderer.stats().meshObjects, objectsApart - 3);
    auto [tx, ty] = onScreen(without, standing[1] + Vec3{0, 0.8f, 0});
    EXPECT_GT(Difference(grown, without, tx - 10, ty - 10, tx + 10, ty + 10), 20L * 20 * 20)
        << "the tower is still drawn";

    // Seen along one direction only, by a camera that never turns and has no perspective, a
    // group leaves out what faces away or stands edge-on, and shows the same.
    Camera::main()->orthographic = true;
    Camera::main()->orthographicSize = 7;
    town->SetActive(true);
    const Rgb whole = settled();
    const int trianglesWhole = renderer.stats().triangles;
    GameObject* facing = engine.activeScene()->CreateObject("Facing");
    auto* seen = facing->AddComponent<MeshGroup>();
    seen->seenAlong = camObj->transform()->forward();
    for (const MeshGroup::Part& part : group->parts()) seen->Add(part);
    town->SetActive(false);
    const Rgb front = settled();
    Save(front, "street_group_seen_along.png");
    EXPECT_LT(renderer.stats().triangles, trianglesWhole - 500);
    for (Vec3 spot : standing) {
        auto [x, y] = onScreen(front, spot + Vec3{0, 0.3f, 0});
        EXPECT_LT(Difference(whole, front, x - 20, y - 20, x + 20, y + 20), 40L * 40 * 3)
            << "what the group left out showed at " << x << "," << y;
    }
    Destroy(facing);
    Destroy(town);
    Frames(1);
    Shot();
}
