// The game's art: its meshes (city, vehicles, hazards), interface sprites (HUD icons, timer
// faces, map markers), particle effects (crash, coins, fire, ...) and the poses its animator
// parameters draw, registered by name in the renderer's art catalogue. Only the windowed front
// ends and their tests link this library; the game's scripts and scene builders name the art
// through game/art/names.h alone, so the headless game carries none of it.
#pragma once

#include "platform/render/art.h"

namespace offramp::game::art {

// Registers all of the game's art; the front ends call it before Renderer::Init.
void RegisterGameArt(render::ArtCatalogue& catalogue);

// The app's home-screen icon, filling the square `r` edge to edge: a car leaving the board on
// the game's night-blue ground. What matters sits inside the central 80 % circle, so launchers
// that cut icons to a circle or a rounded square ("maskable" icons) lose none of it.
void DrawAppIcon(render::UiPainter& p, const render::Rect& r);

// The ribbon sprite's red band in the box `r` it is drawn in: the folded tails at its ends
// are darker and lower, so a title belongs on the band alone.
render::Rect RibbonBand(const render::Rect& r);

// The parts of RegisterGameArt, one per file of game/art.
void RegisterMeshes(render::ArtCatalogue& catalogue);
void RegisterSprites(render::ArtCatalogue& catalogue);
void RegisterEffects(render::ArtCatalogue& catalogue);
void RegisterPoses(render::ArtCatalogue& catalogue);

}  // namespace offramp::game::art
