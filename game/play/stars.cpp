// The star rule (stars.h) and the stored key of a table index's best rating.
#include "game/play/stars.h"

#include <algorithm>

namespace offramp::game {

int LevelStars(int movesUsed, int minimumMoves) {
    const int minimum = std::max(minimumMoves, 1);
    if (movesUsed <= minimum) return 3;
    if (movesUsed <= minimum + 2) return 2;
    return 1;
}

int MovesUsed(int levelMoves, int movesLeft, int extraMovesBought) {
    // Each purchase gives five moves (GetExtraMoves); a negative count left is none left.
    return std::max(0, levelMoves - std::max(movesLeft, 0) + 5 * std::max(extraMovesBought, 0));
}

std::string StarsKey(int index) {
    return "Stars_" + std::to_string(index);
}

}  // namespace offramp::game
