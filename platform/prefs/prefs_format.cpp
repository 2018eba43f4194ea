// Writing and reading the preference store's text format (see prefs_format.h).
#include "platform/prefs/prefs_format.h"

#include <charconv>
#include <cstring>

#include "platform/core/text.h"

namespace offramp {

namespace {

// The trailing space belongs to the prefix, so what follows it in the header line is the bare
// version number that ReadHeader parses.
constexpr std::string_view kHeaderPrefix = "offramp-prefs ";
// Lower case is required here: ParseHex8 rejects upper case, so checksums and float bits written
// with A-F would not read back.
constexpr const char* kHexDigits = "0123456789abcdef";

// Fills from the right, one nibble at a time, so leading zeros stay and the width is fixed: 0x1F
// sets out[7] to 'f' and out[6] to '1', giving "0000001f".
std::string Hex8(uint32_t v) {
    std::string out(8, '0');
    for (int i = 7; i >= 0; --i) {
        out[static_cast<size_t>(i)] = kHexDigits[v & 0xF];
        v >>= 4;
    }
    return out;
}

// Takes both cases because \x escapes may use either; ParseHex8 filters out upper case before
// calling it. The result -1 means not a hex digit.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Exactly 8 lower-case hex digits, as the writer makes them: accepting upper case too would
// let a flipped case bit in a checksum pass unnoticed.
bool ParseHex8(std::string_view text, uint32_t& out) {
    // Eight digits of four bits fill the 32-bit result exactly, so the shift below cannot push out
    // a digit already read.
    if (text.size() != 8) return false;
    uint32_t v = 0;
    for (char c : text) {
        int d = c >= 'A' && c <= 'F' ? -1 : HexValue(c);
        if (d < 0) return false;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    // Written only on success; a failed parse leaves the caller's value as it was.
    out = v;
    return true;
}

// Undoes EscapePrefText. Fails on a malformed escape or when the result would pass `maxBytes`.
bool Unescape(std::string_view in, size_t maxBytes, std::string& out, std::string& error) {
    // ParsePrefs reuses one key string for every line, so text left from the previous entry must
    // go first.
    out.clear();
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '\\') {
            if (i + 1 >= in.size()) {
                error = "ends in a lone backslash";
                return false;
            }
            char e = in[++i];
            switch (e) {
                case '\\':
                    c = '\\';
                    break;
                case 't':
                    c = '\t';
                    break;
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 'x': {
                    // Here `i` is at the 'x'. Each digit is bounds-checked on its own, so input
                    // ending in "\x" or "\xc" gives -1 rather than a read past the end.
                    int hi = i + 1 < in.size() ? HexValue(in[i + 1]) : -1;
                    int lo = i + 2 < in.size() ? HexValue(in[i + 2]) : -1;
                    if (hi < 0 || lo < 0) {
                        error = "has a \\x escape without two hex digits";
                        return false;
                    }
                    // For "\xc3" this is 12 * 16 + 3 = 195. The step of 2 then leaves `i` on the
                    // last digit, and the loop's own increment moves past it.
                    c = static_cast<char>(hi * 16 + lo);
                    i += 2;
                    break;
                }
                default:
                    error = "has an unknown escape";
                    return false;
            }
        } else if (c == '\r') {
            // The writer always escapes it; a raw one means the text was rewritten (line ends
            // converted, say) and may have lost other bytes too.
            error = "has a raw carriage return";
            return false;
        }
        // Counts decoded bytes, not escaped ones: "\xc3" uses one byte of the limit. Tested before
        // the append, so a text of exactly `maxBytes` passes and the next byte fails.
        if (out.size() >= maxBytes) {
            error = "is longer than the limit";
            return false;
        }
        out.push_back(c);
    }
    return true;
}

// Collects faults, describing only the first few so a huge garbage input stays cheap.
struct Problems {
    // Refers to the result ParsePrefs is building, so faults added by the helpers show up there at
    // once; CheckEndLine relies on this when it reads problemCount.
    PrefParseResult& result;
    void Add(std::string text) {
        ++result.problemCount;
        if (result.problems.size() < kMaxReportedPrefProblems) result.problems.push_back(text);
    }
    void AddAtLine(size_t line, const std::string& text) {
        Add("line " + std::to_string(line) + ": " + text);
    }
};

// A short, printable excerpt of raw input for a message.
std::string Excerpt(std::string_view raw) {
    constexpr size_t kMax = 40;
    // Cut before escaping, so an escape is never split. Forty raw bytes can grow to 160 characters
    // when each becomes \xHH. Fields quoted from a store are already escaped and show their
    // backslashes doubled.
    std::string out = EscapePrefText(raw.substr(0, kMax));
    if (raw.size() > kMax) out += "...";
    return "\"" + out + "\"";
}

// Whether the store ends in an end line whose whole-store checksum matches every byte before
// it. Only then is the header known to be as written, so a newer version can be believed.
bool WholeStoreChecksumHolds(std::string_view bytes) {
    if (bytes.empty() || bytes.back() != '\n') return false;
    size_t lineEnd = bytes.size() - 1;
    // The search starts one before the final newline, to find the one that ends the previous line.
    // For the single byte "\n" it finds that same newline, lineStart becomes 1, and the line is
    // empty and fails the test below.
    size_t lineStart = bytes.rfind('\n', lineEnd - (lineEnd > 0 ? 1 : 0));
    lineStart = lineStart == std::string_view::npos ? 0 : lineStart + 1;
    std::string_view line = bytes.substr(lineStart, lineEnd - lineStart);
    size_t lastTab = line.rfind('\t');
    if (line.substr(0, 4) != "end\t" || lastTab == std::string_view::npos) return false;
    uint32_t crc = 0;
    // The entry count is not looked at. The checksum covers everything up to and including the
    // newline before the end line, the same range SerializePrefs sums.
    return ParseHex8(line.substr(lastTab + 1), crc) && crc == Crc32(bytes.substr(0, lineStart));
}

}  // namespace

