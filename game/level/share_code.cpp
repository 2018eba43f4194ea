// Share codes (share_code.h): a board packed into bits and written as short text, and read back
// with every field range-checked.
#include "game/level/share_code.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/prefs/prefs_format.h"

namespace offramp::game::level {

namespace {

using json = nlohmann::json;

// [SECTION] Bits

// Writes bits most significant first; integers of unknown size as exponential-Golomb codes of
// order k, so the small counts and deltas a board is made of take a few bits each.
class BitWriter {
   public:
    // Writes the low `count` bits of `value`; bits above them are dropped without notice, so
    // callers check ranges first. Bits(5, 4) writes 0101, and a count of 0 writes nothing.
    void Bits(uint64_t value, int count) {
        for (int i = count - 1; i >= 0; --i) Bit((value >> i) & 1u);
    }
    void Bit(bool b) {
        // A fresh zero byte is started on each eighth bit, so the unused tail of the last byte is
        // zero. OnlyZerosLeft relies on that padding.
        if (used_ % 8 == 0) bytes_.push_back(0);
        if (b) bytes_.back() |= uint8_t(0x80u >> (used_ % 8));
        ++used_;
    }
    // The part of `n` above its low `k` bits, plus one, goes out after as many zeros as it has
    // bits below its leading 1; the low `k` bits follow. With n = 5 and k = 2, v is 2 and width 1,
    // which gives 0, 10, 01: five bits. The plus one guarantees a 1 bit that ends the run of
    // zeros, even for n = 0.
    void Unsigned(uint64_t n, int k) {
        const uint64_t v = (n >> k) + 1;
        int width = 0;
        while ((v >> width) > 1) ++width;
        Bits(0, width);
        Bits(v, width + 1);
        Bits(n, k);
    }
    // Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2, 2
    // become 0, 1, 2, 3, 4. The reader must use the same `k`.
    void Signed(int64_t n, int k) { Unsigned(n >= 0 ? uint64_t(n) * 2 : uint64_t(-n) * 2 - 1, k); }
    std::vector<uint8_t>& bytes() { return bytes_; }

   private:
    std::vector<uint8_t> bytes_;
    size_t used_ = 0;
};

// Reads what BitWriter wrote. Reading past the end yields zeros and marks the reader failed, so
// a cut-short code is found at the next check instead of read out of bounds.
class BitReader {
   public:
    // Keeps a pointer to the bytes and does not own them, so the buffer has to outlive the reader
    // and stay unchanged.
    BitReader(const uint8_t* data, size_t size) : data_(data), bits_(size * 8) {}
    bool Bit() {
        if (at_ >= bits_) {
            // The flag is never cleared, so a caller may read several fields and check failed()
            // once afterwards.
            failed_ = true;
            return false;
        }
        const bool b = (data_[at_ / 8] >> (7 - at_ % 8)) & 1u;
        ++at_;
        return b;
    }
    uint64_t Bits(int count) {
        uint64_t v = 0;
        for (int i = 0; i < count; ++i) v = (v << 1) | uint64_t(Bit());
        return v;
    }
    // Values past 2^40 appear only in forged codes: they fail instead of overflowing.
    uint64_t Unsigned(int k) {
        // Counts the zeros before the first 1. Past the end Bit() returns false for good, so
        // failed_ has to be tested inside the loop or it would spin until the width limit.
        int width = 0;
        while (!Bit()) {
            if (failed_ || ++width > 40) {
                failed_ = true;
                return 0;
            }
        }
        // The 1 that ended the loop is the top bit of `v`, so it is put back here rather than read
        // again. For 01001 with k = 2: width is 1, v is 2, and (2 - 1) << 2 with the low bits 01
        // gives 5.
        const uint64_t v = (uint64_t(1) << width) | Bits(width);
        return ((v - 1) << k) | Bits(k);
    }
    int64_t Signed(int k) {
        // Undoes the writer's folding: odd values are negative. 5 becomes -(6 / 2) = -3, and 4
        // becomes 2.
        const uint64_t z = Unsigned(k);
        return (z & 1u) ? -int64_t((z + 1) / 2) : int64_t(z / 2);
    }
    bool failed() const { return failed_; }
    // The bits not yet read, which a well-formed code pads with zeros to its last byte.
    bool OnlyZerosLeft() {
        // This moves the read position to the first 1 bit or to the end, so it belongs after the
        // last field has been read.
        while (at_ < bits_)
            if (Bit()) return false;
        return true;
    }

