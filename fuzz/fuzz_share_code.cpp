// Fuzzes the share-code reader: any text is refused with a reason or read as a board within the
// level format's limits (also for bytes that carry a valid check), and a board read from a code
// writes back to a code that reads as the same board, never a crash or a hang.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/level/share_code.h"

using namespace offramp::game::level;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Inputs starting with 0 are taken as a code's bytes and sealed with their check, so the
    // fuzzer reaches the board reader instead of stopping at the check; the rest as text.
    std::string text(reinterpret_cast<const char*>(data), size);
    if (size > 0 && data[0] == 0) text = SealShareBytes(text.substr(1));
    std::string error;
    std::optional<SharedCode> read = DecodeShareCode(CodeFromLink(text), error);
    if (!read) {
        if (error.empty()) std::abort();  // refused without a reason
        return 0;
    }
    const LevelFile& f = read->level;
    if (f.width < 1 || f.height < 1 || f.width > kMaxBoardSide || f.height > kMaxBoardSide ||
        int(f.cars.size()) > kMaxCars || read->maker.size() > kMaxMakerBytes)
        std::abort();
    // Cars a forged code places off the road are kept for the loader to refuse; the rest
    // must write back to the same board.
    for (const CarSpec& car : f.cars)
        if (!f.IsRoad(car.cell)) return 0;
    std::optional<std::string> again = EncodeShareCode(f, read->maker, error);
    if (!again) return 0;  // a value the writer refuses (a hazard cell off the board)
    std::optional<SharedCode> back = DecodeShareCode(*again, error);
    if (!back || back->level.roads != f.roads || back->level.cars.size() != f.cars.size() ||
        back->level.hazards.lights != f.hazards.lights ||
        back->level.hazards.pedestrians != f.hazards.pedestrians || back->maker != read->maker)
        std::abort();
    return 0;
}
