// AntiDestroyer (anti_destroyer.h): claims the app-wide instance and keeps its object across
// scene changes.
#include "game/boot/anti_destroyer.h"

#include "platform/runtime/scene.h"

namespace offramp::game {

void AntiDestroyer::Awake() {
    if (instance) return;
    ClaimInstance(instance, this);
    DontDestroyOnLoad(gameObject());
}

}  // namespace offramp::game