   private:
    const uint8_t* data_;
    size_t bits_;
    size_t at_ = 0;
    bool failed_ = false;
};

// The fewest bits that can number `values` different things from 0: 100 needs 7, 128 also 7, 129
// needs 8. One value or none needs 0 bits, so a board with a single road cell spends nothing on
// naming it.
int BitsFor(int values) {
    int n = 0;
    while ((1 << n) < values) ++n;
    return n;
}

// [SECTION] Text

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// Regroups bytes into six-bit characters, first bit first, with no padding character. The single
// byte 0xFF becomes "_w": six ones, then the two left over followed by four zeros.
std::string ToText(const std::vector<uint8_t>& bytes) {
    std::string out;
    uint32_t acc = 0;
    int have = 0;
    for (uint8_t b : bytes) {
        // Bits already written drift off the top of `acc`; that is harmless, because only its low
        // `have` bits, 13 at the most, are still wanted.
        acc = (acc << 8) | b;
        have += 8;
        while (have >= 6) {
            have -= 6;
            out += kAlphabet[(acc >> have) & 63u];
        }
    }
    if (have > 0) out += kAlphabet[(acc << (6 - have)) & 63u];
    return out;
}

// The inverse of kAlphabet, written out as ranges; a change to either must be made in both, or
// codes read back as other bytes. Returns -1 for a character outside the alphabet.
int AlphabetValue(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}

// False for a character outside the alphabet; `tidyEnd` tells whether the text ends as the
// writer ends a code.
bool FromText(const std::string& text, std::vector<uint8_t>& bytes, bool& tidyEnd) {
    // The mirror of ToText: six bits come in per character and a byte goes out once eight are
    // held. `bytes` is appended to, not cleared, and `tidyEnd` is set only when the whole text was
    // readable.
    uint32_t acc = 0;
    int have = 0;
    for (char c : text) {
        const int v = AlphabetValue(c);
        if (v < 0) return false;
        acc = (acc << 6) | uint32_t(v);
        have += 6;
        if (have >= 8) {
            have -= 8;
            bytes.push_back(uint8_t((acc >> have) & 0xFFu));
        }
    }
    // The writer pads the last character with zero bits and never ends on a lone character: a
    // code that does either was changed (its last letter mistyped, one letter too many).
    tidyEnd = have < 6 && (acc & ((1u << have) - 1u)) == 0;
    return true;
}

// Strips the spaces, tabs and line ends that copying tends to add around a code. Blanks inside the
// text stay, and FromText then refuses them.
std::string Trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    const size_t b = text.find_last_not_of(" \t\r\n");
    return text.substr(a, b - a + 1);
}

// [SECTION] Hazard fields

// Hazard entries are objects of a few known fields; each is packed by its kind. Optional fields
// carry a presence bit, so an entry reads back with exactly the fields it was written with.
enum class FieldKind { Cell, Heading, Number, Bool, Choice, Path, Detectors, Marks };

// How one field of a hazard entry is packed. `choices` matters for FieldKind::Choice alone, where
// the position of the word, 0 or 1, is the bit that is written.
struct FieldLayout {
    const char* name;
    FieldKind kind;
    bool required;
    const char* choices[2] = {nullptr, nullptr};
};

// `list` points to the member of HazardSpecs that holds the entries, so Packer and Unpacker can
// walk the same table, one reading a board's lists and the other filling them.
struct ListLayout {
    const char* name;
    std::vector<FieldLayout> fields;
    json HazardSpecs::*list;
};

// The order of the lists, of their fields and of their choices is the format itself: no names are
// written to a code. Moving, adding or removing a row, or changing whether a field is required,
// makes existing codes read wrongly unless the version tells the two apart.
const std::vector<ListLayout>& Lists() {
    static const std::vector<ListLayout> lists = {
        {"pedestrians",
         {{"path", FieldKind::Path, true},
          {"moveSpeed", FieldKind::Number, false},
          {"rotationSpeed", FieldKind::Number, false}},
         &HazardSpecs::pedestrians},
        {"lights",
         {{"cell", FieldKind::Cell, true},
          {"heading", FieldKind::Heading, true},
          {"greenTimer", FieldKind::Number, false},
          {"stopLine", FieldKind::Bool, false},
          {"redSignal", FieldKind::Bool, false},
          {"greenSignal", FieldKind::Bool, false},
          {"detectors", FieldKind::Detectors, false}},
         &HazardSpecs::lights},
        {"signalVolumes",
         {{"cell", FieldKind::Cell, true},
          {"tag", FieldKind::Choice, true, {"RedSignals", "GreenSignals"}},
          {"heading", FieldKind::Heading, false}},
         &HazardSpecs::signalVolumes},
        {"patients",
         {{"kind", FieldKind::Choice, true, {"patient", "burning"}},
          {"cell", FieldKind::Cell, true},
          {"side", FieldKind::Heading, false}},
         &HazardSpecs::patients},
        {"hurdles",
         {{"cell", FieldKind::Cell, true},
          {"heading", FieldKind::Heading, false},
          {"hurdles", FieldKind::Marks, false}},
         &HazardSpecs::hurdles},
        {"coinVolumes",
         {{"cell", FieldKind::Cell, true}, {"heading", FieldKind::Heading, false}},
         &HazardSpecs::coinVolumes},
    };
    return lists;
}

// Numbers are carried in twentieths: every speed, timer and path point a designer writes.
constexpr double kNumberSteps = 20;
// In twentieths, so the largest number carried is 16777216 / 20 = 838860.8 either side of zero.
// Steps holds the writer to it and NumberValue the reader.
constexpr int64_t kMaxSteps = int64_t(1) << 24;
// Checked when packing and when unpacking; the packer's message spells the number out, so the two
// change together.
constexpr int kMaxPathPoints = 64;

// The position in this array is the two-bit value in a code, so the order is part of the format.
const char* const kHeadings[] = {"north", "east", "south", "west"};

// Appends a level's hazards to the writer in the order of Lists(). It keeps references, so the
// level and the writer must outlive it. A refusal leaves the bits written so far in place; the
// caller has to drop the whole code, as EncodeShareCode does.
class Packer {
   public:
    Packer(const LevelFile& level, BitWriter& out)
        : level_(level), out_(out), cellBits_(BitsFor(level.width * level.height)) {}

