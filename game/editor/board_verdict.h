// The editor's running check of the board being made: can it be cleared, in how few moves, and
// if not, which vehicle makes it impossible.
//
// The costly part of the check is each vehicle's sweep along its route against every parked
// vehicle (the blocker lists); a large board's sweeps take longer than a phone's frame. So the
// check is a job the editor advances every frame by a slice of time: the board is loaded (its
// routes planned) in a frame of its own, the sweeps run a vehicle at a time until the slice is
// spent, and the solver and the shared-board rules run once they are all done, each in a frame
// of its own; the edit's own frame only redraws. An edit restarts the job on the new board; the old
// verdict shows until the new one is in.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level/level_table.h"
#include "game/levelgen/solver.h"

namespace offramp::game::editor {

struct BoardVerdict {
    enum class State { Empty, Checking, Clear, Impossible };
    State state = State::Empty;
    int minimumMoves = 0;  // Clear: the fewest moves that clear it
    // Impossible: the vehicle that makes it so (the newest of the cars blocking each other),
    // or the hurdle no bulldozer carries off; -1 when the rule broken is another.
    int culpritCar = -1;
    int culpritHurdle = -1;
    std::string line;  // what the editor shows
};

class BoardVerdictJob {
   public:
    // Starts checking `board` (a draft's); the verdict is Checking until done (an empty board's
    // is in at once).
    void Start(const level::LevelFile& board);
    // Advances the check for about `budgetSeconds` of this frame; true once the verdict is in.
    bool Step(double budgetSeconds);
    bool done() const { return phase_ == Phase::Done; }
    // What the next step does: "load", "sweeps", "solve", "rules" or "done".
    const char* stage() const;
    const BoardVerdict& verdict() const { return verdict_; }
    // The checked board, planned, once the verdict is Clear (what Try plays).
    std::shared_ptr<const level::PlannedLevel> planned() const { return planned_; }

   private:
    // Each phase's step is one small unit of work: a vehicle's sweep, the solver, the rules.
    enum class Phase { Idle, Load, Sweeps, Solve, Rules, Done };
    void Load();
    void Solved();
    void Judge();

    Phase phase_ = Phase::Idle;
    level::LevelFile board_;  // the board to load
    levelgen::Solution solution_;
    std::shared_ptr<level::PlannedLevel> planned_;
    std::vector<std::vector<int>> blockers_;
    size_t next_ = 0;
    BoardVerdict verdict_;
};

}  // namespace offramp::game::editor
