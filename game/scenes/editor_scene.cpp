// The board editor's scene (editor_scene.h): its HUD bands, palette and share panel.
#include "game/scenes/editor_scene.h"

#include <string>

#include "game/art/names.h"
#include "game/boot/app_objects.h"
#include "game/editor/board_editor.h"
#include "game/level/board_framing.h"
#include "game/scenes/ui_parts.h"
#include "platform/anim/animator.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

using namespace ui;
namespace sprite = art::sprite;

namespace {

// A button with a light frame behind it that shows while it is the chosen one.
Button* ChoiceButton(Scene& scene, const std::string& name, GameObject* parent, Vec2 anchor,
                     Vec2 pos, Vec2 size, const std::string& caption, GameObject*& mark) {
    // The mark shares the button's anchor and position and is 16 larger each way, so 8 shows on
    // every side: a 240 x 100 button gets a 256 x 116 mark. It is a sibling made before the
    // button, not its child, and `mark` hands it back for the caller to keep.
    mark = Element(scene, name + "Mark", parent, anchor, pos, {size.x + 16, size.y + 16});
    Picture(mark, "", {1, 0.85f, 0.3f, 1}, 24);
    mark->SetActive(false);
    return MakeButton(scene, name, parent, anchor, pos, size, sprite::kButtonBlue, caption, 32);
}

}  // namespace