    bool Hazards(std::string& error) {
        for (const ListLayout& layout : Lists()) {
            const json& list = level_.hazards.*layout.list;
            if (!list.is_array())
                return Fail(error, std::string("/hazards/") + layout.name, "is not a list");
            // With order 0 an empty list costs one bit, which suits boards that lack most kinds of
            // hazard.
            out_.Unsigned(list.size(), 0);
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string at =
                    std::string("/hazards/") + layout.name + "/" + std::to_string(i);
                if (!Entry(layout, list[i], at, error)) return false;
            }
        }
        return true;
    }

   private:
    bool Entry(const ListLayout& layout, const json& entry, const std::string& at,
               std::string& error) {
        if (!entry.is_object()) return Fail(error, at, "is not an object");
        // Unknown fields are refused before anything of the entry is written: left out silently,
        // they would make the shared board differ from the one its maker sees.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            bool known = false;
            for (const FieldLayout& f : layout.fields) known = known || it.key() == f.name;
            if (!known) return Fail(error, at + "/" + it.key(), "has no place in a share code");
        }
        // Walks the layout, not the entry, so the order of keys in the JSON has no effect on the
        // code.
        for (const FieldLayout& f : layout.fields) {
            const auto it = entry.find(f.name);
            const bool present = it != entry.end();
            if (!present && f.required) return Fail(error, at + "/" + f.name, "is missing");
            // A required field has no presence bit. Unpacker::Hazards skips the bit by the same
            // test, and the two must agree or every later bit is misread.
            if (!f.required) out_.Bit(present);
            if (present && !Field(f, *it, at + "/" + f.name, error)) return false;
        }
        return true;
    }

    // Writes one value and returns true, or sets `error` to the value's place and the reason. Each
    // case is paired with the same case of Unpacker::Field, down to the bit counts and the orders
    // given to Unsigned and Signed.
    bool Field(const FieldLayout& f, const json& v, const std::string& at, std::string& error) {
        switch (f.kind) {
            case FieldKind::Cell:
                return CellField(v, at, error);
            case FieldKind::Heading:
                for (int h = 0; h < 4; ++h)
                    if (v == kHeadings[h]) {
                        out_.Bits(uint64_t(h), 2);
                        return true;
                    }
                return Fail(error, at, "is not a heading");
            case FieldKind::Number:
                return Number(v, 4, at, error);
            case FieldKind::Bool:
                if (!v.is_boolean()) return Fail(error, at, "is not true or false");
                out_.Bit(v.get<bool>());
                return true;
            case FieldKind::Choice:
                for (int c = 0; c < 2; ++c)
                    if (v == f.choices[c]) {
                        out_.Bit(c == 1);
                        return true;
                    }
                return Fail(error, at, "is not one of the format's values");
            case FieldKind::Path: {
                if (!v.is_array() || v.empty() || v.size() > size_t(kMaxPathPoints))
                    return Fail(error, at, "is not a list of 1 to 64 points");
                // An empty path was refused above, so the count is written less one; one to four
                // points then take three bits.
                out_.Unsigned(v.size() - 1, 2);
                // Starting from 0, 0 makes the first point carry its full position. The path [2.5,
                // 3], [2.5, 4] is 50, 60 and 50, 80 in twentieths, and is written as 50, 60, 0,
                // 20.
                int64_t last[2] = {0, 0};
                for (size_t p = 0; p < v.size(); ++p) {
                    const json& point = v[p];
                    if (!point.is_array() || point.size() != 2)
                        return Fail(error, at + "/" + std::to_string(p), "is not a point");
                    for (int axis = 0; axis < 2; ++axis) {
                        int64_t steps = 0;
                        if (!Steps(point[size_t(axis)], steps, at, error)) return false;
                        // A walk moves a little from point to point: deltas are small numbers.
                        out_.Signed(steps - last[axis], 4);
                        last[axis] = steps;
                    }
                }
                return true;
            }
            case FieldKind::Detectors: {
                if (!v.is_array() || v.size() > size_t(kMaxDetectorsPerLight))
                    return Fail(error, at, "is not a list of up to 16 detectors");
                // Order 1 gives none or one detector, the shortest counts, two bits.
                out_.Unsigned(v.size(), 1);
                for (size_t d = 0; d < v.size(); ++d) {
                    const json& det = v[d];
                    const std::string dat = at + "/" + std::to_string(d);
                    if (!det.is_object() || !det.contains("cell"))
                        return Fail(error, dat, "is not a detector with a cell");
                    for (auto it = det.begin(); it != det.end(); ++it)
                        if (it.key() != "cell" && it.key() != "green")
                            return Fail(error, dat + "/" + it.key(),
                                        "has no place in a share code");
                    if (!CellField(det["cell"], dat + "/cell", error)) return false;
                    const auto green = det.find("green");
                    // The bit for presence is separate from the bit for the value, so a detector
                    // without "green" stays different from one where it is false.
                    out_.Bit(green != det.end());
                    if (green != det.end()) {
                        if (!green->is_boolean())
                            return Fail(error, dat + "/green", "is not true or false");
                        out_.Bit(green->get<bool>());
                    }
                }
                return true;
            }
            case FieldKind::Marks:
                if (!v.is_array() || v.size() > 3)
                    return Fail(error, at, "is not a list of up to three marks");
                // Two bits count up to 3, which is why a longer list is refused above.
                out_.Bits(v.size(), 2);
                for (const json& m : v) {
                    if (!m.is_boolean())
                        return Fail(error, at, "holds a mark that is not true or false");
                    out_.Bit(m.get<bool>());
                }
                return true;
        }
        return Fail(error, at, "has no place in a share code");
    }

    // A cell is written as its number in reading order, y * width + x: on a board 10 wide, [3, 2]
    // is 23. The check against the board comes first, since a cell outside it could take the
    // number of another cell or need more than cellBits_ bits.
    bool CellField(const json& v, const std::string& at, std::string& error) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number_integer() ||
            !v[1].is_number_integer())
            return Fail(error, at, "is not a cell [x, y]");
        const Cell c{v[0].get<int>(), v[1].get<int>()};
        if (!level_.OnBoard(c)) return Fail(error, at, "lies off the board");
        out_.Bits(uint64_t(c.y * level_.width + c.x), cellBits_);
        return true;
    }

    // Turns a JSON number into whole twentieths: 1.25 gives 25, while 0.33 gives 6.6 and is
    // refused rather than rounded to a nearby value.
    bool Steps(const json& v, int64_t& steps, const std::string& at, std::string& error) {
        if (!v.is_number()) return Fail(error, at, "is not a number");
        const double scaled = v.get<double>() * kNumberSteps;
        const double whole = std::round(scaled);
        // The small tolerance takes in values such as 0.15 that a double cannot hold exactly. The
        // comparison is negated so that a NaN, which compares false with everything, is refused
        // too.
        if (!(std::fabs(scaled - whole) < 1e-6) || std::fabs(whole) > double(kMaxSteps))
            return Fail(error, at, "is not a multiple of 0.05 within the format's range");
        steps = int64_t(whole);
        return true;
    }

    bool Number(const json& v, int k, const std::string& at, std::string& error) {
        int64_t steps = 0;
        if (!Steps(v, steps, at, error)) return false;
        out_.Signed(steps, k);
        return true;
    }

    // Returns false so that a caller can report and leave in one statement.
    static bool Fail(std::string& error, const std::string& at, const std::string& why) {
        error = at + ": " + why;
        return false;
    }

    const LevelFile& level_;
    BitWriter& out_;
    int cellBits_;
};

