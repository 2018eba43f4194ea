// The gameplay scene's interface (gameplay_ui.h): the HUD, the outcome screens, the tutorial, the
// referee's panels and the daily's labels.
#include "game/scenes/gameplay_ui.h"

#include <string>

#include "game/art/names.h"
#include "game/daily/daily_board.h"
#include "game/daily/daily_play.h"
#include "game/hazards/level_manager.h"
#include "game/menu/ui_follow_transform.h"
#include "game/play/coin_flight.h"
#include "game/play/game_manager.h"
#include "game/play/pass_rating.h"
#include "game/play/show.h"
#include "game/scenes/outcome_ui.h"
#include "game/scenes/power_up_ui.h"
#include "game/scenes/ui_parts.h"
#include "game/sharing/shared_board.h"
#include "game/sharing/shared_play.h"
#include "platform/core/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

using namespace ui;

namespace {

// A full-screen canvas root (under `parent` when given).
GameObject* Canvas(Scene& scene, const std::string& name, GameObject* parent, int order,
                   bool shown) {
    GameObject* g = FullScreen(scene, name, parent);
    g->GetComponent<UIRect>()->sortingOrder = order;
    g->SetActive(shown);
    return g;
}

// The number of power-ups the player holds, on a red badge at the button's top right corner.
Text* CountBadge(Scene& scene, const std::string& name, GameObject* button) {
    GameObject* badge = Element(scene, name + "Badge", button, {1, 1}, {-25, -25}, {76, 76});
    Picture(badge, art::sprite::kCircle, {0.9f, 0.22f, 0.25f, 1});
    Text* t = Label(scene, name, badge, {0.5f, 0.5f}, {0, 0}, {76, 60}, "0", 40);
    t->bold = true;
    return t;
}

// A pop-up card over a dim veil; returns the card, `root` gets the veil object.
GameObject* Popup(Scene& scene, const std::string& name, GameObject* parent,
                  const std::string& title, const std::string& body, GameObject*& root) {
    root = FullScreen(scene, name, parent);
    Picture(root, art::sprite::kDim);
    root->SetActive(false);
    GameObject* card = Element(scene, name + "Card", root, {0.5f, 0.5f}, {0, 60}, {900, 760});
    Picture(card, art::sprite::kPanel, kWhite, 40);
    // Room for the title at the larger text: a line of 72 x 1.3 pixels is about 112 tall.
    Label(scene, name + "Title", card, {0.5f, 1}, {0, -90}, {860, 130}, title, 72, kInk)->bold =
        true;
    Label(scene, name + "Text", card, {0.5f, 0.5f}, {0, 40}, {800, 320}, body, 46, kInk);
    return card;
}

// The close button of a pop-up that froze the board or blocked taps: taps and colliders
// come back, and the pop-up goes.
void CloseButton(Scene& scene, GameObject* card, GameObject* popup, GameManager& gm,
                 bool restoresColliders) {
    Button* ok = MakeButton(scene, popup->name + "Ok", card, {0.5f, 0}, {0, 120}, {420, 140},
                            art::sprite::kButtonGreen, "OK", 52);
    ok->cancel = true;
    ok->BindAction(&gm, "CanMove");
    if (restoresColliders) ok->BindAction(&gm, "ToggleCollidersForAllCars", "true");
    // On a siren level the siren waits for the introduction to go (GameManager.HintsWithDelay).
    ok->BindAction(&gm, "UnMutemusic");
    Ref<GameObject> target(popup);
    ok->AddListener(
        [target] {
            if (target) target->SetActive(false);
        },
        "hide " + popup->name);
}

}  // namespace

