// Fuzzes the settings reader (content/settings.json) and its strict JSON check: any bytes are
// read into settings or refused with reasons naming the file, never a crash, a hang or growth
// beyond the file's own size.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/boot/app_settings.h"

using namespace offramp::game;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    AppSettings s = ParseAppSettings(text, "fuzz.json");
    for (const std::string& p : s.problems)
        if (p.rfind("fuzz.json", 0) != 0) std::abort();  // every problem names the file
    // A value is kept only as a text of the file, never something longer than the file.
    for (const std::string* v : {&s.ads.sdkKey, &s.ads.rewardedAdUnitId, &s.links.terms})
        if (v->size() > size) std::abort();
    return 0;
}
