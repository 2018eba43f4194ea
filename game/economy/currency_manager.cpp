// CurrencyManager and ChangeCoinBalance (currency_manager.h): every change of the stored coin
// balance goes through one function.
#include "game/economy/currency_manager.h"

#include <climits>
#include <cstdint>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/prefs/prefs.h"

namespace offramp::game {

void CurrencyManager::Reflect(ClassBuilder<CurrencyManager>& c) {
    c.Instance(&CurrencyManager::instance);
    // No instance fields; the dump shows the key the keeper works on (the balance itself is
    // under /prefs). GetCoins answers a question, so it is no action.
    c.Computed("COINS", [](const CurrencyManager&) { return Json(COINS); });
    c.Action("AddCoins", &CurrencyManager::AddCoins);
    c.Action("RemoveCoins", &CurrencyManager::RemoveCoins);
}

void CurrencyManager::Awake() {
    ClaimInstance(instance, this);
    DontDestroyOnLoad(gameObject());
}

void CurrencyManager::AddCoins(int Value) {
    PrefStore& prefs = PrefStore::Current();
    prefs.SetInt(COINS, SaturatingAdd(prefs.GetInt(COINS, 0), Value));
    prefs.Save();
}

void CurrencyManager::RemoveCoins(int Value) {
    PrefStore& prefs = PrefStore::Current();
    prefs.SetInt(COINS, SaturatingAdd(prefs.GetInt(COINS, 0), -int64_t(Value)));
    prefs.Save();
}

int CurrencyManager::GetCoins() {
    return PrefStore::Current().GetInt(COINS, 0);
}

void ChangeCoinBalance(int64_t delta) {
    // The keeper takes an int; a larger change is the same as the limit it would reach.
    const int32_t step = int32_t(delta > INT32_MAX    ? INT32_MAX
                                 : delta < -INT32_MAX ? -INT32_MAX
                                                      : delta);
    if (CurrencyManager* keeper = CurrencyManager::instance.get()) {
        if (step >= 0)
            keeper->AddCoins(step);
        else
            keeper->RemoveCoins(-step);
        return;
    }
    PrefStore& prefs = PrefStore::Current();
    prefs.SetInt(CurrencyManager::COINS,
                 SaturatingAdd(prefs.GetInt(CurrencyManager::COINS, 0), step));
    prefs.Save();
}

GameObject* CreateCurrencyManager(Scene& scene) {
    GameObject* object = scene.CreateObject("CurrencyManager");
    object->AddComponent<CurrencyManager>();
    return object;
}

}  // namespace offramp::game
