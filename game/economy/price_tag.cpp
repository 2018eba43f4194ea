// PriceTag (price_tag.h): follows the coin balance and switches its button between payable and
// short of coins.
#include "game/economy/price_tag.h"

#include "game/art/names.h"
#include "game/economy/currency_manager.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {
const Color kPayableInk{1, 1, 1, 1};
const Color kShortInk{1.0f, 0.42f, 0.38f, 1};
}  // namespace

void PriceTag::Reflect(ClassBuilder<PriceTag>& c) {
    c.Field("price", &PriceTag::price);
    c.Field("payableSprite", &PriceTag::payableSprite);
    c.Field("priceLabel", &PriceTag::priceLabel);
    c.Field("payable", &PriceTag::payable);
}

void PriceTag::Awake() {
    // Taken only while empty, so a sprite set beforehand is kept; Refresh puts it back when the
    // grey face ends.
    if (Image* face = GetComponent<Image>(); face && payableSprite.empty())
        payableSprite = face->sprite;
}

void PriceTag::Refresh() {
    const int balance = CurrencyManager::instance
                            ? CurrencyManager::instance->GetCoins()
                            : PrefStore::Current().GetInt(CurrencyManager::COINS);
    // A balance equal to the price pays: at price 200, 200 coins pay and 199 fall short.
    const bool pays = balance >= price;
    // The look is written only when the answer flips. Since payable starts true, a label keeps its
    // own colour until the first shortfall.
    if (pays == payable) return;
    payable = pays;
    if (Image* face = GetComponent<Image>())
        face->sprite = pays ? payableSprite : std::string(art::sprite::kButtonGrey);
    if (Text* label = priceLabel.get()) label->color = pays ? kPayableInk : kShortInk;
}

PriceTag* TagPrice(GameObject* button, int price, Text* priceLabel) {
    if (!button) return nullptr;
    auto* tag = button->AddComponent<PriceTag>();
    // Set after the component is added, so until here the tag compares the balance with a price of
    // 0.
    tag->price = price;
    tag->priceLabel = priceLabel;
    return tag;
}

}  // namespace offramp::game
