// The car paint's palettes (palettes.h): the route colours of each palette, and the stored choice.
#include "game/cars/palettes.h"

#include "platform/prefs/prefs.h"

namespace offramp::game {

namespace {

// Five colours in route-kind order with their names, under a label or a set's name.
struct ColourSet {
    const char* label;
    std::array<Color, 5> colours;
    std::array<const char*, 5> names;
};

// Route-kind order: U-turn right, U-turn left, left, right, straight. The standard entry is the
// car's own set; the others were tuned with the dichromacy simulation the paint test uses, each
// for its viewer (and for typical vision) with a wide margin over what the test asks, and none
// so dark that a car sinks into the asphalt.
const ColourSet kPalettes[kPaletteCount] = {
    {"Standard",
     {{{0.9f, 0.22f, 0.25f, 1},
       {0.62f, 0.22f, 0.78f, 1},
       {0.2f, 0.75f, 0.35f, 1},
       {0.98f, 0.6f, 0.12f, 1},
       {0.25f, 0.6f, 0.98f, 1}}},
     {"red", "purple", "green", "orange", "blue"}},
    {"Protan",
     {{{0.0f, 0.37f, 0.95f, 1},
       {0.5f, 0.8f, 1.0f, 1},
       {0.8f, 0.45f, 0.0f, 1},
       {0.88f, 1.0f, 0.15f, 1},
       {0.5f, 0.3f, 0.3f, 1}}},
     {"blue", "sky blue", "brown", "yellow", "plum"}},
    {"Deutan",
     {{{0.0f, 0.42f, 0.9f, 1},
       {0.35f, 1.0f, 0.95f, 1},
       {0.75f, 0.4f, 0.2f, 1},
       {0.95f, 0.97f, 0.1f, 1},
       {0.5f, 0.15f, 0.4f, 1}}},
     {"blue", "aqua", "brown", "yellow", "plum"}},
    {"Tritan",
     {{{0.85f, 0.1f, 0.15f, 1},
       {1.0f, 0.65f, 0.75f, 1},
       {0.15f, 0.5f, 0.42f, 1},
       {0.4f, 1.0f, 0.75f, 1},
       {0.35f, 0.25f, 0.3f, 1}}},
     {"red", "pink", "teal", "mint", "grey"}},
    {"High contrast",
     {{{0.96f, 0.96f, 0.96f, 1},
       {0.95f, 0.72f, 0.05f, 1},
       {0.1f, 0.3f, 0.95f, 1},
       {0.18f, 0.18f, 0.22f, 1},
       {0.9f, 0.2f, 0.65f, 1}}},
     {"white", "gold", "blue", "black", "magenta"}},
};

// The standard paint's shared sets of the later level bands, each one colour family told apart
// by shade (kept 10 apart for every kind of colour vision, test_paint.cpp).
const ColourSet kBandSets[] = {
    {"purple",
     {{{0.42f, 0.16f, 0.55f, 1},
       {0.78f, 0.52f, 0.95f, 1},
       {0.58f, 0.3f, 0.82f, 1},
       {0.92f, 0.35f, 0.78f, 1},
       {0.24f, 0.22f, 0.68f, 1}}},
     {"plum", "lilac", "violet", "pink", "indigo"}},
    {"red",
     {{{0.55f, 0.08f, 0.1f, 1},
       {0.95f, 0.45f, 0.45f, 1},
       {0.85f, 0.16f, 0.2f, 1},
       {0.98f, 0.42f, 0.18f, 1},
       {0.75f, 0.1f, 0.4f, 1}}},
     {"maroon", "salmon", "red", "vermilion", "raspberry"}},
    {"seaGreen",
     {{{0.05f, 0.4f, 0.35f, 1},
       {0.5f, 0.88f, 0.75f, 1},
       {0.18f, 0.7f, 0.55f, 1},
       {0.55f, 0.8f, 0.25f, 1},
       {0.15f, 0.55f, 0.75f, 1}}},
     {"pine", "mint", "jade", "lime", "teal"}},
    {"orange",
     {{{0.6f, 0.28f, 0.05f, 1},
       {1.0f, 0.7f, 0.55f, 1},
       {0.95f, 0.5f, 0.1f, 1},
       {0.98f, 0.82f, 0.15f, 1},
       {0.85f, 0.35f, 0.25f, 1}}},
     {"brown", "peach", "orange", "yellow", "coral"}},
};

const ColourSet& Art(Palette p) {
    int i = int(p);
    return kPalettes[i >= 0 && i < kPaletteCount ? i : 0];
}

}  // namespace

Palette ChosenPalette() {
    const int stored = PrefStore::Current().GetInt(kPaletteKey, 0);
    return stored >= 0 && stored < kPaletteCount ? Palette(stored) : Palette::Standard;
}

void ChoosePalette(Palette p) {
    PrefStore::Current().SetInt(kPaletteKey, int(p));
}

const char* PaletteLabel(Palette p) {
    return Art(p).label;
}

const std::array<Color, 5>& PaletteColours(Palette p) {
    return Art(p).colours;
}

const std::array<const char*, 5>& PaletteColourNames(Palette p) {
    return Art(p).names;
}

const std::array<Color, 5>& PaintSetColours(std::string_view set) {
    if (ChosenPalette() == Palette::Standard)
        for (const ColourSet& b : kBandSets)
            if (set == b.label) return b.colours;
    return PaletteColours(ChosenPalette());
}

std::string ColourNameOf(Color c) {
    auto find = [&c](const std::array<Color, 5>& colours,
                     const std::array<const char*, 5>& names) -> const char* {
        for (size_t i = 0; i < 5; ++i)
            if (colours[i].r == c.r && colours[i].g == c.g && colours[i].b == c.b) return names[i];
        return nullptr;
    };
    for (const ColourSet& set : kPalettes)
        if (const char* n = find(set.colours, set.names)) return n;
    for (const ColourSet& set : kBandSets)
        if (const char* n = find(set.colours, set.names)) return n;
    return "";
}

}  // namespace offramp::game
