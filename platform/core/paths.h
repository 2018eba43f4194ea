// Where the game's data files are: the content folder (level table, settings) and the level
// table folder, which designers and tests may point elsewhere (--levels DIR).
#pragma once

#include <string>

namespace offramp::ContentPaths {

// The content folder: the source tree's content/ unless set (the web build mounts its own).
const std::string& ContentDir();
void SetContentDir(std::string dir);
// The level table folder: ContentDir()/levels unless set.
const std::string& LevelsDir();
void SetLevelsDir(std::string dir);
// ContentDir()/settings.json.
std::string SettingsFile();

}  // namespace offramp::ContentPaths
