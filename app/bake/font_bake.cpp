// offramp-font-bake FONT_DIR OUT_FILE: the build step that bakes the interface font once, so
// no start of the game pays for it. Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from
// FONT_DIR, bakes the distance-field atlas, the glyph metrics and the kerning of the charset
// (platform/render/font.cpp) and writes the font file the front ends load. Runs natively, with
// no display and no GL; prints the atlas's size for the build log.
#include <cstdio>
#include <string>

#include "platform/render/font.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: offramp-font-bake FONT_DIR OUT_FILE\n");
        return 2;
    }
    offramp::render::Font font;
    std::string error;
    if (!font.Load(argv[1], error) || !font.Save(argv[2], error)) {
        std::fprintf(stderr, "offramp-font-bake: %s\n", error.c_str());
        return 1;
    }
    std::printf("offramp-font-bake: %s, atlas %d x %d\n", argv[2], font.atlasWidth(),
                font.atlasHeight());
    return 0;
}
