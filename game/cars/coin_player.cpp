// CoinPlayer (coin_player.h) and PopCoinBurst: the coin burst is detached from its car so it stays
// where it was released.
#include "game/cars/coin_player.h"

#include "game/cars/waypoint_manager.h"
#include "platform/runtime/collider.h"

namespace offramp::game {

void CoinPlayer::Reflect(ClassBuilder<CoinPlayer>& c) {
    c.Field("thisCar", &CoinPlayer::thisCar);
}

void CoinPlayer::OnTriggerEnter(BoxCollider* other) {
    if (!other || !other->gameObject()->CompareTag("Car")) return;
    auto* car = other->gameObject()->GetComponent<WaypointManager>();
    if (!car) return;
    thisCar = car;
    PopCoinBurst(*car);
}

void PopCoinBurst(WaypointManager& car) {
    GameObject* burst = car.CoinParticles.get();
    // Detaching ends the parent link, so this test also makes a second release do nothing.
    if (!burst || burst->transform()->parent() != car.transform()) return;
    burst->SetActive(true);
    burst->transform()->SetParent(nullptr);
}

}  // namespace offramp::game
