// LevelManagerForMenu: the level markers of the map, one per map position.
//
// Each marker has three looks, one child each: child 0 for the current and later positions,
// child 1 for positions already passed, child 2 for the highlighted current position. The
// current position is the level about to be played, "_ActiveLevel", in both stages
// ("Anti_Destroyer"), as the map camera centres on it; reading an "_ActiveLevel" of 49 or more
// in the fixed stage switches to the replay stage for the next opening. The looks are laid out
// before the first frame; the map camera asks for the highlight once it has centred (a delayed call
// of HighlatedLevel).
//
// The marker set and the map camera both read the stage when the menu opens and either may
// decide to switch it; each stores the switch at the end of the opening frame, so both read the
// stage the opening began in, whichever starts first.
#pragma once

#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp {
class PrefStore;
}

namespace offramp::game {

class LevelManagerForMenu : public Component {
    OFFRAMP_CLASS(LevelManagerForMenu)
   public:
    // One marker per map position, in map order; an entry may be empty.
    std::vector<Ref<GameObject>> Levels;
    // The index of the current position.
    int currentlevel = 0;

    // Child indices of the three looks.
    static constexpr int kOpenLook = 0;
    static constexpr int kPassedLook = 1;
    static constexpr int kHighlightLook = 2;

    static void Reflect(ClassBuilder<LevelManagerForMenu>& c);

    // Chooses the current position and lays out every marker's look.
    void Start() override;
    // Stores the switch to the replay stage that the opening decided on.
    void LateUpdate() override;
    // Switches the current marker to its highlighted look.
    void HighlatedLevel();

    // The current position the stored progress names: "_ActiveLevel" in both stages, 0 in a
    // stage the game does not know.
    static int StoredCurrentLevel(const PrefStore& prefs);
    // Whether the table's end was reached ("Anti_Destroyer" 1).
    static bool InReplayStage(const PrefStore& prefs);

   private:
    bool switchStage_ = false;
};

}  // namespace offramp::game
