// The runtime half of the font that reads TTF files: the bake (Font::Load). Only the build's
// offramp-font-bake step and the desktop's fallback for a missing font file link it; the web
// page's module, which loads the baked file alone, carries none of it (nor stb_truetype).
#include <algorithm>
#include <cstring>

#include "platform/render/font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace offramp::render {

namespace {
// 64 levels of distance: a step is a ninth of a baked pixel, finer than the edge's own blur,
// and the fewer distinct values pack to a sixth less in the web page's download. The low bits
// repeat the high ones so 0 and 255 stay the ends of the range.
bool InBoldCharset(uint32_t cp) {
    return cp < 160 || cp > 255;
}

uint8_t Quantise(uint8_t v) {
    return uint8_t((v & 0xFC) | (v >> 6));
}
}  // namespace

bool Font::Load(const std::string& dir, std::string& error) {
    const char* files[2] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    struct Baked {
        int face;
        uint32_t cp;
        int w, h, xoff, yoff;
        unsigned char* sdf;
        float advance;
    };
    std::vector<Baked> baked;
    // Room around each glyph for the field outside its edge: the widest outline the interface
    // draws (0.09 em, 2 px at 22 px per em) plus the soft edge.
    const int padding = 3;
    Face faces[2];
    float ascent = 0, descent = 0, lineGap = 0;
    for (int f = 0; f < 2; ++f) {
        std::vector<unsigned char> ttf;
        std::string path = dir + "/" + files[f];
        if (!ReadFile(path, ttf)) {
            error = "cannot read the font '" + path +
                    "' (it is copied from the fonts-dejavu-core package at build time; install "
                    "the package and rebuild)";
            for (Baked& b : baked) stbtt_FreeSDF(b.sdf, nullptr);
            return false;
        }
        stbtt_fontinfo info;
        if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
            error = "the font '" + path + "' is not a TrueType font";
            for (Baked& b : baked) stbtt_FreeSDF(b.sdf, nullptr);
            return false;
        }
        float scale = stbtt_ScaleForMappingEmToPixels(&info, kBakeSize);
        float em = scale / kBakeSize;
        faces[f].em = em;
        if (f == 0) {
            int a, d, g;
            stbtt_GetFontVMetrics(&info, &a, &d, &g);
            ascent = float(a) * em;
            descent = float(d) * em;
            lineGap = float(g) * em;
        }
        const std::vector<uint32_t>& charset = Charset();
        std::vector<int> index(charset.size());
        for (size_t i = 0; i < charset.size(); ++i) {
            uint32_t cp = charset[i];
            // The bold face keeps ASCII and the symbols; its accented letters are the regular
            // face's (Find), a fifth of the atlas that bold text in this game hardly shows.
            if (f == 1 && !InBoldCharset(cp)) continue;
            index[i] = stbtt_FindGlyphIndex(&info, int(cp));
            int w = 0, h = 0, xo = 0, yo = 0;
            unsigned char* sdf = nullptr;
            if (index[i] != 0 || cp == 32)
                sdf = stbtt_GetCodepointSDF(&info, scale, int(cp), padding, 180, 36.0f, &w, &h, &xo,
                                            &yo);
            int adv, lsb;
            stbtt_GetCodepointHMetrics(&info, int(cp), &adv, &lsb);
            baked.push_back({f, cp, sdf ? w : 0, sdf ? h : 0, xo, yo, sdf, float(adv) * em});
        }
        // Kerning of every pair of the charset, kept so the font file carries it and nothing
        // reads the TTF after the bake.
        for (size_t a = 0; a < charset.size(); ++a) {
            if (index[a] == 0) continue;
            for (size_t b = 0; b < charset.size(); ++b) {
                if (index[b] == 0) continue;
                int k = stbtt_GetGlyphKernAdvance(&info, index[a], index[b]);
                if (k != 0) faces[f].kerning[KernKey(charset[a], charset[b])] = float(k) * em;
            }
        }
    }
    // Shelf packing by height keeps the atlas small; its height is what the glyphs need (WebGL
    // takes any size of a clamped, unmipmapped texture).
    std::vector<size_t> order(baked.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return baked[a].h > baked[b].h; });
    const int atlasW = kAtlasWidth;
    std::vector<std::pair<int, int>> pos(baked.size());
    int x = 1, y = 1, shelf = 0;
    for (size_t i : order) {
        const Baked& g = baked[i];
        if (g.w == 0) continue;
        if (x + g.w + 1 > atlasW) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        pos[i] = {x, y};
        x += g.w + 1;
        shelf = std::max(shelf, g.h);
    }
    const int atlasH = (y + shelf + 1 + 3) / 4 * 4;
    std::vector<uint8_t> atlas(size_t(atlasW) * size_t(atlasH), 0);
    for (size_t i = 0; i < baked.size(); ++i) {
        const Baked& g = baked[i];
        Glyph gl{};
        gl.advance = g.advance;
        if (g.w > 0) {
            auto [px, py] = pos[i];
            for (int r = 0; r < g.h; ++r)
                for (int c = 0; c < g.w; ++c)
                    atlas[size_t(py + r) * size_t(atlasW) + size_t(px + c)] =
                        Quantise(g.sdf[r * g.w + c]);
            gl.u0 = float(px) / float(atlasW);
            gl.v0 = float(py) / float(atlasH);
            gl.u1 = float(px + g.w) / float(atlasW);
            gl.v1 = float(py + g.h) / float(atlasH);
            gl.x0 = float(g.xoff) / kBakeSize;
            gl.x1 = float(g.xoff + g.w) / kBakeSize;
            gl.y0 = -float(g.yoff + g.h) / kBakeSize;
            gl.y1 = -float(g.yoff) / kBakeSize;
        }
        if (g.sdf) stbtt_FreeSDF(g.sdf, nullptr);
        faces[g.face].glyphs[g.cp] = gl;
    }
    for (int f = 0; f < 2; ++f) faces_[f] = std::move(faces[f]);
    atlas_ = std::move(atlas);
    atlasW_ = atlasW;
    atlasH_ = atlasH;
    ascent_ = ascent;
    descent_ = descent;
    lineGap_ = lineGap;
    missing_ = faces_[0].glyphs['?'];
    return true;
}

bool BakeFont(Font& font, const std::string& dir, std::string& error) {
    return font.Load(dir, error);
}

}  // namespace offramp::render