void BuildHud(Scene& scene, GameManager& gm) {
    GameObject* hud = Canvas(scene, "GameUI", gm.gameObject(), 0, true);
    GameObject* top = Element(scene, "TopBar", hud, {0.5f, 1}, {0, -90}, {1080, 180});
    // The bar spans the screen however wide it is.
    top->GetComponent<UIRect>()->anchorMin = {0, 1};
    top->GetComponent<UIRect>()->anchorMax = {1, 1};
    top->GetComponent<UIRect>()->sizeDelta = {0, 180};
    Picture(top, art::sprite::kPanelDark);
    gm.LevelNumber =
        Label(scene, "LevelNumber", top, {0.5f, 0.5f}, {0, 0}, {460, 100}, "Level 1", 64);
    gm.LevelNumber->bold = true;
    GameObject* coinIcon = Element(scene, "CoinIcon", top, {1, 0.5f}, {-250, 0}, {80, 80});
    Picture(coinIcon, art::sprite::kCoin);
    gm.Scoore = Label(scene, "Scoore", top, {1, 0.5f}, {-120, 0}, {180, 90}, "0", 56);
    // The player's score (one point for every car ever out: the leaderboard's number), with a
    // caption that says so; this level's cars are its coins, on the chip below.
    gm.HomeCoin = Label(scene, "HomeCoin", top, {0, 0.5f}, {290, 0}, {200, 90}, " 0", 48);
    Picture(Element(scene, "HomeCoinIcon", top, {0, 0.5f}, {70, 0}, {70, 70}), art::sprite::kCar);
    Label(scene, "HomeCoinCaption", top, {0, 0.5f}, {180, 0}, {150, 80}, "Score", 36);
    // This level's coins so far, on a chip of its own under the balance.
    GameObject* levelChip = Element(scene, "levelCoinsChip", hud, {1, 1}, {-150, -225}, {200, 76});
    Picture(levelChip, art::sprite::kPanelDark, kWhite, 38);
    Picture(Element(scene, "levelCoinsChipIcon", levelChip, {0, 0.5f}, {42, 0}, {50, 50}),
            art::sprite::kCoin);
    gm.levelGetCoins =
        Label(scene, "levelGetCoins", levelChip, {0.5f, 0.5f}, {25, 0}, {140, 70}, " 0", 40);
    // The coins of leaving cars fly up to the chip over everything of the HUD.
    GameObject* flights = FullScreen(scene, "CoinFlights", hud);
    auto* flight = flights->AddComponent<CoinFlight>();
    flight->counter = levelChip;
    for (int i = 0; i < 4; ++i) {
        GameObject* coin = Element(scene, "FlyingCoin" + std::to_string(i), flights, {0, 0}, {0, 0},
                                   {kCoinFlightSize, kCoinFlightSize});
        Picture(coin, art::sprite::kCoin);
        coin->SetActive(false);
        flight->coins.push_back(coin);
    }

    MakeButton(scene, "settingButton", hud, {0, 1}, {100, -260}, {130, 130},
               art::sprite::kButtonRound, "", 52);
    gm.settingButton = scene.Find("settingButton");
    Picture(Element(scene, "settingIcon", gm.settingButton.get(), {0.5f, 0.5f}, {0, 0}, {80, 80}),
            art::sprite::kSettings);

    MakeButton(scene, "flyingButton", hud, {0, 0}, {180, 200}, {200, 200},
               art::sprite::kButtonRound, "", 52);
    gm.flyingButton = scene.Find("flyingButton");
    Picture(Element(scene, "flyingIcon", gm.flyingButton.get(), {0.5f, 0.5f}, {0, 10}, {120, 120}),
            art::sprite::kFly);
    gm.flyingBtnText = CountBadge(scene, "flyingBtnText", gm.flyingButton.get());
    gm.flyingButton->SetActive(false);

    MakeButton(scene, "hintButton", hud, {1, 0}, {-180, 200}, {200, 200}, art::sprite::kButtonRound,
               "", 52);
    gm.hintButton = scene.Find("hintButton");
    Picture(Element(scene, "hintIcon", gm.hintButton.get(), {0.5f, 0.5f}, {0, 10}, {120, 120}),
            art::sprite::kHint);
    gm.hintBtnText = CountBadge(scene, "hintBtnText", gm.hintButton.get());
    gm.hintButton->SetActive(false);

    // The per-level allowances ride on their buttons and keep counting, but are not drawn: two
    // numbers on one button left players guessing which was which. The badge shows the stock.
    gm.powerupText =
        Label(scene, "powerupText", gm.hintButton.get(), {0.5f, 1}, {0, 40}, {200, 60}, "3", 40);
    gm.flyAmountText = Label(scene, "flyAmountText", gm.flyingButton.get(), {0.5f, 1}, {0, 40},
                             {200, 60}, "3", 40);
    gm.powerupText->SetEnabled(false);
    gm.flyAmountText->SetEnabled(false);

    // The flying tutorial's line sits on a plate in the bottom band, between the power-up
    // buttons and clear of the board, and in the HUD's canvas, so pop-ups and their dimming
    // cover it. Its children are the steps, in order.
    GameObject* flyTutorial =
        Element(scene, "flyingTutorial", hud, {0.5f, 0}, {0, 170}, {560, 170});
    Picture(flyTutorial, art::sprite::kPanelDark, kWhite, 36);
    // The steps, then the line that says why a tapped vehicle did not fly.
    for (int i = 0; i < 4; ++i) {
        static const char* steps[] = {"Tap the flying button", "Now tap a car", "Watch it fly!",
                                      ""};
        Label(scene, "flyingTutorialStep" + std::to_string(i), flyTutorial, {0.5f, 0.5f}, {0, 0},
              {530, 150}, steps[i], 42);
    }
    flyTutorial->SetActive(false);
    gm.flyingTutorial = flyTutorial;

    // The skip is offered by the power-up controls; it starts hidden.
    MakeButton(scene, "skipNButton", hud, {0.5f, 0}, {0, 200}, {300, 130},
               art::sprite::kButtonYellow, "Skip", 52);
    gm.skipNButton = scene.Find("skipNButton");
    gm.skipNButton->SetActive(false);
}