// These names are the kind tags stored in the file. ReadEntry compares against the same literals,
// so changing one here alone makes entries of that kind unreadable.
const char* PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::Int:
            return "int";
        case PrefKind::Float:
            return "float";
        case PrefKind::Text:
            return "text";
    }
    return "int";
}

std::string EscapePrefText(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where plain char is signed, bytes from 0x80 up would be negative and the shift below
        // would index outside kHexDigits. As unsigned, 0xC3 gives digits 12 and 3, hence "\xc3".
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c >= 0x7F) {
                    out += "\\x";
                    out.push_back(kHexDigits[c >> 4]);
                    out.push_back(kHexDigits[c & 0xF]);
                } else {
                    out.push_back(ch);
                }
        }
    }
    return out;
}

// The map's key order makes equal entries give identical bytes. An empty map still yields a header
// and an end line with count 0.
std::string SerializePrefs(const std::map<std::string, PrefValue>& entries) {
    std::string out = std::string(kHeaderPrefix) + std::to_string(kPrefFormatVersion) + "\n";
    std::string line;
    for (const auto& [key, value] : entries) {
        line = PrefKindName(value.kind);
        line += '\t';
        // Escaping removes raw tabs and newlines from keys and texts, so each entry is one line
        // with exactly three tabs, which the reader depends on when it splits.
        line += EscapePrefText(key);
        line += '\t';
        switch (value.kind) {
            case PrefKind::Int:
                line += std::to_string(value.i);
                break;
            case PrefKind::Float: {
                uint32_t bits;
                // Copies the bits instead of converting the number, so -0.0 is written as 80000000
                // and stays distinct from 0.
                std::memcpy(&bits, &value.f, sizeof bits);
                line += Hex8(bits);
                break;
            }
            case PrefKind::Text:
                line += EscapePrefText(value.s);
                break;
        }
        out += line;
        out += '\t';
        // Taken over `line` before the last tab is added; ReadEntry must leave out that same tab.
        out += Hex8(Crc32(line));
        out += '\n';
    }
    // Must be computed before the end line is appended, since that line carries the sum and cannot
    // be part of it.
    uint32_t bodyCrc = Crc32(out);
    out += "end\t" + std::to_string(entries.size()) + "\t" + Hex8(bodyCrc) + "\n";
    return out;
}

std::string PrefParseResult::Summary() const {
    std::string out;
    for (const std::string& p : problems) {
        if (!out.empty()) out += "; ";
        out += p;
    }
    // With 11 faults and 8 described, the text ends in "; and 3 more faults".
    if (problemCount > problems.size()) {
        out += "; and " + std::to_string(problemCount - problems.size()) + " more faults";
    }
    return out;
}

