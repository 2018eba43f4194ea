// Show and SetText: the game's one way to show or hide an object, or to write a label, it holds
// a handle to. An empty handle (the object was destroyed, or a scene left the slot unset) is
// left alone, so callers need no check of their own.
#pragma once

#include <string>

#include "platform/runtime/game_object.h"
#include "platform/ui/ui.h"

namespace offramp::game {

inline void Show(const Ref<GameObject>& g, bool shown) {
    if (g) g->SetActive(shown);
}

inline void SetText(const Ref<Text>& label, const std::string& text) {
    if (label) label->text = text;
}

}  // namespace offramp::game
