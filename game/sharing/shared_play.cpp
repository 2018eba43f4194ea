// Shared boards in play (shared_play.h): the gameplay scene's shared run and the map's "Made"
// panel.
#include "game/sharing/shared_play.h"

#include "game/play/game_manager.h"
#include "game/play/show.h"
#include "game/sharing/shared_board.h"
#include "platform/core/log.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

// Build indices of the scenes this module opens (game/scenes sits above it).
constexpr int kGameplayScene = 2;
constexpr int kEditorScene = 3;

// Holds the link that waits for the map, empty when there is none. Being static, it can be filled
// before a MadePanel exists and survives scene loads.
std::string& PendingSlot() {
    static std::string pending;
    return pending;
}

std::string Stars(int n) {
    return std::to_string(n) + (n == 1 ? " star" : " stars");
}

}  // namespace

// [SECTION] SharedRun

void SharedRun::Reflect(ClassBuilder<SharedRun>& c) {
    c.Instance(&SharedRun::Instance);
    c.Field("code", &SharedRun::code);
    c.Field("maker", &SharedRun::maker);
    c.Field("minimumMoves", &SharedRun::minimumMoves);
    c.Field("movesUsed", &SharedRun::movesUsed);
    c.Field("stars", &SharedRun::stars);
    c.Field("passed", &SharedRun::passed);
    c.Field("fromEditor", &SharedRun::fromEditor);
    c.Field("resultPanel", &SharedRun::resultPanel);
    c.Field("resultText", &SharedRun::resultText);
    c.Action("GoOn", &SharedRun::GoOn);
}

void SharedRun::Awake() {
    ClaimInstance(Instance, this);
}

// The editor is asked about first, so a board being tried from there shows as the player's own
// even when it carries a maker's name.
std::string SharedRun::HudTitle() const {
    if (fromEditor) return "Your board";
    return maker.empty() ? "Shared board" : "Made by " + maker;
}

// Only the first call counts. The flag is set before anything else, so a repeated call neither
// stores a result again nor changes the panel.
void SharedRun::Passed(int moves, int rating) {
    if (passed) return;
    passed = true;
    movesUsed = moves;
    stars = rating;
    // A board tried from the editor was never entered in the list, so recording it would only log
    // a warning.
    if (!fromEditor) sharing::RecordPassed(code, movesUsed, stars);
    // The two escaped bytes are a middle dot in UTF-8, giving "Minimum 12 · you: 14". Keep the
    // space after them: a hex digit there would be read as part of the escape.
    SetText(resultText, "Minimum " + std::to_string(minimumMoves) +
                            "  \xC2\xB7  you: " + std::to_string(movesUsed));
    Show(resultPanel, true);
    Log::Info("Shared board solved in " + std::to_string(movesUsed) + " moves (minimum " +
              std::to_string(minimumMoves) + ")");
}

// Leaves the result the way the player came: back to the editor for a board tried there, otherwise
// home through the GameManager. Without a manager the second way does nothing.
void SharedRun::GoOn() {
    if (fromEditor) {
        SceneManager::LoadSceneAsync(kEditorScene);
        return;
    }
    if (GameManager* gm = GameManager::Instance.get()) gm->GotoHome(1);
}

// Reads and checks the board before changing anything, so a refused code leaves the list, the
// active board and the current scene alone. True means the gameplay scene has been asked for.
bool OpenSharedBoard(const std::string& codeOrLink, bool fromEditor, std::string& error) {
    std::optional<sharing::SharedBoard> board = sharing::ReadSharedBoard(codeOrLink, error);
    if (!board) {
        Log::Warning("Shared board: " + error);
        return false;
    }
    // Has to come before the move below, which empties `board`.
    if (!fromEditor) sharing::RecordOpened(*board);
    auto active = std::make_shared<sharing::SharedBoard>(std::move(*board));
    active->fromEditor = fromEditor;
    Log::Info("Shared board by '" + active->maker + "' opens (minimum " +
              std::to_string(active->minimumMoves) + ")");
    // The active board is set before the scene is requested, so that it is in place when the
    // gameplay scene looks for it. It is handed over last because the log line above still reads
    // it.
    sharing::SetActiveShared(std::move(active));
    SceneManager::LoadSceneAsync(kGameplayScene);
    return true;
}