// Reads back what Packer wrote, step for step. The level's width and height must be set before it
// is constructed, because they decide how many bits a cell takes.
class Unpacker {
   public:
    Unpacker(LevelFile& level, BitReader& in)
        : level_(level), in_(in), cellBits_(BitsFor(level.width * level.height)) {}

    // False with `why` filled means a limit was broken; false with `why` empty means the reader
    // failed, which DecodeShareCode reports as a code cut short.
    bool Hazards(std::string& why) {
        // The detectors of all lights so far, handed on to Field: their sum is limited for the
        // whole board, beside the limit for each light.
        int total = 0;
        for (const ListLayout& layout : Lists()) {
            const uint64_t count = in_.Unsigned(0);
            if (in_.failed()) return false;
            if (count > uint64_t(kMaxHazardsPerKind)) {
                why = std::string("more ") + layout.name + " than a board holds";
                return false;
            }
            json& list = level_.hazards.*layout.list;
            // Set even when the count is 0, so the list is an array and the board can be packed
            // again; Packer refuses anything else.
            list = json::array();
            for (uint64_t i = 0; i < count; ++i) {
                json entry = json::object();
                for (const FieldLayout& f : layout.fields) {
                    // An absent optional field leaves its key out of the entry altogether instead
                    // of storing a null.
                    if (!f.required && !in_.Bit()) continue;
                    if (!Field(f, entry[f.name], total, why)) return false;
                    // Several kinds of field return true on the zeros of a failed reader, so the
                    // failure is caught here before the entry is kept.
                    if (in_.failed()) return false;
                }
                list.push_back(std::move(entry));
            }
        }
        return !in_.failed();
    }

