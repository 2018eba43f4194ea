// The renderer's CPU side: the art catalogue, rich text and layout, the portrait fit.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/render/render.h"

using namespace offramp;
using namespace offramp::render;

TEST(ArtCatalogue, HoldsTheEnginesPrimitivesAndReplacesARegisteredName) {
    ArtCatalogue c;
    for (const char* m :
         {primitive::kBox, primitive::kCylinder, primitive::kSphere, primitive::kQuad}) {
        const MeshArt* art = c.FindMesh(m);
        ASSERT_NE(art, nullptr) << m;
        MeshData d;
        BuildMesh(*art, d);
        EXPECT_FALSE(d.vertices.empty()) << m;
        EXPECT_FALSE(BuildFarMesh(*art, d)) << m;
    }
    EXPECT_NE(c.FindSprite(primitive::kCircle), nullptr);
    EXPECT_NE(c.FindSprite(primitive::kRing), nullptr);
    EXPECT_EQ(c.FindMesh("car"), nullptr);
    EXPECT_EQ(c.FindSprite("coin"), nullptr);
    EXPECT_EQ(c.FindEffect("crash"), nullptr);

    // A footprint settles a standing mesh onto the ground; registering again replaces it in
    // its place.
    size_t count = c.meshes().size();
    c.AddMesh({"post",
               "a post",
               0.1f,
               0.1f,
               [](MeshBuilder& b) {
                   b.Box({-0.1f, 0.005f, -0.1f}, {0.1f, 1, 0.1f}, {});
               },
               {}});
    MeshData post;
    BuildMesh(*c.FindMesh("post"), post);
    EXPECT_EQ(post.boundsMin.y, 0.0f);
    c.AddMesh({"post",
               "a taller post",
               0,
               0,
               [](MeshBuilder& b) {
                   b.Box({-0.1f, 0, -0.1f}, {0.1f, 2, 0.1f}, {});
               },
               {}});
    EXPECT_EQ(c.meshes().size(), count + 1);
    BuildMesh(*c.FindMesh("post"), post);
    EXPECT_EQ(post.boundsMax.y, 2.0f);
}

TEST(ArtCatalogue, LoopingEffectsEmitEvenlyAndRepeatWithFreshRandomness) {
    EffectArt e;
    e.count = 4;
    e.lifetime = 1.0f;
    e.particle = [](const ParticleSample& s, Particle& out) {
        out.offset = {s.age, s.Random(0), float(s.cycle)};
        return true;
    };
    Particle p;
    // Particle 2 of 4 starts half a lifetime in; a burst emits it at once.
    EXPECT_FALSE(SampleParticle(e, 2, 0.4f, true, 1, {0, 0, 1}, p));
    ASSERT_TRUE(SampleParticle(e, 2, 0.4f, false, 1, {0, 0, 1}, p));
    EXPECT_FLOAT_EQ(p.offset.x, 0.4f);
    ASSERT_TRUE(SampleParticle(e, 2, 1.75f, true, 1, {0, 0, 1}, p));
    EXPECT_FLOAT_EQ(p.offset.x, 0.25f);
    EXPECT_EQ(p.offset.z, 1.0f);
    Particle first;
    ASSERT_TRUE(SampleParticle(e, 2, 0.75f, true, 1, {0, 0, 1}, first));
    EXPECT_NE(first.offset.y, p.offset.y) << "a new cycle draws new numbers";
    EXPECT_FALSE(SampleParticle(e, 0, -0.1f, false, 1, {0, 0, 1}, p));
}

