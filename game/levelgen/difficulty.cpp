// The difficulty model (difficulty.h): a misjudging player plays the board's removal graph many
// times, and the board is rated by how often that player runs out of moves.
#include "game/levelgen/difficulty.h"

#include <algorithm>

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
        for (int j : b.blockers[i]) {
            // A hurdle's bulldozer is not a car in the way: the hurdle stands in plain view.
            bool seen =
                !b.turns[i] || std::find(collide.begin(), collide.end(), j) == collide.end();
            if (!seen) {
                PlannedRoute cut = r;
                cut.waypoints.resize(2);
                LevelFile pair = f;
                pair.cars = {f.cars[i], f.cars[size_t(j)]};
                seen = !ComputeBlockers(pair, {cut, level.routes[size_t(j)]})[0].empty();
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
        gone_.assign(b_.blockers.size(), false);
        waiting_ = startWaiting_;
        waitingBeforeTurn_ = startBeforeTurn_;
    }
    bool Free(size_t i) const { return !gone_[i] && waiting_[i] == 0; }
    bool LooksFree(size_t i) const {
        return !gone_[i] && waiting_[i] > 0 && b_.turns[i] && waitingBeforeTurn_[i] == 0;
    }

    bool Play(double misjudge, bool anyFree, Rng& rng, PlayStats* stats) {
        Reset();
        const size_t n = b_.blockers.size();
        int left = b_.emergency >= 0 ? 1 : b_.counted;
        for (int moves = b_.moves; moves > 0 && left > 0; --moves) {
            helpful_.clear();
            decoys_.clear();
            bool anyBlocked = false;
            for (size_t i = 0; i < n; ++i) {
                if (gone_[i]) continue;
                if (Free(i))
                    (b_.closure[i] ? helpful_ : decoys_).push_back(int(i));
                else
                    anyBlocked = true;
            }
            if (stats) {
                ++stats->steps;
                stats->freeSum += int64_t(helpful_.size());
                stats->maxClosureFree = std::max(stats->maxClosureFree, int(helpful_.size()));
            }
            // A crash: the move is spent and the board stays as it was, so which blocked car
            // was tapped (one that looks free is the likelier) changes nothing that follows.
            if (anyBlocked && rng.Unit() < misjudge) continue;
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
    void Leave(int car) {
        gone_[size_t(car)] = true;
        for (const Edge& e : blocks_[size_t(car)]) {
            --waiting_[size_t(e.car)];
            if (e.beforeTurn) --waitingBeforeTurn_[size_t(e.car)];
        }
    }

    const DifficultyBoard& b_;
    std::vector<std::vector<Edge>> blocks_;
    std::vector<int> startWaiting_, startBeforeTurn_;
    std::vector<bool> gone_;
    std::vector<int> waiting_, waitingBeforeTurn_;  // remaining blockers, all and before the turn
    std::vector<int> helpful_, decoys_;
};

}  // namespace

const RateFigures& Difficulty::At(double rate) const {
    for (const RateFigures& r : rates)
        if (r.rate > rate - 1e-9 && r.rate < rate + 1e-9) return r;
    return rates[0];
}

Difficulty MeasureDifficulty(const DifficultyBoard& b, int plays, uint64_t seed) {
    Difficulty d;
    Rng rng(seed);
    Player player(b);
    for (size_t k = 0; k < std::size(kMisjudgeRates); ++k) {
        int passed = 0;
        for (int p = 0; p < plays; ++p)
            passed += player.Play(kMisjudgeRates[k], false, rng, nullptr);
        RateFigures& r = d.rates[k];
        r.rate = kMisjudgeRates[k];
        r.pass = plays ? double(passed) / plays : 0;
        r.lives = r.pass > 0 ? (1 - r.pass) / r.pass : 1e9;
    }
    PlayStats calm;
    int closurePassed = 0, randomPassed = 0;
    for (int p = 0; p < plays; ++p) closurePassed += player.Play(0, false, rng, &calm);
    d.closureOnly = plays ? double(closurePassed) / plays : 0;
    d.freePerStep = calm.steps ? double(calm.freeSum) / double(calm.steps) : 0;
    if (b.emergency >= 0) {
        for (int p = 0; p < plays; ++p) randomPassed += player.Play(0, true, rng, nullptr);
        d.randomClear = plays ? double(randomPassed) / plays : 0;
        d.branching = calm.maxClosureFree;
        for (bool c : b.closure) d.closure += c ? 1 : 0;
    }
    player.Reset();
    const Player& start = player;
    for (size_t i = 0; i < b.blockers.size(); ++i) {
        if (start.Free(i)) {
            d.decoysAtStart += b.emergency >= 0 && !b.closure[i] ? 1 : 0;
            continue;
        }
        ++d.blockedAtStart;
        d.lookFreeAtStart += start.LooksFree(i) ? 1 : 0;
    }
    return d;
}

Difficulty MeasureDifficulty(const PlannedLevel& level, const Solution& s, int plays,
                             uint64_t seed) {
    return MeasureDifficulty(DifficultyBoardOf(level, s), plays, seed);
}

}  // namespace offramp::game::levelgen
