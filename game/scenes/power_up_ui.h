// The gameplay scene's power-up, pause and leaving controls: the HUD's power-up, skip and
// settings buttons bound to their actions, the restock offers' coin and ad buttons, the
// extra-moves purchase, the settings panel (resume, replay, home, privacy link and the setting
// rows of setting_rows.h), the lives offer's buttons, the ways home and back in from the
// result screens, and the flying tutorial's opening step. It also hands the GameManager the
// shared car paint sets.
#pragma once

namespace offramp {
class Scene;
}

namespace offramp::game {

class GameManager;

// Builds the controls onto the HUD, panels and screens already made for `gm`.
void BuildPowerUpControls(Scene& scene, GameManager& gm);

}  // namespace offramp::game
