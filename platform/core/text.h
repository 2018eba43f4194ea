// Splitting text into fields and reading whole numbers from them: the preference store's lines,
// the daily's stored results, the browser's language list.
//
// They exist so that no code of the web page constructs a string stream: one stream pulls in
// the whole of the C++ locale machinery (money, time and wide-character facets), about 50 KB of
// the page's module that nothing here uses.
#pragma once

#include <cstdint>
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

}  // namespace offramp