   private:
    bool Field(const FieldLayout& f, json& v, int& detectors, std::string& why) {
        switch (f.kind) {
            case FieldKind::Cell:
                v = CellValue();
                return true;
            case FieldKind::Heading:
                // Two bits cannot exceed 3, so the index stays inside the four headings without a
                // check.
                v = kHeadings[in_.Bits(2)];
                return true;
            case FieldKind::Number:
                return NumberValue(in_.Signed(4), v, why);
            case FieldKind::Bool:
                v = in_.Bit();
                return true;
            case FieldKind::Choice:
                v = f.choices[in_.Bit() ? 1 : 0];
                return true;
            case FieldKind::Path: {
                const uint64_t points = in_.Unsigned(2) + 1;
                if (in_.failed() || points > uint64_t(kMaxPathPoints)) {
                    why = "a walk of more points than the format allows";
                    return false;
                }
                v = json::array();
                int64_t last[2] = {0, 0};
                for (uint64_t p = 0; p < points; ++p) {
                    json point = json::array();
                    for (int axis = 0; axis < 2; ++axis) {
                        // The running total is checked by NumberValue before the next delta is
                        // added, so it cannot build up to an overflow over a long path.
                        last[axis] += in_.Signed(4);
                        json n;
                        if (!NumberValue(last[axis], n, why)) return false;
                        point.push_back(n);
                    }
                    v.push_back(std::move(point));
                }
                return !in_.failed();
            }
            case FieldKind::Detectors: {
                const uint64_t count = in_.Unsigned(1);
                // Capped before the cast, since the count read can be far larger than an int
                // holds. The check below still compares the uncapped count with the limit for one
                // light.
                detectors += int(count > 1000 ? 1000 : count);
                if (in_.failed() || count > uint64_t(kMaxDetectorsPerLight) ||
                    detectors > kMaxHazardsPerKind) {
                    why = "more detectors than a board holds";
                    return false;
                }
                v = json::array();
                for (uint64_t d = 0; d < count; ++d) {
                    json det = {{"cell", CellValue()}};
                    // Two reads: the first bit tells whether "green" is there, the second is its
                    // value.
                    if (in_.Bit()) det["green"] = in_.Bit();
                    v.push_back(std::move(det));
                }
                return !in_.failed();
            }
            case FieldKind::Marks: {
                const uint64_t count = in_.Bits(2);
                v = json::array();
                for (uint64_t m = 0; m < count; ++m) v.push_back(in_.Bit());
                return true;
            }
        }
        return false;
    }

    json CellValue() {
        const uint64_t index = in_.Bits(cellBits_);
        const uint64_t cells = uint64_t(level_.width) * uint64_t(level_.height);
        // Past the last cell only in a forged code: kept off the board for the loader to refuse.
        if (index >= cells) return json::array({-1, -1});
        return json::array(
            {int(index % uint64_t(level_.width)), int(index / uint64_t(level_.width))});
    }

    static bool NumberValue(int64_t steps, json& v, std::string& why) {
        if (steps > kMaxSteps || steps < -kMaxSteps) {
            why = "a number past the format's range";
            return false;
        }
        // A whole number is stored as a JSON integer and the rest as a double: 60 twentieths
        // become 3, and 25 become 1.25. A value written as 3.0 therefore returns as 3.
        if (steps % int64_t(kNumberSteps) == 0)
            v = steps / int64_t(kNumberSteps);
        else
            v = double(steps) / kNumberSteps;
        return true;
    }

    LevelFile& level_;
    BitReader& in_;
    int cellBits_;
};

// [SECTION] Board

constexpr int kMaxCount = 100000;  // any count of the level format is far below

// Cars are placed by their position in this list. Writer and reader each build it from the same
// rows, so the order, row by row from y = 0, must not change.
std::vector<Cell> RoadCells(const LevelFile& level) {
    std::vector<Cell> cells;
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x)
            if (level.IsRoad({x, y})) cells.push_back({x, y});
    return cells;
}

