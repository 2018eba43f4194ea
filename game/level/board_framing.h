// BoardFraming: the camera framing a layout brings with it. It sits on the layout root and,
// when the referee shows the layout, frames the gameplay camera on the board for the screen in
// use: the board fills the space between the HUD's top and bottom bands, so a board of five
// columns fills a phone as well as one of fifteen, on a 9:16 screen as on a 20:9 one. The intro
// zoom then eases out to this framing (CameraPan::Reframe). A screen that changes shape (a
// resized window, a turned tablet) is framed again.
#pragma once

#include <string>

#include "platform/core/math.h"
#include "platform/runtime/game_object.h"

namespace offramp {
class Camera;
}

namespace offramp::game::level {

// The gameplay camera looks down on the board at this pitch (degrees below the horizon): 55,
// steep enough that a car behind another in a lane still stands a fingertip from it on screen
// (a row shows at 0.82 of a column), flat enough that the cars' sides and the buildings' walls
// show. The camera
// stays orthographic: every cell of the board is drawn the same size, so a car at the far edge
// of a large board is as easy to hit as one at the near edge, and taps map back exactly.
inline constexpr float kBoardCameraPitch = 55.0f;
// The camera's distance from the board's centre along its view axis.
inline constexpr float kBoardCameraDistance = 30.0f;

// The HUD's bands in reference pixels: the top bar with the settings button, the skip offer
// and the move counter under it, and the power-up buttons at the bottom. The board is framed
// between them.
inline constexpr float kHudTopBand = 440.0f;
inline constexpr float kHudBottomBand = 320.0f;

// The largest board a phone held upright shows with every car a fingertip from the next: seven
// columns and eleven rows. Under this framing two cars one behind another in a lane stand 111
// reference px apart on a 20:9 screen (1080 x 2400) at seven columns, under the 105 a fingertip
// needs at eight; on a 9:16 screen (1080 x 1920) 93 px at eleven rows, under the 89 (85 %) it
// keeps at twelve. The table's boards, the daily's, a shared board and the editor's templates
// keep to it; the framing test (LevelTableFraming) measures it on screen.
inline constexpr int kPhoneBoardColumns = 7;
inline constexpr int kPhoneBoardRows = 11;
// Why a board of `width` x `height` cells is too large for a phone ("is 8 x 11 cells; a phone
// shows at most 7 x 11"), or "" when it is not.
std::string PhoneSizeProblem(int width, int height);

// How the camera shows one board on one screen.
struct BoardView {
    float orthographicSize = 10;  // half the view height in world units
    float lift = 0;               // camera offset along its up axis, so the board sits centred
                                  // between the HUD bands rather than on the screen's middle
};

// The view that shows a board of `width` x `height` cells, with a little of the run-out roads
// beyond its edges, between the HUD bands of a `screenWidth` x `screenHeight` screen.
BoardView FrameBoard(int width, int height, int screenWidth, int screenHeight);
// The same for the screen in use (Screen::width(), Screen::height()).
BoardView FrameBoard(int width, int height);
// The camera's pose for a view: pitched down at the board, pulled back and lifted.
Vec3 BoardCameraPosition(const BoardView& view);
Quat BoardCameraRotation();

}  // namespace offramp::game::level

namespace offramp::game {

class BoardFraming : public Component {
    OFFRAMP_CLASS(BoardFraming)
   public:
    float orthographicSize = 10;
    int width = 1, height = 1;  // the board's cells
    static void Reflect(ClassBuilder<BoardFraming>& c);
    // The layout was shown: frame the camera on it.
    void OnEnable() override;
    // Frames it again when the screen changed shape.
    void Update() override;

   private:
    void Frame(bool animate);
    int framedWidth_ = 0, framedHeight_ = 0;
};

// FigureScale: keeps a small figure on a board (a pedestrian) tall enough to see on a phone.
// The figure's mesh is drawn `drawScale` times its model, `modelHeight` tall; where the board's
// framing shows cells so small that this leaves it under `minimumPixels` from its soles to its
// crown up the screen (at the board camera's pitch), it is drawn just large enough, up to
// `maximumScale`. It follows the framing, so a screen that changes shape sizes it again, and
// the marker over its head keeps `markerGap` above the crown. Only the drawing grows: the
// figure's colliders keep their size, so play is the same on every screen.
class FigureScale : public Component {
    OFFRAMP_CLASS(FigureScale)
   public:
    Ref<BoardFraming> framing;
    Ref<GameObject> marker;
    float modelHeight = 1;
    float drawScale = 1;
    float maximumScale = 1;
    float minimumPixels = 0;  // reference pixels
    float markerGap = 0;
    static void Reflect(ClassBuilder<FigureScale>& c);
    // The draw scale for the framing and the screen in use.
    float Scale() const;
    // Sizes the figure's mesh and places its marker for Scale().
    void Apply();
    // Applies again when the framing or the screen changed.
    void Update() override;
};

}  // namespace offramp::game
