// The larger text fits: every label of every panel of the menu, the gameplay scene and the
// board editor, laid out at 1.3 times its size on a 360 x 800 phone (1080 x 2400 reference
// pixels), fits its box without shrinking, a button's caption keeps clear of the button's
// edges, and no two labels of one panel overlap. The labels are measured with the font the game
// draws with, through the same layout the renderer uses, shown or hidden alike, so a panel that
// opens later is checked too.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "app/host/app_host.h"
#include "app/sim/runner.h"
#include "app/sim/scenario.h"
#include "game/art/art.h"
#include "game/art/names.h"
#include "platform/core/presentation.h"
#include "platform/render/text_layout.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"
#include "tests/desktop/play_script.h"

using namespace offramp;
using namespace offramp::render;

namespace {

struct Laid {
    GameObject* label;
    GameObject* panel;  // the full-screen element it belongs to (its canvas or popup)
    float x0, y0, x1, y1;
};

// The nearest full-screen ancestor: a popup's backdrop, else the canvas.
GameObject* PanelOf(GameObject* g) {
    for (GameObject* p = g->parent(); p; p = p->parent()) {
        auto* r = p->GetComponent<UIRect>();
        if (r && r->anchorMin.x == 0 && r->anchorMin.y == 0 && r->anchorMax.x == 1 &&
            r->anchorMax.y == 1)
            return p;
    }
    return nullptr;
}

// A caption on a button leaves at least this much of the button on either side (reference
// pixels): a word that runs to the edges reads as cut off.
constexpr float kCaptionClearance = 6;

bool ShownWithItsPanel(GameObject* label, GameObject* panel) {
    for (GameObject* p = label; p && p != panel; p = p->parent())
        if (!p->activeSelf()) return false;
    return true;
}

}  // namespace

TEST(LargerText, EveryPanelsLabelsFitAt1Point3OnA360By800Phone) {
    Font font;
    std::string error;
    ASSERT_TRUE(font.LoadBaked(OFFRAMP_FONT_FILE, error)) << error;
    Screen::SetSize(1080, 2400);
    for (const char* script :
         {"load 1\nframes 2\n", "load 2\npref-set _TutorialCompleted int 1\nframes 2\n",
          "load 3\nframes 2\n"}) {
        SCOPED_TRACE(script);
        AppHost host(HeadlessOptions());
        ASSERT_TRUE(test::PlayScript(host, script));
        std::vector<Laid> laid;
        int measured = 0;
        for (GameObject* g : host.engine().activeScene()->AllObjects()) {
            auto* t = g->GetComponent<Text>();
            auto* r = g->GetComponent<UIRect>();
            if (!t || !r || t->text.empty()) continue;
            UIRect::Box b = r->ScreenBox();
            const float size = t->fontSize * Presentation::kLargerText;
            auto runs = ParseRichText(t->text, t->color, size, t->bold);
            const HAlign align = t->alignment == TextAlign::Left    ? HAlign::Left
                                 : t->alignment == TextAlign::Right ? HAlign::Right
                                                                    : HAlign::Center;
            TextBlock block = LayoutText(font, runs, b.x, b.y, b.w, b.h, align);
            ++measured;
            EXPECT_GE(block.scale, 0.999f)
                << "'" << g->name << "' (\"" << t->text << "\") is shrunk to " << block.scale
                << " to fit its " << b.w << " x " << b.h << " box";
            const float x0 = align == HAlign::Left    ? b.x
                             : align == HAlign::Right ? b.x + b.w - block.width
                                                      : b.x + (b.w - block.width) * 0.5f;
            const float y0 = b.y + (b.h - block.height) * 0.5f;
            if (GameObject* button = g->parent(); button && button->GetComponent<Button>()) {
                const UIRect::Box edge = button->GetComponent<UIRect>()->ScreenBox();
                const float clear = std::min(x0 - edge.x, edge.x + edge.w - (x0 + block.width));
                EXPECT_GE(clear, kCaptionClearance)
                    << "'" << g->name << "' (\"" << t->text << "\") comes " << clear
                    << " px from the edge of its " << edge.w << " px button";
                // Lines beyond the caption's words: a word broken in two.
                std::set<float> lines;
                for (const PlacedGlyph& glyph : block.glyphs) lines.insert(glyph.y);
                const size_t words = size_t(std::count(t->text.begin(), t->text.end(), ' ')) + 1;
                EXPECT_LE(lines.size(), words)
                    << "'" << g->name << "' (\"" << t->text << "\") breaks a word on its " << edge.w
                    << " px button";
            }
            GameObject* panel = PanelOf(g);
            if (panel && ShownWithItsPanel(g, panel))
                laid.push_back({g, panel, x0, y0, x0 + block.width, y0 + block.height});
            // A title on a ribbon keeps to the red band: its box may reach over the folded
            // tails, its letters may not.
            if (const Image* under = g->parent() ? g->parent()->GetComponent<Image>() : nullptr;
                under && under->sprite == game::art::sprite::kRibbon) {
                const UIRect::Box rb = g->parent()->GetComponent<UIRect>()->ScreenBox();
                const Rect band = game::art::RibbonBand({rb.x, rb.y, rb.w, rb.h});
                EXPECT_TRUE(x0 >= band.x && x0 + block.width <= band.x + band.w)
                    << "'" << g->name << "' (\"" << t->text << "\") spans " << x0 << " .. "
                    << x0 + block.width << ", past its ribbon's band " << band.x << " .. "
                    << band.x + band.w;
            }
        }
        EXPECT_GT(measured, 15) << "the scene's labels were found";
        for (size_t i = 0; i < laid.size(); ++i)
            for (size_t j = i + 1; j < laid.size(); ++j) {
                const Laid &a = laid[i], &c = laid[j];
                if (a.panel != c.panel) continue;
                const bool apart = a.x1 <= c.x0 || c.x1 <= a.x0 || a.y1 <= c.y0 || c.y1 <= a.y0;
                EXPECT_TRUE(apart) << "'" << a.label->name << "' and '" << c.label->name
                                   << "' overlap on '" << a.panel->name << "'";
            }
    }
    Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
}
