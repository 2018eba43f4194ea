// PassRating (pass_rating.h): the level-complete card's moves and stars, shown when the card opens.
#include "game/play/pass_rating.h"

#include <cmath>
#include <string>

#include "game/art/names.h"
#include "game/play/game_manager.h"
#include "platform/core/fmath.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

namespace offramp::game {

void PassRating::Reflect(ClassBuilder<PassRating>& c) {
    c.Field("stats", &PassRating::stats);
    c.Field("stars", &PassRating::stars);
    c.Field("burst", &PassRating::burst);
    c.Field("burstReach", &PassRating::burstReach);
    c.Field("burstSeconds", &PassRating::burstSeconds);
}

void PassRating::OnEnable() {
    const GameManager* gm = GameManager::Instance.get();
    if (!gm) return;
    const std::string level = gm->LevelNumber ? gm->LevelNumber->text : std::string("Level");
    if (Text* t = stats.get())
        t->text = level + "  \xC2\xB7  " + std::to_string(gm->movesUsed) +
                  (gm->movesUsed == 1 ? " move" : " moves");
    for (size_t i = 0; i < stars.size(); ++i)
        if (Image* img = stars[i].get())
            img->sprite = int(i) < gm->levelStars ? art::sprite::kStar : art::sprite::kStarEmpty;
    // The burst: each small star starts at the middle star and flies out on its own bearing.
    for (size_t i = 0; i < burst.size(); ++i) {
        GameObject* b = burst[i].get();
        auto* rect = b ? b->GetComponent<UIRect>() : nullptr;
        if (!rect) continue;
        b->SetActive(true);
        const Vec2 from = rect->anchoredPosition = {0, 0};
        const float bearing = float(i) * 6.2831853f / float(burst.size());
        const Vec2 to{fm::Cos(bearing) * burstReach, fm::Sin(bearing) * burstReach};
        Ref<GameObject> held(b);
        Tweens::Value(b, 0, 1, burstSeconds, [held, rect, from, to](float k) {
            if (!held) return;
            rect->anchoredPosition = from + (to - from) * k;
            if (k >= 1) held->SetActive(false);
        });
    }
}

}  // namespace offramp::game
