// MenuPanel: lets the menu's buttons show and hide a panel by name of action, the way a scene
// control switches an object on and off. It sits on the panel it switches.
//
// One panel at a time: a panel that comes up (by a button, the map camera or the daily-reward
// calendar) hides every other one that is up, except its own parents and children (a prize
// panel inside the calendar). Two at once had shown two headers and two close buttons, the
// daily reward over the leaderboard.
#pragma once

#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp::game {

class MenuPanel : public Component {
    OFFRAMP_CLASS(MenuPanel)
   public:
    static void Reflect(ClassBuilder<MenuPanel>& c);
    // Shows the panel.
    void Show();
    // Hides the panel.
    void Hide();
    // Hides the other panels that are up.
    void OnEnable() override;
    void OnDisable() override;

   private:
    static inline std::vector<Ref<MenuPanel>> up_;
};

}  // namespace offramp::game
