// MenuPanel (menu_panel.h): shows and hides its panel on a button's action, one panel at a time.
#include "game/menu/menu_panel.h"

#include <algorithm>

namespace offramp::game {

namespace {
// `a` is `b` or one of its parents.
bool Encloses(const Transform* a, const Transform* b) {
    for (const Transform* t = b; t; t = t->parent())
        if (t == a) return true;
    return false;
}
}  // namespace

void MenuPanel::Reflect(ClassBuilder<MenuPanel>& c) {
    c.Action("Show", &MenuPanel::Show);
    c.Action("Hide", &MenuPanel::Hide);
}

void MenuPanel::Show() {
    gameObject()->SetActive(true);
}

void MenuPanel::Hide() {
    gameObject()->SetActive(false);
}

void MenuPanel::OnEnable() {
    // A copy: hiding a panel takes it off the list.
    const std::vector<Ref<MenuPanel>> others = up_;
    for (const Ref<MenuPanel>& other : others) {
        MenuPanel* p = other.get();
        if (!p || p == this) continue;
        if (Encloses(p->transform(), transform()) || Encloses(transform(), p->transform()))
            continue;
        p->Hide();
    }
    up_.erase(std::remove_if(up_.begin(), up_.end(), [](const Ref<MenuPanel>& p) { return !p; }),
              up_.end());
    up_.push_back(Ref<MenuPanel>(this));
}

void MenuPanel::OnDisable() {
    up_.erase(std::remove(up_.begin(), up_.end(), Ref<MenuPanel>(this)), up_.end());
}

}  // namespace offramp::game
