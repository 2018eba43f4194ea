// platform/core, the engine's base: math and the deterministic float functions, the seeded
// random source, the wall clock and date-time text in the device culture, content paths,
// the engine log and text splitting. The module's public headers, for a file that wants all of it.
#pragma once

#include "platform/core/clock.h"
#include "platform/core/culture.h"
#include "platform/core/datetime.h"
#include "platform/core/fmath.h"
#include "platform/core/log.h"
#include "platform/core/math.h"
#include "platform/core/paths.h"
#include "platform/core/random.h"
#include "platform/core/text.h"
