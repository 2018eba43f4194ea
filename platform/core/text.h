// Splitting text into fields and reading whole numbers from them: the preference store's lines,
// the daily's stored results, the browser's language list. And the length of typed text as a
// text field counts it (UTF-16 units, as a browser's and a phone's fields do).
//
// They exist so that no code of the web page constructs a string stream: one stream pulls in
// the whole of the C++ locale machinery (money, time and wide-character facets), about 50 KB of
// the page's module that nothing here uses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace offramp {

// The pieces of `text` between `separator`s, in order, empty ones included ("a,,b" gives
// "a", "", "b"; "" gives one empty piece). The views point into `text`.
std::vector<std::string_view> SplitText(std::string_view text, char separator);

// Reads `text` as a whole decimal integer (an optional '-', then digits only: no sign '+', no
// spaces) from `minValue` to `maxValue`. False, leaving `out` alone, on anything else, a number
// too large for 64 bits included.
bool ParseDecimal(std::string_view text, int64_t minValue, int64_t maxValue, int64_t& out);

// Length of UTF-8 text in UTF-16 units: a character beyond the basic plane counts two, a byte
// that is not valid UTF-8 counts one.
int Utf16Length(std::string_view utf8);
// The longest start of `utf8` that is at most `maxUnits` UTF-16 units long, cut between
// characters (never inside one).
std::string TruncateUtf16(std::string_view utf8, int maxUnits);

}  // namespace offramp
