// The daily puzzle in the two scenes: the map's Daily button and the gameplay scene's daily
// mode.
//
// The button opens the day's board (daily_board.h) in the gameplay scene. There the board is
// the scene's only layout and DailyRun marks the mode: the level start spends no life, shows
// no tutorial or introduction, and a pass stores the daily's result (daily_results.h) instead
// of the table's progress ("_ActiveLevel", "_CurrentUserLevel", the replay stage), shows the
// stars, moves and streak on the level-complete card and offers a Share button. A failure's
// retry replays the same board at once, with no life spent, and every way on leads back to
// the map, without an interstitial.
#pragma once

#include <string>

#include "game/play/off_table_run.h"
#include "platform/core/datetime.h"
#include "platform/runtime/game_object.h"

namespace offramp {
class Image;
class Text;
}  // namespace offramp

namespace offramp::game {

// The gameplay scene's daily mode; its presence is what makes the level a daily.
class DailyRun : public Component, public OffTableRun {
    OFFRAMP_CLASS(DailyRun)
   public:
    static inline Ref<DailyRun> Instance;
    // The live daily mode, or null.
    static DailyRun* Live() { return Instance.get(); }

    std::string date;      // DateKey of the board's day
    int number = 0;        // the puzzle's number
    int minimumMoves = 0;  // three stars
    int movesUsed = 0;     // of the pass
    bool passed = false;
    int stars = 0;   // of the pass
    int streak = 0;  // after the pass
    std::string shareText;
    // The level-complete card's daily lines.
    Ref<GameObject> resultPanel;
    Ref<Text> resultText;          // "Minimum 14 · streak 5", under the card's stars and moves
    Ref<GameObject> copiedNotice;  // "Copied", for a moment after a copy to the clipboard

    static void Reflect(ClassBuilder<DailyRun>& c);
    // Claims the instance.
    void Awake() override;

    // "Daily" and the date, for the HUD's level label.
    std::string HudTitle() const override;
    // The board was cleared in `moves` for `rating` stars (GameManager's movesUsed and
    // levelStars, which the card shows): stores the result, fills the card's daily line and
    // prepares the share text.
    void Passed(int moves, int rating) override;
    // Home: the map, without an interstitial.
    void GoOn() override;
    // The Share button: the share text to the clipboard (or the browser's share sheet), with
    // "Copied" shown after a copy.
    void Share();
};

// The map's Daily button: its caption tells whether today's daily is solved.
class DailyButton : public Component {
    OFFRAMP_CLASS(DailyButton)
   public:
    Ref<Text> detail;          // "New!", or today's best once it is solved
    Ref<GameObject> doneMark;  // the tick, shown once today's is solved
    Ref<GameObject> loadingScreen;
    Ref<Image> loadingBar;  // the loading screen's bar: how far the board's making has got
    bool solvedToday = false;

    static void Reflect(ClassBuilder<DailyButton>& c);
    // Reads today's result from the store.
    void Start() override;
    // Opens today's board in the gameplay scene, behind the loading screen while the board is
    // made (a slice of each frame, Time::workSliceSeconds, the bar filling as it goes); without a
    // board for today (a date before the first daily) the loading screen goes and the map
    // stays, with an error line in the log.
    void OpenDaily();

   private:
    Task MakeBoardAndOpen();
    bool opening_ = false;  // a board is being made: further taps wait for it
};

}  // namespace offramp::game
