// Show: the game's one way to show or hide an object it holds a handle to. An empty handle
// (the object was destroyed, or a scene left the slot unset) is left alone, so callers need
// no check of their own.
#pragma once

#include "platform/runtime/game_object.h"

namespace offramp::game {

inline void Show(const Ref<GameObject>& g, bool shown) {
    if (g) g->SetActive(shown);
}

}  // namespace offramp::game
