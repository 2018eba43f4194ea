// CurrencyManager: the coin keeper, an app-wide service over the stored coin balance.
//
// The balance lives only in the preference store under "_Coins"; the keeper keeps no copy, so
// every reader sees every writer's change at once (several classes write the key directly).
// Adding and removing flush the store at once, because a coin purchase must not be lost to a
// crash between the purchase and the store's own flush. There is no lower bound: callers test
// the balance before they spend.
//
// Reach it through `CurrencyManager::instance`. Create it with CreateCurrencyManager (the boot
// code does, once per app run); its object survives every scene change.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/game_object.h"
#include "platform/runtime/scene.h"

namespace offramp::game {

class CurrencyManager : public Component {
    OFFRAMP_CLASS(CurrencyManager)
   public:
    // The stored key of the balance.
    static inline const std::string COINS = "_Coins";
    // The live coin keeper, or empty.
    static inline Ref<CurrencyManager> instance;

    // Declares the fields (dump) and the actions (buttons, delayed calls, the runner's call).
    static void Reflect(ClassBuilder<CurrencyManager>& c);

    // Claims the instance when none is live; every copy survives scene changes.
    void Awake() override;

    // Balance += Value, then flush the store.
    void AddCoins(int Value);
    // Balance -= Value, then flush the store; may go below zero.
    void RemoveCoins(int Value);
    // The stored balance (0 when absent).
    int GetCoins();
};

// Changes the stored balance by `delta` (negative spends) through the live coin keeper, so the
// sum saturates at the 32-bit limits; without a live keeper the same saturating sum is stored.
// Every change of the balance goes through here or the keeper.
void ChangeCoinBalance(int64_t delta);

// Creates the root object "CurrencyManager" carrying the coin keeper in `scene`. Its creation
// hook moves it to the objects that survive scene changes. Creates a new keeper every call; the
// first live one is the instance.
GameObject* CreateCurrencyManager(Scene& scene);

}  // namespace offramp::game