void BuildOutcomeScreens(Scene& scene, LevelManager& lm, GameManager& gm) {
    GameObject* root = Canvas(scene, "OutcomeCanvas", lm.gameObject(), 10, true);

    // The line keeps to the ribbon's red band (the box less its folded tails) at the larger
    // text too.
    GameObject* logo = Element(scene, "LevelLogo", root, {0.5f, 1}, {0, -250}, {560, 110});
    Picture(logo, art::sprite::kRibbon);
    Label(scene, "LevelLogoText", logo, {0.5f, 0.5f}, {0, 0}, {480, 100}, "Clear the road!", 44);
    lm.LevelLogo = logo;

    GameObject* moves = Element(scene, "movesOnLevel", root, {0.5f, 1}, {0, -380}, {420, 100});
    Picture(moves, art::sprite::kPanelDark, kWhite, 30);
    lm.MovesOnLevelsText =
        Label(scene, "MovesOnLevelsText", moves, {0.5f, 0.5f}, {0, 0}, {400, 90}, "Moves: 0", 54);
    moves->SetActive(false);
    lm.movesOnLevel = moves;

    GameObject* panel = nullptr;
    GameObject* card = Popup(scene, "levelCompleteCanvas", root, "Level Complete!", "", panel);
    // The rating: a burst behind three stars, then the level and the moves the pass used.
    auto* rating = card->AddComponent<PassRating>();
    // The stars keep between the title (its box from 235 up) and the moves (up to 70).
    for (int i = 0; i < 10; ++i) {
        GameObject* spark = Element(scene, "levelCompleteBurst" + std::to_string(i), card,
                                    {0.5f, 0.5f}, {0, 0}, {44, 44});
        spark->GetComponent<UIRect>()->anchoredPosition = {0, 160};
        Picture(spark, art::sprite::kStar, {1, 0.85f, 0.3f, 1});
        spark->SetActive(false);
        rating->burst.push_back(spark);
    }
    for (int i = 0; i < 3; ++i) {
        const float x = float(i - 1) * 150, y = i == 1 ? 160.0f : 135.0f;
        GameObject* star = Element(scene, "levelCompleteStar" + std::to_string(i + 1), card,
                                   {0.5f, 0.5f}, {x, y}, i == 1 ? Vec2{140, 140} : Vec2{115, 115});
        rating->stars.push_back(Picture(star, art::sprite::kStarEmpty));
    }
    rating->stats = Label(scene, "levelCompleteStats", card, {0.5f, 0.5f}, {0, 30}, {800, 80},
                          "Level 1", 50, kInk);
    rating->stats->bold = true;
    // What the level paid, in ink beside a coin so it reads on the light card.
    Picture(Element(scene, "levelCoinsIcon", card, {0.5f, 0.5f}, {-90, -70}, {90, 90}),
            art::sprite::kCoin);
    gm.levelCoins =
        Label(scene, "levelCoins", card, {0.5f, 0.5f}, {30, -70}, {200, 100}, " 0", 64, kInk);
    gm.levelCoins->bold = true;
    MakeButton(scene, "NextButton", card, {0.5f, 0}, {200, 120}, {360, 140},
               art::sprite::kButtonGreen, "Next", 52)
        ->BindAction(&lm, "NextLevel");
    Button* doubled = MakeButton(scene, "DoubleCoinsButton", card, {0.5f, 0}, {-200, 120},
                                 {360, 140}, art::sprite::kButtonBlue, "x2 Coins", 52);
    doubled->BindAction(&gm, "DoubleCoins");
    gm.doubleCoinsButton = doubled->gameObject();
    lm.levelCompleteCanvas = panel;

    card = Popup(scene, "MovesLooseCanvas", root, "Out of Moves", kAskForMoves, panel);
    // The answer carries its price inside: "+5 Moves", then a coin and the coins it costs.
    Text* caption = nullptr;
    MakeButton(scene, "extraMovesButton", card, {0.5f, 0}, {0, 120}, {640, 140},
               art::sprite::kButtonGreen, "+5 Moves", 48, &caption);
    caption->GetComponent<UIRect>()->Place({0, 0.5f}, {205, 0}, {390, 120});
    gm.extraMovesButton = scene.Find("extraMovesButton");
    Picture(Element(scene, "extraMovesCoinIcon", gm.extraMovesButton.get(), {1, 0.5f}, {-170, 0},
                    {70, 70}),
            art::sprite::kCoin);
    gm.extraMovesCoins = Label(scene, "extraMovesCoins", gm.extraMovesButton.get(), {1, 0.5f},
                               {-80, 0}, {110, 90}, "25", 52);
    gm.extraMovesCoins->bold = true;
    if (Transform* line = card->transform()->Find("MovesLooseCanvasText"))
        lm.movesLooseText = line->gameObject()->GetComponent<Text>();
    lm.MovesLooseCanvas = panel;

    Popup(scene, "levelLooseCanvas", root, "Level Failed", "", panel);
    lm.levelLooseCanvas = panel;
    Popup(scene, "PedestrainCanvas", root, "Ouch!", "A pedestrian was hit.", panel);
    lm.PedestrainCanvas = panel;
    Popup(scene, "SignalCanvas", root, "Red Light!", "A car crossed a red light.", panel);
    lm.SignalCanvas = panel;
    Popup(scene, "MainMenu", root, "Offramp", "", panel);
    lm.MainMenu = panel;

    GameObject* loading = Canvas(scene, "loadingScreen", root, 30, false);
    Picture(loading, "", {0.11f, 0.13f, 0.18f, 1});
    Label(scene, "loadingText", loading, {0.5f, 0.5f}, {0, 80}, {700, 100}, "Loading...", 60);
    GameObject* bar = Element(scene, "loadingBar", loading, {0.5f, 0.5f}, {0, -40}, {760, 48});
    Picture(bar, art::sprite::kBar, kWhite, 24);
    GameObject* fill = Element(scene, "img", bar, {0.5f, 0.5f}, {0, 0}, {760, 48});
    Image* fillImage = Picture(fill, art::sprite::kBarFill, kWhite, 24);
    fillImage->kind = ImageKind::FilledHorizontal;
    fillImage->fillAmount = 0;
    gm.img = fillImage;
    lm.loadingScreen = loading;

    // Introductions, most of which freeze the board until they are closed: a tip along the
    // bottom, over the power-up buttons, with a picture of what it teaches beside its line, so
    // the board it is about stays in view.
    struct Intro {
        const char* name;
        const char* title;
        const char* body;
        const char* picture;
        Ref<GameObject> LevelManager::*field;
        bool freezes;
    };
    const Intro intros[] = {
        {"pedestrainHnt", "Pedestrians", "Cars must not run people down.",
         art::sprite::kTipCrossing, &LevelManager::pedestrainHnt, true},
        {"signalHnt", "Traffic Lights", "Red means stop.", art::sprite::kTipLight,
         &LevelManager::signalHnt, true},
        {"doubleRoad", "Double Roads", "Two lanes, two ways.", art::sprite::kTipDoubleRoad,
         &LevelManager::doubleRoad, true},
        {"emergencyPopUp", "Emergency!", "Get the emergency vehicle out in time.",
         art::sprite::kTipEmergency, &LevelManager::emergencyPopUp, true},
        {"taxiPopUp", "Taxi", "The taxi has a passenger waiting.", art::sprite::kTipTaxi,
         &LevelManager::taxiPopUp, true},
        {"ambulancePopUp", "Ambulance", "A patient needs help.", art::sprite::kTipPatient,
         &LevelManager::ambulancePopUp, true},
        {"fireTruckPopUp", "Fire Truck", "A house is on fire.", art::sprite::kTipFire,
         &LevelManager::fireTruckPopUp, true},
        {"flyingPopUp", "Flying Car", "Tap a car to fly it off the board.", art::sprite::kFly,
         &LevelManager::flyingPopUp, false},
        {"hintPopUp", "Hint", "Shows a car that can leave.", art::sprite::kHint,
         &LevelManager::hintPopUp, false},
    };
    for (const Intro& in : intros) {
        GameObject* popup = FullScreen(scene, in.name, root);
        // An invisible backdrop: the board stays in view, and the keyboard and the screen
        // reader still take the tip for the open panel (its OK first, Escape closes it).
        Picture(popup, "", {0, 0, 0, 0});
        popup->SetActive(false);
        GameObject* c =
            Element(scene, std::string(in.name) + "Card", popup, {0.5f, 0}, {0, 210}, {1020, 380});
        Picture(c, art::sprite::kPanel, kWhite, 40);
        Picture(
            Element(scene, std::string(in.name) + "Picture", c, {0, 0.5f}, {150, 0}, {240, 240}),
            in.picture);
        Label(scene, std::string(in.name) + "Title", c, {0, 0}, {640, 320}, {700, 100}, in.title,
              56, kInk)
            ->bold = true;
        Label(scene, std::string(in.name) + "Text", c, {0, 0}, {640, 195}, {700, 140}, in.body, 42,
              kInk);
        CloseButton(scene, c, popup, gm, in.freezes);
        if (GameObject* ok = scene.Find(std::string(in.name) + "Ok"))
            ok->GetComponent<UIRect>()->Place({0, 0}, {640, 65}, {240, 100});
        lm.*(in.field) = popup;
    }

    GameObject* flyPanel = Element(scene, "flyingBtnPanel", root, {0.5f, 0}, {0, 420}, {900, 120});
    Picture(flyPanel, art::sprite::kPanelDark, kWhite, 30);
    Label(scene, "flyingBtnPanelText", flyPanel, {0.5f, 0.5f}, {0, 0}, {880, 100},
          "Tap a car to fly it away", 48);
    flyPanel->SetActive(false);
    lm.flyingBtnPanel = flyPanel;

    BuildFailureScreenControls(scene, lm, gm);
}

