#include "platform/render/font.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

namespace offramp::render {

uint32_t DecodeUtf8(const std::string& s, size_t& i) {
    auto byte = [&](size_t k) { return uint8_t(s[k]); };
    uint8_t c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (int k = 1; k <= extra; ++k) {
        if (i + size_t(k) >= s.size() || (byte(i + size_t(k)) & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

const std::vector<uint32_t>& Font::Charset() {
    static const std::vector<uint32_t> set = [] {
        std::vector<uint32_t> v;
        for (uint32_t c = 32; c < 127; ++c) v.push_back(c);
        for (uint32_t c = 160; c < 256; ++c) v.push_back(c);
        const uint32_t extra[] = {
            0x2018, 0x2019, 0x201C, 0x201D, 0x2013, 0x2014, 0x2026, 0x20AC, 0x2022, 0x00D7, 0x2212,
            0x2605, 0x2606, 0x2665, 0x2764, 0x2699, 0x25B6, 0x25C0, 0x2302, 0x21BB, 0x21BA, 0x2716,
            0x2714, 0x2713, 0x2715, 0x266A, 0x266B, 0x2708, 0x275A, 0x27A4, 0x2139, 0x2691, 0x26A0,
            0x2190, 0x2192, 0x2191, 0x2193, 0x26A1, 0x2600, 0x263A, 0x2744, 0x25CF, 0x2630, 0xFFFD};
        v.insert(v.end(), std::begin(extra), std::end(extra));
        return v;
    }();
    return set;
}

namespace {
bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    std::fseek(f, 0, SEEK_END);
    long n = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    out.resize(size_t(std::max(0L, n)));
    bool ok = n > 0 && std::fread(out.data(), 1, out.size(), f) == out.size();
    std::fclose(f);
    return ok;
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
    const int padding = 5;
    for (int f = 0; f < 2; ++f) {
        Face& face = faces_[f];
        std::string path = dir + "/" + files[f];
        if (!ReadFile(path, face.ttf)) {
            error = "cannot read the font '" + path +
                    "' (it is copied from the fonts-dejavu-core package at build time; install "
                    "the package and rebuild)";
            return false;
        }
        face.info.resize(sizeof(stbtt_fontinfo));
        auto* info = reinterpret_cast<stbtt_fontinfo*>(face.info.data());
        if (!stbtt_InitFont(info, face.ttf.data(),
                            stbtt_GetFontOffsetForIndex(face.ttf.data(), 0))) {
            error = "the font '" + path + "' is not a TrueType font";
            return false;
        }
        face.scale = stbtt_ScaleForMappingEmToPixels(info, kBakeSize);
        if (f == 0) {
            int a, d, g;
            stbtt_GetFontVMetrics(info, &a, &d, &g);
            float em = face.scale / kBakeSize;
            ascent_ = float(a) * em;
            descent_ = float(d) * em;
            lineGap_ = float(g) * em;
        }
        for (uint32_t cp : Charset()) {
            int w = 0, h = 0, xo = 0, yo = 0;
            unsigned char* sdf = nullptr;
            if (stbtt_FindGlyphIndex(info, int(cp)) != 0 || cp == 32)
                sdf = stbtt_GetCodepointSDF(info, face.scale, int(cp), padding, 180, 36.0f, &w, &h,
                                            &xo, &yo);
            int adv, lsb;
            stbtt_GetCodepointHMetrics(info, int(cp), &adv, &lsb);
            baked.push_back({f, cp, sdf ? w : 0, sdf ? h : 0, xo, yo, sdf,
                             float(adv) * face.scale / kBakeSize});
        }
    }
    // Shelf packing by height keeps the atlas small.
    std::vector<size_t> order(baked.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return baked[a].h > baked[b].h; });
    atlasW_ = 1024;
    std::vector<std::pair<int, int>> pos(baked.size());
    int x = 1, y = 1, shelf = 0;
    for (size_t i : order) {
        const Baked& g = baked[i];
        if (g.w == 0) continue;
        if (x + g.w + 1 > atlasW_) {
            x = 1;
            y += shelf + 1;
            shelf = 0;
        }
        pos[i] = {x, y};
        x += g.w + 1;
        shelf = std::max(shelf, g.h);
    }
    atlasH_ = 64;
    while (atlasH_ < y + shelf + 1) atlasH_ *= 2;
    atlas_.assign(size_t(atlasW_) * size_t(atlasH_), 0);
    for (size_t i = 0; i < baked.size(); ++i) {
        const Baked& g = baked[i];
        Glyph gl{};
        gl.advance = g.advance;
        if (g.w > 0) {
            auto [px, py] = pos[i];
            for (int r = 0; r < g.h; ++r)
                std::memcpy(&atlas_[size_t(py + r) * size_t(atlasW_) + size_t(px)], g.sdf + r * g.w,
                            size_t(g.w));
            gl.u0 = float(px) / float(atlasW_);
            gl.v0 = float(py) / float(atlasH_);
            gl.u1 = float(px + g.w) / float(atlasW_);
            gl.v1 = float(py + g.h) / float(atlasH_);
            gl.x0 = float(g.xoff) / kBakeSize;
            gl.x1 = float(g.xoff + g.w) / kBakeSize;
            gl.y0 = -float(g.yoff + g.h) / kBakeSize;
            gl.y1 = -float(g.yoff) / kBakeSize;
            stbtt_FreeSDF(g.sdf, nullptr);
        }
        faces_[g.face].glyphs[g.cp] = gl;
    }
    missing_ = faces_[0].glyphs['?'];
    return true;
}

const Glyph& Font::Find(FontFace face, uint32_t cp) const {
    const auto& m = faces_[int(face)].glyphs;
    auto it = m.find(cp);
    if (it != m.end()) return it->second;
    return missing_;
}

float Font::Kern(FontFace face, uint32_t a, uint32_t b) const {
    const Face& f = faces_[int(face)];
    if (f.info.empty()) return 0;
    auto* info = reinterpret_cast<const stbtt_fontinfo*>(f.info.data());
    return float(stbtt_GetCodepointKernAdvance(info, int(a), int(b))) * f.scale / kBakeSize;
}

}  // namespace offramp::render
