// The colour choices of the car paint: the standard paint and four palettes for players who
// tell colours apart differently. Each colour-vision palette is tuned for one kind of
// dichromacy (red-green seen by a protan or a deutan eye, blue-yellow by a tritan eye) so the
// five route colours stay far apart as that viewer sees them; the high-contrast palette keeps
// them apart for every viewer by lightness as much as by hue. Under a chosen palette every
// level band paints from it: variety between bands matters less than telling the routes apart.
// The choice lives in the preference store ("_Palette", 0 standard).
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace offramp::game {

enum class Palette { Standard = 0, RedGreenProtan, RedGreenDeutan, BlueYellow, HighContrast };
inline constexpr int kPaletteCount = 5;
inline constexpr const char* kPaletteKey = "_Palette";

// The palette the player chose; an unknown stored number counts as the standard paint.
Palette ChosenPalette();
// Stores the choice.
void ChoosePalette(Palette p);
// What the settings panel calls it ("Standard", "Protan", "Deutan", "Tritan", "High contrast").
const char* PaletteLabel(Palette p);

// The five colours of a colour-vision palette in route-kind (`turn`) order, and their names as
// a player would say them; for Standard, the colours of the car's own set.
const std::array<Color, 5>& PaletteColours(Palette p);
const std::array<const char*, 5>& PaletteColourNames(Palette p);

// The colours a paint set of the game ("own", "purple", "red", "seaGreen", "orange") takes
// under the chosen palette: its own under the standard paint, the palette's under any other.
const std::array<Color, 5>& PaintSetColours(std::string_view set);

// The name of a paint colour as a player would say it ("red", "sky blue"), for the words that
// describe a car; "" for a colour the paint does not use.
std::string ColourNameOf(Color c);

}  // namespace offramp::game
