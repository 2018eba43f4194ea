// Fuzzes the scenario parser: any text gives commands or an error naming a line, never a crash.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/sim/scenario.h"

using namespace offramp;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<ScenarioCommand> commands;
    std::string error;
    bool ok = ParseScenario(text, commands, error);
    if (!ok && error.rfind("line ", 0) != 0) std::abort();
    if (ok && !error.empty()) std::abort();
    return 0;
}