// There is room for one link: a second that arrives before the first is taken replaces it.
void SetPendingLink(const std::string& link) {
    PendingSlot() = link;
}

std::string TakePendingLink() {
    std::string link;
    // Swapping with an empty string takes the link and clears the slot in one step, so a link is
    // opened once and a failing one is not tried again on the next update.
    std::swap(link, PendingSlot());
    return link;
}

// [SECTION] MadePanel

void MadePanel::Reflect(ClassBuilder<MadePanel>& c) {
    c.Field("panel", &MadePanel::panel);
    c.Field("codeField", &MadePanel::codeField);
    c.Field("message", &MadePanel::message);
    c.Field("rows", &MadePanel::rows);
    c.Field("loadingScreen", &MadePanel::loadingScreen);
    c.Field("listed", &MadePanel::listed);
    c.Action("Show", &MadePanel::Show);
    c.Action("Hide", &MadePanel::Hide);
    c.Action("OpenCode", &MadePanel::OpenCode);
    c.Action("OpenEntry", &MadePanel::OpenEntry);
    c.Action("OpenEditor", &MadePanel::OpenEditor);
}

void MadePanel::Start() {
    Refresh();
}

// Looks for a waiting link on each update, not just at the start, so one that arrives while the
// map is already open is picked up too.
void MadePanel::Update() {
    if (PendingSlot().empty()) return;
    const std::string link = TakePendingLink();
    if (link.empty()) return;
    // A link opens its board straight from the map; one that cannot be played shows why on the
    // panel, over the map.
    Show();
    Open(link);
}

void MadePanel::Show() {
    Refresh();
    // The namespace is needed: inside the class, the member Show hides the free function of that
    // name.
    game::Show(panel, true);
}

void MadePanel::Hide() {
    game::Show(panel, false);
    // Clears the message so that an old error is not still there when the panel opens again.
    SetText(message, "");
}

void MadePanel::OpenCode() {
    Open(codeField ? codeField->text : std::string());
}

// `row` is a position in the newest-first list, the same numbering Refresh uses to fill the rows.
// The list is read again here, so the row is checked against what is stored now.
void MadePanel::OpenEntry(int row) {
    const std::vector<sharing::MadeEntry> list = sharing::MadeList();
    if (row < 0 || row >= int(list.size())) {
        Log::Warning("MadePanel.OpenEntry: there is no board " + std::to_string(row) +
                     " in the list (" + std::to_string(list.size()) + ")");
        return;
    }
    Open(list[size_t(row)].code);
}

void MadePanel::OpenEditor() {
    game::Show(loadingScreen, true);
    SceneManager::LoadSceneAsync(kEditorScene);
}

// The common end of pasted codes, list entries and links. On success the loading screen covers the
// map while the gameplay scene loads; on failure the panel stays and shows the reason.
void MadePanel::Open(const std::string& codeOrLink) {
    std::string error;
    if (OpenSharedBoard(codeOrLink, false, error)) {
        SetText(message, "");
        game::Show(loadingScreen, true);
        return;
    }
    SetText(message, error);
}

void MadePanel::Refresh() {
    const std::vector<sharing::MadeEntry> list = sharing::MadeList();
    // Counts the stored boards, not the rows shown: entries beyond the last row are counted but
    // not drawn.
    listed = int(list.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        Text* row = rows[i].get();
        if (!row) continue;
        // The text sits on a child of the row's object, so the parent is switched to show or hide
        // the whole row. With 3 boards, rows 0 to 2 show and the rest are hidden.
        row->gameObject()->transform()->parent()->gameObject()->SetActive(i < list.size());
        if (i >= list.size()) continue;
        const sharing::MadeEntry& e = list[i];
        // A board without a maker's name still gets a readable row, such as "Someone · best 14
        // moves, 3 stars".
        const std::string by = e.maker.empty() ? "Someone" : e.maker;
        row->text = by + "  \xC2\xB7  " +
                    (e.bestMoves > 0
                         ? "best " + std::to_string(e.bestMoves) + " moves, " + Stars(e.bestStars)
                         : std::string("not passed yet"));
    }
}

}  // namespace offramp::game
