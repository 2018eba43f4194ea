// The app's scenes by build index: 0 "SplashScene", 1 "MainMenuScene", 2 "GameplayScene".
#pragma once

namespace offramp::game {

// Registers the builders of every scene of the app with the engine's scene registry.
// Front ends (desktop, web, runner) call it once at start-up.
void RegisterGameScenes();

}  // namespace offramp::game
