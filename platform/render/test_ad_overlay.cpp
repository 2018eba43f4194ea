// The test ad's full-screen overlay (test_ad_overlay.h) and its buttons' presses.
#include "platform/render/test_ad_overlay.h"

#include <string>

#include "platform/runtime/camera.h"

namespace offramp::render {

namespace {
// The ad's card is laid out on the 1080 x 1920 reference and centred on the screen; the close
// control keeps to the screen's top right corner, where ad networks put it.
Vec2 CardOffset() {
    // Moves the card by half of what the screen has beyond 1080 x 1920: 1440 x 1920 gives (180, 0)
    // and 1080 x 2520 gives (0, 300). Casting before the subtraction keeps the half pixel of an
    // odd difference.
    return {(float(Screen::width()) - 1080) * 0.5f, (float(Screen::height()) - 1920) * 0.5f};
}
Rect AdClose() {
    // y grows upwards, so on 1080 x 1920 the control spans x 920 to 1040 and y 1750 to 1870, which
    // leaves 40 at the right and 50 above.
    return {float(Screen::width()) - 160, float(Screen::height()) - 170, 120, 120};
}
Rect AdFinish() {
    Vec2 o = CardOffset();
    return {190 + o.x, 360 + o.y, 700, 170};
}
Rect Shift(Rect r) {
    Vec2 o = CardOffset();
    return {r.x + o.x, r.y + o.y, r.w, r.h};
}
bool Inside(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}
}  // namespace

// Tests the same rectangles DrawTestAdOverlay paints from, so a control's touch area moves with
// its picture. A press that hits neither control still returns true.
bool PressTestAdOverlay(TestAdNetwork& network, Vec2 point) {
    if (!network.Showing()) return false;
    if (Inside(AdClose(), point))
        network.Close();
    else if (Inside(AdFinish(), point))
        network.Finish();
    return true;
}

void DrawTestAdOverlay(UiPainter& p, const TestAdNetwork& network) {
    const auto& shown = network.Showing();
    if (!shown) return;
    bool rewarded = shown->format == AdFormat::Rewarded;
    p.RoundRect({0, 0, float(Screen::width()), float(Screen::height())}, 0, {0.16f, 0.1f, 0.32f, 1},
                {0.05f, 0.04f, 0.12f, 1});
    p.RoundRect(Shift({80, 760, 920, 620}), 60, {1, 1, 1, 0.08f});
    // One set of options serves all the card's texts and each step changes only what differs, so
    // the shadow set here stays on down to the last line.
    TextOptions t;
    t.size = 110;
    t.bold = true;
    t.color = {1, 0.85f, 0.3f, 1};
    t.shadow = true;
    p.Text("TEST AD", Shift({80, 1150, 920, 180}), t);
    t.size = 54;
    t.bold = false;
    t.color = {1, 1, 1, 0.92f};
    p.Text(rewarded ? "Rewarded video" : "Interstitial", Shift({80, 1040, 920, 90}), t);
    t.size = 38;
    t.color = {1, 1, 1, 0.6f};
    std::string unit = "Ad unit: " + shown->adUnitId +
                       (shown->placement.empty() ? "" : "  ·  " + shown->placement);
    p.Text(unit, Shift({120, 940, 840, 80}), t);
    t.size = 40;
    p.Text(rewarded ? "Watch to the end to earn the reward; closing early earns nothing."
                    : "Close the ad to return to the game.",
           Shift({140, 790, 800, 130}), t);
    // Close control.
    const Rect kAdClose = AdClose();
    p.Circle(kAdClose.cx(), kAdClose.cy(), kAdClose.w * 0.5f, {0, 0, 0, 0.45f});
    p.Ring(kAdClose.cx(), kAdClose.cy(), kAdClose.w * 0.5f, 5, {1, 1, 1, 0.8f});
    p.Symbol(0x2715, kAdClose.cx(), kAdClose.cy(), 64, {1, 1, 1, 1});
    // Watched-to-the-end control.
    Rect f = AdFinish();
    // Painted back to front: the shadow, the dark shape, then a face 14 shorter and 14 higher, so
    // that a dark lip shows along the bottom. Both ad formats get this control; only its label
    // differs.
    p.Shadow({f.x, f.y - 12, f.w, f.h}, 50, 20, {0, 0, 0, 0.4f});
    p.RoundRect(f, 50, {0.2f, 0.5f, 0.12f, 1});
    p.RoundRect({f.x, f.y + 14, f.w, f.h - 14}, 50, {0.5f, 0.88f, 0.32f, 1},
                {0.26f, 0.68f, 0.2f, 1});
    TextOptions b;
    b.size = 58;
    b.bold = true;
    b.shadow = true;
    p.Text(rewarded ? "Watch to the end" : "Ad finished", {f.x, f.y + 14, f.w, f.h - 14}, b);
}

}  // namespace offramp::render
