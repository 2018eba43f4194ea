// The difficulty model (difficulty.h): a misjudging player plays the board's removal graph many
// times, and the board is rated by how often that player runs out of moves.
#include "game/levelgen/difficulty.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "game/level/level_routes.h"
#include "game/levelgen/rng.h"

namespace offramp::game::levelgen {

using namespace level;

DifficultyBoard DifficultyBoardOf(const PlannedLevel& level, const Solution& s) {
    const LevelFile& f = level.file;
    const size_t n = f.cars.size();
    DifficultyBoard b;
    b.blockers = RemovalGraph(level);
    b.beforeTurn.resize(n);
    b.turns.assign(n, false);
    b.emergency = s.emergency;
    b.moves = s.emergency >= 0 ? std::min(f.moves, f.movesForSpecialVehicle) : f.moves;
    b.counted = std::min<int>(std::max(f.carCount, 0), int(n));
    for (size_t i = 0; i < n; ++i) {
        const PlannedRoute& r = level.routes[i];
        // Parking place, turn points, the end: a route with a turn has more than two.
        b.turns[i] = r.waypoints.size() > 2;
        const std::vector<int>& collide = level.Blockers()[i];
        std::optional<RouteSweep> early;  // the drive up to the turn, swept once it is needed
        for (int j : b.blockers[i]) {
            // A hurdle's bulldozer is not a car in the way: the hurdle stands in plain view.
            bool seen =
                !b.turns[i] || std::find(collide.begin(), collide.end(), j) == collide.end();
            if (!seen) {
                if (!early) {
                    PlannedRoute cut = r;
                    cut.waypoints.resize(2);
                    early.emplace(f.cars[i], cut);
                }
                seen = early->Meets(ParkedBox(f, f.cars[size_t(j)]));
            }
            if (seen) b.beforeTurn[i].push_back(j);
        }
    }
    b.closure.assign(n, s.emergency < 0);
    if (s.emergency >= 0) {
        std::vector<int> todo = {s.emergency};
        b.closure[size_t(s.emergency)] = true;
        while (!todo.empty()) {
            const int i = todo.back();
            todo.pop_back();
            for (int j : b.blockers[size_t(i)])
                if (!b.closure[size_t(j)]) {
                    b.closure[size_t(j)] = true;
                    todo.push_back(j);
                }
        }
    }
    return b;
}

namespace {

// What plays saw: taps, free helpful cars summed over the taps, the most closure cars free at
// one tap.
struct PlayStats {
    long long steps = 0, freeSum = 0;
    int maxClosureFree = 0;
};

// Plays one board many times: the graph turned around (car -> the cars it stands in the way
// of, each edge marked when it lies before the waiting car's turn) once, the counts per play.
class Player {
   public:
    explicit Player(const DifficultyBoard& board) : b_(board) {
        const size_t n = b_.blockers.size();
        blocks_.resize(n);
        startWaiting_.resize(n);
        startBeforeTurn_.resize(n);
        for (size_t i = 0; i < n; ++i) {
            startWaiting_[i] = int(b_.blockers[i].size());
            startBeforeTurn_[i] = int(b_.beforeTurn[i].size());
            for (int j : b_.blockers[i]) {
                const auto& before = b_.beforeTurn[i];
                const bool early = std::find(before.begin(), before.end(), j) != before.end();
                blocks_[size_t(j)].push_back({int(i), early});
            }
        }
        Reset();
    }

    void Reset() {
        const size_t n = b_.blockers.size();
        gone_.assign(n, false);
        waiting_ = startWaiting_;
        waitingBeforeTurn_ = startBeforeTurn_;
        helpful_.clear();
        decoys_.clear();
        at_.assign(n, -1);
        for (size_t i = 0; i < n; ++i)
            if (waiting_[i] == 0) Add(int(i));
        blocked_ = int(n) - int(helpful_.size() + decoys_.size());
    }
    bool Free(size_t i) const { return !gone_[i] && waiting_[i] == 0; }
    bool LooksFree(size_t i) const {
        return !gone_[i] && waiting_[i] > 0 && b_.turns[i] && waitingBeforeTurn_[i] == 0;
    }

