// Shared boards in the two scenes: the gameplay scene's shared mode, and the map's "Made" panel
// that opens a pasted code, a link the page was opened with, or a board of the list.
//
// Opening a board checks it first (shared_board.h): a code that does not read, or a board that
// breaks a rule, leaves everything as it was and shows its line on the panel. A board that opens
// is recorded in the "Made" list and played in the gameplay scene as the scene's only layout,
// beside the table (OffTableRun): no life spent, no ad, no table progress; its card rates the
// moves against the board's minimum and names its maker.
#pragma once

#include <string>
#include <vector>

#include "game/play/off_table_run.h"
#include "platform/runtime/game_object.h"

namespace offramp {
class InputField;
class Text;
}  // namespace offramp

namespace offramp::game {

// The gameplay scene's shared mode; its presence is what makes the level a shared board.
class SharedRun : public Component, public OffTableRun {
    OFFRAMP_CLASS(SharedRun)
   public:
    static inline Ref<SharedRun> Instance;
    static SharedRun* Live() { return Instance.get(); }

    std::string code;
    std::string maker;
    int minimumMoves = 0;
    int movesUsed = 0;
    int stars = 0;
    bool passed = false;
    // Tried from the editor: the way on leads back to it instead of the map.
    bool fromEditor = false;
    Ref<GameObject> resultPanel;
    Ref<Text> resultText;  // "Minimum 5  ·  best 6", under the card's stars and moves

    static void Reflect(ClassBuilder<SharedRun>& c);
    void Awake() override;

    // "Made by Ada" ("Your board" for a try of one's own).
    std::string HudTitle() const override;
    // Stores the best in the "Made" list and fills the card's line.
    void Passed(int moves, int rating) override;
    // The editor after a try, else the map.
    void GoOn() override;
};

// Opens the board a code or link carries in the gameplay scene: recorded in the "Made" list
// (unless `fromEditor`) and made the scene's board; false with the line to show in `error`,
// changing nothing, when it cannot be played.
bool OpenSharedBoard(const std::string& codeOrLink, bool fromEditor, std::string& error);

// The link the page was opened with (its fragment), kept until the map takes it.
void SetPendingLink(const std::string& link);
std::string TakePendingLink();

// The map's "Made" panel: the boards opened, newest first, with the best of each, a field to
// paste a code or link into, and the line that says why a code did not open.
class MadePanel : public Component {
    OFFRAMP_CLASS(MadePanel)
   public:
    Ref<GameObject> panel;
    Ref<InputField> codeField;
    Ref<Text> message;
    // One row per list entry (kMadeSlots of them), hidden past the list's end.
    std::vector<Ref<Text>> rows;
    Ref<GameObject> loadingScreen;
    int listed = 0;

    static void Reflect(ClassBuilder<MadePanel>& c);
    // Fills the list.
    void Start() override;
    // Opens a link the page was given (at its start, or later in the same tab).
    void Update() override;
    void Show();
    void Hide();
    // The "Open" button: the field's code or link.
    void OpenCode();
    // A row of the list (0 = newest).
    void OpenEntry(int row);
    // The map's "Make" button: the board editor, behind the loading screen.
    void OpenEditor();

   private:
    void Open(const std::string& codeOrLink);
    void Refresh();
};

}  // namespace offramp::game
