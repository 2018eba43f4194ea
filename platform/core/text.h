// Small text helpers for the few places that split a stored or browser-given list.
//
// They exist so that no code of the web page constructs a string stream: one stream pulls in
// the whole of the C++ locale machinery (money, time and wide-character facets), about 50 KB of
// the page's module that nothing here uses.
#pragma once

#include <string_view>
#include <vector>

namespace offramp {

// The pieces of `text` between `separator`s, in order, empty ones included ("a,,b" gives
// "a", "", "b"; "" gives one empty piece). The views point into `text`.
std::vector<std::string_view> SplitText(std::string_view text, char separator);

// Reads `text` as a whole decimal integer (an optional '-', then digits only, no spaces), within
// int's range. False, leaving `out` alone, on anything else.
bool ParseWholeInt(std::string_view text, int& out);

}  // namespace offramp