// The camera and the editor come first, because the buttons below bind to the editor and the parts
// that change are stored in its fields. Actions are bound by name, so a renamed action must be
// changed here too.
void BuildEditorScene(Scene& scene) {
    EnsureAppWideObjects();
    GameObject* camObject = scene.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    // Only the rotation, projection and far plane are set here. Unlike the gameplay scene's
    // builder, this one sets no position or orthographic size, as it frames no board; the editor
    // is given the camera below.
    camObject->transform()->SetRotation(level::BoardCameraRotation());
    auto* cam = camObject->AddComponent<Camera>();
    cam->orthographic = true;
    cam->farClipPlane = 200;

    GameObject* editorObject = scene.CreateObject(BoardEditor::kClassName);
    auto* editor = editorObject->AddComponent<BoardEditor>();
    editor->camera = cam;
    editor->boardParent = scene.CreateObject("EditorBoard");
    GameObject* mark = scene.CreateObject("culpritMark");
    auto* ring = mark->AddComponent<MeshRenderer>();
    ring->mesh = art::mesh::kHintGlow;
    ring->material.name = art::mesh::kHintGlow;
    ring->material.color = {1, 0.15f, 0.1f, 1};
    ring->castsShadow = false;
    // Widens the ring by 30% across the ground and leaves its height alone.
    mark->transform()->SetLocalScale({1.3f, 1, 1.3f});
    mark->SetActive(false);
    editor->culpritMark = mark;

    GameObject* canvas = FullScreen(scene, "EditorCanvas", nullptr);
    // The top band: the way back, the verdict, the line about the last edit, the templates.
    GameObject* top = Element(scene, "EditorTopBar", canvas, {0.5f, 1}, {0, -200}, {1080, 400});
    Picture(top, "", {0.11f, 0.13f, 0.18f, 0.85f});
    // Anchored to the screen's left corner rather than to the band, which is centred and 1080
    // wide, so on a wider screen the button stays at the edge.
    MakeButton(scene, "editorBackButton", canvas, {0, 1}, {90, -80}, {130, 110}, sprite::kButtonRed,
               "<", 56)
        ->BindAction(editor, "Back");
    // Shifted 60 right to clear the back button: on a 1080 wide canvas the label starts at 60 -
    // 440 = -380 from the centre, and the button ends at -385.
    editor->status = Label(scene, "editorStatus", canvas, {0.5f, 1}, {60, -80}, {880, 110}, "", 46);
    editor->status->bold = true;
    editor->hint = Label(scene, "editorHint", canvas, {0.5f, 1}, {0, -175}, {1000, 70}, "", 36);
    const std::vector<editor::BoardTemplate>& templates = editor::BoardTemplates();
    for (size_t i = 0; i < templates.size(); ++i) {
        GameObject* m = nullptr;
        // Steps of 260 leave 20 between buttons 240 wide. Four templates sit at -390, -130, 130
        // and 390 and end at 510, inside the band's half width of 540; a fifth would run off it.
        const float x = -390.0f + 260.0f * float(i);
        // Object names count from 1 but the action's argument counts from 0: "editorTemplate1"
        // sends "0".
        ChoiceButton(scene, "editorTemplate" + std::to_string(i + 1), canvas, {0.5f, 1}, {x, -300},
                     {240, 100}, templates[i].name, m)
            ->BindAction(editor, "UseTemplate", std::to_string(i));
        // Pushed in template order, so a mark's index is the index that UseTemplate receives.
        editor->templateMarks.push_back(m);
    }

    // The bottom band: the palette, then Try and Share.
    GameObject* bottom =
        Element(scene, "EditorBottomBar", canvas, {0.5f, 0}, {0, 150}, {1080, 300});
    Picture(bottom, "", {0.11f, 0.13f, 0.18f, 0.85f});
    // Relies on the pieces being numbered from 0 without gaps and on Hurdle being the last: a
    // piece added after it would get no button. Five fit the band, the fifth centred at 432 and
    // ending at 530 of 540.
    for (int p = 0; p <= int(editor::Piece::Hurdle); ++p) {
        GameObject* m = nullptr;
        ChoiceButton(scene, std::string("editorPiece") + editor::PieceName(editor::Piece(p)),
                     canvas, {0.5f, 0}, {-432.0f + 216.0f * float(p), 225}, {196, 100},
                     editor::PieceName(editor::Piece(p)), m)
            ->BindAction(editor, "Pick", std::to_string(p));
        // The index here equals the piece's number, the same one Pick receives.
        editor->pieceMarks.push_back(m);
    }
    // This row spans 25 to 135 above the screen's bottom and the palette 175 to 275, both within
    // the band's 300.
    MakeButton(scene, "editorTryButton", canvas, {0.5f, 0}, {-230, 80}, {400, 110},
               sprite::kButtonGreen, "Try", 52)
        ->BindAction(editor, "Try");
    MakeButton(scene, "editorShareButton", canvas, {0.5f, 0}, {230, 80}, {400, 110},
               sprite::kButtonYellow, "Share", 52)
        ->BindAction(editor, "Share");

    // The share panel: the code and the link, as they went to the share sheet.
    GameObject* panel = FullScreen(scene, "editorSharePanel", canvas);
    Picture(panel, sprite::kDim);
    GameObject* card = Element(scene, "editorShareCard", panel, {0.5f, 0.5f}, {0, 0}, {960, 900});
    Picture(card, sprite::kPanel);
    Label(scene, "editorShareTitle", card, {0.5f, 1}, {0, -90}, {880, 100}, "Your board's link", 60,
          kInk)
        ->bold = true;
    Label(scene, "editorShareNote", card, {0.5f, 1}, {0, -190}, {880, 80},
          "Send it to a friend: whoever opens it plays your board.", 34, kInk);
    GameObject* copied = Element(scene, "editorCopiedNotice", card, {0.5f, 0}, {0, 240}, {300, 80});
    Picture(copied, sprite::kPanelDark, kWhite, 30);
    Label(scene, "editorCopiedNoticeText", copied, {0.5f, 0.5f}, {0, 0}, {300, 80}, "Copied", 44);
    copied->SetActive(false);
    editor->copiedNotice = copied;
    editor->shareLink =
        Label(scene, "editorShareLink", card, {0.5f, 0.5f}, {0, 80}, {880, 240}, "", 32, kInk);
    Label(scene, "editorShareCodeTitle", card, {0.5f, 0.5f}, {0, -70}, {880, 60},
          "Or paste this code in Made:", 36, kInk);
    editor->shareCode =
        Label(scene, "editorShareCode", card, {0.5f, 0.5f}, {0, -190}, {880, 180}, "", 32, kInk);
    MakeButton(scene, "editorShareClose", card, {0.5f, 0}, {0, 100}, {360, 120},
               sprite::kButtonGreen, "OK", 52)
        ->BindAction(editor, "CloseShare");
    // Hiding the root hides the card and everything on it, so the parts inside need no switching
    // of their own.
    panel->SetActive(false);
    editor->sharePanel = panel;

    GameObject* loading = FullScreen(scene, "editorLoading", canvas);
    // Fully opaque, unlike the bands' 0.85, so the board does not show through.
    Picture(loading, "", {0.11f, 0.13f, 0.18f, 1});
    Label(scene, "editorLoadingText", loading, {0.5f, 0.5f}, {0, 0}, {760, 90}, "Loading...", 60);
    loading->SetActive(false);
    editor->loadingScreen = loading;
}

void RegisterEditorScene() {
    // Only the builder function is stored here; the scene's objects are made when it is called.
    SceneRegistry::Register(kEditorBuildIndex, "EditorScene", BuildEditorScene);
}

}  // namespace offramp::game
