#include "game/economy/currency_manager.h"

#include <climits>
#include <cstdint>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace offramp::game {

namespace {
// The balance is a 32-bit int in the store; a sum that leaves that range saturates instead of
// wrapping, so a huge reward can never turn a rich player's balance negative.
int32_t SaturatingAdd(int32_t a, int64_t b) {
    int64_t sum = int64_t(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return int32_t(sum);
}
}  // namespace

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

GameObject* CreateCurrencyManager(Scene& scene) {
    GameObject* object = scene.CreateObject("CurrencyManager");
    object->AddComponent<CurrencyManager>();
    return object;
}

}  // namespace offramp::game
