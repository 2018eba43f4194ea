// The menu scene's builder (menu_scene.h): the map's geometry, the interface helpers, the scene's
// parts, then the scene itself.
#include "game/scenes/menu_scene.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "game/access/keyboard_play.h"
#include "game/art/names.h"
#include "game/audio/audiomanager.h"
#include "game/boot/app_objects.h"
#include "game/boot/app_settings.h"
#include "game/daily/daily_board.h"
#include "game/daily/daily_play.h"
#include "game/economy/lives_system.h"
#include "game/economy/price_tag.h"
#include "game/level/level_table.h"
#include "game/level/scenery.h"
#include "game/level/share_code.h"
#include "game/menu/boss_levels.h"
#include "game/menu/camera_move.h"
#include "game/menu/car_smooth_path_follow_2d.h"
#include "game/menu/daily_reward_calendar.h"
#include "game/menu/daily_rewards_for_menu.h"
#include "game/menu/leaderboard.h"
#include "game/menu/level_manager_for_menu.h"
#include "game/menu/level_table_reader.h"
#include "game/menu/marker_clearance.h"
#include "game/menu/menu_panel.h"
#include "game/menu/road_progress_count.h"
#include "game/menu/ui_follow_transform.h"
#include "game/scenes/setting_rows.h"
#include "game/scenes/ui_parts.h"
#include "game/sharing/shared_board.h"
#include "game/sharing/shared_play.h"
#include "platform/anim/animator.h"
#include "platform/core/fmath.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

using namespace ui;

// [SECTION] Map geometry

float MenuMapLayout::LookAhead() {
    // The ray through the band's middle looks down less steeply than the view's centre.
    const float raise = fm::Atan2(kClearBandRaise * fm::Tan(kFieldOfView * 0.5f * kDeg2Rad), 1);
    return kCameraHeight / fm::Tan(kCameraPitch * kDeg2Rad - raise);
}

float MenuMapLayout::OpeningZ() {
    // Stands the camera back by the look-ahead, so that marker 0 is in the middle of the view.
    // This is the same z as AnchorZ(0), so the start position and the first anchor agree.
    return kFirstMarkerZ - LookAhead();
}

float MenuMapLayout::MarkerZ(int index) {
    // The index is not limited to real markers: BuildMap also asks for the one past the last to
    // size the ground.
    return kFirstMarkerZ + float(index) * kMarkerSpacing;
}

// With three levels, anchors 0, 1, 2 and 3 centre markers 0, 0, 1 and 2, which is why there is one
// anchor more than there are levels.
float MenuMapLayout::AnchorZ(int anchorIndex) {
    // Anchor 0 is the opening spot and centres marker 0, as anchor 1 does.
    return MarkerZ(anchorIndex < 1 ? 0 : anchorIndex - 1) - LookAhead();
}

