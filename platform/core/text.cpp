// Field splitting and whole-number reading (text.h), without string streams.
#include "platform/core/text.h"

#include <charconv>

namespace offramp {

// Splits text into views, reads bounded integers, and measures or cuts UTF-8 by its UTF-16 length.
// SplitText copies no characters, so its pieces last only as long as the text they point into.
// Utf16Length and TruncateUtf16 both walk the text through NextCharacter, so they agree on where
// characters begin and what they count.
std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(separator, start);
        if (end == std::string_view::npos) {
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        // After a trailing separator, start equals the text's size, and the next pass adds the
        // final empty piece.
        start = end + 1;
    }
}

bool ParseDecimal(std::string_view text, int64_t minValue, int64_t maxValue, int64_t& out) {
    if (text.empty()) return false;
    int64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, v);
    // The stop test rejects trailing characters, so "12x" fails although 12 was read.
    if (error != std::errc() || stop != end) return false;
    if (v < minValue || v > maxValue) return false;
    out = v;
    return true;
}

namespace {
// The UTF-8 character starting at `i`: its length in bytes and in UTF-16 units. A byte that
// starts no valid sequence is one byte and one unit.
void NextCharacter(std::string_view text, size_t i, size_t& bytes, int& units) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t extra = 0;
    if (lead >= 0xC0 && lead < 0xE0)
        extra = 1;
    else if (lead >= 0xE0 && lead < 0xF0)
        extra = 2;
    else if (lead >= 0xF0 && lead < 0xF8)
        extra = 3;
    bool valid = lead < 0x80 || extra > 0;
    // The bounds test comes before the read, so a sequence cut off by the end of the text counts
    // as invalid.
    for (size_t k = 1; valid && k <= extra; ++k)
        valid = i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    // At least one byte, so the callers' loops always advance.
    bytes = valid ? extra + 1 : 1;
    units = valid && extra == 3 ? 2 : 1;
}
}  // namespace

int Utf16Length(std::string_view utf8) {
    int total = 0;
    for (size_t i = 0; i < utf8.size();) {
        size_t bytes = 1;
        int units = 1;
        NextCharacter(utf8, i, bytes, units);
        total += units;
        i += bytes;
    }
    return total;
}

std::string TruncateUtf16(std::string_view utf8, int maxUnits) {
    int total = 0;
    size_t i = 0;
    while (i < utf8.size()) {
        size_t bytes = 1;
        int units = 1;
        NextCharacter(utf8, i, bytes, units);
        // With a limit of 2, a one-unit letter followed by a two-unit emoji keeps just the letter,
        // because 1 + 2 exceeds 2.
        if (total + units > maxUnits) break;
        total += units;
        i += bytes;
    }
    return std::string(utf8.substr(0, i));
}

}  // namespace offramp