void BuildTutorial(Scene& scene, GameManager& gm, const std::vector<Vec2>& handPoints) {
    GameObject* overlay = Canvas(scene, "tutorialUI", nullptr, 5, false);
    // On a dark plate: the town around the board is too busy to read white letters on. Two
    // lines' room: at the larger text the line wraps rather than shrinks.
    Picture(Element(scene, "tutorialTextPlate", overlay, {0.5f, 0}, {0, 330}, {1000, 200}),
            art::sprite::kPanelDark, kWhite, 30);
    Label(scene, "tutorialText", overlay, {0.5f, 0}, {0, 330}, {1000, 200},
          "Tap the car whose way is clear", 54);
    for (size_t i = 0; i < handPoints.size(); ++i) {
        // A ring around the car to tap: a mark beside it would leave the player guessing which
        // of two neighbours is meant.
        GameObject* hand =
            Element(scene, "hand" + std::to_string(i), overlay, {0, 0}, handPoints[i], {170, 170});
        Picture(hand, art::sprite::kRing, {1, 1, 1, 0.9f});
        hand->SetActive(i == 0);
        gm.handAnimationUI.push_back(hand);
    }
    gm.tutorialUI = overlay;
}

void BuildRefereePanels(Scene& scene, GameManager& gm) {
    GameObject* root = Canvas(scene, "GamePanels", nullptr, 20, true);

    GameObject* panel = nullptr;
    GameObject* card =
        Popup(scene, "getMoreLivePanel", root, "Out of Lives", "The next life comes in:", panel);
    gm.getMoreLivesTmerText = Label(scene, "getMoreLivesTmerText", card, {0.5f, 0.5f}, {0, -80},
                                    {400, 100}, "", 64, kInk);
    gm.getMoreLivePanel = panel;

    // The coin notice rests below the screen until the lives keeper slides it in by its
    // transform (which the element follows), over every panel: it answers a press on one.
    GameObject* toaster = Element(scene, "toaster", root, {0.5f, 0.5f}, {0, 0}, {800, 140});
    toaster->transform()->SetLocalPosition({0, -1400, 0});
    toaster->AddComponent<UIFollowTransform>()->pixelsPerUnit = 1;
    toaster->GetComponent<UIRect>()->sortingOrder = kNoticeSortingOrder;
    Picture(toaster, art::sprite::kPanelDark, kWhite, 30);
    Label(scene, "toasterText", toaster, {0.5f, 0.5f}, {0, 0}, {780, 120}, "Not enough coins!", 50);
    gm.toaster = toaster;

    // The restock offers open with taps blocked; closing one lets play go on.
    card = Popup(scene, "flyingPopUp", root, "Flying Cars", "Get one more flying car.", panel);
    CloseButton(scene, card, panel, gm, false);
    gm.flyingPopUp = panel;
    card = Popup(scene, "HintPopUp", root, "Hints", "Get one more hint.", panel);
    CloseButton(scene, card, panel, gm, false);
    gm.HintPopUp = panel;

    BuildPowerUpControls(scene, gm);
    BuildAdNotice(scene, root);
}

