// CoinFlight (coin_flight.h): coins on a curve from the leaving car to the chip, which swells as
// each lands.
#include "game/play/coin_flight.h"

#include <algorithm>

#include "platform/core/fmath.h"
#include "platform/core/presentation.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui.h"

namespace offramp::game {

void CoinFlight::Reflect(ClassBuilder<CoinFlight>& c) {
    c.Instance(&CoinFlight::Instance);
    c.Field("counter", &CoinFlight::counter);
    c.Field("coins", &CoinFlight::coins);
    c.Field("launched", &CoinFlight::launched);
    c.Field("landed", &CoinFlight::landed);
}

void CoinFlight::Awake() {
    ClaimInstance(Instance, this);
}

Vec2 CoinFlight::Target() const {
    const auto* rect = counter ? counter->GetComponent<UIRect>() : nullptr;
    if (!rect) return {float(Screen::width()) * 0.5f, float(Screen::height())};
    const UIRect::Box b = rect->ScreenBox();
    return {b.x + b.w * 0.5f, b.y + b.h * 0.5f};
}

void CoinFlight::Launch(Vec3 from) {
    const Camera* cam = Camera::main();
    if (!cam || coins.empty()) return;
    const Vec3 at = cam->WorldToScreenPoint(from);
    // A free image, or the one longest in the air.
    size_t coin = 0;
    bool found = false;
    for (size_t i = 0; i < coins.size() && !found; ++i) {
        const bool busy = std::any_of(flights_.begin(), flights_.end(),
                                      [i](const Flight& f) { return f.coin == i; });
        if (!busy) coin = i, found = true;
    }
    if (!found) {
        coin = flights_.front().coin;
        flights_.erase(flights_.begin());
        Land();
    }
    launched += 1;
    flights_.push_back({coin, {at.x, at.y}, 0});
    if (GameObject* g = coins[coin].get()) g->SetActive(true);
    Update();
}

void CoinFlight::Update() {
    const float dt = Time::deltaTime();
    const Vec2 to = Target();
    for (auto it = flights_.begin(); it != flights_.end();) {
        GameObject* g = coins[it->coin].get();
        auto* rect = g ? g->GetComponent<UIRect>() : nullptr;
        const float k = std::clamp(it->elapsed / kCoinFlightSeconds, 0.0f, 1.0f);
        // What is drawn: under reduced motion the coin goes straight and arrives sooner, then
        // waits hidden on the chip; the flight itself (and its count) keeps its whole time.
        const float shown = Presentation::MotionShown(it->elapsed, kCoinFlightSeconds);
        if (k >= 1 || !rect) {
            // It ends on the chip, where it hides.
            if (rect) rect->Place({0, 0}, to, rect->sizeDelta);
            if (g) g->SetActive(false);
            it = flights_.erase(it);
            Land();
            continue;
        }
        if (shown >= 1) {
            if (g) g->SetActive(false);
        } else {
            // Eased in and out along a curve that bows out to the side the coin starts on.
            const float e = shown * shown * (3 - 2 * shown);
            const Vec2 d = to - it->from;
            const float side = it->from.x < to.x ? -1.0f : 1.0f;
            const float bow = Presentation::reducedMotion() ? 0.0f : kCoinFlightBow;
            const Vec2 mid = it->from + d * 0.5f + Vec2{side * bow * 0.3f, bow};
            const Vec2 p = it->from * ((1 - e) * (1 - e)) + mid * (2 * e * (1 - e)) + to * (e * e);
            const float size = kCoinFlightSize * (1.15f - 0.45f * e);
            rect->Place({0, 0}, p, {size, size});
        }
        it->elapsed += dt;
        ++it;
    }
    if (landing_ >= 0 && counter) {
        landing_ += dt;
        const float k = std::min(landing_ / kCoinLandingSeconds, 1.0f);
        // Under reduced motion the chip takes the coin without swelling.
        const float growth = Presentation::reducedMotion() ? 1.0f : kCoinLandingGrowth;
        const float s = 1 + (growth - 1) * fm::Sin(k * 3.14159265f);
        counter->transform()->SetLocalScale({s, s, 1});
        if (k >= 1) {
            counter->transform()->SetLocalScale({1, 1, 1});
            landing_ = -1;
        }
    }
}

void CoinFlight::Land() {
    landed += 1;
    landing_ = 0;
}

}  // namespace offramp::game
