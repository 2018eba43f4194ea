// The state dump: one JSON object describing everything a test may assert on.
//
//   /scene      index, name of the active scene
//   /time       frame, time, realtime, timeScale
//   /prefs/KEY  every stored value
//   /instances/CLASS/FIELD   every class with a live static instance
//   /objects/NAME            active, activeInHierarchy, position, rotation (Euler degrees),
//                            what each component shows (text, interactable, sprite, fillAmount,
//                            collider, animator, particles, audio, ...) and
//                            /objects/NAME/CLASS/FIELD for game components
//   /sounds/NAME  playing, paused      /mixers/NAME/PARAM  decibels
//   /events       analytics and attribution events in order
//   /log          the engine log: level and text
//   plus the sections game modules register (DumpSections), such as /level.
//
// Objects sharing a name are NAME, NAME#2, NAME#3 in hierarchy order (the active scene first,
// then the objects that survive scene changes).
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/reflect.h"

namespace offramp {

class AppHost;
class GameObject;

// Unique dump names of every object of the live scenes, in hierarchy order.
std::vector<std::pair<std::string, GameObject*>> NamedObjects();
// The object a dump name (NAME or NAME#k) refers to, or null.
GameObject* FindByDumpName(const std::string& name);

// Builds the whole dump.
Json BuildStateDump(AppHost& host);
// Builds only what a JSON Pointer can reach: its top-level section, and for /objects/NAME,
// /sounds/NAME and /instances/CLASS only that entry. The parts it builds equal the whole
// dump's; expectations polled every frame stay cheap on boards of thousands of objects.
Json BuildStateDumpFor(AppHost& host, const std::string& pointer);

}  // namespace offramp
