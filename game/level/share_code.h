// Share codes: one board as a short text a player can paste into a chat or carry in a link.
//
// A code is the format's version (a decimal number, today "1") followed by the board packed bit
// by bit and written in the URL-safe base64 alphabet (A-Z a-z 0-9 - _), so it travels in a link's
// fragment untouched. The packed bits carry the road grid (a row repeating the one above costs a
// bit), the counts, the cars (a car's cell as its place among the road cells), the hazards and
// the maker's name, and end with a CRC-32 of everything before it: a code cut short, mistyped or
// taken from something else fails the check instead of becoming another board.
//
// Decoding is bounded whatever the text holds: a code longer than kMaxShareCodeChars is refused
// before it is read, and every count is checked against the level format's limits before
// anything is kept. The board that comes out is only read, not checked: its routes and the
// rules a shared board must keep are the loader's and the opener's (game/sharing).
#pragma once

#include <optional>
#include <string>

#include "game/level/level_file.h"

namespace offramp::game::level {

// The version this game writes and the newest it reads.
inline constexpr int kShareCodeVersion = 1;
// Longer text is not read at all: a board at the format's limits packs into less than this.
inline constexpr size_t kMaxShareCodeChars = 4096;
// The maker's name in a code: the leaderboard's name (1 to 10 UTF-16 units) fits with room.
inline constexpr size_t kMaxMakerBytes = 40;

// A board read from a code, with the name of the player who made it.
struct SharedCode {
    LevelFile level;
    std::string maker;
};

// The code of a board. Cars' ids, the designer's title and any generator record are not carried
// (a shared board names its cars car01, car02, ... in order). Numbers of the hazards are carried
// to the twentieth of a unit; a board with a value finer than that, or a hazard field the format
// does not know, has no code: nullopt with the reason in `error`.
std::optional<std::string> EncodeShareCode(const LevelFile& level, const std::string& maker,
                                           std::string& error);

// The board of a code (surrounding spaces are ignored); nullopt with a line a player can read in
// `error` for text that is not a code of this game, is damaged or cut short, or was written by a
// newer version.
std::optional<SharedCode> DecodeShareCode(const std::string& code, std::string& error);

// The code of raw bytes (the version byte first) sealed with their check, as a code of any
// version is: for tests and the fuzz target, which forge codes the writer never would.
std::string SealShareBytes(const std::string& bytes);

// The code in what a player pasted or a link carried: a whole link ("https://.../#b=CODE"), its
// fragment ("#b=CODE" or "b=CODE") or the bare code. Returns the text unchanged otherwise, for
// DecodeShareCode to refuse.
std::string CodeFromLink(const std::string& text);
// The link that opens `code` on the page at `pageUrl` (any fragment of it is replaced).
std::string ShareLink(const std::string& pageUrl, const std::string& code);

}  // namespace offramp::game::level
