// platform/runtime, the object model and the frame: scenes of GameObjects with components and
// generation-checked handles, their hooks, timed sequences, reflection for the state dump,
// cameras, colliders and the Engine that runs the frame in its fixed order. The module's public
// headers, for a file that wants all of it.
#pragma once

#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/runtime/component.h"
#include "platform/runtime/coroutine.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/object.h"
#include "platform/runtime/reflect.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/time.h"
