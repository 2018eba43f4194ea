// The editor's running verdict (board_verdict.h), worked out a slice at a time so no frame
// waits for the solver.
#include "game/editor/board_verdict.h"

#include <chrono>

#include "game/level/level_routes.h"
#include "game/levelgen/generator.h"
#include "game/levelgen/solver.h"
#include "game/sharing/shared_board.h"

namespace offramp::game::editor {

void BoardVerdictJob::Start(const level::LevelFile& board) {
    planned_.reset();
    blockers_.clear();
    next_ = 0;
    verdict_ = {};
    if (board.cars.empty()) {
        verdict_.line = "Tap a road to place a car.";
        phase_ = Phase::Done;
        return;
    }
    // Any positive count passes the loader; the real one follows from the solver's minimum.
    level::LevelFile counted = board;
    counted.moves = counted.totalMissions = 1;
    counted.minimumMoves = -1;
    if (counted.movesForSpecialVehicle > 1) counted.movesForSpecialVehicle = 1;
    level::LevelLoadResult loaded =
        level::PlanLevel(levelgen::WriteLevelJson(counted, nullptr), "editor");
    if (!loaded.level) {
        verdict_.state = BoardVerdict::State::Impossible;
        verdict_.line = "This board cannot be played: " + loaded.problems.front().reason + ".";
        phase_ = Phase::Done;
        return;
    }
    planned_ = std::make_shared<level::PlannedLevel>(std::move(*loaded.level));
    verdict_.state = BoardVerdict::State::Checking;
    verdict_.line = "Checking...";
    phase_ = Phase::Sweeps;
}

const char* BoardVerdictJob::stage() const {
    switch (phase_) {
        case Phase::Sweeps:
            return "sweeps";
        case Phase::Solve:
            return "solve";
        case Phase::Rules:
            return "rules";
        default:
            return "done";
    }
}

bool BoardVerdictJob::Step(double budgetSeconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    auto spent = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    if (phase_ == Phase::Sweeps) {
        const level::LevelFile& f = planned_->file;
        // At least one sweep a frame, so a slow device still gets there.
        do {
            blockers_.push_back(level::ComputeCarBlockers(f, planned_->routes[next_], int(next_)));
            ++next_;
        } while (next_ < f.cars.size() && spent() < budgetSeconds);
        if (next_ == f.cars.size()) {
            planned_->SetBlockers(std::move(blockers_));
            phase_ = Phase::Solve;
        }
        return false;
    }
    if (phase_ == Phase::Solve) {
        Solved();
        return done();
    }
    if (phase_ == Phase::Rules) {
        Judge();
        phase_ = Phase::Done;
    }
    return done();
}

void BoardVerdictJob::Solved() {
    solution_ = levelgen::Solve(*planned_);
    phase_ = Phase::Rules;
    const levelgen::Solution& s = solution_;
    const level::LevelFile& f = planned_->file;
    if (!s.solvable) {
        phase_ = Phase::Done;
        verdict_.state = BoardVerdict::State::Impossible;
        verdict_.line = sharing::UnsolvableLine(s);
        if (!s.cycle.empty()) {
            // The newest of the cars in the cycle: the last edit that closed it.
            for (const std::string& id : s.cycle)
                for (size_t i = 0; i < f.cars.size(); ++i)
                    if (f.cars[i].id == id && int(i) > verdict_.culpritCar)
                        verdict_.culpritCar = int(i);
        } else {
            // The solver names the hurdle by its cell.
            for (size_t h = 0; h < f.hazards.hurdles.size(); ++h) {
                const nlohmann::json& cell = f.hazards.hurdles[h]["cell"];
                const std::string at = "[" + std::to_string(cell[0].get<int>()) + ", " +
                                       std::to_string(cell[1].get<int>()) + "]";
                if (s.blockedBy.find(at) != std::string::npos) verdict_.culpritHurdle = int(h);
            }
        }
        planned_.reset();
    }
}

void BoardVerdictJob::Judge() {
    const levelgen::Solution& s = solution_;
    // The board as it will be shared: its counts set from the minimum, held to the rules a
    // player's game holds a shared board to.
    level::LevelFile counted = planned_->file;
    counted.minimumMoves = s.minimumMoves;
    counted.moves = counted.totalMissions = s.minimumMoves + sharing::kSharedSlack;
    if (s.emergency >= 0) counted.movesForSpecialVehicle = counted.moves;
    level::PlannedLevel shared = *planned_;
    shared.file = counted;
    // No text: the editor's board carries no generator record, the one thing the rules read
    // from a file's text.
    const std::vector<std::string> problems = sharing::SharedBoardProblems(shared, s, "");
    if (!problems.empty()) {
        verdict_.state = BoardVerdict::State::Impossible;
        verdict_.line = problems.front();
        planned_.reset();
        return;
    }
    *planned_ = std::move(shared);
    verdict_.state = BoardVerdict::State::Clear;
    verdict_.minimumMoves = s.minimumMoves;
    verdict_.line = "Can be cleared in " + std::to_string(s.minimumMoves) +
                    (s.minimumMoves == 1 ? " move." : " moves.");
}

}  // namespace offramp::game::editor
