// The interface font: DejaVu Sans and DejaVu Sans Bold baked into one signed-distance atlas.
//
// Distance fields keep text sharp from the 540 x 960 window up to full-screen 4K, and give
// outlines and drop shadows for free (a lower edge threshold). The TTF files come from the
// system's fonts-dejavu-core package, copied into the build tree; they are never committed.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace offramp::render {

enum class FontFace { Regular = 0, Bold = 1 };

struct Glyph {
    float u0, v0, u1, v1;  // atlas rectangle (0..1, v down)
    float x0, y0, x1, y1;  // quad relative to the pen on the baseline, in em (y up)
    float advance;         // in em
};

class Font {
   public:
    // Edge value of the distance field (0..1) and distance-field units per baked pixel.
    static constexpr float kEdge = 180.0f / 255.0f;
    static constexpr float kUnitsPerPixel = 36.0f / 255.0f;
    // Pixels of the em square in the atlas.
    static constexpr float kBakeSize = 44.0f;

    // Loads both faces from `dir` (DejaVuSans.ttf, DejaVuSans-Bold.ttf) and bakes the atlas.
    bool Load(const std::string& dir, std::string& error);
    bool loaded() const { return !atlas_.empty(); }

    // The glyph of a code point, falling back to '?' for characters the atlas lacks.
    const Glyph& Find(FontFace face, uint32_t codepoint) const;
    // Kerning between two code points, in em.
    float Kern(FontFace face, uint32_t a, uint32_t b) const;
    // Vertical metrics in em.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    int atlasWidth() const { return atlasW_; }
    int atlasHeight() const { return atlasH_; }
    const std::vector<uint8_t>& atlas() const { return atlas_; }

    // The code points baked into the atlas (Latin-1 and the interface symbols).
    static const std::vector<uint32_t>& Charset();

   private:
    struct Face {
        std::vector<unsigned char> ttf;
        std::vector<unsigned char> info;  // stbtt_fontinfo storage
        std::unordered_map<uint32_t, Glyph> glyphs;
        float scale = 1;
    };
    Face faces_[2];
    std::vector<uint8_t> atlas_;
    int atlasW_ = 0, atlasH_ = 0;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
    Glyph missing_{};
};

// Decodes one UTF-8 code point at `i` and advances `i`; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(const std::string& s, size_t& i);

}  // namespace offramp::render