namespace {

// The level-complete card of a board beside the table: `title` over the card's stars and moves,
// a line of the run's own under them (returned, hidden until the pass) with the coins moved
// down to make room, `nextLabel` on the Next button and no skip offer (skipping would count
// the board as passed without passing it).
Text* OffTableCard(Scene& scene, GameManager& gm, const std::string& title,
                   const std::string& nextLabel, GameObject*& resultPanel) {
    // "Daily 2026-01-05" is longer than "Level 12": smaller, so it keeps to its place in the bar.
    if (gm.LevelNumber) gm.LevelNumber->fontSize = 40;
    Show(gm.skipNButton, false);
    GameObject* card = scene.Find("levelCompleteCanvasCard");
    if (Log::Missing(card, "object \"levelCompleteCanvasCard\"")) return nullptr;
    if (auto* t = scene.Find("levelCompleteCanvasTitle")) SetText(t->GetComponent<Text>(), title);
    if (auto* t = scene.Find("levelCompleteCanvasText")) SetText(t->GetComponent<Text>(), "");
    resultPanel = Element(scene, "dailyResult", card, {0.5f, 0.5f}, {0, -45}, {800, 60});
    Text* line =
        Label(scene, "dailyResultText", resultPanel, {0.5f, 0.5f}, {0, 0}, {800, 60}, "", 44, kInk);
    for (const char* coins : {"levelCoinsIcon", "levelCoins"})
        if (GameObject* g = scene.Find(coins))
            if (auto* rect = g->GetComponent<UIRect>()) rect->anchoredPosition.y = -125;
    resultPanel->SetActive(false);
    if (auto* next = scene.Find("NextButtonLabel")) SetText(next->GetComponent<Text>(), nextLabel);
    return line;
}

}  // namespace