// A car of this length costs one bit in a code. The reader fills the length in from here, so
// changing a default alters boards already shared.
int DefaultLength(CarKind kind) {
    return (kind == CarKind::Truck || kind == CarKind::FireTruck) ? 2 : 1;
}

// Ids are not carried in a code; the reader numbers cars in their order, from index 0 as "car01"
// to index 99 as "car100".
std::string CarId(size_t index) {
    std::string n = std::to_string(index + 1);
    if (n.size() < 2) n = "0" + n;
    return "car" + n;
}

// Accepts an empty name, and otherwise text without control characters whose bytes are grouped as
// UTF-8 groups them. The limit counts bytes, so accented letters use it up faster than plain ones.
bool ReadableName(const std::string& name) {
    if (name.size() > kMaxMakerBytes) return false;
    for (size_t i = 0; i < name.size();) {
        const auto c = uint8_t(name[i]);
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) return false;
            ++i;
            continue;
        }
        // The lead byte tells how many bytes follow it. 0xC3 asks for one, so C3 A9 passes and a
        // lone C3 at the end does not; a byte from 0x80 to 0xBF cannot lead and gives -1.
        const int extra = (c & 0xE0) == 0xC0   ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : -1;
        if (extra < 0 || i + size_t(extra) >= name.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((uint8_t(name[i + size_t(k)]) & 0xC0) != 0x80) return false;
        i += size_t(extra) + 1;
    }
    return true;
}

}  // namespace

// Packs version, size, roads, counts, cars, hazards and maker, in the order DecodeShareCode reads
// them, then seals the bytes. Returns nothing and sets `error` when a part does not fit the
// format. The level's name and source and the cars' ids are not written.
std::optional<std::string> EncodeShareCode(const LevelFile& level, const std::string& maker,
                                           std::string& error) {
    if (level.width < 1 || level.height < 1 || level.width > kMaxBoardSide ||
        level.height > kMaxBoardSide || int(level.roads.size()) != level.height) {
        error = "the board's size is outside the format's limits";
        return std::nullopt;
    }
    // The reader applies the same test, so a name that would make the finished code unreadable is
    // stopped here.
    if (!ReadableName(maker)) {
        error = "the maker's name is longer than " + std::to_string(kMaxMakerBytes) +
                " bytes or holds a control character";
        return std::nullopt;
    }
    BitWriter out;
    // Eight bits at the very start keep the version a whole byte, which the reader looks at before
    // it unpacks any bits.
    out.Bits(uint64_t(kShareCodeVersion), 8);
    // Less one, five bits cover sides of 1 to 32, so kMaxBoardSide may not grow past 32 without a
    // change of format.
    out.Bits(uint64_t(level.width - 1), 5);
    out.Bits(uint64_t(level.height - 1), 5);
    for (int row = 0; row < level.height; ++row) {
        // A row equal to the one before costs a single bit. The first row has nothing to repeat
        // and so carries no such bit.
        const bool same = row > 0 && level.roads[size_t(row)] == level.roads[size_t(row - 1)];
        if (row > 0) out.Bit(same);
        if (!same)
            for (int x = 0; x < level.width; ++x)
                out.Bit(x < int(level.roads[size_t(row)].size()) &&
                        level.roads[size_t(row)][size_t(x)] == '#');
    }
    // Written plus one, so that -1 can travel as 0 in an unsigned code; the reader takes the one
    // off again.
    out.Unsigned(uint64_t(level.moves + 1), 3);
    out.Unsigned(uint64_t(level.minimumMoves + 1), 3);
    out.Signed(level.movesForSpecialVehicle, 0);
    out.Bit(level.carCount == int(level.cars.size()));
    if (level.carCount != int(level.cars.size())) out.Unsigned(uint64_t(level.carCount), 3);
    out.Bit(level.siren != 0);
    out.Bits(uint64_t(level.introduction), 2);

    const std::vector<Cell> roads = RoadCells(level);
    // Numbering road cells alone is shorter than numbering the whole board: 20 road cells need 5
    // bits, where a board of 10 by 10 needs 7.
    const int roadBits = BitsFor(int(roads.size()));
    const int cellBits = BitsFor(level.width * level.height);
    out.Unsigned(level.cars.size(), 4);
    for (size_t i = 0; i < level.cars.size(); ++i) {
        const CarSpec& car = level.cars[i];
        // One past the last index stands for "not found". A car off the road has no number in the
        // list and cannot be written.
        size_t at = roads.size();
        for (size_t r = 0; r < roads.size(); ++r)
            if (roads[r] == car.cell) at = r;
        if (at == roads.size()) {
            error = "/cars/" + std::to_string(i) + "/cell: is not a road cell of the board";
            return std::nullopt;
        }
        out.Bits(at, roadBits);
        out.Bits(uint64_t(car.heading), 2);
        // Most cars are plain cars: one bit; the other kinds follow it.
        out.Bit(car.kind != CarKind::Car);
        if (car.kind != CarKind::Car) out.Bits(uint64_t(car.kind), 3);
        out.Bits(uint64_t(car.route), 3);
        out.Bit(car.length != DefaultLength(car.kind));
        if (car.length != DefaultLength(car.kind)) out.Bits(uint64_t(car.length), 2);
        out.Bit(car.turnAt.has_value());
        if (car.turnAt) {
            // The turn cell is numbered over the whole board, not over the road cells, so it needs
            // to be on the board but is not required to be road here.
            if (!level.OnBoard(*car.turnAt)) {
                error = "/cars/" + std::to_string(i) + "/turnAt: lies off the board";
                return std::nullopt;
            }
            out.Bits(uint64_t(car.turnAt->y * level.width + car.turnAt->x), cellBits);
        }
    }
    if (!Packer(level, out).Hazards(error)) return std::nullopt;
    out.Unsigned(maker.size(), 2);
    for (char c : maker) out.Bits(uint8_t(c), 8);

    const std::vector<uint8_t>& bytes = out.bytes();
    return SealShareBytes(std::string(bytes.begin(), bytes.end()));
}

