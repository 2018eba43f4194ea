/*
 * Cuts text into views without copying and parses integers without a locale or exceptions for bad
 * input. The caller must keep the source text alive while it uses the pieces.
 */
#include "platform/core/text.h"

#include <charconv>

namespace offramp {

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        // The rest is pushed even when empty, so "a," gives "a" and "".
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
}

bool ParseDecimal(std::string_view text, int64_t minValue, int64_t maxValue, int64_t& out) {
    if (text.empty()) return false;
    int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, v);
    // from_chars stops quietly at the first non-digit, so comparing stop with end is what rejects
    // "12x".
    if (error != std::errc() || stop != end) return false;
    if (v < minValue || v > maxValue) return false;
    out = v;
    return true;
}

}  // namespace offramp