void BuildDailyRun(Scene& scene, const daily::DailyBoard& board, GameManager& gm) {
    auto* run = scene.CreateObject(DailyRun::kClassName)->AddComponent<DailyRun>();
    run->date = daily::DateKey(board.date);
    run->number = board.number;
    run->minimumMoves = board.minimumMoves;
    GameObject* panel = nullptr;
    run->resultText =
        OffTableCard(scene, gm, "Daily #" + std::to_string(board.number), "Home", panel);
    run->resultPanel = panel;
    // The doubled coins lead to the table's next level; a daily shares its result instead.
    if (GameObject* doubled = scene.Find("DoubleCoinsButton")) doubled->SetActive(false);
    GameObject* card = scene.Find("levelCompleteCanvasCard");
    if (!card) return;
    MakeButton(scene, "ShareButton", card, {0.5f, 0}, {-200, 120}, {360, 140},
               art::sprite::kButtonBlue, "Share", 52)
        ->BindAction(run, "Share");
    // A copy to the clipboard says so just under the Share button, below the card (a share
    // sheet answers for itself).
    GameObject* copied = Element(scene, "copiedNotice", card, {0.5f, 0}, {-200, -70}, {300, 80});
    Picture(copied, art::sprite::kPanelDark, kWhite, 30);
    Label(scene, "copiedNoticeText", copied, {0.5f, 0.5f}, {0, 0}, {300, 80}, "Copied", 44);
    copied->SetActive(false);
    run->copiedNotice = copied;
}

void BuildSharedRun(Scene& scene, const sharing::SharedBoard& board, GameManager& gm) {
    auto* run = scene.CreateObject(SharedRun::kClassName)->AddComponent<SharedRun>();
    run->code = board.code;
    run->maker = board.maker;
    run->minimumMoves = board.minimumMoves;
    run->fromEditor = board.fromEditor;
    GameObject* panel = nullptr;
    // The card's rating line names the maker ("Made by Ada · 5 moves"), under a plain title.
    run->resultText = OffTableCard(scene, gm, board.fromEditor ? "Your board" : "Shared board",
                                   board.fromEditor ? "Edit" : "Home", panel);
    run->resultPanel = panel;
    // The doubled coins lead to the table's next level.
    if (GameObject* doubled = scene.Find("DoubleCoinsButton")) doubled->SetActive(false);
}

}  // namespace offramp::game
