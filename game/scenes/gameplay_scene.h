// The gameplay scene (build index 2, "GameplayScene"): the referee, a layout root for every
// entry of the level table (inactive until the referee chooses one; a board's content is built
// when it is chosen, board 0's with the scene), the outcome keeper with its screens, the audio,
// the board holder, the hint glow, and the camera with its intro zoom.
#pragma once

namespace offramp {
class Scene;
}

namespace offramp::game {

inline constexpr int kGameplayBuildIndex = 2;

// Builds the gameplay scene's objects into `scene` from the game's level table
// (ContentPaths::LevelsDir(), which `--levels DIR` points elsewhere).
void BuildGameplayScene(Scene& scene);
// Registers the scene as build index 2 and the state dump's "/level" section.
void RegisterGameplayScene();

}  // namespace offramp::game
