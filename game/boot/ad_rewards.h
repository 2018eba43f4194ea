// The grants of the rewarded-ad reward ids, one small function each, called by AdsManager when
// a rewarded ad pays out. They reach the level's referee, the outcome screens and the lives
// keeper through their static instances; a grant whose target is not in the running scenes
// skips that step with a warning that names the missing object (each id is requested only from
// a scene that holds its target, so this marks a wiring fault, not a player path).
#pragma once

namespace offramp::game::ad_rewards {

// Id 1: skip the level in play.
void GrantSkip();
// Id 2: one life, from the level map.
void GrantLifeOnMap();
// Id 3: one life, then replay by loading the gameplay scene.
void GrantLifeAndReplay();
// Id 4: the hint stock becomes 1 (set, not added).
void GrantHint();
// Id 5: the flying-car stock becomes 1.
void GrantFlyingCar();
// Id 0 and any unlisted id: the level's coins once more, twice over, then the next level.
void GrantDoubleCoins();

}  // namespace offramp::game::ad_rewards
