// Text layout (text_layout.h): tags, wrapping, alignment and best-fit shrinking of a label.
#include "platform/render/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace offramp::render {

namespace {
// Names match exactly, in lower case; anything else must be # with six or eight hex digits. On
// failure `out` is untouched and ParseRichText shows the tag as plain text.
bool ParseColor(const std::string& v, Color& out) {
    static const struct {
        const char* name;
        Color c;
    } named[] = {
        {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},          {"yellow", {1, 0.92f, 0.016f, 1}},
        {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
        {"orange", {1, 0.65f, 0, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},       {"lime", {0, 1, 0, 1}},
    };
    for (const auto& n : named)
        if (v == n.name) {
            out = n.c;
            return true;
        }
    if (v.size() != 7 && v.size() != 9) return false;
    if (v[0] != '#') return false;
    // strtol would stop silently at a bad digit, so the digits are checked first. The uint8_t cast
    // keeps bytes above 127 from reaching isxdigit as negative values.
    for (size_t i = 1; i < v.size(); ++i)
        if (!std::isxdigit(uint8_t(v[i]))) return false;
    auto hex = [&](size_t i) {
        return float(std::strtol(v.substr(i, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    // #FF8000 gives 255, 128 and 0, so about (1, 0.502, 0), with alpha 1 because no fourth pair is
    // present.
    out = {hex(1), hex(3), hex(5), v.size() == 9 ? hex(7) : 1.0f};
    return true;
}
}  // namespace

std::vector<TextRun> ParseRichText(const std::string& text, Color color, float size, bool bold) {
    std::vector<TextRun> out;
    // The first entry of each stack is the label's own value and is never popped, so back() stays
    // valid even after stray closing tags.
    std::vector<Color> colors{color};
    std::vector<float> sizes{size};
    // Counts nesting: after two opening bold tags, one closing tag leaves the text bold. A label
    // that starts bold never drops below 1, so no tag can make it regular.
    int boldDepth = bold ? 1 : 0;
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i);
            if (close != std::string::npos) {
                std::string tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b")
                    ++boldDepth;
                else if (tag == "/b")
                    boldDepth = std::max(bold ? 1 : 0, boldDepth - 1);
                else if (tag == "i" || tag == "/i") {
                } else if (tag.rfind("color=", 0) == 0) {
                    std::string v = tag.substr(6);
                    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\''))
                        v = v.substr(1, v.size() - 2);
                    Color c;
                    if (ParseColor(v, c))
                        colors.push_back(c);
                    else
                        known = false;
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.rfind("size=", 0) == 0) {
                    char* end = nullptr;
                    float s = std::strtof(tag.c_str() + 5, &end);
                    // The whole value must be a number above zero. size=40 sets 40 itself, not a
                    // factor; size=50% stops at the percent sign, so the tag is shown as text.
                    if (end && *end == '\0' && s > 0)
                        sizes.push_back(s);
                    else
                        known = false;
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // An angle bracket that opens no known tag also lands here. Only that one character is
        // output, so a real tag further on is still found. The loop relies on DecodeUtf8 advancing
        // i.
        uint32_t cp = DecodeUtf8(text, i);
        out.push_back(
            {cp, boldDepth > 0 ? FontFace::Bold : FontFace::Regular, colors.back(), sizes.back()});
    }
    return out;
}

TextBlock LayoutText(const Font& font, const std::vector<TextRun>& runs, float bx, float by,
                     float bw, float bh, HAlign align, bool wrap) {
    TextBlock block;
    struct Line {
        size_t begin, end;  // run indices
        float width, height, ascent;
    };
    auto advance = [&](size_t k, float scale) {
        const TextRun& r = runs[k];
        float a = font.Find(r.face, r.codepoint).advance * r.size * scale;
        // Kerning applies only between neighbours of the same face. Line breaking and glyph
        // placement both use this function, so measured and drawn widths agree.
        if (k + 1 < runs.size() && runs[k + 1].face == r.face)
            a += font.Kern(r.face, r.codepoint, runs[k + 1].codepoint) * r.size * scale;
        return a;
    };
    auto breakLines = [&](float scale) {
        std::vector<Line> lines;
        size_t start = 0;
        // The <= matters: empty text still makes one line, and a newline at the very end makes an
        // empty last line.
        while (start <= runs.size()) {
            float width = 0, lastBreakWidth = 0;
            size_t k = start, lastBreak = size_t(-1);
            float maxSize = 0;
            bool midWord = false;  // a word wider than the box, broken where it reached the edge
            for (; k < runs.size(); ++k) {
                if (runs[k].codepoint == '\n') break;
                float a = advance(k, scale);
                // k > start gives every line at least one character however narrow the box, so the
                // loop always moves on. A space may pass the edge; the letter after it causes the
                // break.
                if (wrap && width + a > bw && k > start && runs[k].codepoint != ' ') {
                    if (lastBreak != size_t(-1)) {
                        k = lastBreak;
                        width = lastBreakWidth;
                    } else {
                        midWord = true;
                    }
                    break;
                }
                if (runs[k].codepoint == ' ') {
                    lastBreak = k;
                    // The width before the space, so a line broken here is aligned without it.
                    lastBreakWidth = width;
                }
                width += a;
                maxSize = std::max(maxSize, runs[k].size * scale);
            }
            // A line without characters takes its height from the run at its start, such as its
            // newline, or from the last run when it begins past the end.
            if (maxSize == 0)
                maxSize = (runs.empty() ? 0 : runs[std::min(start, runs.size() - 1)].size) * scale;
            lines.push_back(
                {start, k, width, maxSize * font.lineHeight(), maxSize * font.ascent()});
            if (k >= runs.size()) break;
            // Skip the newline or the space broken at; a word broken in two goes on with the
            // letter that did not fit (a link or a code keeps every character).
            start = midWord ? k : k + 1;
        }
        return lines;
    };
    float scale = 1;
    std::vector<Line> lines;
    for (;;) {
        lines = breakLines(scale);
        float total = 0, widest = 0;
        for (const Line& l : lines) {
            total += l.height;
            widest = std::max(widest, l.width);
        }
        // Accepts a block up to 5% too tall or 2% too wide. Otherwise the lines are broken again
        // at 0.9 of the scale: 1, 0.9, 0.81 and so on to 0.43 and 0.387, where the text is kept
        // even if it overflows.
        bool fits = total <= bh * 1.05f && widest <= bw * 1.02f;
        if (fits || scale <= 0.4f) {
            block.width = widest;
            block.height = total;
            break;
        }
        scale *= 0.9f;
    }
    block.scale = scale;
    // y is the top of the block and falls line by line. A block 60 high in a box from 0 to 100
    // starts at 80; one that is too tall sticks out equally above and below.
    float y = by + bh * 0.5f + block.height * 0.5f;
    for (const Line& l : lines) {
        float baseline = y - l.ascent;
        float x = align == HAlign::Left    ? bx
                  : align == HAlign::Right ? bx + bw - l.width
                                           : bx + (bw - l.width) * 0.5f;
        for (size_t k = l.begin; k < l.end; ++k) {
            const TextRun& r = runs[k];
            const Glyph& g = font.Find(r.face, r.codepoint);
            // Spaces produce no glyph but still move x. The block keeps pointers to the font's
            // glyphs, so the font must outlive it.
            if (r.codepoint != ' ')
                block.glyphs.push_back({&g, x, baseline, r.size * scale, r.color});
            x += advance(k, scale);
        }
        y -= l.height;
    }
    return block;
}

}  // namespace offramp::render
