// The board rules (board_check.h) a generated or shared board must meet before a player gets it.
#include "game/levelgen/board_check.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "game/level/board_framing.h"
#include "game/level/hazard_builder.h"

namespace offramp::game::levelgen {

using namespace level;
using nlohmann::json;

namespace {

// Joins the ids of the cars at these indices with ", ", so indices {0, 2} of cars a, b, c give "a,
// c". An empty list gives an empty string. The indices are not range-checked, so they must come
// from this same file's car list.
std::string Ids(const LevelFile& f, const std::vector<int>& cars) {
    std::string s;
    for (int i : cars) s += (s.empty() ? "" : ", ") + f.cars[size_t(i)].id;
    return s;
}

}  // namespace

// Holds the measured difficulty against the limits for the board's place in the level order and
// returns every limit missed, so an empty list means it fits. `level` only supplies the source
// name for the reports; each figure comes from `d`, which must have been measured on that same
// board. A negative index has no place in the order and yields no problems.
std::vector<LevelProblem> CurveProblems(const PlannedLevel& level, int index, const Difficulty& d) {
    std::vector<LevelProblem> out;
    if (index < 0) return out;
    auto problem = [&](const std::string& field, const std::string& reason) {
        out.push_back({level.file.source, field, reason});
    };
    // Rounds for the message only; the limits compare the raw share. A pass rate of 0.9496 is
    // therefore reported although it prints as "95.0 %".
    auto percent = [](double share) {
        char text[16];
        std::snprintf(text, sizeof text, "%.1f %%", share * 100);
        return std::string(text);
    };
    auto lives = [](double v) {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", v);
        return std::string(text);
    };
    // One misjudge rate serves all the pass and lives limits below. The wording in `at` is fixed
    // text, so it has to change together with kCurveRate.
    const RateFigures& r = d.At(kCurveRate);
    const std::string at = " at a 10 % misjudge rate";
    // Independent of the boss and ordinary limits that follow, so an early board can be reported
    // twice. Exactly 0.95 passes.
    if (index <= 8 && r.pass < 0.95)
        problem("/cars", "passes " + percent(r.pass) + at + "; the first boards (0-8) must pass " +
                             "at least 95 %: fewer cars, or more moves to spare");
    // A boss is held to its own pair of limits instead of the ordinary one: 1.8 expected lives is
    // accepted on a boss with a pass rate of 0.35 or more, but reported on any other level.
    if (IsBossIndex(index)) {
        if (r.pass < 0.35 || r.lives > 2.0)
            problem("/cars", "boss passes " + percent(r.pass) + at + " (" + lives(r.lives) +
                                 " expected lives); a boss must pass at least 35 % and cost at " +
                                 "most 2 lives");
    } else if (r.lives > 1.5) {
        problem("/cars", "costs " + lives(r.lives) + " expected lives" + at + " (passes " +
                             percent(r.pass) + "); an ordinary level may cost at most 1.5");
    }
    if (index >= 20 && d.LookFreeShare() < 0.25)
        problem("/cars", std::to_string(d.lookFreeAtStart) + " of the " +
                             std::to_string(d.blockedAtStart) +
                             " blocked cars at the start look free (clear up to their turn, "
                             "blocked after it); from index 20 at least a quarter must");
    // Reasons are gathered into one text so that a weak way gives a single problem naming all its
    // shortfalls. A closure of 0 skips the whole group.
    if (index >= 10 && d.closure > 0) {
        std::string why;
        // The closure counts the vehicle itself, hence the - 1 in the message: a closure of 3
        // means 2 cars must go first and is refused, 4 means 3 and is enough.
        if (d.closure < 4)
            why += "; its way needs only " + std::to_string(d.closure - 1) + " car" +
                   (d.closure == 2 ? "" : "s") + " gone (3 at least)";
        if (d.branching < 2) why += "; its way never offers two cars at once";
        if (d.decoysAtStart < 3)
            why += "; only " + std::to_string(d.decoysAtStart) + " free decoys at the start (3)";
        if (d.randomClear > 0.5)
            why += "; a player clearing free cars at random passes " + percent(d.randomClear) +
                   " (at most 50 %)";
        // Compared with exactly 1.0: one failure among the measured games is enough to report the
        // board, even when the rounded text reads "100.0 %".
        if (d.closureOnly < 1.0)
            why += "; a player clearing only its way passes " + percent(d.closureOnly) +
                   " (it must always)";
        if (!why.empty())
            problem("/movesForSpecialVehicle",
                    "the emergency vehicle's way is no puzzle" + why.substr(1));
    }
    return out;
}

// Collects every problem instead of stopping at the first, except on an unsolvable board, where
// the later checks would have no minimum move count to compare with. `s` must be the solution of
// this very level, because its emergency index is used directly on the file's cars.
std::vector<LevelProblem> CheckPlannedLevel(const PlannedLevel& level, int index, const Solution& s,
                                            const std::string& rawText) {
    std::vector<LevelProblem> out;
    const LevelFile& f = level.file;
    auto problem = [&](const std::string& field, const std::string& reason) {
        out.push_back({f.source, field, reason});
    };
    const int n = int(f.cars.size());
    if (const std::string tooLarge = PhoneSizeProblem(f.width, f.height); !tooLarge.empty())
        problem("/board", tooLarge + ": its cars would stand closer than a fingertip");
    // Hazards the builder would leave out are the file's problems too.
    for (const LevelProblem& p : CheckHazards(level)) out.push_back(p);
    if (f.carCount != n)
        problem("/carCount", "counts " + std::to_string(f.carCount) + " car" +
                                 (f.carCount == 1 ? "" : "s") + " but the board has " +
                                 std::to_string(n) + "; the level would be passed " +
                                 (f.carCount < n ? "with cars left on the board" : "never"));
    if (f.moves < 1) problem("/moves", "must allow at least one move");
    // Tested before the cycle, because a board stopped by a hazard is explained by blockedBy and
    // need not have a cycle to print.
    if (!s.solvable && !s.blockedBy.empty()) {
        problem("/hazards/hurdles", s.blockedBy + ": the level cannot be passed");
        return out;
    }
    // Needs at least one id in s.cycle, since the first is repeated to close the loop: {a, b}
    // prints as "a -> b -> a".
    if (!s.solvable) {
        std::string chain;
        for (const std::string& id : s.cycle) chain += id + " -> ";
        problem("/cars", "cars " + chain + s.cycle.front() +
                             " block each other in a cycle: no order of taps clears them");
        return out;
    }
    // A negative minimumMoves in the file states no claim, so there is nothing to compare.
    if (f.minimumMoves >= 0 && f.minimumMoves != s.minimumMoves)
        problem("/minimumMoves", "says " + std::to_string(f.minimumMoves) +
                                     " but the board is cleared in " +
                                     std::to_string(s.minimumMoves) +
                                     " moves; the level-complete stars would be given against "
                                     "the wrong count (scripts/stamp-minimum-moves sets it)");
    const int slack = kRequiredSlack;
    // Too few moves and too little slack exclude each other, so one shortage gives one problem.
    // With a minimum of 12, a limit of 11 lands here and a limit of 12 in the slack branch.
    if (f.moves < s.minimumMoves)
        problem("/moves", "allows " + std::to_string(f.moves) +
                              " moves but clearing the board takes " +
                              std::to_string(s.minimumMoves));
    else if (f.moves < s.minimumMoves + slack)
        problem("/moves", "allows " + std::to_string(f.moves) + " moves for a board that takes " +
                              std::to_string(s.minimumMoves) + "; give it at least " +
                              std::to_string(s.minimumMoves + slack) + " (" +
                              std::to_string(slack) +
                              " to spare: one mis-tap must not end the level)");
    // A negative index means no emergency vehicle. With one, s.minimumMoves is the length of its
    // way, so both the board's move limit and the vehicle's own are held against the same count.
    if (s.emergency >= 0) {
        const CarSpec& v = f.cars[size_t(s.emergency)];
        const std::string field = "/cars/" + std::to_string(s.emergency);
        if (f.movesForSpecialVehicle < s.minimumMoves)
            problem("/movesForSpecialVehicle", "gives the " + std::string(CarKindName(v.kind)) +
                                                   " " + std::to_string(f.movesForSpecialVehicle) +
                                                   " moves but its way takes " +
                                                   std::to_string(s.minimumMoves));
        else if (f.movesForSpecialVehicle < s.minimumMoves + slack)
            problem("/movesForSpecialVehicle",
                    "gives the " + std::string(CarKindName(v.kind)) + " " +
                        std::to_string(f.movesForSpecialVehicle) + " moves for a way of " +
                        std::to_string(s.minimumMoves) + "; give it at least " +
                        std::to_string(s.minimumMoves + slack) + " (" + std::to_string(slack) +
                        " to spare)");
        if (v.route == RouteKind::Straight)
            problem(field + "/route", "emergency vehicle '" + v.id +
                                          "' on a straight route stops where it is parked and "
                                          "passes the level with its first move; give it a turn");
        // Splits the vehicle's blockers at its service stop: with blockers {2, 5, 7} and {2, 5}
        // standing before the stop, car 7 is left in `beyond` and reported.
        std::vector<int> stop = ServiceStopBlockers(level, s.emergency);
        std::vector<int> beyond;
        for (int j : level.Blockers()[size_t(s.emergency)])
            if (std::find(stop.begin(), stop.end(), j) == stop.end()) beyond.push_back(j);
        if (!beyond.empty())
            problem(field, "emergency vehicle '" + v.id + "' lists " + Ids(f, beyond) +
                               " in its way, but they stand past its service stop, where the "
                               "level is already passed; move them or the vehicle");
    } else if (f.movesForSpecialVehicle < 1) {
        problem("/movesForSpecialVehicle",
                "must be 1 or more on a board without an emergency vehicle: a move made at 0 "
                "blocks every tap");
    }
    if (f.siren == 1 && s.emergency < 0)
        problem("/siren", "is 1 but the board has no emergency vehicle to sound it");
    if (f.introduction != 0) {
        // Order matters: introduction 1, 2 and 3 pick these entries in turn. The value must
        // already lie in 1 to 3 here, as the lookup does not check it.
        static const CarKind kIntro[] = {CarKind::Ambulance, CarKind::Taxi, CarKind::FireTruck};
        CarKind want = kIntro[f.introduction - 1];
        bool has = std::any_of(f.cars.begin(), f.cars.end(),
                               [&](const CarSpec& c) { return c.kind == want; });
        if (!has)
            problem("/introduction",
                    "introduces the " + std::string(CarKindName(want)) + " but the board has none");
    }
    // Only blockers later in the file count. Car 0 blocked by car 2 is reported, while car 2
    // blocked by car 0 is fine because car 0 has already left. Each such pair gives its own
    // problem.
    if (index == 0) {
        // The tutorial opens one car at a time, in the order of the file.
        for (int i = 0; i < n; ++i)
            for (int j : level.Blockers()[size_t(i)])
                if (j > i)
                    problem("/cars/" + std::to_string(i),
                            "tutorial car '" + f.cars[size_t(i)].id + "' is opened before '" +
                                f.cars[size_t(j)].id +
                                "', which stands in its way; the tutorial "
                                "opens cars in file order");
    }
    // Parsed without exceptions: malformed text gives a discarded value, which is not an object,
    // so the generator checks are skipped rather than throwing.
    json raw = json::parse(rawText, nullptr, false);
    if (raw.is_object() && raw.contains("generator")) {
        const json& g = raw["generator"];
        // Presence is tested first because indexing a const json object with a missing key is
        // undefined. A seed of 42 is accepted; -1, 4.5 and "42" are not.
        if (!g.contains("seed") || !g["seed"].is_number_unsigned())
            problem("/generator/seed", "must be the whole number the board was generated from");
        if (!g.contains("profile") || !g["profile"].is_object())
            problem("/generator/profile",
                    "must be the difficulty profile the board was generated from");
    }
    return out;
}

// True when at least one of these three hazard lists has an entry; a board whose hazards are all
// of other kinds gives false.
bool HasTimingHazards(const LevelFile& f) {
    return !f.hazards.pedestrians.empty() || !f.hazards.lights.empty() ||
           !f.hazards.signalVolumes.empty();
}

}  // namespace offramp::game::levelgen