namespace {

namespace mesh = art::mesh;
namespace sprite = art::sprite;

constexpr float kMapFieldOfView = MenuMapLayout::kFieldOfView;

// The marker path winds left and right along the map.
float MarkerX(int index) {
    // The index counts as radians after scaling by 0.9, so a full left-right swing takes about
    // seven markers and x stays within 1.4 of the centre line. Markers 0, 1 and 2 lie at about 0,
    // 1.10 and 1.36, and marker 4 is already on the left at -0.62.
    return 1.4f * fm::Sin(float(index) * 0.9f);
}

// Position and scale are relative to the parent, so a marker's looks need only a small offset from
// it. The object is returned so that callers can turn it, hide it or switch off its shadow.
GameObject* MeshObject(Scene& scene, const std::string& name, GameObject* parent,
                       const char* meshName, Vec3 localPosition, Vec3 scale, Color color) {
    GameObject* g = scene.CreateObject(name, parent);
    g->transform()->SetLocalPosition(localPosition);
    g->transform()->SetLocalScale(scale);
    auto* r = g->AddComponent<MeshRenderer>();
    r->mesh = meshName;
    r->material.name = name;
    r->material.color = color;
    return g;
}

// [SECTION] Interface helpers

// A pop-up: a dimmed full-screen panel with a card in the middle. Returns the panel; the card
// is `card`.
GameObject* Popup(Scene& scene, const std::string& name, GameObject* parent, Vec2 cardSize,
                  const std::string& title, GameObject*& card) {
    // Everything hangs under the panel, so switching the panel on or off takes the dimming, card
    // and ribbon with it.
    GameObject* panel = FullScreen(scene, name, parent);
    Picture(panel, sprite::kDim);
    // Callers fetch this component from the returned panel to bind Show and Hide, so every pop-up
    // must carry it.
    panel->AddComponent<MenuPanel>();
    card = Element(scene, name + "Card", panel, {0.5f, 0.5f}, {0, 0}, cardSize);
    Picture(card, sprite::kPanel);
    GameObject* ribbon =
        Element(scene, name + "Ribbon", card, {0.5f, 1}, {0, -10}, {cardSize.x - 80, 130});
    Picture(ribbon, sprite::kRibbon);
    Text* t = Label(scene, name + "Title", ribbon, {0.5f, 0.5f}, {0, 0}, {cardSize.x - 120, 120},
                    title, 64);
    t->bold = true;
    // Pop-ups start hidden. Callers go on adding children to the inactive panel and its card.
    panel->SetActive(false);
    return panel;
}

// The action is looked up by its name, so the compiler cannot catch a misspelling. Callers bind
// the same button several times when one press has to do several things.
void Bind(Button* button, Component* target, const std::string& action, std::string argument = {}) {
    button->BindAction(target, action, std::move(argument));
}

// [SECTION] Scene parts

struct MapParts {
    // Plain pointers to objects that live in the scene; this struct frees nothing. The anchors are
    // in level order, starting with the opening spot.
    LevelManagerForMenu* markers = nullptr;
    std::vector<GameObject*> anchors;
};

// The same town as around the boards along the map's road: lots on the cells of the ground
// that keep clear of the road and of each marker with its number and stars.
void BuildMapCity(Scene& scene, GameObject* map, int levelCount, float length) {
    constexpr int kHalfWidth = 6;
    const float z0 = -8;
    const int rows = int(std::ceil(length + 16));
    game::level::CityGrid grid(-kHalfWidth, 0, kHalfWidth, rows);
    auto centre = [z0](game::level::Cell c) {
        return Vec3{float(c.x) + 0.5f, 0, z0 + float(c.y) + 0.5f};
    };
    auto keepClear = [&](Vec3 p, float radius) {
        for (float dx = -radius; dx <= radius; dx += 0.25f)
            for (float dz = -radius; dz <= radius; dz += 0.25f)
                if (dx * dx + dz * dz <= radius * radius)
                    grid.KeepClear({int(std::floor(p.x + dx)), int(std::floor(p.z + dz - z0))});
    };
    for (int i = 0; i < levelCount; ++i) {
        const Vec3 at{MarkerX(i), 0, MenuMapLayout::MarkerZ(i)};
        keepClear(at, 0.9f);
        keepClear(at + Vec3{0, 0, -0.5f}, 0.7f);
        if (i + 1 < levelCount) {
            const Vec3 next{MarkerX(i + 1), 0, MenuMapLayout::MarkerZ(i + 1)};
            for (int k = 1; k < 6; ++k) keepClear(at + (next - at) * (float(k) / 6), 0.6f);
        }
    }
    auto* city = scene.CreateObject("MapCity", map)->AddComponent<MeshGroup>();
    // The map always looks the same: one fixed seed. Its camera sees in perspective, so the top
    // of the screen looks down at the pitch less half the view's height: lots are planned for
    // that shallowest look.
    const float shallowest = MenuMapLayout::kCameraPitch - kMapFieldOfView * 0.5f;
    game::level::PlaceLots(*city, game::level::PlanCity(grid, 0x6d6170ULL, shallowest), centre);
}

// Ground, road, markers (one per level, three looks and a number each) and camera anchors
// (`levelCount` + 1).
MapParts BuildMap(Scene& scene, int levelCount) {
    MapParts parts;
    GameObject* map = scene.CreateObject("LevelMap");
    float length = MenuMapLayout::MarkerZ(std::max(levelCount, 1)) + 12;
    MeshObject(scene, "MapGround", map, mesh::kGround, {0, -0.01f, length / 2 - 8},
               {14, 1, length + 16}, {0.45f, 0.7f, 0.38f, 1})
        ->GetComponent<MeshRenderer>()
        ->castsShadow = false;

    GameObject* setObject = scene.CreateObject(LevelManagerForMenu::kClassName, map);
    parts.markers = setObject->AddComponent<LevelManagerForMenu>();
    for (int i = 0; i < levelCount; ++i) {
        Vec3 at{MarkerX(i), 0, MenuMapLayout::MarkerZ(i)};
        if (i + 1 < levelCount) {
            Vec3 next{MarkerX(i + 1), 0, MenuMapLayout::MarkerZ(i + 1)};
            Vec3 d = next - at;
            GameObject* road = MeshObject(scene, "MapRoad" + std::to_string(i), map, mesh::kRoad,
                                          (at + next) * 0.5f, {0.4f, 1, d.Magnitude()}, kWhite);
            road->transform()->SetLocalEulerAngles({0, fm::Atan2(d.x, d.z) * kRad2Deg, 0});
            road->GetComponent<MeshRenderer>()->castsShadow = false;
        }
        const std::string name = "Marker" + std::to_string(i);
        GameObject* marker = scene.CreateObject(name, setObject);
        marker->transform()->SetLocalPosition(at);
        // Child order is the look order the marker set relies on: ahead, passed, highlighted.
        // The levels ahead are still locked: dimmed grey, not the blue of a level to play.
        MeshObject(scene, name + "Open", marker, mesh::kMapMarker, {0, 0.02f, 0}, {0.5f, 1, 0.5f},
                   {0.52f, 0.56f, 0.62f, 1});
        GameObject* passed = MeshObject(scene, name + "Done", marker, mesh::kMapMarker,
                                        {0, 0.02f, 0}, {0.5f, 1, 0.5f}, {0.3f, 0.8f, 0.35f, 1});
        passed->SetActive(false);
        GameObject* current = MeshObject(scene, name + "Current", marker, mesh::kMapMarker,
                                         {0, 0.03f, 0}, {0.7f, 1, 0.7f}, {1.0f, 0.8f, 0.2f, 1});
        current->SetActive(false);
        GameObject* number = scene.CreateObject(name + "Number", marker);
        number->transform()->SetLocalPosition({0, 0.35f, 0});
        number->transform()->SetLocalScale({0.006f, 0.006f, 0.006f});
        auto* label = number->AddComponent<Text>();
        label->text = std::to_string(i + 1);
        label->fontSize = 64;
        label->bold = true;
        // The best rating of the level, three small stars in a row in front of the marker
        // (world-space images; LevelManagerForMenu fills and shows them).
        for (int k = 0; k < 3; ++k) {
            GameObject* star = scene.CreateObject(name + "Star" + std::to_string(k + 1), marker);
            star->transform()->SetLocalPosition({float(k - 1) * 0.3f, 0.1f, -0.5f});
            star->transform()->SetLocalScale({0.0028f, 0.0028f, 0.0028f});
            star->AddComponent<Image>()->sprite = sprite::kStarEmpty;
            star->SetActive(false);
        }
        parts.markers->Levels.push_back(marker);
    }
    BuildMapCity(scene, map, levelCount, length);

    GameObject* anchorRoot = scene.CreateObject("LevelPositions", map);
    for (int i = 0; i <= levelCount; ++i) {
        GameObject* anchor = scene.CreateObject("Anchor" + std::to_string(i), anchorRoot);
        anchor->transform()->SetLocalPosition({0, 0, MenuMapLayout::AnchorZ(i)});
        parts.anchors.push_back(anchor);
    }
    return parts;
}

CameraMove* BuildCamera(Scene& scene, const MapParts& map, int levelCount) {
    GameObject* g = scene.CreateObject(CameraMove::kClassName);
    g->tag = "MainCamera";
    g->transform()->SetPosition({0, MenuMapLayout::kCameraHeight, MenuMapLayout::OpeningZ()});
    g->transform()->SetEulerAngles({MenuMapLayout::kCameraPitch, 0, 0});
    auto* camera = g->AddComponent<Camera>();
    camera->fieldOfView = kMapFieldOfView;
    camera->backgroundColor = {0.55f, 0.78f, 0.95f, 1};
    auto* cm = g->AddComponent<CameraMove>();
    for (GameObject* anchor : map.anchors) cm->levelPositions.push_back(anchor);
    cm->LM = map.markers;
    // The far limit centres the last level.
    cm->maxZ = MenuMapLayout::AnchorZ(levelCount);
    const LinkSettings& links = GameSettings().links;
    cm->privacyPolicyLink = links.privacyPolicy;
    cm->termsAndCondition = links.terms;
    return cm;
}

// The road-progress strip above the play button: a dark plate with the caption that says what
// the road counts (RoadProgressCount) over the road itself. The road picture fills to its mark
// over a dim copy of the whole road, then a small car drives along the waypoints to the mark.
// The car's script moves its transform in road units (100 px each, from the road's bottom-left
// corner); UIFollowTransform shows it there. Returns the plate.
GameObject* BuildRoadProgress(Scene& scene, GameObject* canvas, int levelCount) {
    constexpr Vec2 kRoadSize{860, 110};
    GameObject* strip = Element(scene, "RoadProgress", canvas, {0.5f, 0}, {0, 485}, {920, 210});
    Picture(strip, sprite::kPanelDark, kWhite, 36);
    auto* count = strip->AddComponent<RoadProgressCount>();
    count->levelCount = levelCount;
    Text* caption = Label(scene, "RoadProgressText", strip, {0.5f, 1}, {0, -46}, {880, 80}, "", 42);
    caption->bold = true;
    count->caption = caption;

    GameObject* track = Element(scene, "RoadTrack", strip, {0.5f, 0}, {0, 68}, kRoadSize);
    Picture(FullScreen(scene, "RoadTrough", track), sprite::kMapRoad, {1, 1, 1, 0.35f}, 30);
    GameObject* roadObject = FullScreen(scene, "RoadFill", track);
    Image* road = Picture(roadObject, sprite::kMapRoad, kWhite, 30);
    road->kind = ImageKind::FilledHorizontal;
    road->fillAmount = 0;

    // Where the car stands with `cleared` levels of the stretch behind it, in road units.
    const float roadLength = kRoadSize.x / 100, middle = kRoadSize.y / 200;
    constexpr float kCarHalf = 0.45f, kFirstMark = 0.6f;
    const float step = (roadLength - 2 * kFirstMark) / float(kBossLevelEvery);
    auto mark = [&](float cleared) { return kFirstMark + cleared * step; };
    for (int cleared = 0; cleared <= kBossLevelEvery; ++cleared)
        count->fillPerCleared.push_back(
            std::min(1.0f, (mark(float(cleared)) + kCarHalf) / roadLength));

    // The car's curve runs at 0.94 of the waypoints' x (CarSmoothPathFollow2D), so each waypoint
    // sits at its mark over 0.94. Waypoint 1 is the start, a little before the first mark;
    // waypoint count->firstStop + k is the mark of k levels cleared; one more past the last
    // shapes the final segment.
    constexpr float kCurveX = 2 * CarSmoothPathFollow2D::kCurveScaleX;
    std::vector<float> marks{mark(-1.0f), mark(-0.5f)};
    for (int cleared = 0; cleared <= kBossLevelEvery + 1; ++cleared)
        marks.push_back(mark(float(cleared)));
    count->firstStop = 2;
    std::vector<Ref<GameObject>> waypoints;
    for (size_t i = 0; i < marks.size(); ++i) {
        GameObject* w = scene.CreateObject("Waypoint" + std::to_string(i), track);
        w->transform()->SetLocalPosition({marks[i] / kCurveX, middle, 0});
        waypoints.push_back(w);
    }

    GameObject* carObject = scene.CreateObject("ProgressCar", track);
    auto* rect = carObject->AddComponent<UIRect>();
    rect->Place({0, 0}, {}, {90, 90});
    carObject->transform()->SetLocalPosition({marks[1], middle, 0});
    Picture(carObject, sprite::kCarRight);
    carObject->AddComponent<UIFollowTransform>();
    // The car component goes on last, once its table is filled: its enable hook reads it.
    auto* car = carObject->AddComponent<CarSmoothPathFollow2D>();
    car->RoadFill = road;
    car->waypoints = waypoints;
    car->fillValues = {0.0f, count->fillPerCleared[0]};
    car->CarStopValues = {0, count->firstStop};
    count->car = car;
    return strip;
}

struct Hud {
    UIRect* coinsPill = nullptr;
    UIRect* livesPill = nullptr;
    Text* coins = nullptr;
    Text* lives = nullptr;
    Text* timer = nullptr;
    Button* play = nullptr;
    Button* daily = nullptr;
    Button* make = nullptr;  // the board editor
    Button* made = nullptr;  // the boards opened, and a field for a code
    Text* dailyDetail = nullptr;
    GameObject* dailyDone = nullptr;
    Button* leaderboard = nullptr;
    Button* gift = nullptr;
    Button* settings = nullptr;  // the settings card, for before the first board
    Button* privacy = nullptr;
    Button* terms = nullptr;
};

Hud BuildHud(Scene& scene, GameObject* canvas) {
    Hud hud;
    GameObject* coinsPill = Element(scene, "CoinsPill", canvas, {0, 1}, {230, -90}, {360, 110});
    Picture(coinsPill, sprite::kPanelDark, kWhite, 55);
    Picture(Element(scene, "CoinsIcon", coinsPill, {0, 0.5f}, {55, 0}, {90, 90}), sprite::kCoin);
    hud.coins = Label(scene, "totalCoins", coinsPill, {0.5f, 0.5f}, {30, 0}, {240, 90}, "0", 56);
    hud.coins->bold = true;
    hud.coinsPill = coinsPill->GetComponent<UIRect>();

    GameObject* livesPill = Element(scene, "LivesPill", canvas, {1, 1}, {-250, -90}, {400, 110});
    Picture(livesPill, sprite::kPanelDark, kWhite, 55);
    GameObject* heart = Element(scene, "LivesIcon", livesPill, {0, 0.5f}, {60, 0}, {100, 100});
    Picture(heart, sprite::kHeart);
    hud.lives = Label(scene, "livesText", heart, {0.5f, 0.5f}, {0, 0}, {90, 90}, "5", 48);
    hud.lives->bold = true;
    hud.livesPill = livesPill->GetComponent<UIRect>();
    hud.timer = Label(scene, "timerText", livesPill, {0.5f, 0.5f}, {50, 0}, {260, 90}, "Full!", 50);

    hud.leaderboard = MakeButton(scene, "leaderboardButton", canvas, {0, 1}, {110, -260},
                                 {150, 150}, sprite::kButtonRound, "", 56);
    Picture(Element(scene, "leaderboardIcon", hud.leaderboard->gameObject(), {0.5f, 0.5f}, {0, 0},
                    {90, 90}),
            sprite::kTrophy);
    hud.gift = MakeButton(scene, "dailyRewardButton", canvas, {0, 1}, {110, -430}, {150, 150},
                          sprite::kButtonRound, "", 56);
    Picture(
        Element(scene, "dailyRewardIcon", hud.gift->gameObject(), {0.5f, 0.5f}, {0, 0}, {90, 90}),
        sprite::kGift);
    hud.settings = MakeButton(scene, "mapSettingsButton", canvas, {0, 1}, {110, -600}, {150, 150},
                              sprite::kButtonRound, "", 56);
    Picture(Element(scene, "mapSettingsIcon", hud.settings->gameObject(), {0.5f, 0.5f}, {0, 0},
                    {90, 90}),
            sprite::kSettings);

    hud.play = MakeButton(scene, "playButton", canvas, {0.5f, 0}, {0, 260}, {560, 180},
                          sprite::kButtonGreen, "Play", 80);
    // The daily puzzle, on the right across from the leaderboard and the calendar.
    hud.daily = MakeButton(scene, "dailyButton", canvas, {1, 1}, {-130, -300}, {220, 200},
                           sprite::kButtonYellow, "", 56);
    Label(scene, "dailyButtonLabel", hud.daily->gameObject(), {0.5f, 0.5f}, {0, 25}, {210, 80},
          "Daily", 52)
        ->bold = true;
    hud.dailyDetail = Label(scene, "dailyButtonDetail", hud.daily->gameObject(), {0.5f, 0.5f},
                            {0, -45}, {210, 60}, "New!", 38);
    // The tick rides on the button's top-left corner: the right one is too near the screen's
    // edge for a mark that stands out of the button.
    hud.dailyDone =
        Element(scene, "dailyDoneMark", hud.daily->gameObject(), {0, 1}, {10, -10}, {80, 80});
    Picture(hud.dailyDone, sprite::kCheck);
    hud.dailyDone->SetActive(false);
    // Making and opening boards, under the daily.
    hud.make = MakeButton(scene, "makeButton", canvas, {1, 1}, {-130, -490}, {220, 140},
                          sprite::kButtonBlue, "Make", 52);
    hud.made = MakeButton(scene, "madeButton", canvas, {1, 1}, {-130, -650}, {220, 140},
                          sprite::kButtonBlue, "Made", 52);
    hud.privacy = MakeButton(scene, "privacyPolicyButton", canvas, {0, 0}, {220, 70}, {400, 90},
                             sprite::kButtonGrey, "Privacy Policy", 36);
    hud.terms = MakeButton(scene, "termsButton", canvas, {1, 0}, {-220, 70}, {400, 90},
                           sprite::kButtonGrey, "Terms", 36);
    return hud;
}

// The pop-ups and overlays that CameraMove drives, collected so that BuildMenuScene can store them
// in its fields.
struct Panels {
    GameObject* boss = nullptr;
    GameObject* noLives = nullptr;
    Text* noLivesTimer = nullptr;
    GameObject* toaster = nullptr;
    GameObject* loading = nullptr;
    Image* loadingBar = nullptr;
};

Panels BuildPanels(Scene& scene, GameObject* canvas, CameraMove* cm) {
    Panels p;
    GameObject* card = nullptr;

    p.boss = Popup(scene, "bossLevelScreen", canvas, {900, 760}, "Boss Level!", card);
    Label(scene, "bossLevelText", card, {0.5f, 0.5f}, {0, 60}, {780, 240},
          "A tough one! Ready to clear this jam?", 48, kInk);
    Button* bossPlay = MakeButton(scene, "bossPlayButton", card, {0.5f, 0}, {0, 150}, {460, 150},
                                  sprite::kButtonGreen, "Play", 64);
    Bind(bossPlay, cm, "BossLevelSelected");
    Button* bossClose = MakeButton(scene, "bossCloseButton", card, {1, 1}, {-30, -30}, {110, 110},
                                   sprite::kButtonRed, "X", 56);
    bossClose->cancel = true;
    Bind(bossClose, p.boss->GetComponent<MenuPanel>(), "Hide");
    Bind(bossClose, cm, "CanDrag");

    p.noLives = Popup(scene, "getMoreLives", canvas, {900, 900}, "Out of Lives", card);
    Picture(Element(scene, "getMoreLivesHeart", card, {0.5f, 1}, {0, -250}, {180, 180}),
            sprite::kHeart);
    p.noLivesTimer = Label(scene, "getMoreLivestimerText", card, {0.5f, 1}, {0, -400}, {500, 90},
                           "Full!", 56, kInk);
    Button* buy = MakeButton(scene, "buyLifeButton", card, {0.5f, 0}, {0, 300}, {620, 140},
                             sprite::kButtonYellow,
                             "1 Life for " + std::to_string(LivesSystem::kLifePriceCoins), 52);
    Bind(buy, cm, "GetLifeWithCoins");
    TagPrice(buy->gameObject(), LivesSystem::kLifePriceCoins);
    Button* ad = MakeButton(scene, "adLifeButton", card, {0.5f, 0}, {0, 130}, {620, 140},
                            sprite::kButtonBlue, "Watch an Ad for 1 Life", 46);
    Bind(ad, cm, "GetLifeWithAd");
    Button* noLivesClose = MakeButton(scene, "getMoreLivesCloseButton", card, {1, 1}, {-30, -30},
                                      {110, 110}, sprite::kButtonRed, "X", 56);
    noLivesClose->cancel = true;
    Bind(noLivesClose, p.noLives->GetComponent<MenuPanel>(), "Hide");

    // The lives keeper slides the notice in from 1400 px below (local position) and back out.
    p.toaster = Element(scene, "toaster", canvas, {0.5f, 0.5f}, {0, 0}, {760, 140});
    p.toaster->transform()->SetLocalPosition({0, -1400, 0});
    p.toaster->AddComponent<UIFollowTransform>()->pixelsPerUnit = 1;
    // Over every panel: it answers a press on one.
    p.toaster->GetComponent<UIRect>()->sortingOrder = kNoticeSortingOrder;
    Picture(p.toaster, sprite::kPanelDark, kWhite, 30);
    Label(scene, "toasterText", p.toaster, {0.5f, 0.5f}, {0, 0}, {720, 120}, "Not enough coins!",
          52);

    p.loading = FullScreen(scene, "ldScreen", canvas);
    Picture(p.loading, "", {0.11f, 0.13f, 0.18f, 1});
    Label(scene, "ldScreenText", p.loading, {0.5f, 0.5f}, {0, 120}, {760, 90}, "Loading...", 60);
    GameObject* trough = Element(scene, "ldScreenBar", p.loading, {0.5f, 0.5f}, {0, 0}, {760, 48});
    Picture(trough, sprite::kBar, kWhite, 24);
    GameObject* fill = Element(scene, "img", trough, {0.5f, 0.5f}, {0, 0}, {760, 48});
    p.loadingBar = Picture(fill, sprite::kBarFill, kWhite, 24);
    p.loadingBar->kind = ImageKind::FilledHorizontal;
    p.loadingBar->fillAmount = 0;
    p.loading->SetActive(false);
    return p;
}

// The leaderboard screen: the table rows come from the template when the panel is first shown.
GameObject* BuildLeaderboard(Scene& scene, GameObject* canvas, CameraMove* cm) {
    GameObject* card = nullptr;
    GameObject* screen =
        Popup(scene, "leaderboardScreen", canvas, {960, 1400}, "Leaderboard", card);
    // Container and template are the panel's own children, drawn over its card.
    Element(scene, "highEntryContainer", screen, {0.5f, 0.5f}, {0, 290}, {880, 520});
    GameObject* row =
        Element(scene, "highEntryTemplate", screen, {0.5f, 0.5f}, {0, 480}, {880, 90});
    // Rows hang from the top of the container, one template height apart.
    auto* rowRect = row->GetComponent<UIRect>();
    rowRect->anchorMin = rowRect->anchorMax = {0.5f, 1};
    rowRect->pivot = {0.5f, 1};
    rowRect->anchoredPosition = {0, 0};
    Picture(row, sprite::kPanelDark, kWhite, 20);
    Label(scene, "posText", row, {0, 0.5f}, {90, 0}, {160, 80}, "1st", 44);
    Label(scene, "nameText", row, {0.5f, 0.5f}, {-40, 0}, {360, 80}, "AAA", 44);
    Label(scene, "scoreText", row, {1, 0.5f}, {-130, 0}, {240, 80}, "0", 44);
    screen->AddComponent<LevelRace>();

    Text* name = Label(scene, "playerName", card, {0.5f, 0}, {-150, 460}, {400, 80}, "", 52, kInk);
    name->bold = true;
    Label(scene, "playerNum", card, {0.5f, 0}, {250, 460}, {200, 80}, "", 52, kInk);
    GameObject* inputObject = Element(scene, "input", card, {0.5f, 0}, {-110, 300}, {560, 110});
    Picture(inputObject, "", kWhite, 20);
    auto* field = inputObject->AddComponent<InputField>();
    field->placeholder = "Your name";
    Button* submit = MakeButton(scene, "submitBtn", card, {0.5f, 0}, {300, 300}, {240, 110},
                                sprite::kButtonGreen, "OK", 52);
    Button* close = MakeButton(scene, "leaderboardCloseButton", card, {1, 1}, {-30, -30},
                               {110, 110}, sprite::kButtonRed, "X", 56);
    close->cancel = true;
    Bind(close, screen->GetComponent<MenuPanel>(), "Hide");
    Bind(close, cm, "CanDrag");

    auto* names = screen->AddComponent<InputControllerForLeaderBoard>();
    names->submitBtn = submit;
    names->input = field;
    names->playerName = name;
    names->playerNum = card->transform()->Find("playerNum")->gameObject()->GetComponent<Text>();
    return screen;
}

// The map's settings card: the rows of the in-level settings panel (sound, music, vibration,
// colours, motion, text size), so a player can set them before the first board. Returns the
// panel; `refreshes` are the captions' refreshes, run each time it opens.
GameObject* BuildMapSettings(Scene& scene, GameObject* canvas, CameraMove* cm,
                             std::vector<std::function<void()>>& refreshes) {
    GameObject* card = nullptr;
    GameObject* screen = Popup(scene, "mapSettings", canvas, {900, 920}, "Settings", card);
    refreshes = BuildSettingRows(scene, card, 230);
    Button* close = MakeButton(scene, "mapSettingsCloseButton", card, {1, 1}, {-30, -30},
                               {110, 110}, sprite::kButtonRed, "X", 56);
    close->cancel = true;
    Bind(close, screen->GetComponent<MenuPanel>(), "Hide");
    Bind(close, cm, "CanDrag");
    return screen;
}

// The "Made" panel: a field for a pasted code or link with its Open button, the line that says
// why a code did not open, and one row per board of the list (a button that plays it).
MadePanel* BuildMadePanel(Scene& scene, GameObject* canvas, CameraMove* cm, GameObject* loading) {
    GameObject* card = nullptr;
    GameObject* screen = Popup(scene, "madePanel", canvas, {960, 1560}, "Made", card);
    // On an object of its own that stays active, so a link arriving is seen with the panel shut.
    auto* made = scene.CreateObject(MadePanel::kClassName, canvas)->AddComponent<MadePanel>();
    made->panel = screen;
    made->loadingScreen = loading;
    GameObject* inputObject =
        Element(scene, "madeCodeInput", card, {0.5f, 1}, {-120, -220}, {600, 110});
    Picture(inputObject, "", kWhite, 20);
    auto* field = inputObject->AddComponent<InputField>();
    field->placeholder = "Paste a code or link";
    field->characterLimit = int(level::kMaxShareCodeChars);
    made->codeField = field;
    Bind(MakeButton(scene, "madeOpenButton", card, {0.5f, 1}, {310, -220}, {220, 110},
                    sprite::kButtonGreen, "Open", 52),
         made, "OpenCode");
    made->message =
        Label(scene, "madeMessage", card, {0.5f, 1}, {0, -330}, {880, 100}, "", 34, kInk);
    for (int i = 0; i < sharing::kMadeSlots; ++i) {
        Button* row =
            MakeButton(scene, "madeRow" + std::to_string(i + 1), card, {0.5f, 1},
                       {0, -420 - 54.0f * float(i)}, {860, 50}, sprite::kButtonGrey, "", 32);
        Bind(row, made, "OpenEntry", std::to_string(i));
        made->rows.push_back(Label(scene, "madeRowText" + std::to_string(i + 1), row->gameObject(),
                                   {0.5f, 0.5f}, {0, 0}, {840, 50}, "", 32));
        row->gameObject()->SetActive(false);
    }
    Button* close = MakeButton(scene, "madeCloseButton", card, {1, 1}, {-30, -30}, {110, 110},
                               sprite::kButtonRed, "X", 56);
    close->cancel = true;
    Bind(close, made, "Hide");
    Bind(close, cm, "CanDrag");
    return made;
}

// The daily-reward panel (`dailyRewards`), its prize panel, and the calendar with its prize
// table. The panel starts hidden; the camera and the calendar decide at opening.
DailyRewardCalendar* BuildDailyRewards(Scene& scene, GameObject* canvas, CameraMove* cm,
                                       Audiomanager* audio, GameObject*& panelOut) {
    GameObject* card = nullptr;
    GameObject* panel = Popup(scene, "dailyRewards", canvas, {960, 1200}, "Daily Reward", card);
    panel->AddComponent<DailyRewardsForMenu>();
    panelOut = panel;

    GameObject* calendarObject = scene.CreateObject(DailyRewardCalendar::kClassName);
    auto* calendar = calendarObject->AddComponent<DailyRewardCalendar>();
    const int amounts[] = {50, 75, 100, 150, 200, 250, 500};
    for (int i = 0; i < 7; ++i) {
        calendar->prizes.push_back({amounts[i], "Coins", sprite::kCoin});
        float x = -300.0f + float(i % 4) * 200.0f + (i >= 4 ? 100.0f : 0.0f);
        float y = i < 4 ? -330.0f : -600.0f;
        GameObject* day =
            Element(scene, "dayLabel" + std::to_string(i + 1), card, {0.5f, 1}, {x, y}, {180, 230});
        Picture(day, sprite::kPanelDark, kWhite, 20);
        auto* text = day->AddComponent<Text>();
        text->fontSize = 40;
        calendar->dayLabels.push_back(text);
    }
    Button* claim = MakeButton(scene, "claimButton", card, {0.5f, 0}, {0, 150}, {520, 150},
                               sprite::kButtonGreen, "Claim", 64);
    Bind(claim, calendar, "ClaimPrize");
    if (audio) Bind(claim, audio, "DailyRewardSound");
    Button* close = MakeButton(scene, "dailyCloseButton", card, {1, 1}, {-30, -30}, {110, 110},
                               sprite::kButtonRed, "X", 56);
    close->cancel = true;
    Bind(close, panel->GetComponent<DailyRewardsForMenu>(), "dragWithDailyRewards");
    Bind(close, calendar, "ClosePanel");
    Bind(close, cm, "CanDrag");

    GameObject* prizeCard = nullptr;
    GameObject* prize = Popup(scene, "prizePanel", panel, {760, 640}, "Reward", prizeCard);
    GameObject* picture =
        Element(scene, "prizeImage", prizeCard, {0.5f, 0.5f}, {0, 60}, {200, 200});
    calendar->prizeImage = Picture(picture, sprite::kCoin);
    calendar->prizeText =
        Label(scene, "prizeText", prizeCard, {0.5f, 0.5f}, {0, -100}, {680, 90}, "", 56, kInk);
    Button* ok = MakeButton(scene, "prizeOkButton", prizeCard, {0.5f, 0}, {0, 100}, {360, 120},
                            sprite::kButtonGreen, "OK", 56);
    ok->cancel = true;
    Bind(ok, calendar, "ClosePrizePanel");
    // The day is claimed: the calendar goes with its prize, as its close button does (it had
    // stayed open over the map).
    Bind(ok, panel->GetComponent<DailyRewardsForMenu>(), "dragWithDailyRewards");
    Bind(ok, calendar, "ClosePanel");
    Bind(ok, cm, "CanDrag");

    calendar->panel = panel;
    calendar->claimButton = claim;
    calendar->prizePanel = prize;
    HookDailyRewards(*calendar);
    return calendar;
}

int LevelTableSize() {
    // Counted, not read: LevelTableReader reads the table over the menu's frames.
    const size_t count = level::GameLevelCount();
    if (count == 0)
        Log::Error("Menu: the level table in " + ContentPaths::LevelsDir() +
                   " holds no playable level, so the map shows no markers");
    return int(count);
}

}  // namespace

