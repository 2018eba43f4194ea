// Build-time helper, run under node: prints the code points the renderer bakes into its font
// atlas, one "U+XXXX" per line, so the web build's font copies keep exactly those characters.
// Reading them from Font::Charset() itself keeps the subset in step with the renderer.
#include <cstdio>

#include "platform/render/font.h"

int main() {
    for (uint32_t cp : offramp::render::Font::Charset()) std::printf("U+%04X\n", unsigned(cp));
    return 0;
}
