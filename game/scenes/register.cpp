// Registers the scene builders (register.h) under their build indices.
#include "game/scenes/register.h"

#include "game/access/access_state.h"
#include "game/scenes/editor_scene.h"
#include "game/scenes/gameplay_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/splash_scene.h"

namespace offramp::game {

// Each scene module adds its registration call here.
void RegisterGameScenes() {
    RegisterSplashScene();
    RegisterMenuScene();
    RegisterGameplayScene();
    RegisterEditorScene();
    DumpSections::Set("access", AccessDumpSection);
}

}  // namespace offramp::game
