// Fuzzes the culture-aware date-time parser of every culture: no input may crash it, and a date
// it accepts must be a real one that formats back to text the same culture reads again.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/core/culture.h"

using namespace offramp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const Culture& c : Culture::All()) {
        DateTime t;
        std::string error;
        if (!c.TryParse(text, t, &error)) continue;
        DateTime back;
        if (!c.TryParse(c.Format(t), back, &error)) std::abort();
        // The long time pattern has whole seconds: the round trip keeps them.
        if ((back - t).TotalSeconds() >= 1.0 || (t - back).TotalSeconds() >= 1.0) std::abort();
    }
    return 0;
}
