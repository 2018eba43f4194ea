// The splash scene (build index 0): the boot sequence, the app-wide objects, and the logo with a
// loading bar on the portrait reference screen.
#pragma once

namespace offramp {
class Scene;
}

namespace offramp::game {

// Builds the splash scene's objects into `scene`.
void BuildSplashScene(Scene& scene);
// Registers the splash scene as build index 0, "SplashScene".
void RegisterSplashScene();

}  // namespace offramp::game
