// The star rating of a passed level, one rule for every mode that rates a board (the level
// table today, a daily puzzle later): 3 stars at the level's minimum move count, 2 up to two
// moves over it, 1 otherwise.
#pragma once

#include <string>

namespace offramp::game {

// The stars for a pass in `movesUsed` moves of a board that takes at least `minimumMoves`.
// A board whose minimum is unknown (below 1) is rated against one move.
int LevelStars(int movesUsed, int minimumMoves);

// The moves a pass used: the level's moves less the moves left, plus the extra moves bought.
int MovesUsed(int levelMoves, int movesLeft, int extraMovesBought);

// The stored key of the best rating of table index `index` ("Stars_<index>").
std::string StarsKey(int index);

}  // namespace offramp::game
