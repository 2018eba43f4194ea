// UIFollowTransform (ui_follow_transform.h): keeps an interface element where its transform says.
#include "game/menu/ui_follow_transform.h"

#include "platform/ui/ui.h"

namespace offramp::game {

void UIFollowTransform::Reflect(ClassBuilder<UIFollowTransform>& c) {
    c.Field("pixelsPerUnit", &UIFollowTransform::pixelsPerUnit);
}

void UIFollowTransform::LateUpdate() {
    UIRect* rect = GetComponent<UIRect>();
    if (!rect) return;
    Vec3 p = transform()->localPosition();
    rect->anchoredPosition = {p.x * pixelsPerUnit, p.y * pixelsPerUnit};
}

}  // namespace offramp::game
