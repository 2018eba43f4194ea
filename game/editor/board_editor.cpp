// The board editor's component (board_editor.h): gestures, the board's picture, the verdict
// and the Try and Share buttons.
#include "game/editor/board_editor.h"

#include <algorithm>
#include <cmath>

#include "game/level/board_framing.h"
#include "game/level/level_builder.h"
#include "game/level/level_routes.h"
#include "game/level/share_code.h"
#include "game/play/share.h"
#include "game/play/show.h"
#include "game/sharing/shared_play.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui.h"

namespace offramp::game {

using editor::BoardVerdict;
using level::Cell;

namespace {

// Turns presses on the screen into edits of the one session-wide draft and keeps the picture and
// the verdict in step with it. Update runs a slice of the check, then follows a press from button
// down to release and calls the draft's Place, Turn, Move or a removal. A successful edit ends in
// Edited, which redraws, restarts the check and shows its state. Try and Share both go through
// ClearedBoardCode, which gives a code only once the check has finished and found the board
// clearable.
constexpr int kMenuScene = 1;
// The leaderboard's name, which a shared board carries as its maker's.
constexpr const char* kUserNameKey = "UserName";

}  // namespace

// Built on first use with the first template. It belongs to no component, so loading another scene
// does not end it.
editor::BoardDraft& EditorDraft() {
    static editor::BoardDraft draft;
    return draft;
}

void BoardEditor::Reflect(ClassBuilder<BoardEditor>& c) {
    c.Instance(&BoardEditor::Instance);
    c.Field("camera", &BoardEditor::camera);
    c.Field("status", &BoardEditor::status);
    c.Field("hint", &BoardEditor::hint);
    c.Field("culpritMark", &BoardEditor::culpritMark);
    c.Field("sharePanel", &BoardEditor::sharePanel);
    c.Field("verdict", &BoardEditor::verdict);
    c.Field("minimumMoves", &BoardEditor::minimumMoves);
    c.Field("culprit", &BoardEditor::culprit);
    c.Field("cars", &BoardEditor::cars);
    c.Field("code", &BoardEditor::code);
    c.Field("longestCheckMs", &BoardEditor::longestCheckMs);
    c.Field("longestEditMs", &BoardEditor::longestEditMs);
    c.Field("longestRedrawMs", &BoardEditor::longestRedrawMs);
    c.Field("edits", &BoardEditor::edits);
    c.Field("editsOver16", &BoardEditor::editsOver16);
    c.Field("redrawBuilt", &BoardEditor::redrawBuilt);
    c.Field("longestCheckStage", &BoardEditor::longestCheckStage);
    c.Field("checkSlices", &BoardEditor::checkSlices);
    c.Field("checkSlicesOver16", &BoardEditor::checkSlicesOver16);
    c.Action("Pick", &BoardEditor::Pick);
    c.Action("UseTemplate", &BoardEditor::UseTemplate);
    c.Action("Try", &BoardEditor::Try);
    c.Action("Share", &BoardEditor::Share);
    c.Action("CloseShare", &BoardEditor::CloseShare);
    c.Action("Back", &BoardEditor::Back);
}

void BoardEditor::Awake() {
    ClaimInstance(Instance, this);
}

// Edited draws whatever the draft already holds and starts its check, so this first call counts in
// edits although the player has changed nothing.
void BoardEditor::Start() {
    Pick(int(piece_));
    Edited();
}

// [SECTION] Gestures

std::optional<Cell> BoardEditor::CellAt(Vec2 screen) const {
    if (!camera) return std::nullopt;
    const Ray ray = camera->ScreenPointToRay(screen);
    // A ray that is level or points upward never meets the ground ahead of it, and a slope near
    // zero would make the division below blow up.
    if (ray.direction.y > -1e-4f) return std::nullopt;
    // The ground is the plane y = 0: from a height of 10 with a direction y of -0.5, t is 20.
    const float t = -ray.origin.y / ray.direction.y;
    const Vec3 ground = ray.origin + ray.direction * t;
    const level::LevelFile f = EditorDraft().File();
    const Vec3 origin = level::CellCenter(f, {0, 0});
    // Cells are one unit wide and origin is the centre of the first, so adding a half before the
    // floor picks the nearest centre: 1.4 gives 1 and 1.6 gives 2. Floor also sends -0.8 to -1,
    // off the board, where a plain cast would give 0.
    const Cell c{int(std::floor(ground.x - origin.x + 0.5f)),
                 int(std::floor(ground.z - origin.z + 0.5f))};
    if (!f.OnBoard(c)) return std::nullopt;
    return c;
}

void BoardEditor::Update() {
    if (!job_.done()) {
        const double started = SteadyMs();
        // Read before the step, which may move the job on to another stage, so that the time is
        // booked to the stage the slice began in.
        const char* stage = job_.stage();
        job_.Step(kCheckSlice);
        ++checkSlices;
        if (SteadyMs() - started > 16) ++checkSlicesOver16;
        if (SteadyMs() - started > longestCheckMs) {
            longestCheckMs = SteadyMs() - started;
            longestCheckStage = stage;
        }
        if (job_.done()) ShowVerdict();
    }
    // Comes after the check's slice, so the check goes on while the open panel holds back
    // gestures.
    if (sharePanel && sharePanel->activeSelf()) return;
    editor::BoardDraft& draft = EditorDraft();
    const Vec2 at = Input::mousePosition();
    // Presses on the HUD bands belong to its buttons.
    const bool onBoard =
        at.y > level::kHudBottomBand && at.y < float(Screen::height()) - level::kHudTopBand;
    std::string why;
    if (Input::GetMouseButtonDown(0) && onBoard) {
        const std::optional<Cell> cell = CellAt(at);
        // A press that misses the board leaves pressed_ false, so its later movement and release
        // do nothing.
        pressed_ = cell.has_value();
        dragging_ = false;
        if (cell) {
            pressAt_ = at;
            pressTime_ = Time::realtimeSinceStartup();
            pressCell_ = *cell;
            // What stood under the finger is fixed at the press; the release acts on these
            // indices, wherever the finger has gone since.
            pressCar_ = draft.CarAt(*cell);
            pressHurdle_ = draft.HurdleAt(*cell);
        }
        // A quick tap on a browser presses and lifts within one frame: it goes on below.
    }
    if (!pressed_) return;
    const std::optional<Cell> over = CellAt(at);
    if (Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) {
        // Only a vehicle can be dragged, and only once the finger reaches another cell. The flag
        // then stays set, so coming back to the first cell and letting go is a move, not a turn.
        if (pressCar_ >= 0 && over && !(*over == pressCell_)) dragging_ = true;
        if (dragging_ && over) {
            // The vehicle follows the finger from cell to cell.
            if (GameObject* vehicle = picture_.Vehicle(pressCar_))
                vehicle->transform()->SetLocalPosition(level::CellCenter(draft.File(), *over));
        }
        const bool held = Time::realtimeSinceStartup() - pressTime_ >= kLongPress;
        if (!dragging_ && held && (pressCar_ >= 0 || pressHurdle_ >= 0)) {
            // Ends the gesture, or the release to come would act on an index that is now stale or
            // place a piece on the emptied cell.
            pressed_ = false;
            if (pressCar_ >= 0)
                draft.RemoveCar(pressCar_);
            else
                draft.RemoveHurdle(pressHurdle_);
            SetText(hint, "Removed.");
            Edited();
        }
        return;
    }
    if (!Input::GetMouseButtonUp(0)) return;
    pressed_ = false;
    bool changed = false;
    if (dragging_) {
        // Off the board the draft is not asked at all, and the reason is given on the next line.
        changed = over && draft.Move(pressCar_, *over, why);
        if (!over) why = "Drop it on the board.";
        if (!changed) Redraw();  // back where it stood
    } else if (pressCar_ >= 0) {
        changed = draft.Turn(pressCar_, why);
    } else if (pressHurdle_ >= 0) {
        why = "Hold a hurdle to remove it.";
    } else {
        changed = draft.Place(pressCell_, piece_, why);
    }
    // The hint is cleared on success rather than set to why, which may still hold the reason of a
    // combo tried on the way.
    SetText(hint, changed ? "" : why);
    if (changed) Edited();
}

// [SECTION] The board and its verdict

void BoardEditor::Edited() {
    const double started = SteadyMs();
    Redraw();
    longestRedrawMs = std::max(longestRedrawMs, SteadyMs() - started);
    // Must come before ShowVerdict, which would otherwise show the previous board's result for the
    // new one.
    job_.Start(EditorDraft().File());
    const double took = SteadyMs() - started;
    longestEditMs = std::max(longestEditMs, took);
    ++edits;
    if (took > 16) ++editsOver16;
    ShowVerdict();
}

void BoardEditor::Redraw() {
    const level::LevelFile f = EditorDraft().File();
    cars = int(f.cars.size());
    picture_.Show(*gameObject()->scene(), f, boardParent.get());
    redrawBuilt = picture_.lastBuilt();
    // Framed anew at each redraw because templates differ in size.
    if (camera) {
        const level::BoardView view = level::FrameBoard(f.width, f.height);
        camera->orthographicSize = view.orthographicSize;
        camera->transform()->SetPosition(level::BoardCameraPosition(view));
    }
    for (size_t i = 0; i < templateMarks.size(); ++i)
        Show(templateMarks[i], int(i) == EditorDraft().templateIndex());
}

void BoardEditor::ShowVerdict() {
    const BoardVerdict& v = job_.verdict();
    static const char* const kStates[] = {"empty", "checking", "clear", "impossible"};
    // Indexed by the state's numeric value, so the names must stay in the order of the State enum.
    verdict = kStates[int(v.state)];
    minimumMoves = v.state == BoardVerdict::State::Clear ? v.minimumMoves : 0;
    culprit.clear();
    SetText(status, v.line);
    if (status)
        status->color = v.state == BoardVerdict::State::Impossible ? Color{1, 0.55f, 0.5f, 1}
                        : v.state == BoardVerdict::State::Clear    ? Color{0.6f, 1, 0.6f, 1}
                                                                   : Color{1, 1, 1, 1};
    // Hidden before the early returns below, so a mark from an older verdict never stays on the
    // board.
    Show(culpritMark, false);
    if (v.state != BoardVerdict::State::Impossible || !culpritMark) return;
    const level::LevelFile f = EditorDraft().File();
    Vec3 at;
    if (v.culpritCar >= 0 && v.culpritCar < int(f.cars.size())) {
        // The id comes from the list position, so index 2 reads car03, the same name the picture
        // gives that vehicle.
        culprit = f.cars[size_t(v.culpritCar)].id;
        at = level::ParkedPosition(f, f.cars[size_t(v.culpritCar)]);
    } else if (v.culpritHurdle >= 0 && v.culpritHurdle < EditorDraft().hurdleCount()) {
        culprit = "Hurdle" + std::to_string(v.culpritHurdle + 1);
        at = level::CellCenter(f, EditorDraft().hurdleCell(v.culpritHurdle));
    } else {
        return;
    }
    // Lifted slightly above the ground plane at y = 0 so that the two surfaces do not coincide.
    culpritMark->transform()->SetPosition({at.x, 0.03f, at.z});
    Show(culpritMark, true);
}

// [SECTION] Buttons

void BoardEditor::Pick(int piece) {
    // Checked before the cast, with Hurdle as the last piece, so piece_ always holds a value of
    // the enum.
    if (piece < 0 || piece > int(editor::Piece::Hurdle)) return;
    piece_ = editor::Piece(piece);
    for (size_t i = 0; i < pieceMarks.size(); ++i) Show(pieceMarks[i], int(i) == piece);
}

void BoardEditor::UseTemplate(int index) {
    EditorDraft().UseTemplate(index);
    SetText(hint, "");
    Edited();
}

std::optional<std::string> BoardEditor::ClearedBoardCode() {
    // Each edit restarts the job, so a finished, clear verdict speaks for the draft as it stands.
    // Its minimum goes into File, which sets the move counts the code is made from: a minimum of 7
    // gives 9 moves.
    if (!job_.done() || job_.verdict().state != BoardVerdict::State::Clear) {
        SetText(hint, "Make a board that can be cleared first.");
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> made =
        level::EncodeShareCode(EditorDraft().File(job_.verdict().minimumMoves),
                               PrefStore::Current().GetString(kUserNameKey, ""), error);
    if (!made) SetText(hint, error);
    return made;
}

void BoardEditor::Try() {
    const std::optional<std::string> made = ClearedBoardCode();
    if (!made) return;
    std::string error;
    // Play starts from the same kind of code that Share hands out. The loading screen waits for
    // success, so a refusal leaves the editor in view with the reason.
    if (!OpenSharedBoard(*made, true, error)) {
        SetText(hint, error);
        return;
    }
    Show(loadingScreen, true);
}

void BoardEditor::Share() {
    const std::optional<std::string> made = ClearedBoardCode();
    if (!made) return;
    code = *made;
    const std::string link = level::ShareLink(GameLink(), code);
    SetText(shareCode, code);
    SetText(shareLink, link);
    Show(sharePanel, true);
    // The callback gets its own copy of the code, so what it logs does not depend on the code
    // field, which the next Share overwrites.
    ShareWithNotice("A board I made in Offramp, " + std::to_string(job_.verdict().minimumMoves) +
                        " moves at best: " + link,
                    *this, copiedNotice, [made = code](Handover handover) {
                        Log::Info(std::string("Editor: ") + HandoverName(handover) + " " + made);
                    });
}

void BoardEditor::CloseShare() {
    Show(sharePanel, false);
}

void BoardEditor::Back() {
    // Shown first because the load is asynchronous and this scene stays up until it is done.
    Show(loadingScreen, true);
    SceneManager::LoadSceneAsync(kMenuScene);
}

}  // namespace offramp::game
