// The interface font (font.h): the baked font file loaded, the bake itself (the build step and the
// desktop's fallback), and the glyph metrics for layout.
#include "platform/render/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/core/crc32.h"

namespace offramp::render {

// The caller keeps `i` below the size of `s`; only the continuation bytes are bounds checked. The
// lead byte's high bits give how many follow, and each adds six bits: E2 82 AC starts as 2,
// becomes 0x82, then 0x20AC.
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
            // Steps over the lead byte alone, so the byte that broke the sequence is decoded
            // afresh on the next call and a valid character there is not lost.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + size_t(k)) & 0x3F);
    }
    i += size_t(extra) + 1;
    return cp;
}

// Built once, on the first call. The gap from 127 to 159 holds only control characters, which have
// no glyph.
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

// Measures the file by seeking to its end. An empty file counts as a failure, as does a failed
// `ftell`, whose -1 is clamped before it could become a huge size.
bool Font::ReadFile(const std::string& path, std::vector<uint8_t>& out) {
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

// The reference points into the font's own tables, so it must not be kept across a successful
// Deserialize, which replaces them.
const Glyph& Font::Find(FontFace face, uint32_t cp) const {
    for (FontFace f : {face, FontFace::Regular}) {
        const auto& m = faces_[int(f)].glyphs;
        auto it = m.find(cp);
        if (it != m.end()) return it->second;
    }
    return missing_;
}

// Unlike Find, this does not fall back to the regular face: a pair the face does not list has zero
// kerning.
float Font::Kern(FontFace face, uint32_t a, uint32_t b) const {
    const auto& k = faces_[int(face)].kerning;
    auto it = k.find(KernKey(a, b));
    return it == k.end() ? 0.0f : it->second;
}

// [SECTION] The font file
//
// Little-endian throughout (every target of the game is): a header, the vertical metrics and
// the atlas size, per face its glyphs and kerning pairs in whole atlas pixels and font units
// (16 bits each: the charset lies in the Basic Multilingual Plane), then the atlas rows. The atlas
// is stored as the difference of each texel from the one above it (a PNG "up" filter): distance
// fields are smooth ramps, so the differences are a few repeated values, which the web server's
// gzip or brotli packs to a sixth less than the raw texels.
//
// The header's CRC-32 covers every byte after it: nearly any damage to the metrics or the atlas
// still parses (a flipped bit in a glyph's rectangle draws some other part of the atlas, or
// none of it), so only the checksum tells a damaged file from a good one.

namespace {
constexpr char kMagic[8] = {'O', 'F', 'R', 'F', 'O', 'N', 'T', '\n'};
constexpr uint32_t kFileVersion = 2;
// The magic, the version and the checksum of everything after them.
constexpr size_t kHeaderSize = sizeof kMagic + 4 + 4;
// Far more than the charset needs; a count beyond it is a damaged file, not an allocation.
constexpr uint32_t kMaxEntries = 1u << 20;

struct Writer {
    std::vector<uint8_t> out;
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    }
    void U16(uint16_t v) { Bytes(&v, 2); }
    void U32(uint32_t v) { Bytes(&v, 4); }
    void F32(float v) { Bytes(&v, 4); }
};

// A failed read clears `ok` for good and later reads return zero, so a caller can read several
// fields and check once.
struct Reader {
    const std::vector<uint8_t>& in;
    size_t at = 0;
    bool ok = true;
    bool Bytes(void* p, size_t n) {
        // `at` never passes the end, so the subtraction cannot wrap, whereas `at + n` could for a
        // large `n`.
        if (!ok || in.size() - at < n) return ok = false;
        std::memcpy(p, in.data() + at, n);
        at += n;
        return true;
    }
    uint16_t U16() {
        uint16_t v = 0;
        Bytes(&v, 2);
        return v;
    }
    uint32_t U32() {
        uint32_t v = 0;
        Bytes(&v, 4);
        return v;
    }
    float F32() {
        float v = 0;
        Bytes(&v, 4);
        return v;
    }
};
}  // namespace