    bool Play(double misjudge, bool anyFree, Rng& rng, PlayStats* stats) {
        Reset();
        int left = b_.emergency >= 0 ? 1 : b_.counted;
        for (int moves = b_.moves; moves > 0 && left > 0; --moves) {
            if (stats) {
                ++stats->steps;
                stats->freeSum += int64_t(helpful_.size());
                stats->maxClosureFree = std::max(stats->maxClosureFree, int(helpful_.size()));
            }
            // A crash: the move is spent and the board stays as it was, so which blocked car
            // was tapped (one that looks free is the likelier) changes nothing that follows.
            if (blocked_ > 0 && rng.Unit() < misjudge) continue;
            int tap = -1;
            if (anyFree) {
                const size_t all = helpful_.size() + decoys_.size();
                if (all == 0) break;
                const size_t k = size_t(rng.Below(int(all)));
                tap = k < helpful_.size() ? helpful_[k] : decoys_[k - helpful_.size()];
            } else if (b_.emergency >= 0 && !decoys_.empty() && rng.Unit() < misjudge) {
                tap = decoys_[size_t(rng.Below(int(decoys_.size())))];
            } else {
                if (helpful_.empty()) break;  // nothing left that helps: only a cycle does this
                tap = helpful_[size_t(rng.Below(int(helpful_.size())))];
            }
            Leave(tap);
            if (b_.emergency < 0 || tap == b_.emergency) --left;
        }
        return left == 0;
    }

   private:
    struct Edge {
        int car;
        bool beforeTurn;
    };
    // The free cars are kept in two lists (those that help, the decoys), each car knowing its
    // place, so a tap costs only the cars it frees, not a look at the whole board.
    std::vector<int>& ListOf(int car) { return b_.closure[size_t(car)] ? helpful_ : decoys_; }
    void Add(int car) {
        std::vector<int>& list = ListOf(car);
        at_[size_t(car)] = int(list.size());
        list.push_back(car);
    }
    void Leave(int car) {
        gone_[size_t(car)] = true;
        std::vector<int>& list = ListOf(car);
        const int at = at_[size_t(car)];
        list[size_t(at)] = list.back();
        at_[size_t(list[size_t(at)])] = at;
        list.pop_back();
        for (const Edge& e : blocks_[size_t(car)]) {
            if (--waiting_[size_t(e.car)] == 0) {
                Add(e.car);
                --blocked_;
            }
            if (e.beforeTurn) --waitingBeforeTurn_[size_t(e.car)];
        }
    }

