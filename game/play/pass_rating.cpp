// PassRating (pass_rating.h): the level-complete card's moves and stars, shown when the card opens.
#include "game/play/pass_rating.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/art/names.h"
#include "game/audio/audiomanager.h"
#include "game/play/game_manager.h"
#include "platform/core/fmath.h"
#include "platform/core/log.h"
#include "platform/core/presentation.h"
#include "platform/runtime/time.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace offramp::game {

void PassRating::Reflect(ClassBuilder<PassRating>& c) {
    c.Field("stats", &PassRating::stats);
    c.Field("stars", &PassRating::stars);
    c.Field("burst", &PassRating::burst);
    c.Field("burstReach", &PassRating::burstReach);
    c.Field("burstSeconds", &PassRating::burstSeconds);
    c.Field("starsShown", &PassRating::starsShown);
}

void PassRating::OnEnable() {
    const GameManager* gm = GameManager::Instance.get();
    if (Log::Missing(gm, "GameManager::Instance")) return;
    const std::string level = gm->LevelNumber ? gm->LevelNumber->text : std::string("Level");
    if (Text* t = stats.get())
        t->text = level + "  \xC2\xB7  " +
                  (gm->levelSkipped
                       ? std::string("skipped")
                       : std::to_string(gm->movesUsed) + (gm->movesUsed == 1 ? " move" : " moves"));
    // Every place starts empty; the earned stars land in Update.
    for (const Ref<Image>& img : stars)
        if (img) {
            img->sprite = art::sprite::kStarEmpty;
            img->transform()->SetLocalScale({1, 1, 1});
        }
    for (const Ref<GameObject>& b : burst)
        if (b) b->SetActive(false);
    earned_ = std::clamp(gm->levelStars, 0, int(stars.size()));
    starsShown = 0;
    elapsed_ = 0;
    burst_ = false;
}

void PassRating::Update() {
    if (burst_) return;
    elapsed_ += Time::deltaTime();
    bool dropping = false;
    for (int i = 0; i < earned_; ++i) {
        const float since = elapsed_ - (kStarFirstDelay + kStarInterval * float(i));
        if (since < 0) {
            dropping = true;
            continue;
        }
        Image* img = stars[size_t(i)].get();
        if (i >= starsShown) {
            starsShown = i + 1;
            if (img) img->sprite = art::sprite::kStar;
            if (Audiomanager* a = Audiomanager::Instance.get()) a->PlayStarSound();
        }
        // Under reduced motion a star lands at its size, at the same moment and chime.
        const float k = std::min(since / kStarDropSeconds, 1.0f);
        const float growth = Presentation::reducedMotion() ? 1.0f : kStarDropGrowth;
        const float s = 1 + (growth - 1) * (1 - k) * (1 - k);
        if (img) img->transform()->SetLocalScale({s, s, 1});
        dropping = dropping || k < 1;
    }
    if (!dropping) Burst();
}

void PassRating::Burst() {
    burst_ = true;
    // From behind the middle star, half to each side in a narrow fan, so the sparks pass
    // behind the side stars and never over the title above or the moves below.
    const Image* middle = stars.size() > 1 ? stars[1].get() : nullptr;
    const auto* centre = middle ? middle->GetComponent<UIRect>() : nullptr;
    const Vec2 from = centre ? centre->anchoredPosition : Vec2{0, 0};
    const size_t n = burst.size();
    for (size_t i = 0; i < n; ++i) {
        GameObject* b = burst[i].get();
        auto* rect = b ? b->GetComponent<UIRect>() : nullptr;
        // A smaller burst under reduced motion: fewer sparks, a shorter reach.
        if (!rect || !Presentation::BurstKeeps(int(i))) continue;
        b->SetActive(true);
        rect->anchoredPosition = from;
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float spread = n > 2 ? float(i / 2) / float((n - 1) / 2) : 0.5f;  // 0 .. 1
        const float bearing = (spread - 0.5f) * 0.35f;  // about +-10 degrees
        const float reach = burstReach * Presentation::BurstSpread();
        const Vec2 to = from + Vec2{side * fm::Cos(bearing) * reach, fm::Sin(bearing) * reach};
        Ref<GameObject> held(b);
        Tweens::Value(b, 0, 1, burstSeconds, [held, rect, from, to](float k) {
            if (!held) return;
            rect->anchoredPosition = from + (to - from) * k;
            if (k >= 1) held->SetActive(false);
        });
    }
}

}  // namespace offramp::game
