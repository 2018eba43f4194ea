// The interface font: DejaVu Sans and DejaVu Sans Bold baked into one signed-distance atlas.
//
// Distance fields keep text sharp from the 540 x 960 window up to full-screen 4K, and give
// outlines and drop shadows for free (a lower edge threshold). The TTF files come from the
// system's fonts-dejavu-core package; they are never committed.
//
// Baking takes most of a cold start (glyph distance fields for two faces), so the build bakes
// once (the offramp-font-bake step) into a font file the front ends load: the atlas, the glyph
// metrics and the kerning pairs of the charset. The TTF files are needed only by that step and
// by the desktop's fallback when the font file is missing or damaged.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace offramp::render {

// The baked font's file name: beside the desktop program, in the web page's data package.
inline constexpr const char* kFontFileName = "offramp-font.bin";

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
    // Pixels of the em square in the atlas. Distance fields magnify well: 22 px per em keeps
    // the interface's titles clean at phone sizes and takes the atlas to about a quarter of
    // what 44 px gave, which counts on the web page's first download.
    static constexpr float kBakeSize = 22.0f;

    // Loads both faces from `dir` (DejaVuSans.ttf, DejaVuSans-Bold.ttf) and bakes the atlas
    // (font_bake.cpp, linked only where something bakes).
    bool Load(const std::string& dir, std::string& error);
    // Loads a font file written by Save; false with the reason (missing, truncated or damaged,
    // which its checksum tells, another format version), leaving the font as it was.
    bool LoadBaked(const std::string& path, std::string& error);
    // Writes the baked font (atlas, metrics, kerning) to `path`, through a temporary file, so
    // an interrupted build never leaves half a file under the real name.
    bool Save(const std::string& path, std::string& error) const;
    // The font file's bytes (what Save writes) and its reader.
    std::vector<uint8_t> Serialize() const;
    bool Deserialize(const std::vector<uint8_t>& bytes, std::string& error);
    bool loaded() const { return !atlas_.empty(); }
    // Whether the font file at `path` arrived whole (its magic, format version and checksum),
    // without reading it into a font: the web page asks before it starts, to fetch a damaged
    // download again. False with the reason, as LoadBaked gives it.
    static bool CheckFile(const std::string& path, std::string& error);

    // The glyph of a code point; a character the bold face lacks (the accented letters) is the
    // regular face's, and one neither has is '?'.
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

    // The code points baked into the atlas: Latin-1 and the interface symbols in the regular
    // face, all but the Latin-1 letters and signs above ASCII in the bold one.
    static const std::vector<uint32_t>& Charset();

   private:
    static constexpr int kAtlasWidth = 1024;
    static uint64_t KernKey(uint32_t a, uint32_t b) { return (uint64_t(a) << 32) | b; }
    static bool ReadFile(const std::string& path, std::vector<uint8_t>& out);
    static bool CheckSealed(const std::vector<uint8_t>& bytes, std::string& error);
    // Reads the file at `path` and hands its bytes to `use`; false with the reason, which names
    // the file.
    static bool ReadAndUse(
        const std::string& path, std::string& error,
        const std::function<bool(const std::vector<uint8_t>&, std::string&)>& use);
    struct Face {
        float em = 1;  // em per font unit
        std::unordered_map<uint32_t, Glyph> glyphs;
        // Non-zero kerning between two code points of the charset, in em; key (a << 32) | b.
        std::unordered_map<uint64_t, float> kerning;
    };
    Face faces_[2];
    std::vector<uint8_t> atlas_;
    int atlasW_ = 0, atlasH_ = 0;
    float ascent_ = 0.8f, descent_ = -0.2f, lineGap_ = 0;
    Glyph missing_{};
};

// Bakes `font` from the TTF files in `dir` (Font::Load). A renderer given this as its fallback
// links the baker; one given none (the web page) does not.
using FontBaker = bool (*)(Font& font, const std::string& dir, std::string& error);
bool BakeFont(Font& font, const std::string& dir, std::string& error);

// Decodes one UTF-8 code point at `i` and advances `i`; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(const std::string& s, size_t& i);

}  // namespace offramp::render
