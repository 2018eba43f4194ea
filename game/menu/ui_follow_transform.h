// UIFollowTransform: places an interface element where its transform says, for scripts that
// move objects by their transform (the road-progress car) but live on the menu's interface.
// Every frame, after the scripts have moved it, the element's anchored position becomes its
// transform's local x and y times `pixelsPerUnit`, measured from its anchor in the parent.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp::game {

class UIFollowTransform : public Component {
    OFFRAMP_CLASS(UIFollowTransform)
   public:
    // Interface pixels per transform unit.
    float pixelsPerUnit = 100;

    static void Reflect(ClassBuilder<UIFollowTransform>& c);
    // Copies the transform's local x and y into the element's anchored position.
    void LateUpdate() override;
};

}  // namespace offramp::game