    const DifficultyBoard& b_;
    std::vector<std::vector<Edge>> blocks_;
    std::vector<int> startWaiting_, startBeforeTurn_;
    std::vector<bool> gone_;
    std::vector<int> waiting_, waitingBeforeTurn_;  // remaining blockers, all and before the turn
    std::vector<int> helpful_, decoys_;
    std::vector<int> at_;  // each free car's place in its list
    int blocked_ = 0;      // cars on the board that are not free
};

}  // namespace

const RateFigures& Difficulty::At(double rate) const {
    for (const RateFigures& r : rates)
        if (r.rate > rate - 1e-9 && r.rate < rate + 1e-9) return r;
    return rates[0];
}

// The measure's runs, each `plays` plays from a seed of its own (so the curve's rate gives the
// same figures measured alone), one after the other; the start figures once they are done.
struct DifficultyMeasure::State {
    State(DifficultyBoard b, int n, uint64_t s, bool curve)
        : board(std::move(b)), player(board), plays(n), seed(s), curveOnly(curve), rng(0) {
        for (size_t k = 0; k < std::size(kMisjudgeRates); ++k) {
            RateFigures& r = d.rates[k];
            r.rate = kMisjudgeRates[k];
            if (curveOnly && r.rate != kCurveRate) {
                r.pass = r.lives = -1;
                continue;
            }
            runs.push_back({k, r.rate, false, &r.pass});
        }
        if (!curveOnly || board.emergency >= 0) {
            runs.push_back({8, 0, false, &d.closureOnly, &calm});
            if (board.emergency >= 0) runs.push_back({9, 0, true, &d.randomClear});
        }
        Begin();
    }
    struct Run {
        uint64_t id;
        double misjudge;
        bool anyFree;
        double* share;
        PlayStats* stats = nullptr;
    };
    void Begin() {
        played = passed = 0;
        if (next < runs.size()) rng = Rng(seed * 16 + runs[next].id);
    }
    // Plays up to `count` more of the present run, and ends it once its plays are in.
    void Play(int count) {
        const Run& run = runs[next];
        for (; count > 0 && played < plays; --count, ++played)
            passed += player.Play(run.misjudge, run.anyFree, rng, run.stats);
        if (played < plays) return;
        *run.share = plays ? double(passed) / plays : 0;
        ++next;
        Begin();
        if (next == runs.size()) Finish();
    }
    void Finish() {
        for (RateFigures& r : d.rates)
            if (r.pass >= 0) r.lives = r.pass > 0 ? (1 - r.pass) / r.pass : 1e9;
        d.freePerStep = calm.steps ? double(calm.freeSum) / double(calm.steps) : 0;
        if (board.emergency >= 0) {
            d.branching = calm.maxClosureFree;
            for (bool c : board.closure) d.closure += c ? 1 : 0;
        }
        player.Reset();
        const Player& start = player;
        for (size_t i = 0; i < board.blockers.size(); ++i) {
            if (start.Free(i)) {
                d.decoysAtStart += board.emergency >= 0 && !board.closure[i] ? 1 : 0;
                continue;
            }
            ++d.blockedAtStart;
            d.lookFreeAtStart += start.LooksFree(i) ? 1 : 0;
        }
    }

    const DifficultyBoard board;
    Player player;
    const int plays;
    const uint64_t seed;
    const bool curveOnly;
    Difficulty d;
    PlayStats calm;  // the closure-only run's, a player who never misjudges
    std::vector<Run> runs;
    size_t next = 0;  // the run in play
    int played = 0, passed = 0;
    Rng rng;
};

DifficultyMeasure::DifficultyMeasure(DifficultyBoard board, int plays, uint64_t seed,
                                     bool curveOnly)
    : s_(std::make_unique<State>(std::move(board), plays, seed, curveOnly)) {
    if (s_->runs.empty()) s_->Finish();
}

DifficultyMeasure::~DifficultyMeasure() = default;

bool DifficultyMeasure::Step(int plays) {
    if (!done()) s_->Play(std::max(plays, 1));
    return done();
}

bool DifficultyMeasure::done() const {
    return s_->next == s_->runs.size();
}

double DifficultyMeasure::progress() const {
    const State& s = *s_;
    if (done()) return 1;
    const double perRun = s.plays > 0 ? double(s.played) / s.plays : 0;
    return (double(s.next) + perRun) / double(s.runs.size());
}

const Difficulty& DifficultyMeasure::result() const {
    return s_->d;
}

Difficulty MeasureDifficulty(const DifficultyBoard& b, int plays, uint64_t seed, bool curveOnly) {
    DifficultyMeasure m(b, plays, seed, curveOnly);
    while (!m.Step(plays)) {
    }
    return m.result();
}

Difficulty MeasureDifficulty(const PlannedLevel& level, const Solution& s, int plays, uint64_t seed,
                             bool curveOnly) {
    return MeasureDifficulty(DifficultyBoardOf(level, s), plays, seed, curveOnly);
}

}  // namespace offramp::game::levelgen
