// The board in words (board_words.h): car and control descriptions, the announcer and the
// page's mirror of the open panel.
#include "game/access/board_words.h"

#include <algorithm>
#include <cctype>

#include "game/access/keyboard_play.h"
#include "game/cars/palettes.h"
#include "game/cars/replace_car.h"
#include "game/cars/waypoint_manager.h"
#include "game/play/game_manager.h"
#include "game/play/level_data.h"
#include "platform/anim/animator.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_input.h"

namespace offramp::game {

namespace {

// How many of the last lines the mirror shows; the live region reads the newest.
constexpr size_t kShownLines = 5;
// Say drops the oldest line past this many, so a long scene does not grow the account. Keep it at
// or above kShownLines, or the mirror's window can never fill.
constexpr size_t kKeptLines = 50;

// Changes the first byte alone. The cast matters: toupper is undefined for a negative char, which
// a non-ASCII byte can be.
std::string Capitalised(std::string s) {
    if (!s.empty()) s[0] = char(std::toupper(static_cast<unsigned char>(s[0])));
    return s;
}

const char* RouteWords(int turn) {
    switch (turn) {
        case ReplaceCar::kUTurnRight:
            return "U-turn to the right";
        case ReplaceCar::kUTurnLeft:
            return "U-turn to the left";
        case ReplaceCar::kLeft:
            return "turns left";
        case ReplaceCar::kRight:
            return "turns right";
        default:
            return "goes straight";
    }
}

// An ordinary car's paint is looked for on the first child of `temp`, then on `temp` itself. A
// special car skips the child and uses `temp`'s own renderer. Null means no colour can be named.
MeshRenderer* PaintedPart(const ReplaceCar& paint) {
    if (!paint.temp) return nullptr;
    if (!paint.isSpecialCar)
        if (Transform* part = paint.temp->transform()->GetChild(0))
            if (auto* r = part->gameObject()->GetComponent<MeshRenderer>()) return r;
    return paint.temp->GetComponent<MeshRenderer>();
}

// A car without a WaypointManager counts as on the board for as long as it is active; a null
// reference counts as gone.
bool StillOnBoard(const Ref<GameObject>& car) {
    if (!car || !car->activeInHierarchy()) return false;
    auto* wm = car->GetComponent<WaypointManager>();
    return !wm || !wm->carCollected;
}

// The text starts with a space because callers append it to a finished sentence: "Red car left." +
// " 1 move left.". With no current level entry it is empty and the sentence stands alone.
std::string MovesLeft() {
    GameManager* gm = GameManager::Instance.get();
    LevelInfo* e = gm ? gm->CurrentEntry() : nullptr;
    if (!e) return "";
    const int n = e->currentMission;
    if (n <= 0) return " No moves left.";
    return " " + std::to_string(n) + (n == 1 ? " move left." : " moves left.");
}

// Rich-text tags out: a screen reader would spell them.
std::string PlainText(const std::string& s) {
    std::string out;
    bool inTag = false;
    for (char c : s) {
        if (c == '<') inTag = true;
        // Tested between the two tag checks so that both '<' and its '>' are dropped: "<b>Out
        // of\nMoves</b>" gives "Out of Moves".
        if (!inTag) out += c == '\n' ? ' ' : c;
        if (c == '>') inTag = false;
    }
    return out;
}

// The upper edge of the box, as y grows upward on screen. An object without a UIRect counts as 0.
float Top(GameObject* g) {
    auto* r = g->GetComponent<UIRect>();
    if (!r) return 0;
    UIRect::Box b = r->ScreenBox();
    return b.y + b.h;
}

// The panel's title: its highest label.
std::string PanelTitle(GameObject* panel) {
    const Text* best = nullptr;
    // Starts below any real screen position, so the first label with text is taken. Of labels
    // equally high, the first one found stays.
    float bestTop = -1e9f;
    for (Text* t : panel->GetComponentsInChildren<Text>())
        if (!t->text.empty() && Top(t->gameObject()) > bestTop) {
            bestTop = Top(t->gameObject());
            best = t;
        }
    return best ? PlainText(best->text) : "";
}

KeyboardPlay* SceneKeyboard() {
    Scene* s = Engine::Current().activeScene();
    GameObject* g = s ? s->Find(KeyboardPlay::kClassName) : nullptr;
    return g ? g->GetComponent<KeyboardPlay>() : nullptr;
}

// The parked cars in reading order: top row first, left to right.
std::vector<GameObject*> CarsInReadingOrder() {
    std::vector<GameObject*> cars = KeyboardPlay::ParkedCars();
    Camera* cam = Camera::main();
    // Without a camera there are no screen positions, so the cars keep the order of the level's
    // list.
    if (!cam) return cars;
    std::stable_sort(cars.begin(), cars.end(), [cam](GameObject* a, GameObject* b) {
        Vec3 pa = cam->WorldToScreenPoint(a->transform()->position());
        Vec3 pb = cam->WorldToScreenPoint(b->transform()->position());
        // Cars up to 60 apart in height count as one row: heights 500 and 450 are ordered by x,
        // while 500 and 430 put the higher car first.
        if (std::abs(pa.y - pb.y) > 60) return pa.y > pb.y;
        return pa.x < pb.x;
    });
    return cars;
}

}  // namespace

std::string CarWords::Name() const {
    // The space is added only with a colour, so the capital falls on a letter either way: "red"
    // and "car" give "Red car", no colour gives "Car".
    return Capitalised((colour.empty() ? "" : colour + " ") + kind);
}

std::string CarWords::Sentence() const {
    return Name() + ", " + route + ", " + status;
}

// Works for null too: the result then has no colour or status, and Name() still gives "Car", which
// the announcer relies on when a car's object is gone.
CarWords DescribeCar(GameObject* car) {
    CarWords w;
    w.kind = "car";
    w.route = "goes straight";
    if (!car) return w;
    if (auto* paint = car->GetComponentInChildren<ReplaceCar>(true)) {
        if (MeshRenderer* r = PaintedPart(*paint)) w.colour = ColourNameOf(r->material.color);
        if (paint->isSpecialCar && paint->temp)
            if (auto* r = paint->temp->GetComponent<MeshRenderer>()) {
                // A special car is named by its mesh, with underscores read as spaces: a mesh
                // "fire_truck" would give "fire truck".
                w.kind = r->mesh;
                std::replace(w.kind.begin(), w.kind.end(), '_', ' ');
            }
        w.route = RouteWords(paint->turn);
    }
    // The car itself and cars that have left do not count. With itself, one departed car and two
    // present ones in carsList, the status is "blocked by 2 cars".
    int blockers = 0;
    if (auto* wm = car->GetComponent<WaypointManager>())
        for (const Ref<GameObject>& other : wm->carsList)
            if (other.get() != car && StillOnBoard(other)) ++blockers;
    w.status = blockers == 0
                   ? "free"
                   : "blocked by " + std::to_string(blockers) + (blockers == 1 ? " car" : " cars");
    return w;
}

std::string ControlLabel(GameObject* control) {
    for (Text* t : control->GetComponentsInChildren<Text>())
        if (!t->text.empty()) return PlainText(t->text);
    // Icon buttons: what the picture means.
    static const std::pair<const char*, const char*> icons[] = {
        {"setting", "Pause"},    {"hint", "Hint"},         {"flying", "Flying car"},
        {"Home", "Home"},        {"Replay", "Replay"},     {"Close", "Close"},
        {"Cancel", "Cancel"},    {"sound", "Sound"},       {"leaderboard", "Leaderboard"},
        {"gift", "Daily prize"}, {"daily", "Daily puzzle"}};
    // The first part found in the name wins, and case matters, so the table's order decides for a
    // name holding two parts. A name matching none is returned unchanged.
    for (const auto& [part, words] : icons)
        if (control->name.find(part) != std::string::npos) return words;
    return control->name;
}

void BoardAnnouncer::Reflect(ClassBuilder<BoardAnnouncer>& c) {
    c.Field("said", &BoardAnnouncer::said);
    c.Field("count", &BoardAnnouncer::count);
    c.Field("account", &BoardAnnouncer::account);
}

// `count` keeps rising when old lines are dropped, so it is always the number of the newest line.
// MirrorView works back from it.
void BoardAnnouncer::Say(const std::string& line) {
    said.push_back(line);
    ++count;
    if (said.size() > kKeptLines) said.erase(said.begin());
}

void BoardAnnouncer::LateUpdate() {
    // The cars are listed on the first frame rather than at creation, and those already gone are
    // left out, so they are never announced as leaving.
    if (!started_) {
        started_ = true;
        if (LevelData* layout = LevelData::Instance.get())
            for (const Ref<GameObject>& car : layout->levelCars)
                if (StillOnBoard(car)) cars_.push_back({car});
    }
    for (Seen& s : cars_) {
        // `gone` is never reset, so a car is reported as leaving once.
        if (s.gone) continue;
        auto* wm = s.car ? s.car->GetComponent<WaypointManager>() : nullptr;
        if (!StillOnBoard(s.car)) {
            s.gone = true;
            Say(DescribeCar(s.car.get()).Name() + " left." + MovesLeft());
        } else if (wm && wm->isReturning != s.returning) {
            // Stored on both changes but spoken only when the return begins. Clearing it when the
            // car is back lets a second crash be announced.
            s.returning = wm->isReturning;
            if (s.returning) Say(DescribeCar(s.car.get()).Name() + " crashed." + MovesLeft());
        }
    }
    GameObject* panel = UIInput::OpenPanel();
    // Closing a panel is remembered without a line, so opening the same panel again is announced
    // again.
    if (panel != panel_.get()) {
        panel_ = Ref(panel);
        if (panel)
            if (std::string title = PanelTitle(panel); !title.empty()) Say(title);
    }
    KeyboardPlay* keys = SceneKeyboard();
    GameObject* focus = keys ? keys->focusedCar.get() : nullptr;
    // Compared after the cars and the panel, so when several things happen in one frame the
    // focused car's words are the newest line.
    if (focus != focus_.get()) {
        focus_ = Ref(focus);
        if (focus) Say(DescribeCar(focus).Sentence());
    }
}

Json MirrorView() {
    Json view = Json::object();
    GameObject* panel = UIInput::OpenPanel();
    view["panel"] = panel ? Json(panel->name) : Json(nullptr);
    view["title"] = panel ? Json(PanelTitle(panel)) : Json(nullptr);
    Json controls = Json::array();
    for (GameObject* g : UIInput::FocusableControls())
        controls.push_back(Json{{"id", g->name}, {"label", ControlLabel(g)}});
    view["controls"] = controls;
    Json cars = Json::array();
    // Under an open panel the list stays empty, matching MirrorPress, which then refuses cars.
    if (!panel)
        for (GameObject* car : CarsInReadingOrder())
            cars.push_back(Json{{"id", car->name}, {"words", DescribeCar(car).Sentence()}});
    view["cars"] = cars;
    KeyboardPlay* keys = SceneKeyboard();
    view["car"] = keys && keys->focusedCar ? Json(keys->focusedCar->name) : Json(nullptr);
    Json said = Json::array();
    Scene* s = Engine::Current().activeScene();
    GameObject* a = s ? s->Find(BoardAnnouncer::kClassName) : nullptr;
    if (auto* announcer = a ? a->GetComponent<BoardAnnouncer>() : nullptr) {
        // Line numbers are rebuilt from `count`: with 60 lines said and 50 kept, `from` is 45 and
        // the five shown are numbered 56 to 60.
        const size_t n = announcer->said.size(), from = n > kShownLines ? n - kShownLines : 0;
        for (size_t i = from; i < n; ++i)
            said.push_back(
                Json{{"n", announcer->count - int(n - i) + 1}, {"text", announcer->said[i]}});
    }
    view["said"] = said;
    view["account"] = a ? a->GetComponent<BoardAnnouncer>()->account : 0;
    return view;
}

bool MirrorPress(const std::string& id) {
    for (GameObject* g : UIInput::FocusableControls())
        if (g->name == id) {
            // A button's own Click result is passed on, so a matching id can still return false.
            if (auto* b = g->GetComponent<Button>()) return b->Click();
            if (auto* f = g->GetComponent<InputField>()) {
                UIInput::Focus(f);
                return true;
            }
        }
    if (UIInput::OpenPanel()) return false;
    for (GameObject* car : KeyboardPlay::ParkedCars())
        if (car->name == id) {
            // The focus moves before the tap. Once the car drives off, KeyboardPlay::LateUpdate
            // hands the focus to the nearest parked car.
            if (KeyboardPlay* keys = SceneKeyboard()) keys->focusedCar = Ref(car);
            Engine::Current().TapObject(car);
            return true;
        }
    return false;
}

// Needs a parked car but does not look for an open panel, under which the ring stays hidden. A
// changed focus is spoken by the announcer's next LateUpdate.
bool MirrorFocus(const std::string& id) {
    KeyboardPlay* keys = SceneKeyboard();
    if (!keys) return false;
    for (GameObject* car : KeyboardPlay::ParkedCars())
        if (car->name == id) {
            keys->focusedCar = Ref(car);
            return true;
        }
    return false;
}

}  // namespace offramp::game
