// Lays out a label's text in its rectangle: rich-text tags, word wrap, alignment and shrinking
// to fit. Pure computation on the font's metrics, so tests pin it without a GL context.
//
// Tags understood (as the game's labels write them): <b>..</b>, <i>..</i> (drawn upright),
// <color=#RRGGBB> or <color=#RRGGBBAA> or a colour name ..</color>, <size=N>..</size>.
// An unknown or malformed tag is drawn as written, so a typo shows instead of vanishing.
#pragma once

#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/font.h"

namespace offramp::render {

enum class HAlign { Left, Center, Right };

struct TextRun {
    uint32_t codepoint;
    FontFace face;
    Color color;
    float size;  // em in reference pixels
};

// Splits rich text into styled characters; tags are consumed.
std::vector<TextRun> ParseRichText(const std::string& text, Color color, float size, bool bold);

struct PlacedGlyph {
    const Glyph* glyph;
    float x, y;  // pen position on the baseline, reference pixels
    float size;
    Color color;
};

struct TextBlock {
    std::vector<PlacedGlyph> glyphs;
    float width = 0, height = 0;  // of the laid-out lines
    float scale = 1;              // shrink applied to fit the box (1 = none)
};

// Lays the runs out in the box (x, y = bottom-left; w, h): wrapped at word breaks to the box's
// width, centred vertically, aligned horizontally, and shrunk (down to 40 %) when the lines
// would not fit the box.
TextBlock LayoutText(const Font& font, const std::vector<TextRun>& runs, float x, float y, float w,
                     float h, HAlign align, bool wrap = true);

}  // namespace offramp::render
