// PriceTag: a button that costs coins shows whether the balance pays for it. While the balance
// falls short its face turns grey and a coin-price label under it goes red; it still takes the
// press, which answers with the not-enough-coins notice, so the player learns why.
#pragma once

#include <string>

#include "platform/runtime/game_object.h"

namespace offramp {
class Image;
class Text;
}  // namespace offramp

namespace offramp::game {

class PriceTag : public Component {
    OFFRAMP_CLASS(PriceTag)
   public:
    // Coins the press asks for; the owner of the offer keeps it current.
    int price = 0;
    // The button's face when the balance pays, and a label showing the price (may be empty).
    std::string payableSprite;
    Ref<Text> priceLabel;
    // The look shown now.
    bool payable = true;

    static void Reflect(ClassBuilder<PriceTag>& c);
    // Takes the button's face as the payable one.
    void Awake() override;
    void OnEnable() override { Refresh(); }
    // Follows the balance, which rewards and purchases change at any moment.
    void Update() override { Refresh(); }
    // Sets the look for the current balance.
    void Refresh();
};

// Puts a price tag on the button `button` (its object) for `price` coins.
PriceTag* TagPrice(GameObject* button, int price, Text* priceLabel = nullptr);

}  // namespace offramp::game
