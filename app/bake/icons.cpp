// offramp-icons FONT_FILE OUT_DIR SIZE...: the build step that draws the app's home-screen
// icons (game/art's DrawAppIcon, with the game's own painter) into OUT_DIR/icon-SIZE.png. It
// needs GL but no display: SDL's off-screen driver gives a context without one (Mesa's EGL),
// so the step runs in a headless build the same as on a desktop.
#include <SDL.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// zlib at its best level instead of stb's own deflate: the icons are part of the web page's
// first download, and this takes a third off them.
namespace {
unsigned char* Deflate(unsigned char* data, int length, int* outLength, int /*quality*/) {
    uLongf size = compressBound(uLong(length));
    auto* out = static_cast<unsigned char*>(std::malloc(size));
    if (out && compress2(out, &size, data, uLong(length), Z_BEST_COMPRESSION) == Z_OK) {
        *outLength = int(size);
        return out;
    }
    std::free(out);
    return nullptr;
}
}  // namespace
#define STBIW_ZLIB_COMPRESS Deflate
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "game/art/art.h"
#include "platform/backends/sdl/sdl_window.h"
#include "platform/render/renderer.h"

using namespace offramp;

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: offramp-icons FONT_FILE OUT_DIR SIZE...\n");
        return 2;
    }
    std::vector<int> sizes;
    int largest = 0;
    for (int i = 3; i < argc; ++i) {
        int s = std::atoi(argv[i]);
        if (s < 16 || s > 2048) {
            std::fprintf(stderr, "offramp-icons: '%s' is not an icon size (16 .. 2048)\n", argv[i]);
            return 2;
        }
        sizes.push_back(s);
        largest = std::max(largest, s);
    }
    // Never a window on someone's screen, and no display needed.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    sdl::Window window;
    render::Renderer renderer;
    std::string error;
    sdl::Window::Options wo;
    wo.width = wo.height = largest;
    wo.hidden = true;
    wo.title = "offramp-icons";
    render::Renderer::Options ro;
    ro.fontFile = argv[1];
    bool ok = window.Open(wo, error);
    if (ok) {
        ro.es = window.isES();
        ok = renderer.Init(&sdl::Window::GetProc, ro, error);
    }
    for (size_t i = 0; ok && i < sizes.size(); ++i) {
        int s = sizes[i];
        std::vector<uint8_t> rgba = renderer.DrawPicture(s, s, [s](render::UiPainter& p) {
            game::art::DrawAppIcon(p, {0, 0, float(s), float(s)});
        });
        // Icons are opaque: launchers put them on any wallpaper.
        for (size_t k = 3; k < rgba.size(); k += 4) rgba[k] = 255;
        std::string path = std::string(argv[2]) + "/icon-" + std::to_string(s) + ".png";
        if (!stbi_write_png(path.c_str(), s, s, 4, rgba.data(), s * 4)) {
            error = "cannot write '" + path + "'";
            ok = false;
        }
    }
    renderer.Shutdown();
    window.Close();
    if (!ok) {
        std::fprintf(stderr, "offramp-icons: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