namespace {

// What the first line says about the rest.
enum class Header {
    Current,  // this build's format: read on
    Newer,    // a later format (its checksum holds): reading its lines could mislead, so stop
    Damaged,  // not a header: reported; read on from the next line
    Entry,    // not a header but an entry line: reported; read it as one
};

// Adds a fault in every case except Header::Current. That matters later: once a fault is recorded,
// CheckEndLine skips the count and whole-store checks.
Header ReadHeader(std::string_view line, std::string_view bytes, PrefParseResult& result,
                  Problems& problems) {
    if (line.substr(0, kHeaderPrefix.size()) == kHeaderPrefix) {
        int64_t version = 0;
        std::string_view v = line.substr(kHeaderPrefix.size());
        // Neither version test below accepts a number smaller than kPrefFormatVersion. While that
        // is 1 the lower bound excludes such numbers, but if it is raised, older stores will be
        // reported as having no header unless they are handled here.
        if (ParseDecimal(v, 1, INT32_MAX, version)) {
            if (version == kPrefFormatVersion) return Header::Current;
            if (version > kPrefFormatVersion && WholeStoreChecksumHolds(bytes)) {
                result.newerVersion = true;
                problems.Add("written in format version " + std::to_string(version) +
                             ", newer than the version " + std::to_string(kPrefFormatVersion) +
                             " this build reads");
                return Header::Newer;
            }
            if (version > kPrefFormatVersion) {
                problems.AddAtLine(1, "the header names format version " + std::to_string(version) +
                                          ", but the store's checksum does not match: "
                                          "a damaged header; reading the entries");
                return Header::Damaged;
            }
        }
    }
    // The header may be the only damaged line (a newer version whose store checksum fails is a
    // flipped digit, not a newer writer): the entries carry their own checksums, so look for
    // them anyway.
    problems.AddAtLine(1, "not a preference store header: " + Excerpt(line));
    if (line.substr(0, 5) != "int\t" && line.substr(0, 6) != "float\t" &&
        line.substr(0, 5) != "text\t")
        return Header::Damaged;
    return Header::Entry;
}

// The end line: its entry count and whole-store checksum, which only matter when every line
// looked right (they then reveal lines that vanished or moved without a trace).
void CheckEndLine(const std::vector<std::string_view>& fields, std::string_view line,
                  size_t lineNumber, bool cutOff, std::string_view before, size_t entryLines,
                  const PrefParseResult& result, Problems& problems) {
    // Comes before the early return below, so a missing final newline is reported even when other
    // faults were found.
    if (cutOff) {
        problems.AddAtLine(lineNumber, "the end line is cut off");
        return;
    }
    // A damaged line already reported would also break the whole-store checksum, and repeating it
    // here would count one cause twice.
    if (result.problemCount > 0) return;
    int64_t count = 0;
    uint32_t crc = 0;
    if (!ParseDecimal(fields[1], 0, INT64_MAX, count) || !ParseHex8(fields[2], crc)) {
        problems.AddAtLine(lineNumber, "malformed end line " + Excerpt(line));
    } else if (static_cast<size_t>(count) != entryLines) {
        problems.AddAtLine(lineNumber, "the end line counts " + std::to_string(count) +
                                           " entries but " + std::to_string(entryLines) +
                                           " were found");
    } else if (crc != Crc32(before)) {
        problems.AddAtLine(lineNumber, "the store's checksum does not match");
    }
}

// One entry line (kind, key, value, checksum) into `key` and `value`; false, with the fault
// reported, when any part is wrong.
bool ReadEntry(const std::vector<std::string_view>& fields, std::string_view line,
               size_t lineNumber, std::string& key, PrefValue& value, Problems& problems) {
    // Must come first, since the code below indexes up to fields[3]. Four fields also mean three
    // tabs, so the subtraction for bodyLength cannot wrap.
    if (fields.size() != 4) {
        problems.AddAtLine(lineNumber, "not an entry: " + Excerpt(line));
        return false;
    }
    uint32_t crc = 0;
    // The line without its checksum and the tab before it. For int, _Coins, 25 and 8 hex digits
    // the line is 22 bytes, and 22 - 8 - 1 leaves the 13 that were summed.
    size_t bodyLength = line.size() - fields[3].size() - 1;
    // Checked before any field is interpreted, so the faults reported further down concern lines
    // whose checksum matches, not ordinary bit damage.
    if (!ParseHex8(fields[3], crc) || crc != Crc32(line.substr(0, bodyLength))) {
        problems.AddAtLine(lineNumber, "checksum mismatch in the entry " + Excerpt(fields[1]));
        return false;
    }
    if (fields[0] == "int") {
        value.kind = PrefKind::Int;
    } else if (fields[0] == "float") {
        value.kind = PrefKind::Float;
    } else if (fields[0] == "text") {
        value.kind = PrefKind::Text;
    } else {
        problems.AddAtLine(lineNumber, "unknown kind " + Excerpt(fields[0]));
        return false;
    }
    std::string error;
    if (!Unescape(fields[1], kMaxPrefKeyBytes, key, error)) {
        problems.AddAtLine(lineNumber, "the key " + Excerpt(fields[1]) + " " + error);
        return false;
    }
    bool valueOk = true;
    switch (value.kind) {
        case PrefKind::Int: {
            int64_t v = 0;
            valueOk = ParseDecimal(fields[2], INT32_MIN, INT32_MAX, v);
            value.i = static_cast<int32_t>(v);
            // Set whether or not parsing worked, and used only when valueOk is false. The text
            // case instead gets its message from Unescape.
            error = "is not a 32-bit integer";
            break;
        }
        case PrefKind::Float: {
            uint32_t bits = 0;
            valueOk = ParseHex8(fields[2], bits);
            std::memcpy(&value.f, &bits, sizeof bits);
            error = "is not 8 hex digits";
            break;
        }
        case PrefKind::Text:
            valueOk = Unescape(fields[2], kMaxPrefTextBytes, value.s, error);
            break;
    }
    if (!valueOk) {
        problems.AddAtLine(lineNumber, "the value " + Excerpt(fields[2]) + " " + error);
        return false;
    }
    return true;
}

}  // namespace

