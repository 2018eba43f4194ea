// Fuzzes the level-file reader and route planner: any bytes are refused with reasons or planned
// as a level whose cars lie on its board, never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/level/level_table.h"

using namespace offramp::game::level;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    LevelReadResult parsed = ParseLevel(text, "fuzz.json");
    if (parsed.level) {
        for (const CarSpec& car : parsed.level->cars)
            if (!parsed.level->OnBoard(car.cell)) std::abort();
        if (!parsed.problems.empty()) std::abort();  // accepted means no problem found
    } else if (parsed.problems.empty()) {
        std::abort();  // refused without a reason
    }
    PlanLevel(text, "fuzz.json");  // routes and blocker lists of whatever was accepted
    return 0;
}