std::vector<uint8_t> Font::Serialize() const {
    Writer w;
    w.Bytes(kMagic, sizeof kMagic);
    w.U32(kFileVersion);
    w.U32(0);  // the checksum, once the rest is written
    // The constants the painter reads the distance field with: a file baked with others would
    // draw wrong, so they are stored and checked.
    w.F32(kBakeSize);
    w.F32(kEdge);
    w.F32(kUnitsPerPixel);
    w.F32(ascent_);
    w.F32(descent_);
    w.F32(lineGap_);
    w.U32(uint32_t(atlasW_));
    w.U32(uint32_t(atlasH_));
    auto px = [](float v, float scale) { return int16_t(std::lround(v * scale)); };
    for (const Face& face : faces_) {
        // Glyphs as the bake made them: whole atlas pixels and font units, which the reader
        // turns into the same floats the bake computed. Sorted, so a bake always writes the
        // same bytes.
        w.F32(face.em);
        std::vector<std::pair<uint32_t, Glyph>> glyphs(face.glyphs.begin(), face.glyphs.end());
        std::sort(glyphs.begin(), glyphs.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        w.U32(uint32_t(glyphs.size()));
        for (const auto& [cp, g] : glyphs) {
            const float aw = float(atlasW_), ah = float(atlasH_);
            w.U16(uint16_t(cp));
            for (int16_t v :
                 {px(g.u0, aw), px(g.v0, ah), px(g.u1 - g.u0, aw), px(g.v1 - g.v0, ah),
                  px(g.x0, kBakeSize), px(-g.y1, kBakeSize), px(g.advance, 1 / face.em)})
                w.U16(uint16_t(v));
        }
        std::vector<std::pair<uint64_t, float>> kerns(face.kerning.begin(), face.kerning.end());
        std::sort(kerns.begin(), kerns.end());
        w.U32(uint32_t(kerns.size()));
        for (const auto& [key, v] : kerns) {
            w.U16(uint16_t(key >> 32));
            w.U16(uint16_t(key));
            w.U16(uint16_t(px(v, 1 / face.em)));
        }
    }
    for (size_t i = 0; i < atlas_.size(); ++i)
        w.out.push_back(
            uint8_t(atlas_[i] - (i >= size_t(atlasW_) ? atlas_[i - size_t(atlasW_)] : 0)));
    const uint32_t crc =
        Crc32(std::string_view(reinterpret_cast<const char*>(w.out.data()), w.out.size())
                  .substr(kHeaderSize));
    std::memcpy(w.out.data() + sizeof kMagic + 4, &crc, 4);
    return std::move(w.out);
}

bool Font::CheckSealed(const std::vector<uint8_t>& bytes, std::string& error) {
    Reader r{bytes};
    char magic[sizeof kMagic] = {};
    r.Bytes(magic, sizeof magic);
    if (!r.ok || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        error = "it is not an Offramp font file";
        return false;
    }
    uint32_t version = r.U32();
    if (r.ok && version != kFileVersion) {
        error = "it was baked by another version of the game (format " + std::to_string(version) +
                "); rebuild to bake it again";
        return false;
    }
    uint32_t crc = r.U32();
    const std::string_view sealed(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!r.ok || crc != Crc32(sealed.substr(kHeaderSize))) {
        error = "it is truncated or damaged (its checksum does not match)";
        return false;
    }
    return true;
}

bool Font::CheckFile(const std::string& path, std::string& error) {
    return ReadAndUse(path, error, &Font::CheckSealed);
}

bool Font::Deserialize(const std::vector<uint8_t>& bytes, std::string& error) {
    if (!CheckSealed(bytes, error)) return false;
    Reader r{bytes};
    r.at = kHeaderSize;
    float bake = r.F32(), edge = r.F32(), units = r.F32();
    if (!r.ok || bake != kBakeSize || edge != kEdge || units != kUnitsPerPixel) {
        error = "it was baked with other distance-field constants; rebuild to bake it again";
        return false;
    }
    float ascent = r.F32(), descent = r.F32(), lineGap = r.F32();
    uint32_t w = r.U32(), h = r.U32();
    if (w == 0 || h == 0 || w > 8192 || h > 8192) r.ok = false;
    Face faces[2];
    for (Face& face : faces) {
        face.em = r.F32();
        uint32_t n = r.U32();
        if (n > kMaxEntries) r.ok = false;
        for (uint32_t i = 0; r.ok && i < n; ++i) {
            uint32_t cp = r.U16();
            int px = r.U16(), py = r.U16(), gw = r.U16(), gh = r.U16();
            int xoff = int16_t(r.U16()), yoff = int16_t(r.U16()), adv = int16_t(r.U16());
            Glyph g{};
            g.advance = float(adv) * face.em;
            // A checksummed file of another bake (or a baker's fault): a glyph must lie in
            // the atlas.
            if (uint32_t(px + gw) > w || uint32_t(py + gh) > h) r.ok = false;
            if (gw > 0) {
                g.u0 = float(px) / float(w);
                g.v0 = float(py) / float(h);
                g.u1 = float(px + gw) / float(w);
                g.v1 = float(py + gh) / float(h);
                g.x0 = float(xoff) / kBakeSize;
                g.x1 = float(xoff + gw) / kBakeSize;
                g.y0 = -float(yoff + gh) / kBakeSize;
                g.y1 = -float(yoff) / kBakeSize;
            }
            face.glyphs[cp] = g;
        }
        uint32_t k = r.U32();
        if (k > kMaxEntries) r.ok = false;
        for (uint32_t i = 0; r.ok && i < k; ++i) {
            uint32_t a = r.U16(), b = r.U16();
            face.kerning[KernKey(a, b)] = float(int16_t(r.U16())) * face.em;
        }
    }
    if (!r.ok || bytes.size() - r.at != size_t(w) * h) {
        error = "it is truncated or damaged";
        return false;
    }
    if (faces[0].glyphs.find('?') == faces[0].glyphs.end()) {
        error = "it lacks the glyph '?' that stands in for missing characters";
        return false;
    }
    std::vector<uint8_t> atlas(bytes.begin() + std::ptrdiff_t(r.at), bytes.end());
    for (size_t i = w; i < atlas.size(); ++i) atlas[i] = uint8_t(atlas[i] + atlas[i - w]);
    for (int f = 0; f < 2; ++f) faces_[f] = std::move(faces[f]);
    atlas_ = std::move(atlas);
    atlasW_ = int(w);
    atlasH_ = int(h);
    ascent_ = ascent;
    descent_ = descent;
    lineGap_ = lineGap;
    missing_ = faces_[0].glyphs['?'];
    return true;
}

bool Font::LoadBaked(const std::string& path, std::string& error) {
    return ReadAndUse(path, error, [this](const std::vector<uint8_t>& bytes, std::string& why) {
        return Deserialize(bytes, why);
    });
}

bool Font::ReadAndUse(const std::string& path, std::string& error,
                      const std::function<bool(const std::vector<uint8_t>&, std::string&)>& use) {
    std::vector<uint8_t> bytes;
    if (!ReadFile(path, bytes)) {
        error = "cannot read the font file '" + path + "'";
        return false;
    }
    if (!use(bytes, error)) {
        error = "the font file '" + path + "' cannot be used: " + error;
        return false;
    }
    return true;
}

bool Font::Save(const std::string& path, std::string& error) const {
    if (!loaded()) {
        error = "no font is loaded to save";
        return false;
    }
    std::vector<uint8_t> bytes = Serialize();
    std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    bool ok = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // Closing flushes buffered data, so a full disk may show only here. The file is closed before
    // the rename in every case.
    if (f && std::fclose(f) != 0) ok = false;
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        error = "cannot write the font file '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace offramp::render
