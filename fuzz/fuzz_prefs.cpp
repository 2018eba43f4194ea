// Fuzzes the preference-store reader: any bytes must parse without a crash, and whatever it
// accepts must write back and read back to the same entries.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/prefs/prefs_format.h"

using namespace offramp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PrefParseResult first = ParsePrefs(bytes);
    std::string again = SerializePrefs(first.entries);
    PrefParseResult second = ParsePrefs(again);
    // What the reader keeps must survive a save: same keys, same kinds, same bits.
    if (second.Damaged() || second.entries.size() != first.entries.size()) std::abort();
    for (const auto& [key, v] : first.entries) {
        auto it = second.entries.find(key);
        if (it == second.entries.end() || it->second.kind != v.kind) std::abort();
        const PrefValue& w = it->second;
        if (v.kind == PrefKind::Int && w.i != v.i) std::abort();
        if (v.kind == PrefKind::Text && w.s != v.s) std::abort();
        if (v.kind == PrefKind::Float && std::memcmp(&w.f, &v.f, sizeof v.f) != 0) std::abort();
    }
    return 0;
}
