// platform/backends/headless: the backend without a window, sound or network, whose frames the
// runner, the tests and the tools drive. The backend's public header.
#pragma once

#include "platform/backends/headless/headless_backend.h"
