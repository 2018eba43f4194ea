// DailyRun and the map's Daily button (daily_play.h): a daily is started from the menu, played in
// the gameplay scene, and its pass recorded as the daily's own result.
#include "game/daily/daily_play.h"

#include <algorithm>
#include <cmath>

#include "game/daily/daily_board.h"
#include "game/daily/daily_results.h"
#include "game/play/game_manager.h"
#include "game/play/share.h"
#include "game/play/show.h"
#include "platform/core/clock.h"
#include "platform/core/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

// The gameplay scene's build index (scenes/gameplay_scene.h; the scenes sit above this module).
constexpr int kGameplayScene = 2;

}  // namespace

// [SECTION] DailyRun

void DailyRun::Reflect(ClassBuilder<DailyRun>& c) {
    c.Instance(&DailyRun::Instance);
    c.Field("date", &DailyRun::date);
    c.Field("number", &DailyRun::number);
    c.Field("minimumMoves", &DailyRun::minimumMoves);
    c.Field("movesUsed", &DailyRun::movesUsed);
    c.Field("passed", &DailyRun::passed);
    c.Field("stars", &DailyRun::stars);
    c.Field("streak", &DailyRun::streak);
    c.Field("shareText", &DailyRun::shareText);
    c.Field("resultPanel", &DailyRun::resultPanel);
    c.Field("resultText", &DailyRun::resultText);
    c.Field("copiedNotice", &DailyRun::copiedNotice);
    c.Action("Share", &DailyRun::Share);
}

void DailyRun::Awake() {
    ClaimInstance(Instance, this);
}

std::string DailyRun::HudTitle() const {
    return "Daily " + date;
}

void DailyRun::Passed(int moves, int rating) {
    if (passed) return;
    passed = true;
    movesUsed = moves;
    stars = rating;
    DateTime day;
    if (!daily::ParseDateKey(date, day)) {
        Log::Error("DailyRun: the board's date '" + date +
                   "' does not read; the result is not stored");
        return;
    }
    streak = daily::RecordPass(day, movesUsed, stars);
    shareText = WithGameLink(daily::ShareText(number, stars, movesUsed, minimumMoves, streak));
    SetText(resultText, "Minimum " + std::to_string(minimumMoves) + "  \xC2\xB7  streak " +
                            std::to_string(streak));
    Show(resultPanel, true);
    Log::Info("Daily #" + std::to_string(number) + " solved in " + std::to_string(movesUsed) +
              " moves (minimum " + std::to_string(minimumMoves) + "), streak " +
              std::to_string(streak));
}

void DailyRun::GoOn() {
    if (GameManager* gm = GameManager::Instance.get()) gm->GotoHome(1);
}

void DailyRun::Share() {
    if (shareText.empty()) {
        Log::Warning("DailyRun.Share: the daily is not solved yet; there is nothing to share");
        return;
    }
    ShareWithNotice(shareText, *this, copiedNotice, [text = shareText](Handover handover) {
        Log::Info(std::string("Daily: ") + HandoverName(handover) + " " + text);
    });
}

// [SECTION] DailyButton

void DailyButton::Reflect(ClassBuilder<DailyButton>& c) {
    c.Field("detail", &DailyButton::detail);
    c.Field("doneMark", &DailyButton::doneMark);
    c.Field("loadingScreen", &DailyButton::loadingScreen);
    c.Field("loadingBar", &DailyButton::loadingBar);
    c.Field("solvedToday", &DailyButton::solvedToday);
    c.Action("OpenDaily", &DailyButton::OpenDaily);
}

void DailyButton::Start() {
    // The clock is read once, so the stored result and the puzzle number below belong to the same
    // day.
    const DateTime today = WallClock::Current().Now();
    const daily::DailyResult best = daily::BestResult(today);
    solvedToday = best.solved();
    Show(doneMark, solvedToday);
    // A date before the first puzzle has number 0 and gets an empty caption, so "New!" is not
    // offered when there is no board to open.
    if (daily::PuzzleNumber(today) < 1)
        SetText(detail, "");
    else if (solvedToday)
        SetText(detail, std::to_string(best.stars) + (best.stars == 1 ? " star" : " stars"));
    else
        SetText(detail, "New!");
}

void DailyButton::OpenDaily() {
    if (opening_) return;
    opening_ = true;
    if (Image* bar = loadingBar.get()) bar->fillAmount = 0;
    Show(loadingScreen, true);
    StartCoroutine(MakeBoardAndOpen());
}

Task DailyButton::MakeBoardAndOpen() {
    // The loading screen is drawn first, so the tap is answered at once; then the board is made
    // a slice of each frame (a Sunday's tries several boards: a tenth of a second on a desktop,
    // many times that on a slow phone), so the bar moves and no frame stalls.
    co_await NextFrame{};
    const DateTime now = WallClock::Current().Now();
    std::shared_ptr<const daily::DailyBoard> board = daily::KeptBoard(now);
    if (!board) {
        daily::DailyBoardMaker maker(now);
        int slices = 0;
        double longestMs = 0;
        for (bool made = false; !made;) {
            const double started = SteadyMs();
            made = maker.StepFor(Time::workSliceSeconds());
            longestMs = std::max(longestMs, SteadyMs() - started);
            ++slices;
            if (made) break;
            // The bar moves in tenths: a frame in which it has not moved is not drawn, which
            // leaves a slow phone's frames to the board.
            if (Image* bar = loadingBar.get())
                bar->fillAmount = std::floor(float(maker.progress()) * 10) / 10;
            co_await NextFrame{};
        }
        // How the frames shared the work: what a slow phone's frames were held by (the page's
        // browser test reads it; the state dump leaves debug lines out).
        Log::Write(LogLevel::Debug, "Daily: the board took " + std::to_string(maker.seedsTried()) +
                                        " seeds in " + std::to_string(slices) +
                                        " slices, the longest " +
                                        std::to_string(int(std::lround(longestMs))) + " ms");
        std::string error;
        std::optional<daily::DailyBoard> made = maker.Take(error);
        if (!made) {
            Log::Error("Daily: " + error);
            Show(loadingScreen, false);
            opening_ = false;
            co_return;
        }
        board = daily::KeepBoard(std::move(*made));
    }
    if (Image* bar = loadingBar.get()) bar->fillAmount = 1;
    daily::SetActiveDaily(board);
    Log::Info("Daily #" + std::to_string(board->number) + " (" + daily::DateKey(board->date) +
              ") opens");
    SceneManager::LoadSceneAsync(kGameplayScene);
}

}  // namespace offramp::game
