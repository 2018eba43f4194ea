// The board editor's scene (build index 3): the board between the HUD bands, the verdict and
// the templates at the top, the palette and Try and Share at the bottom, and the share panel.
#pragma once

namespace offramp {
class Scene;
}

namespace offramp::game {

inline constexpr int kEditorBuildIndex = 3;

void BuildEditorScene(Scene& scene);
// Registers the scene as build index 3, "EditorScene".
void RegisterEditorScene();

}  // namespace offramp::game
