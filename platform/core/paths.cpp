// The content and data paths (paths.h), settable for tests and the runner.
#include "platform/core/paths.h"

#ifndef OFFRAMP_CONTENT_DIR
// Holds the content and level folders in function-local statics, built on first use, and derives
// the other paths from them on request.
#define OFFRAMP_CONTENT_DIR "content"
#endif

namespace offramp::ContentPaths {

namespace {
std::string& Content() {
    static std::string dir = OFFRAMP_CONTENT_DIR;
    return dir;
}
std::string& Levels() {
    static std::string dir;
    return dir;
}
}  // namespace

const std::string& ContentDir() {
    return Content();
}
void SetContentDir(std::string dir) {
    Content() = std::move(dir);
}

const std::string& LevelsDir() {
    static std::string fallback;
    if (!Levels().empty()) return Levels();
    // Rebuilt on each call so it follows a later SetContentDir. Setting an empty levels folder
    // brings this fallback back.
    fallback = Content() + "/levels";
    return fallback;
}
void SetLevelsDir(std::string dir) {
    Levels() = std::move(dir);
}

std::string SettingsFile() {
    return Content() + "/settings.json";
}

}  // namespace offramp::ContentPaths
