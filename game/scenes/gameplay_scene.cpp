// The gameplay scene's builder (gameplay_scene.h): the referee and its handles, the layouts of the
// level table, the camera and the interface.
#include "game/scenes/gameplay_scene.h"

#include <memory>

#include "game/access/keyboard_play.h"
#include "game/art/names.h"
#include "game/audio/audiomanager.h"
#include "game/boot/app_objects.h"
#include "game/cars/camera_nudge.h"
#include "game/cars/camera_pan.h"
#include "game/daily/daily_board.h"
#include "game/daily/daily_play.h"
#include "game/hazards/level_manager.h"
#include "game/level/board_framing.h"
#include "game/level/level_builder.h"
#include "game/level/level_table.h"
#include "game/play/game_manager.h"
#include "game/play/gameplay_parts.h"
#include "game/play/level_dump.h"
#include "game/scenes/gameplay_ui.h"
#include "game/sharing/shared_board.h"
#include "platform/anim/animator.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/scene.h"

namespace offramp::game {

namespace {

// The crash effect copied at each contact point; kept in the engine's templates across loads.
GameObject* CrashEffectTemplate() {
    Scene& templates = Engine::Current().templates();
    if (GameObject* existing = templates.Find("collisionParticles")) return existing;
    GameObject* fx = templates.CreateObject("collisionParticles");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->effect = art::effect::kSparks;
    ps->duration = 0.6f;
    // An impact burst that reads from arm's length: a few sparks 10 px across did not.
    fx->transform()->SetLocalScale({3.5f, 3.5f, 3.5f});
    return fx;
}

// The camera starts with the framing of board 0, the one the tutorial is played on (its hands
// are placed through this camera); the board the referee shows brings its own (BoardFraming).
Camera* BuildCamera(Scene& scene, const level::LevelFile* first) {
    GameObject* g = scene.CreateObject("Main Camera");
    g->tag = "MainCamera";
    const level::BoardView view =
        level::FrameBoard(first ? first->width : 1, first ? first->height : 1);
    g->transform()->SetRotation(level::BoardCameraRotation());
    g->transform()->SetPosition(level::BoardCameraPosition(view));
    auto* cam = g->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = view.orthographicSize;
    cam->farClipPlane = 200;
    g->AddComponent<CameraPan>();
    g->AddComponent<CameraNudge>();
    return cam;
}

}  // namespace

void BuildGameplayScene(Scene& scene) {
    EnsureAppWideObjects();
    const std::shared_ptr<const level::LevelTable> shared = level::SharedGameLevelTable();
    const level::LevelTable& table = *shared;

    GameObject* gmObject = scene.CreateObject(GameManager::kClassName);
    auto* gm = gmObject->AddComponent<GameManager>();
    gm->Timer = level::kCrashReturnDelay;
    gm->collisionParticles = CrashEffectTemplate();
    BuildHud(scene, *gm);

    GameObject* lmObject = scene.CreateObject(LevelManager::kClassName);
    auto* lm = lmObject->AddComponent<LevelManager>();
    BuildOutcomeScreens(scene, *lm, *gm);
    BuildRefereePanels(scene, *gm);
    BuildAudiomanager(scene);

    // A daily or a shared board plays alone: the table's layouts are not built at all.
    const std::shared_ptr<const daily::DailyBoard> todays = daily::ActiveDaily();
    const std::shared_ptr<const sharing::SharedBoard> opened =
        todays ? nullptr : sharing::ActiveShared();
    std::shared_ptr<const level::PlannedLevel> offTable = todays   ? todays->level
                                                          : opened ? opened->level
                                                                   : nullptr;
    // Otherwise the first playable board of the table.
    const level::LevelFile* first = offTable ? &offTable->file : nullptr;
    if (!offTable)
        for (const level::PlannedLevel& l : table.levels)
            if (!first && l.playable) first = &l.file;
    Camera* camera = BuildCamera(scene, first);

    GameObject* board = scene.CreateObject("GamePlay");
    if (offTable) {
        gm->Levels.push_back(level::BuildLevelLayout(scene, offTable, 0, board));
    } else {
        for (size_t i = 0; i < table.levels.size(); ++i) {
            // A refused entry keeps its index with no layout; the referee moves on past it.
            if (!table.levels[i].playable) {
                gm->Levels.emplace_back();
                continue;
            }
            std::shared_ptr<const level::PlannedLevel> planned(shared, &table.levels[i]);
            gm->Levels.push_back(level::BuildLevelLayout(scene, std::move(planned), int(i), board));
        }
    }
    // The first board stands from the start: the tutorial is played on it and its hands are
    // placed over its cars below. The others are placed when the referee shows one.
    if (!gm->Levels.empty()) gm->Levels[0].PlaceContent();
    scene.CreateObject(GamePlayManagement::kClassName)
        ->AddComponent<GamePlayManagement>()
        ->GamePlay = board;

    GameObject* glow = scene.CreateObject("glowTemplate");
    auto* glowMesh = glow->AddComponent<MeshRenderer>();
    glowMesh->mesh = art::mesh::kHintGlow;
    glowMesh->castsShadow = false;
    glow->SetActive(false);
    gm->glowTemplate = glow;

    // The tutorial is played on the first board: one hand per car, over the car, in order.
    std::vector<Vec2> hands;
    if (!offTable && !table.levels.empty())
        for (const Ref<GameObject>& car : gm->Levels[0].Cars) {
            Vec3 p = camera->WorldToScreenPoint(car->transform()->position());
            hands.push_back({p.x, p.y});
        }
    BuildTutorial(scene, *gm, hands);
    if (todays) BuildDailyRun(scene, *todays, *gm);
    if (opened) BuildSharedRun(scene, *opened, *gm);
    AddKeyboardPlay(scene);
}

void RegisterGameplayScene() {
    SceneRegistry::Register(kGameplayBuildIndex, "GameplayScene", BuildGameplayScene);
    DumpSections::Set("level", LevelDumpSection);
}

}  // namespace offramp::game
