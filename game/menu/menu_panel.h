// MenuPanel: lets the menu's buttons show and hide a panel by name of action, the way a scene
// control switches an object on and off. It sits on the panel it switches.
#pragma once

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
};

}  // namespace offramp::game
