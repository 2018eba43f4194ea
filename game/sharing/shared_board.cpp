// Shared boards (shared_board.h): a code read into a playable board, checked by the board rules
// first.
#include "game/sharing/shared_board.h"

#include <algorithm>

#include "game/level/board_framing.h"
#include "game/level/share_code.h"
#include "game/levelgen/board_check.h"
#include "game/levelgen/generator.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"

namespace offramp::game::sharing {

using level::LevelProblem;

// Turns a code from a player into a checked board, holds the one being played, and keeps the list
// of opened boards in the preferences. ReadSharedBoard decodes, plans and solves the board, then
// refuses it with the first line SharedBoardProblems gives. The active board lives in one static
// slot that SetActiveShared and ActiveShared share. The list has no copy in memory: each call
// reads the stored slots again. RecordOpened has to come before RecordPassed, which only updates
// an entry that is already stored.
std::string UnsolvableLine(const levelgen::Solution& s) {
    if (!s.blockedBy.empty()) return "This board cannot be cleared: " + s.blockedBy + ".";
    std::string chain;
    for (const std::string& id : s.cycle) chain += (chain.empty() ? "" : ", ") + id;
    return "This board cannot be cleared: " + chain + " block each other.";
}

// Collects the problems in a fixed order: size, hazards, solvability, single-board rules, spare
// moves. The order matters, because ReadSharedBoard shows the player only the first line.
std::vector<std::string> SharedBoardProblems(const level::PlannedLevel& planned,
                                             const levelgen::Solution& s, const std::string& json) {
    std::vector<std::string> out;
    const level::LevelFile& f = planned.file;
    if (const std::string tooLarge = level::PhoneSizeProblem(f.width, f.height); !tooLarge.empty())
        out.push_back("This board " + tooLarge + ".");
    if (levelgen::HasTimingHazards(f))
        out.push_back(
            "This board has pedestrians, traffic lights or signals, which a shared board "
            "cannot carry.");
    // Stops here for a board without a solution: the checks below take the solution as given, and
    // the spare moves are counted from its minimum.
    if (!s.solvable) {
        out.push_back(UnsolvableLine(s));
        return out;
    }
    // The rules of any single board (index -1: no tutorial, no place in the table's curve);
    // the size and the spare moves have lines of their own above and below.
    for (const LevelProblem& p : levelgen::CheckPlannedLevel(planned, -1, s, json))
        if (p.field != "/moves" && p.field != "/board")
            out.push_back("This board breaks a rule at " + p.field + ": it " + p.reason + ".");
    // With a minimum of 12 and a slack of 2, a board allowing 14 moves passes and one allowing 13
    // is refused.
    if (f.moves < s.minimumMoves + kSharedSlack)
        out.push_back("This board allows " + std::to_string(f.moves) + " moves; it needs " +
                      std::to_string(s.minimumMoves + kSharedSlack) + " (its minimum of " +
                      std::to_string(s.minimumMoves) + " and two to spare).");
    return out;
}

// Each step runs only if the one before succeeded, and every refusal returns nullopt with `error`
// filled, by the decoder itself when the code does not decode.
std::optional<SharedBoard> ReadSharedBoard(const std::string& codeOrLink, std::string& error) {
    SharedBoard board;
    board.code = level::CodeFromLink(codeOrLink);
    std::optional<level::SharedCode> read = level::DecodeShareCode(board.code, error);
    if (!read) return std::nullopt;
    board.maker = read->maker;
    // The decoded level is written out as level JSON and planned from that text, so a shared board
    // meets the loader's checks, and `board.json` is exactly the text that was checked.
    board.json = levelgen::WriteLevelJson(read->level, nullptr);
    level::LevelLoadResult loaded = level::PlanLevel(board.json, "shared board");
    if (!loaded.level) {
        error = "This code's board cannot be played: " + loaded.problems.front().reason + ".";
        return std::nullopt;
    }
    const levelgen::Solution s = levelgen::Solve(*loaded.level);
    const std::vector<std::string> problems = SharedBoardProblems(*loaded.level, s, board.json);
    if (!problems.empty()) {
        error = problems.front();
        return std::nullopt;
    }
    board.minimumMoves = s.minimumMoves;
    // The planned level is moved out of `loaded`, so this must stay after the solver and the
    // checks that read it. The pointer is to const: whoever holds the board shares one unchanging
    // level.
    board.level = std::make_shared<const level::PlannedLevel>(std::move(*loaded.level));
    return board;
}

namespace {

// Returns a reference to the static pointer, so the setter and the getter work on the same slot.
// The board outlives a scene reload because no scene object owns it.
std::shared_ptr<const SharedBoard>& ActiveSlot() {
    static std::shared_ptr<const SharedBoard> active;
    return active;
}

std::string SlotKey(int slot) {
    return kMadeSlotPrefix + std::to_string(slot);
}

// Reads one stored line, such as 7, 14, 3, maker and code with tabs between. It needs exactly five
// parts; the maker may be empty but the code may not. `out` is written only after every check, so
// a line that fails leaves it as it was.
bool ReadSlot(const std::string& text, MadeEntry& out) {
    const std::vector<std::string_view> parts = SplitText(text, '\t');
    int64_t order = 0, moves = 0, stars = 0;
    if (parts.size() != 5 || !ParseDecimal(parts[0], 0, int64_t(1) << 53, order) ||
        !ParseDecimal(parts[1], 0, 999999, moves) || !ParseDecimal(parts[2], 0, 3, stars) ||
        parts[4].empty())
        return false;
    out.order = order;
    out.bestMoves = int(moves);
    out.bestStars = int(stars);
    out.maker = std::string(parts[3]);
    out.code = std::string(parts[4]);
    return true;
}

// Must write the fields in the order ReadSlot takes them. The maker has to have gone through
// Storable first, since one extra tab would make six parts and the line would no longer read.
std::string SlotText(const MadeEntry& e) {
    return std::to_string(e.order) + "\t" + std::to_string(e.bestMoves) + "\t" +
           std::to_string(e.bestStars) + "\t" + e.maker + "\t" + e.code;
}

// Every slot as it reads: slot number and entry, unreadable slots left out with a warning.
std::vector<std::pair<int, MadeEntry>> Slots() {
    PrefStore& prefs = PrefStore::Current();
    std::vector<std::pair<int, MadeEntry>> out;
    for (int slot = 1; slot <= kMadeSlots; ++slot) {
        const std::string key = SlotKey(slot);
        // A slot never used is passed over silently; only a stored line that fails to read gives
        // the warning below.
        if (!prefs.HasKey(key)) continue;
        MadeEntry e;
        if (ReadSlot(prefs.GetString(key), e))
            out.emplace_back(slot, std::move(e));
        else
            Log::Warning("Made: the stored entry " + key + " does not read; it is skipped");
    }
    return out;
}

// A maker's name in a stored line: a tab would split the line.
std::string Storable(const std::string& name) {
    std::string s = name;
    std::replace(s.begin(), s.end(), '\t', ' ');
    return s;
}

}  // namespace

void SetActiveShared(std::shared_ptr<const SharedBoard> board) {
    ActiveSlot() = std::move(board);
}

std::shared_ptr<const SharedBoard> ActiveShared() {
    return ActiveSlot();
}

std::vector<MadeEntry> MadeList() {
    std::vector<MadeEntry> out;
    for (auto& [slot, e] : Slots()) out.push_back(std::move(e));
    std::sort(out.begin(), out.end(),
              [](const MadeEntry& a, const MadeEntry& b) { return a.order > b.order; });
    return out;
}

void RecordOpened(const SharedBoard& board) {
    // A board refused here can still be played, but it has no entry, so RecordPassed finds nothing
    // to update for it.
    if (board.code.size() > kMaxStoredCode) {
        Log::Warning("Made: the board's code is too long to keep in the list");
        return;
    }
    const std::vector<std::pair<int, MadeEntry>> slots = Slots();
    long long newest = 0;
    for (const auto& [slot, e] : slots) newest = std::max(newest, e.order);
    // An opening gets one more than the highest order stored, which puts it at the front of
    // MadeList; the first one in an empty list gets 1.
    MadeEntry entry{board.code, Storable(board.maker), 0, 0, newest + 1};
    int target = 0;
    // A board already in the list keeps its slot and its best and only takes the new order: one
    // with order 3, opened again when the newest is 9, is stored with 10.
    for (const auto& [slot, e] : slots)
        if (e.code == board.code) {
            target = slot;
            entry.bestMoves = e.bestMoves;
            entry.bestStars = e.bestStars;
        }
    if (target == 0) {
        // A free slot (never used, or one that did not read), else the oldest opening's.
        std::vector<bool> used(size_t(kMadeSlots) + 1, false);
        for (const auto& [slot, e] : slots) used[size_t(slot)] = true;
        for (int slot = 1; slot <= kMadeSlots && target == 0; ++slot)
            if (!used[size_t(slot)]) target = slot;
        if (target == 0) {
            // Starts above every stored order, so some slot is sure to be chosen. With orders 1 to
            // 20 in full slots, the entry with order 1 gives way to number 21.
            long long oldest = newest + 1;
            for (const auto& [slot, e] : slots)
                if (e.order < oldest) {
                    oldest = e.order;
                    target = slot;
                }
        }
    }
    PrefStore::Current().SetString(SlotKey(target), SlotText(entry));
}

void RecordPassed(const std::string& code, int movesUsed, int stars) {
    for (const auto& [slot, e] : Slots()) {
        if (e.code != code) continue;
        MadeEntry best = e;
        // A best of 0 means not passed yet, so the first pass is taken as it is. After that only
        // fewer moves replace it: with a best of 14, a pass in 12 is kept and one in 16 is not.
        if (best.bestMoves == 0 || (movesUsed > 0 && movesUsed < best.bestMoves))
            best.bestMoves = movesUsed;
        // Kept apart from the moves, so the two bests may come from different passes. The order
        // stays as it was: passing a board does not move it in the list.
        best.bestStars = std::max(best.bestStars, stars);
        PrefStore::Current().SetString(SlotKey(slot), SlotText(best));
        return;
    }
    Log::Warning("Made: the passed board is not in the list; its best is not kept");
}

}  // namespace offramp::game::sharing
