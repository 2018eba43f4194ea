// The board editor scene's one component: the player's gestures on the board, the picture of the
// board, the running verdict, and the Try and Share buttons.
//
// Gestures, on the board between the HUD bands: a tap on an empty road places the palette's
// piece; a tap on a vehicle turns it to its next route; a press held on a vehicle or a hurdle
// removes it; a drag moves a vehicle. Each edit redraws what it changed and restarts the check
// (board_verdict.h), which runs in slices of every frame, so no frame waits for the solver.
// The board is kept for the session: a Try and the way back find it as it was.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/editor/board_draft.h"
#include "game/editor/board_picture.h"
#include "game/editor/board_verdict.h"
#include "platform/core/math.h"
#include "platform/runtime/game_object.h"

namespace offramp {
class Camera;
class Text;
}  // namespace offramp

namespace offramp::game {

class BoardEditor : public Component {
    OFFRAMP_CLASS(BoardEditor)
   public:
    static inline Ref<BoardEditor> Instance;
    // The check's share of one frame, in seconds of the wall clock (a slower device does less a
    // frame): a phone's frame is 16 ms and drawing needs most of it. Short, too, because a
    // browser that throttles the page pauses it for tens of milliseconds at a time, and the
    // longer a slice, the likelier a pause lands in it.
    static constexpr double kCheckSlice = 0.002;
    // A press held this long on a vehicle or a hurdle removes it.
    static constexpr float kLongPress = 0.6f;

    Ref<Camera> camera;
    Ref<GameObject> boardParent;
    Ref<Text> status;  // the verdict
    Ref<Text> hint;    // why the last edit was refused, or what to do next
    Ref<GameObject> culpritMark;
    std::vector<Ref<GameObject>> pieceMarks;     // one per palette button: the chosen one shows
    std::vector<Ref<GameObject>> templateMarks;  // one per template button
    Ref<GameObject> sharePanel;
    Ref<Text> shareCode;
    Ref<Text> shareLink;
    Ref<GameObject> copiedNotice;  // "Copied", after a copy to the clipboard
    Ref<GameObject> loadingScreen;
    // Mirrors of the verdict, for the state dump.
    std::string verdict = "empty";  // empty, checking, clear, impossible
    int minimumMoves = 0;
    std::string culprit;  // "car03", "Hurdle1" or ""
    int cars = 0;
    std::string code;  // the last shared code
    // The longest a frame's slice of the check took, the longest an edit took (the redraw, the
    // check's restart and the verdict shown), and the longest its redraw alone took
    // (milliseconds of the wall clock), for the frame budget the browser test holds them to.
    double longestCheckMs = 0;
    double longestEditMs = 0;
    double longestRedrawMs = 0;
    int edits = 0;  // edits made, and those whose redraw and restart took over 16 ms
    int editsOver16 = 0;
    int redrawBuilt = 0;  // the parts of the picture the last redraw built (board_picture.h)
    std::string longestCheckStage;  // the step of the longest slice: load, sweeps, solve, rules
    int checkSlices = 0;            // slices run, and those that took more than 16 ms
    int checkSlicesOver16 = 0;

    static void Reflect(ClassBuilder<BoardEditor>& c);
    void Awake() override;
    void Start() override;
    void Update() override;

    // Palette: the piece a tap on an empty road places (0 car, 1 truck, 2 ambulance,
    // 3 bulldozer, 4 hurdle).
    void Pick(int piece);
    // Starts again on a template's empty roads.
    void UseTemplate(int index);
    // Plays the board (its minimum plus two moves) in the gameplay scene.
    void Try();
    // The board's code and link to the share sheet (or the clipboard), shown on a panel.
    void Share();
    void CloseShare();
    // Back to the map.
    void Back();

    // The board's cell under a screen point (reference pixels), or nullopt off the board.
    std::optional<level::Cell> CellAt(Vec2 screen) const;

   private:
    void Redraw();
    void ShowVerdict();
    void Edited();
    // The code of the board when it can be cleared; otherwise nothing, with the reason shown.
    std::optional<std::string> ClearedBoardCode();

    bool pressed_ = false;
    bool dragging_ = false;
    Vec2 pressAt_;
    float pressTime_ = 0;
    level::Cell pressCell_;
    int pressCar_ = -1;
    int pressHurdle_ = -1;
    editor::Piece piece_ = editor::Piece::Car;
    editor::BoardVerdictJob job_;
    editor::BoardPicture picture_;
};

// The board being made, kept for the session (across a Try and the map).
editor::BoardDraft& EditorDraft();

}  // namespace offramp::game