// [SECTION] The scene

void BuildMenuScene(Scene& scene) {
    BuildMenuScene(scene, LevelTableSize());
}

void BuildMenuScene(Scene& scene, int levelCount) {
    EnsureAppWideObjects();
    // Back on the map, a daily in play is over: the next gameplay scene plays the table.
    daily::SetActiveDaily(nullptr);
    sharing::SetActiveShared(nullptr);
    if (levelCount < 0) levelCount = 0;

    Audiomanager* audio = BuildAudiomanager(scene)->GetComponent<Audiomanager>();
    // Clears the daily-reward flag before the camera reads it, so every opening offers the
    // calendar and the calendar itself decides whether it shows.
    scene.CreateObject(EnablingDailyRewards::kClassName)->AddComponent<EnablingDailyRewards>();
    scene.CreateObject(LevelTableReader::kClassName)->AddComponent<LevelTableReader>();
    MapParts map = BuildMap(scene, levelCount);
    CameraMove* cm = BuildCamera(scene, map, levelCount);
    GameObject* canvas = FullScreen(scene, "MenuCanvas", nullptr);
    Hud hud = BuildHud(scene, canvas);
    GameObject* roadProgress = BuildRoadProgress(scene, canvas, levelCount);
    // The markers fade out before the top bar's pills and the strip over Play.
    auto* clearance =
        scene.CreateObject(MarkerClearance::kClassName)->AddComponent<MarkerClearance>();
    clearance->markers = map.markers;
    clearance->topBar = {hud.coinsPill, hud.livesPill};
    clearance->bottomBar = {roadProgress->GetComponent<UIRect>(),
                            hud.play->gameObject()->GetComponent<UIRect>()};
    GameObject* leaderboard = BuildLeaderboard(scene, canvas, cm);
    GameObject* dailyPanel = nullptr;
    DailyRewardCalendar* calendar = BuildDailyRewards(scene, canvas, cm, audio, dailyPanel);
    Panels panels = BuildPanels(scene, canvas, cm);

    Bind(hud.play, cm, "moveBack");
    Bind(hud.leaderboard, leaderboard->GetComponent<MenuPanel>(), "Show");
    Bind(hud.leaderboard, cm, "CantDrag");
    Bind(hud.gift, calendar, "OpenPanel");
    Bind(hud.gift, cm, "CantDrag");
    std::vector<std::function<void()>> settingRefreshes;
    GameObject* settings = BuildMapSettings(scene, canvas, cm, settingRefreshes);
    hud.settings->AddListener(
        [settingRefreshes] {
            for (const auto& refresh : settingRefreshes) refresh();
        },
        "refresh the setting labels");
    Bind(hud.settings, settings->GetComponent<MenuPanel>(), "Show");
    Bind(hud.settings, cm, "CantDrag");
    Bind(hud.privacy, cm, "PrivacyPolicy");
    Bind(hud.terms, cm, "TermsNConditions");

    cm->ldScreen = panels.loading;
    cm->dailyRewards = dailyPanel;
    cm->img = panels.loadingBar;
    cm->livesText = hud.lives;
    cm->timerText = hud.timer;
    cm->getMoreLivestimerText = panels.noLivesTimer;
    cm->toaster = panels.toaster;
    cm->bossLevelScreen = panels.boss;
    cm->getMoreLives = panels.noLives;
    cm->totalCoins = hud.coins;
    cm->playButton = hud.play;
    BuildAdNotice(scene, canvas);
    AddKeyboardPlay(scene);

    auto* daily = hud.daily->gameObject()->AddComponent<DailyButton>();
    daily->detail = hud.dailyDetail;
    daily->doneMark = hud.dailyDone;
    daily->loadingScreen = panels.loading;
    daily->loadingBar = panels.loadingBar;
    hud.daily->BindAction(daily, "OpenDaily");

    MadePanel* made = BuildMadePanel(scene, canvas, cm, panels.loading);
    Bind(hud.made, made, "Show");
    Bind(hud.made, cm, "CantDrag");
    Bind(hud.make, made, "OpenEditor");
}

void RegisterMenuScene() {
    // The lambda picks the one-argument overload, so the level count is read from the table each
    // time the scene is built, not once at registration.
    SceneRegistry::Register(kMenuBuildIndex, "MainMenuScene",
                            [](Scene& scene) { BuildMenuScene(scene); });
}

}  // namespace offramp::game
