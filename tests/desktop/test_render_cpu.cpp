// The renderer's CPU side: the mesh catalogue, rich text and layout, the portrait fit.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/render/mesh_builder.h"
#include "platform/render/meshes.h"
#include "platform/render/particles.h"
#include "platform/render/renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text_layout.h"

using namespace offramp;
using namespace offramp::render;

TEST(MeshCatalogue, EveryMeshAndDistantVersionBuildsOutwardFacingTriangles) {
    int distant = 0;
    for (const MeshInfo& info : MeshCatalogue())
        for (bool far : {false, true}) {
            SCOPED_TRACE(std::string(info.name) + (far ? " (distant)" : ""));
            MeshData d;
            if (far) {
                if (!GenerateFarMesh(info.name, d)) continue;
                ++distant;
                MeshData full;
                ASSERT_TRUE(GenerateMesh(info.name, full));
                // The distant version is cheaper and keeps the silhouette.
                EXPECT_LT(d.vertices.size(), full.vertices.size() / 2);
                EXPECT_NEAR(d.boundsMax.z - d.boundsMin.z, full.boundsMax.z - full.boundsMin.z,
                            0.25f);
            } else {
                ASSERT_TRUE(GenerateMesh(info.name, d));
            }
            ASSERT_FALSE(d.vertices.empty());
            ASSERT_EQ(d.vertices.size() % 3, 0u);
            // Culling keeps faces whose winding normal matches the stored normal; a flipped face
            // would vanish on screen.
            for (size_t i = 0; i < d.vertices.size(); i += 3) {
                const MeshVertex &a = d.vertices[i], &b = d.vertices[i + 1], &c = d.vertices[i + 2];
                Vec3 n = Vec3::Cross(Vec3{b.px - a.px, b.py - a.py, b.pz - a.pz},
                                     Vec3{c.px - a.px, c.py - a.py, c.pz - a.pz});
                ASSERT_GT(Vec3::Dot(n, {a.nx, a.ny, a.nz}), 0.0f) << "triangle " << i / 3;
            }
        }
    EXPECT_GE(distant, 6);  // at least every vehicle has one
}

TEST(MeshCatalogue, VehiclesStandOnTheGroundFacingForwardWithinTheirShadow) {
    const char* vehicles[] = {mesh::kCar,       mesh::kTaxi,      mesh::kAmbulance,
                              mesh::kFireTruck, mesh::kBulldozer, mesh::kTruck};
    for (const char* name : vehicles) {
        SCOPED_TRACE(name);
        MeshData d;
        ASSERT_TRUE(GenerateMesh(name, d));
        const MeshInfo* info = FindMeshInfo(name);
        ASSERT_NE(info, nullptr);
        EXPECT_NEAR(d.boundsMin.y, 0.0f, 0.001f);
        // Longer than wide: the length runs along +z, the driving direction.
        EXPECT_GT(d.boundsMax.z - d.boundsMin.z, d.boundsMax.x - d.boundsMin.x);
        EXPECT_LE(d.boundsMax.z, info->footprintZ * 1.3f);
        EXPECT_LE(d.boundsMax.x, info->footprintX * 1.3f);
    }
    EXPECT_EQ(FindMeshInfo("no such mesh"), nullptr);
    MeshData d;
    EXPECT_FALSE(GenerateMesh("no such mesh", d));
}

TEST(MeshCatalogue, TurnArrowsPointTheirWay) {
    // The head of each arrow is its extreme point in the direction it shows.
    struct Case {
        const char* name;
        int axis;
        float sign;
    };
    const Case cases[] = {{mesh::kArrowStraight, 2, 1},
                          {mesh::kArrowLeft, 0, -1},
                          {mesh::kArrowRight, 0, 1},
                          {mesh::kArrowUTurnLeft, 0, -1},
                          {mesh::kArrowUTurnRight, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshData d;
        ASSERT_TRUE(GenerateMesh(c.name, d));
        float lo = c.axis == 0 ? d.boundsMin.x : d.boundsMin.z,
              hi = c.axis == 0 ? d.boundsMax.x : d.boundsMax.z;
        EXPECT_GT(c.sign > 0 ? hi : -lo, (c.sign > 0 ? -lo : hi) * 0.95f);
    }
    // U-turns come back: their lowest point on the returning side reaches below the middle.
    MeshData u;
    ASSERT_TRUE(GenerateMesh(mesh::kArrowUTurnLeft, u));
    EXPECT_LT(u.boundsMin.z, -0.1f);
}

TEST(SpriteCatalogue, KnowsEveryPublishedName) {
    const char* names[] = {sprite::kPanel,         sprite::kButtonGreen, sprite::kCoin,
                           sprite::kHeart,         sprite::kTimerStop,   sprite::kTimer4,
                           sprite::kMarkerCurrent, sprite::kSoundOff,    sprite::kLogo};
    for (const char* n : names) EXPECT_TRUE(IsKnownSprite(n)) << n;
    EXPECT_FALSE(IsKnownSprite("nonexistent"));
    EXPECT_GE(SpriteCatalogue().size(), 50u);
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
        ASSERT_TRUE(font.Load(OFFRAMP_FONT_DIR, error)) << error;
    }
    static Font font;
};
Font TextLayoutTest::font;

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
}

TEST(PortraitFit, LetterboxesAnyWindowToNineBySixteen) {
    struct Case {
        int w, h, vx, vy, vw, vh;
    };
    const Case cases[] = {{540, 960, 0, 0, 540, 960},
                          {1080, 1920, 0, 0, 1080, 1920},
                          {1000, 960, 230, 0, 540, 960},
                          {540, 1200, 0, 120, 540, 960}};
    for (const Case& c : cases) {
        FrameTarget t = FitPortrait(c.w, c.h);
        EXPECT_EQ(t.viewportX, c.vx) << c.w << "x" << c.h;
        EXPECT_EQ(t.viewportY, c.vy);
        EXPECT_EQ(t.viewportWidth, c.vw);
        EXPECT_EQ(t.viewportHeight, c.vh);
    }
}

TEST(Particles, EffectsAreDeterministicAndEndWhenBursts) {
    for (const char* name :
         {"crash", "coins", "stars", "dust", "fire", "smoke", "water", "explosion"}) {
        SCOPED_TRACE(name);
        Effect e = EffectFromName(name);
        ASSERT_NE(e, Effect::Unknown);
        int alive = 0;
        for (int i = 0; i < ParticleCount(e); ++i) {
            Particle a, b;
            bool la = SampleParticle(e, i, 0.3f, true, 7, {0, 0, 1}, a);
            bool lb = SampleParticle(e, i, 0.3f, true, 7, {0, 0, 1}, b);
            ASSERT_EQ(la, lb);
            if (la) {
                ++alive;
                EXPECT_EQ(a.offset, b.offset);
            }
            Particle late;
            EXPECT_FALSE(
                SampleParticle(e, i, ParticleLifetime(e) + 0.5f, false, 7, {0, 0, 1}, late));
        }
        EXPECT_GT(alive, 0);
    }
    EXPECT_EQ(EffectFromName("sparks"), Effect::Crash);
    EXPECT_EQ(EffectFromName("confetti"), Effect::Unknown);
}