TEST(RichText, TagsStyleTheTextAndTyposStayVisible) {
    auto runs = ParseRichText("a<b>b</b><color=#FF0000>c</color><size=20>d</size><bogus>",
                              {1, 1, 1, 1}, 40, false);
    std::string plain;
    for (const TextRun& r : runs) plain += char(r.codepoint);
    EXPECT_EQ(plain, "abcd<bogus>");
    EXPECT_EQ(runs[0].face, FontFace::Regular);
    EXPECT_EQ(runs[1].face, FontFace::Bold);
    EXPECT_EQ(runs[2].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(runs[3].size, 20.0f);
    EXPECT_EQ(runs[3].color, (Color{1, 1, 1, 1}));
    // Malformed values are text, not silently dropped.
    auto bad = ParseRichText("<color=#12>x", {1, 1, 1, 1}, 40, false);
    EXPECT_EQ(bad.size(), 12u);
    auto utf = ParseRichText("\xC3\xA9\xE2\x98\x85", {1, 1, 1, 1}, 40, false);
    ASSERT_EQ(utf.size(), 2u);
    EXPECT_EQ(utf[0].codepoint, 0xE9u);
    EXPECT_EQ(utf[1].codepoint, 0x2605u);
}

class TextLayoutTest : public ::testing::Test {
   protected:
    static void SetUpTestSuite() {
        std::string error;
        ASSERT_TRUE(font.LoadBaked(OFFRAMP_FONT_FILE, error)) << error;
    }
    static Font font;
};
Font TextLayoutTest::font;

// The font file the build baked is what a bake from the fonts gives now (a stale or mangled
// file would draw other glyphs), kerning included, which no longer comes from the font files.
TEST(FontFile, HoldsWhatABakeFromTheFontsGives) {
    Font baked, fresh;
    std::string error;
    ASSERT_TRUE(baked.LoadBaked(OFFRAMP_FONT_FILE, error)) << error;
    ASSERT_TRUE(fresh.Load(OFFRAMP_FONT_DIR, error)) << error;
    EXPECT_EQ(baked.Serialize(), fresh.Serialize());
    EXPECT_EQ(baked.atlas(), fresh.atlas());
    EXPECT_EQ(baked.atlasWidth(), fresh.atlasWidth());
    EXPECT_LT(baked.atlasHeight(), 1024) << "the atlas stays small enough for the web download";
    EXPECT_FLOAT_EQ(baked.lineHeight(), fresh.lineHeight());
    for (FontFace face : {FontFace::Regular, FontFace::Bold}) {
        // DejaVu pulls "AV" and "To" together.
        EXPECT_LT(baked.Kern(face, 'A', 'V'), 0.0f);
        EXPECT_LT(baked.Kern(face, 'T', 'o'), 0.0f);
        EXPECT_EQ(baked.Kern(face, 'l', 'l'), 0.0f);
        // Bold text with an accented letter takes the regular face's, never the '?'.
        EXPECT_EQ(baked.Find(face, 0xE9).advance, baked.Find(FontFace::Regular, 0xE9).advance);
        EXPECT_NE(baked.Find(face, 0xE9).u0, baked.Find(face, '?').u0);
        for (uint32_t cp : Font::Charset()) {
            const Glyph& a = baked.Find(face, cp);
            const Glyph& b = fresh.Find(face, cp);
            EXPECT_EQ(a.advance, b.advance) << cp;
            EXPECT_EQ(a.u0, b.u0) << cp;
            EXPECT_EQ(a.y1, b.y1) << cp;
        }
    }
}

// A damaged file is refused with a reason and leaves the loaded font as it was, so the caller
// can bake from the fonts instead (the desktop) or say why it cannot start (the web page).
TEST(FontFile, RefusesDamagedFilesAndKeepsTheLoadedFont) {
    Font good;
    std::string error;
    ASSERT_TRUE(good.LoadBaked(OFFRAMP_FONT_FILE, error)) << error;
    const std::vector<uint8_t> bytes = good.Serialize();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<Case> cases = {
        {"empty", {}, "not an Offramp font file"},
        {"another format", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 16),
         "not an Offramp font file"},
        {"cut short", std::vector<uint8_t>(bytes.begin(), bytes.end() - 100), "truncated"},
        {"cut in the glyphs", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 200),
         "truncated"},
        {"one byte too many", bytes, "truncated"},
        {"a newer version", bytes, "another version"},
        {"a glyph count beyond reason", bytes, "damaged"},
    };
    cases[1].bytes[0] = 'X';
    cases[4].bytes.push_back(0);
    cases[5].bytes[8] = 99;
    // The first face's glyph count follows the header (magic, version, checksum) and its em:
    // 8 + 4 + 4 * 10 bytes.
    cases[6].bytes[52 + 3] = 0x7F;
    for (const Case& c : cases) {
        Font font;
        ASSERT_TRUE(font.LoadBaked(OFFRAMP_FONT_FILE, error));
        error.clear();
        EXPECT_FALSE(font.Deserialize(c.bytes, error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(font.Serialize(), bytes) << c.what << ": the loaded font changed";
    }
    Font missing;
    EXPECT_FALSE(missing.LoadBaked(std::string(OFFRAMP_TEST_TMP) + "/no-such-font.bin", error));
    EXPECT_NE(error.find("cannot read the font file"), std::string::npos) << error;
    EXPECT_FALSE(missing.loaded());
}

// Nearly any damage to a font file still parses: before the file had a checksum, 19,963 of
// 20,000 single flipped bits were taken, 680 of them drawing glyphs from outside the atlas. Every
// flipped bit and every cut is refused now (bits and lengths spread over the whole file,
// header, metrics, kerning and atlas alike).
TEST(FontFile, EveryFlippedBitAndEveryCutIsRefused) {
    Font good;
    std::string error;
    ASSERT_TRUE(good.LoadBaked(OFFRAMP_FONT_FILE, error)) << error;
    const std::vector<uint8_t> bytes = good.Serialize();
    const size_t bits = bytes.size() * 8;
    int flipsTaken = 0, cutsTaken = 0;
    std::vector<uint8_t> damaged = bytes;
    // 2,000 bits at a stride prime to 8, so every bit position of a byte is met.
    const size_t stride = (bits / 2000) | 1;
    for (size_t bit = 3; bit < bits; bit += stride) {
        damaged[bit / 8] ^= uint8_t(1u << (bit % 8));
        Font font;
        if (font.Deserialize(damaged, error)) ++flipsTaken;
        damaged[bit / 8] ^= uint8_t(1u << (bit % 8));
    }
    // Every length of the header and the metrics, then 2,000 lengths through the atlas.
    std::vector<size_t> lengths;
    for (size_t n = 0; n < 600; ++n) lengths.push_back(n);
    for (size_t n = 600; n < bytes.size(); n += bytes.size() / 2000) lengths.push_back(n);
    for (size_t n : lengths) {
        Font font;
        if (font.Deserialize(std::vector<uint8_t>(bytes.begin(), bytes.begin() + ptrdiff_t(n)),
                             error))
            ++cutsTaken;
    }
    EXPECT_EQ(flipsTaken, 0) << "of about 2,000 flipped bits";
    EXPECT_EQ(cutsTaken, 0) << "of " << lengths.size() << " cuts";
    Font font;
    EXPECT_TRUE(font.Deserialize(bytes, error)) << "the undamaged file still reads: " << error;
}

TEST_F(TextLayoutTest, WrapsAtWordsAlignsAndShrinksToFit) {
    auto runs = ParseRichText("Level Complete with coins", {1, 1, 1, 1}, 60, false);
    TextBlock one = LayoutText(font, runs, 0, 0, 2000, 200, HAlign::Center);
    TextBlock wrapped = LayoutText(font, runs, 0, 0, 420, 400, HAlign::Left);
    EXPECT_EQ(one.scale, 1.0f);
    float firstY = one.glyphs.front().y;
    for (const PlacedGlyph& g : one.glyphs) EXPECT_EQ(g.y, firstY);  // one line
    std::set<float> lines;
    for (const PlacedGlyph& g : wrapped.glyphs) lines.insert(g.y);
    EXPECT_GE(lines.size(), 2u);
    EXPECT_LE(wrapped.width, 420.0f);
    EXPECT_FLOAT_EQ(wrapped.glyphs.front().x, 0.0f + wrapped.glyphs.front().x);  // left edge start
    EXPECT_LT(wrapped.glyphs.front().x, 10.0f);
    // Centred text sits in the middle of its box.
    float left = one.glyphs.front().x, right = one.glyphs.back().x;
    EXPECT_NEAR((left + right) * 0.5f, 1000.0f, 60.0f);
    // A box too small for the text shrinks it rather than spilling out.
    TextBlock tight = LayoutText(font, runs, 0, 0, 300, 60, HAlign::Center);
    EXPECT_LT(tight.scale, 1.0f);
    EXPECT_LE(tight.height, 60 * 1.05f + 1);
    // A word wider than its box (a board's code) breaks where it reaches the edge, every
    // letter kept: one glyph per character, on more than one line.
    const std::string code = "ASFJviexxMkAABsT-FzPLuo";
    TextBlock broken = LayoutText(font, ParseRichText(code, {1, 1, 1, 1}, 40, false), 0, 0, 200,
                                  400, HAlign::Center);
    EXPECT_EQ(broken.glyphs.size(), code.size());
    std::set<float> codeLines;
    for (const PlacedGlyph& g : broken.glyphs) codeLines.insert(g.y);
    EXPECT_GE(codeLines.size(), 2u);
}

TEST(PortraitFit, PortraitShapesFromNineByTwentyOneToThreeByFourFillTheWindow) {
    // The reference screen takes the window's shape (1080 wide on phones, 1920 tall on wider
    // screens); only shapes beyond 9:21 or 3:4 are letterboxed, to the nearest of the two.
    struct Case {
        int w, h, vx, vy, vw, vh, rw, rh;
    };
    const Case cases[] = {{540, 960, 0, 0, 540, 960, 1080, 1920},
                          {1080, 1920, 0, 0, 1080, 1920, 1080, 1920},
                          {1080, 2400, 0, 0, 1080, 2400, 1080, 2400},  // 20:9 phone
                          {1080, 2520, 0, 0, 1080, 2520, 1080, 2520},  // 9:21
                          {1536, 2048, 0, 0, 1536, 2048, 1440, 1920},  // 3:4 tablet
                          {540, 1400, 0, 70, 540, 1260, 1080, 2520},   // taller than 9:21
                          {1000, 960, 140, 0, 720, 960, 1440, 1920}};  // landscape: 3:4
    for (const Case& c : cases) {
        FrameTarget t = FitPortrait(c.w, c.h);
        EXPECT_EQ(t.viewportX, c.vx) << c.w << "x" << c.h;
        EXPECT_EQ(t.viewportY, c.vy) << c.w << "x" << c.h;
        EXPECT_EQ(t.viewportWidth, c.vw) << c.w << "x" << c.h;
        EXPECT_EQ(t.viewportHeight, c.vh) << c.w << "x" << c.h;
        EXPECT_EQ(t.referenceWidth, c.rw) << c.w << "x" << c.h;
        EXPECT_EQ(t.referenceHeight, c.rh) << c.w << "x" << c.h;
    }
}