PrefParseResult ParsePrefs(std::string_view bytes) {
    PrefParseResult result;
    Problems problems{result};
    // Without this early return the loop would be skipped and the missing end line reported,
    // making a store that was never written look damaged.
    if (bytes.empty()) return result;

    if (bytes.size() > kMaxPrefStoreBytes) {
        problems.Add("the store is " + std::to_string(bytes.size()) + " bytes, more than the " +
                     std::to_string(kMaxPrefStoreBytes) + "-byte limit; only the start was read");
        // The cut can fall inside a line. The fault just added keeps CheckEndLine from comparing
        // totals against a shortened store.
        bytes = bytes.substr(0, kMaxPrefStoreBytes);
    }

    std::vector<std::string_view> fields;
    size_t lineNumber = 0;
    size_t pos = 0;
    // Lines handed to ReadEntry, readable or not. A first line taken as a header is not counted,
    // matching the count SerializePrefs writes.
    size_t entryLines = 0;
    bool sawEnd = false;
    bool reportedAfterEnd = false;
    bool reportedTooMany = false;
    std::string key;

    while (pos < bytes.size()) {
        size_t lineStart = pos;
        size_t newline = bytes.find('\n', pos);
        // A last line without a newline is still processed, so an entry that lost only its line
        // end can load. A final newline starts no extra line, because `pos` then equals the size
        // and the loop stops.
        std::string_view line = newline == std::string_view::npos
                                    ? bytes.substr(pos)
                                    : bytes.substr(pos, newline - pos);
        pos = newline == std::string_view::npos ? bytes.size() : newline + 1;
        ++lineNumber;

        // Everything after the end line is ignored and counts as one fault, however many lines
        // follow.
        if (sawEnd) {
            if (!reportedAfterEnd) problems.AddAtLine(lineNumber, "data after the end line");
            reportedAfterEnd = true;
            continue;
        }
        if (lineNumber == 1) {
            Header h = ReadHeader(line, bytes, result, problems);
            if (h == Header::Newer) return result;
            // Header::Entry falls through, so the first line is split and read like any other
            // entry.
            if (h == Header::Current || h == Header::Damaged) continue;
        }

        fields = SplitText(line, '\t');
        // Entries have four fields, so three fields starting with "end" cannot be one. An end line
        // that lost a tab goes to ReadEntry instead, is reported there, and the missing end is
        // reported after the loop.
        if (fields.size() == 3 && fields[0] == "end") {
            sawEnd = true;
            CheckEndLine(fields, line, lineNumber, newline == std::string_view::npos,
                         bytes.substr(0, lineStart), entryLines, result, problems);
            continue;
        }

        ++entryLines;
        // Declared inside the loop so that no field of an earlier entry carries over, and so that
        // it can be moved into the map below.
        PrefValue value;
        if (!ReadEntry(fields, line, lineNumber, key, value, problems)) continue;
        // Tested before the entry limit, so a repeated key in a full store is reported as a
        // repeat, not as one entry too many.
        if (result.entries.count(key) != 0) {
            problems.AddAtLine(lineNumber, "the key " + Excerpt(fields[1]) +
                                               " appears again; the first value is kept");
            continue;
        }
        if (result.entries.size() >= kMaxStoredPrefEntries) {
            if (!reportedTooMany) {
                problems.AddAtLine(lineNumber, "more than " +
                                                   std::to_string(kMaxStoredPrefEntries) +
                                                   " entries; the rest are ignored");
            } else {
                // Further surplus entries are counted without a message, so they raise the total
                // in Summary but do not use up the few described faults.
                ++result.problemCount;
            }
            reportedTooMany = true;
            continue;
        }
        result.entries.emplace(key, std::move(value));
    }

    // A store holding only its header line lands here and is reported as damaged, unlike empty
    // input.
    if (!sawEnd && !result.newerVersion) {
        problems.Add("the end line is missing (the store was cut short)");
    }
    return result;
}

}  // namespace offramp
