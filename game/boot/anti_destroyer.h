// AntiDestroyer: the app-wide holder of flags that last for one app run (not stored). The
// level-play code reads and writes them through `instance`; they start from their defaults at
// every launch.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp::game {

class AntiDestroyer : public Component {
    OFFRAMP_CLASS(AntiDestroyer)
   public:
    static inline Ref<AntiDestroyer> instance;

    // Cleared by the menu action of a level; while clear, a gameplay start hides the main-menu
    // panel and sets it again.
    bool is1stTime = true;
    // Cleared on a pass, an emergency vehicle's arrival and a restart; set on going home.
    bool isFirstTimePlayed = true;
    bool playAmbulanceSound = true;
    // Set once the starting power-ups were considered in this app run.
    bool powerUps = false;
    bool randomLevelsNumber = false;

    static void Reflect(ClassBuilder<AntiDestroyer>& c) {
        c.Instance(&AntiDestroyer::instance);
        c.Field("is1stTime", &AntiDestroyer::is1stTime);
        c.Field("isFirstTimePlayed", &AntiDestroyer::isFirstTimePlayed);
        c.Field("playAmbulanceSound", &AntiDestroyer::playAmbulanceSound);
        c.Field("powerUps", &AntiDestroyer::powerUps);
        c.Field("randomLevelsNumber", &AntiDestroyer::randomLevelsNumber);
    }

    // The first object claims `instance` and survives scene changes; a later copy stays an
    // ordinary object of its scene and leaves the first one's flags in force.
    void Awake() override;
};

}  // namespace offramp::game