// Appends the CRC-32 of the payload, highest byte first, and writes it all as text. The payload
// itself is not examined; the reader puts the four bytes together in the same order.
std::string SealShareBytes(const std::string& payload) {
    std::vector<uint8_t> bytes(payload.begin(), payload.end());
    const uint32_t crc = Crc32(payload);
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(crc >> shift));
    return ToText(bytes);
}

// Works from the outside in: characters, length, check, version, then the fields, each stage
// relying on the one before. Limits of the format are enforced here, but a cell may still come out
// off the board, which is left to the level's own checks.
std::optional<SharedCode> DecodeShareCode(const std::string& code, std::string& error) {
    const std::string text = Trimmed(code);
    const char* notACode = "This is not a board code.";
    if (text.empty()) {
        error = "There is no code to open.";
        return std::nullopt;
    }
    // Tested before decoding, so the work and memory spent on a pasted text are bounded.
    if (text.size() > kMaxShareCodeChars) {
        error = "This code is far too long to be a board code.";
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    bool tidyEnd = false;
    if (!FromText(text, bytes, tidyEnd)) {
        error = std::string(notACode) + " (It holds characters a code never has.)";
        return std::nullopt;
    }
    // The version byte comes first and the check last in every version of the format, so a
    // newer code is told apart from a damaged one.
    if (bytes.size() < 6) {
        error = "This code is cut short.";
        return std::nullopt;
    }
    const size_t body = bytes.size() - 4;
    const uint32_t stored = (uint32_t(bytes[body]) << 24) | (uint32_t(bytes[body + 1]) << 16) |
                            (uint32_t(bytes[body + 2]) << 8) | uint32_t(bytes[body + 3]);
    // Comes before the version test, so a damaged first byte is reported as damage and not as a
    // newer game. A match shows that the text arrived as it was sealed, not that its fields are
    // within limits; those are checked below.
    if (!tidyEnd ||
        Crc32(std::string_view(reinterpret_cast<const char*>(bytes.data()), body)) != stored) {
        error = "This code is damaged or cut short: its check does not match. Copy it again.";
        return std::nullopt;
    }
    if (bytes[0] > kShareCodeVersion) {
        error = "This board was made with a newer version of Offramp. Update the game to open it.";
        return std::nullopt;
    }
    if (bytes[0] < 1) {
        error = notACode;
        return std::nullopt;
    }

    // The reader is given the payload without the four check bytes, so running past the last field
    // counts as a failure instead of reading the check as data.
    BitReader in(bytes.data(), body);
    in.Bits(8);
    SharedCode out;
    LevelFile& level = out.level;
    level.source = "share code";
    level.name = "Shared board";
    level.width = int(in.Bits(5)) + 1;
    level.height = int(in.Bits(5)) + 1;
    for (int row = 0; row < level.height; ++row) {
        // back() is valid because the first row is read in full, without this bit.
        if (row > 0 && in.Bit()) {
            level.roads.push_back(level.roads.back());
            continue;
        }
        std::string line;
        for (int x = 0; x < level.width; ++x) line += in.Bit() ? '#' : '.';
        level.roads.push_back(line);
    }
    const char* limits = "This code's board is past the game's limits";
    // Brings a count of any size into an int: a huge one becomes kMaxCount before the cast could
    // wrap it. With a shift of -1, a stored 0 gives -1 and a stored 6 gives 5.
    auto count = [&](uint64_t v, int64_t shift) {
        return v > uint64_t(kMaxCount) ? kMaxCount : int(int64_t(v) + shift);
    };
    level.moves = count(in.Unsigned(3), -1);
    level.minimumMoves = count(in.Unsigned(3), -1);
    const int64_t special = in.Signed(0);
    level.movesForSpecialVehicle =
        special > kMaxCount || special < -kMaxCount ? kMaxCount : int(special);
    const bool allCars = in.Bit();
    // When the bit says that the count equals the number of cars, that number is not known yet; it
    // is filled in after the cars are read.
    const int carCount = allCars ? 0 : count(in.Unsigned(3), 0);
    level.siren = in.Bit() ? 1 : 0;
    level.introduction = int(in.Bits(2));

    const uint64_t cars = in.Unsigned(4);
    const std::vector<Cell> roads = RoadCells(level);
    // One test covers the reads so far: a failed reader returned zeros, which are harmless in the
    // size, rows and counts above.
    if (in.failed()) {
        error = "This code is cut short.";
        return std::nullopt;
    }
    // Must come before the loop, whose length is the number read from the code. Without road cells
    // there is nothing a car's index could point to.
    if (cars > uint64_t(kMaxCars) || (cars > 0 && roads.empty())) {
        error = std::string(limits) + ": more cars than a board holds.";
        return std::nullopt;
    }
    const int roadBits = BitsFor(int(roads.size()));
    const int cellBits = BitsFor(level.width * level.height);
    for (uint64_t i = 0; i < cars; ++i) {
        CarSpec car;
        car.id = CarId(size_t(i));
        const uint64_t at = in.Bits(roadBits);
        // With 20 road cells the five bits can also say 20 to 31. Such an index becomes a cell off
        // the board instead of reading past the list.
        car.cell = at < roads.size() ? roads[size_t(at)] : Cell{-1, -1};
        car.heading = Heading(in.Bits(2));
        car.kind = in.Bit() ? CarKind(in.Bits(3)) : CarKind::Car;
        const auto route = in.Bits(3);
        // Three bits reach 7, so kind and route are both bounded. Truck and UTurnRight are taken
        // as the highest values of their enums; a value added after them needs these bounds moved.
        if (int(car.kind) > int(CarKind::Truck) || route > uint64_t(RouteKind::UTurnRight)) {
            error = std::string(limits) + ": a car of a kind or route the game does not know.";
            return std::nullopt;
        }
        car.route = RouteKind(route);
        car.length = in.Bit() ? int(in.Bits(2)) : DefaultLength(car.kind);
        if (in.Bit()) {
            const uint64_t t = in.Bits(cellBits);
            // A number past the last cell lands below the board's range of rows: on 10 by 10, 105
            // gives [5, 10], which is off the board.
            car.turnAt = Cell{int(t % uint64_t(level.width)), int(t / uint64_t(level.width))};
        }
        level.cars.push_back(std::move(car));
    }
    level.carCount = allCars ? int(level.cars.size()) : carCount;
    // Not carried in a code, so it is set from the moves.
    level.totalMissions = level.moves;
    std::string why;
    // Also catches a code that ran out among the cars: the loop above does not test for it, but
    // the reader stays failed and the first count here returns false.
    if (!Unpacker(level, in).Hazards(why)) {
        error = why.empty() ? "This code is cut short." : std::string(limits) + ": " + why + ".";
        return std::nullopt;
    }
    const uint64_t nameBytes = in.Unsigned(2);
    if (in.failed() || nameBytes > kMaxMakerBytes) {
        error = in.failed() ? "This code is cut short." : "This code's maker name is too long.";
        return std::nullopt;
    }
    for (uint64_t i = 0; i < nameBytes; ++i) out.maker += char(in.Bits(8));
    if (in.failed()) {
        error = "This code is cut short.";
        return std::nullopt;
    }
    // Needs to follow the last read, when whatever remains should be the padding of the final
    // byte.
    if (!in.OnlyZerosLeft()) {
        error = std::string(notACode) + " (It carries more than a board.)";
        return std::nullopt;
    }
    if (!ReadableName(out.maker)) {
        error = "This code's maker name cannot be shown.";
        return std::nullopt;
    }
    return out;
}

// Takes a full link, its tail or a bare code: "page#b=ABC", "b=ABC" and "ABC" all give "ABC".
// Neither '#' nor '=' is in the alphabet, so a bare code is not cut. Nothing is verified here;
// DecodeShareCode does that.
std::string CodeFromLink(const std::string& text) {
    std::string t = Trimmed(text);
    const size_t hash = t.find('#');
    if (hash != std::string::npos) t = t.substr(hash + 1);
    if (t.rfind("b=", 0) == 0) t = t.substr(2);
    return t;
}

std::string ShareLink(const std::string& pageUrl, const std::string& code) {
    // An old fragment of the page's address is dropped first; without one, find gives npos and the
    // whole address is kept. The code needs no escaping, as its alphabet is letters, digits, '-'
    // and '_'.
    return pageUrl.substr(0, pageUrl.find('#')) + "#b=" + code;
}

}  // namespace offramp::game::level
