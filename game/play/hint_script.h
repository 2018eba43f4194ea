// HintScript: sits on a hint panel and hides the board while the panel is open, so the panel
// is read without the level behind it. It has no fields.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp::game {

class HintScript : public Component {
    OFFRAMP_CLASS(HintScript)
   public:
    static void Reflect(ClassBuilder<HintScript>&) {}
    // The panel opened: the board is hidden.
    void OnEnable() override;
    // The panel closed: the board is shown again.
    void OnDisable() override;
};

}  // namespace offramp::game
