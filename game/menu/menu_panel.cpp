// MenuPanel (menu_panel.h): shows and hides its panel on a button's action.
#include "game/menu/menu_panel.h"

namespace offramp::game {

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

}  // namespace offramp::game
