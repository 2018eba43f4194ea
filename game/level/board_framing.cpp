// BoardFraming (board_framing.h): fits the gameplay camera to the layout's board and the screen's
// shape, leaving room for the HUD.
#include "game/level/board_framing.h"

#include <algorithm>

#include "game/cars/camera_pan.h"
#include "platform/anim/animator.h"
#include "platform/core/fmath.h"
#include "platform/core/log.h"
#include "platform/runtime/camera.h"

namespace offramp::game::level {

namespace {
// Room around the board for the start of the run-out roads beyond its edges, in cells. Half a
// cell shows where the roads leave without spending the phone's width on grass.
constexpr float kFrameMargin = 0.5f;
// The tallest thing on a board (buildings, a car's roof) stands this high: its top shows above
// the board's far edge at the camera's pitch.
constexpr float kTallest = 0.6f;
}  // namespace

std::string PhoneSizeProblem(int width, int height) {
    if (width <= kPhoneBoardColumns && height <= kPhoneBoardRows) return "";
    return "is " + std::to_string(width) + " x " + std::to_string(height) +
           " cells; a phone shows at most " + std::to_string(kPhoneBoardColumns) + " x " +
           std::to_string(kPhoneBoardRows);
}

BoardView FrameBoard(int width, int height, int screenWidth, int screenHeight) {
    const float sw = float(std::max(screenWidth, 1)), sh = float(std::max(screenHeight, 1));
    const float pitch = kBoardCameraPitch * kDeg2Rad;
    // The board's extent in view units: its width across, its depth foreshortened by the
    // pitch plus the height of what stands on it up the screen.
    const float across = float(std::max(width, 1)) + 2 * kFrameMargin;
    const float up = (float(std::max(height, 1)) + 2 * kFrameMargin) * fm::Sin(pitch) +
                     kTallest * fm::Cos(pitch);
    const float bandTop = std::min(kHudTopBand, sh * 0.3f);
    const float bandBottom = std::min(kHudBottomBand, sh * 0.3f);
    const float areaHeight = sh - bandTop - bandBottom;
    // Pixels per unit is sh / (2 * size): the size that fits both the width and the area.
    BoardView v;
    v.orthographicSize = std::max(across * sh / (2 * sw), up * sh / (2 * areaHeight));
    // The area's centre lies (bandBottom - bandTop) / 2 pixels above the screen's: move the
    // camera down by that much so the board rises into it.
    const float unitsPerPixel = 2 * v.orthographicSize / sh;
    v.lift = -(bandBottom - bandTop) * 0.5f * unitsPerPixel;
    return v;
}

BoardView FrameBoard(int width, int height) {
    return FrameBoard(width, height, Screen::width(), Screen::height());
}

Quat BoardCameraRotation() {
    return Quat::Euler(kBoardCameraPitch, 0, 0);
}

Vec3 BoardCameraPosition(const BoardView& view) {
    const Quat rot = BoardCameraRotation();
    return rot * Vec3::Forward() * -kBoardCameraDistance + rot * Vec3{0, 1, 0} * view.lift;
}

}  // namespace offramp::game::level

namespace offramp::game {

void BoardFraming::Reflect(ClassBuilder<BoardFraming>& c) {
    c.Field("orthographicSize", &BoardFraming::orthographicSize);
    c.Field("width", &BoardFraming::width);
    c.Field("height", &BoardFraming::height);
}

void BoardFraming::OnEnable() {
    Frame(true);
}

void BoardFraming::Update() {
    if (framedWidth_ != Screen::width() || framedHeight_ != Screen::height()) Frame(false);
}

void BoardFraming::Frame(bool animate) {
    framedWidth_ = Screen::width();
    framedHeight_ = Screen::height();
    const level::BoardView view = level::FrameBoard(width, height);
    orthographicSize = view.orthographicSize;
    Camera* cam = Camera::main();
    if (Log::Missing(cam, "main camera")) return;
    cam->transform()->SetPosition(level::BoardCameraPosition(view));
    auto* pan = cam->GetComponent<CameraPan>();
    if (pan && animate)
        pan->Reframe(orthographicSize);
    else
        cam->orthographicSize = orthographicSize;
}

void FigureScale::Reflect(ClassBuilder<FigureScale>& c) {
    c.Field("framing", &FigureScale::framing);
    c.Field("marker", &FigureScale::marker);
    c.Field("modelHeight", &FigureScale::modelHeight);
    c.Field("drawScale", &FigureScale::drawScale);
    c.Field("maximumScale", &FigureScale::maximumScale);
    c.Field("minimumPixels", &FigureScale::minimumPixels);
    c.Field("markerGap", &FigureScale::markerGap);
}

float FigureScale::Scale() const {
    if (!framing || framing->orthographicSize <= 0 || modelHeight <= 0) return drawScale;
    // An orthographic camera shows sh / (2 * size) pixels per unit, and an upright figure
    // up the screen foreshortened by the cosine of its pitch below the horizon.
    const float pixelsPerUnit = float(Screen::height()) / (2 * framing->orthographicSize);
    const float perScale =
        modelHeight * fm::Cos(level::kBoardCameraPitch * kDeg2Rad) * pixelsPerUnit;
    return std::clamp(minimumPixels / perScale, drawScale, std::max(drawScale, maximumScale));
}

void FigureScale::Apply() {
    const float s = Scale();
    if (auto* mesh = gameObject()->GetComponent<MeshRenderer>()) mesh->meshScale = {s, s, s};
    if (marker) {
        Vec3 at = marker->transform()->localPosition();
        at.y = modelHeight * s + markerGap;
        marker->transform()->SetLocalPosition(at);
    }
}

void FigureScale::Update() {
    const auto* mesh = gameObject()->GetComponent<MeshRenderer>();
    if (mesh && mesh->meshScale.y != Scale()) Apply();
}

}  // namespace offramp::game
