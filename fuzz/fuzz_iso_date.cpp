// Fuzzes the zone-less ISO date-time reader (the stored deadlines and claim times): no input may
// crash it, an accepted text must be a real instant, and that instant must write back as the
// ISO text it reads again to the same millisecond.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"

using namespace offramp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    DateTime t;
    std::string error;
    if (!DateTime::TryParseIso(text, t, &error)) {
        if (error.empty()) std::abort();  // refused without a reason
        return 0;
    }
    if (t < DateTime::MinValue() || t > DateTime::MaxValue()) std::abort();
    DateTime back;
    if (!DateTime::TryParseIso(t.ToIsoString(), back, &error) || back != t) std::abort();
    return 0;
}
