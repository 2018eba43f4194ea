// platform/render, the renderer of the windowed front ends: the art catalogue the app registers
// its meshes, sprites, effects and poses in, the mesh builder and the 2D painter they are drawn
// with, the font and text layout, the GL passes (Renderer) and the test-ad overlay. The
// module's public headers; gl_util.h is internal.
#pragma once

#include "platform/render/art.h"
#include "platform/render/font.h"
#include "platform/render/gl_api.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/particles.h"
#include "platform/render/render_math.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite_draw.h"
#include "platform/render/test_ad_overlay.h"
#include "platform/render/text_layout.h"
#include "platform/render/ui_painter.h"
