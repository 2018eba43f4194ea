// platform/backends/sdl: the desktop window (SDL2 with a GL ES or desktop GL context, touches
// and the mouse as fingers) and the OpenAL sound device, which the web build shares. The
// backend's public headers.
#pragma once

#include "platform/backends/sdl/openal_audio.h"
#include "platform/backends/sdl/sdl_window.h"
