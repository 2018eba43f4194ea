// The preference store's serialised form, shared by every storage.
//
// A line-based text format, versioned by its header and made of ASCII only, so any storage
// (a file, the browser's local storage) keeps it byte for byte:
//
//   offramp-prefs 1
//   int<TAB>_Coins<TAB>25<TAB>CRC
//   float<TAB>_Sounds<TAB>3f800000<TAB>CRC
//   text<TAB>UserName<TAB>Zo\xc3\xab<TAB>CRC
//   end<TAB>3<TAB>CRC
//
// Each entry line ends with the CRC-32 (8 hex digits) of the line before its last tab, so a
// damaged line is dropped on its own and the other entries still load. The end line gives the
// number of entries and the CRC-32 of every byte before it, which reveals a cut-off file and
// lost or reordered lines. Floats are written as their IEEE-754 bit pattern in hex, so every
// value (-0 and NaN payloads included) comes back bit for bit and no locale changes how they
// read. Keys and texts escape backslash, tab, newline and carriage return as \\ \t \n \r and
// every other byte outside printable ASCII as \xHH.
//
// Parsing accepts any bytes: it never crashes, its memory is bounded by the input limit, and
// every fault it finds is described.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/crc32.h"
#include "platform/prefs/prefs.h"

namespace offramp {

inline constexpr int kPrefFormatVersion = 1;

// The longest store the writer can produce from entries within the limits of prefs.h; the
// reader looks at no more than this.
inline constexpr size_t kMaxPrefStoreBytes =
    32 +                                                     // header
    kMaxStoredPrefEntries * (5 + 1 + 4 * kMaxPrefKeyBytes +  // kind, tab, escaped key
                             1 + 4 * kMaxPrefTextBytes +  // tab, escaped text (the longest value)
                             1 + 8 + 1) +                 // tab, checksum, newline
    32;                                                   // end line

// At most this many faults are described; the rest are only counted.
inline constexpr size_t kMaxReportedPrefProblems = 8;

// The store as bytes, entries in key order.
std::string SerializePrefs(const std::map<std::string, PrefValue>& entries);

struct PrefParseResult {
    std::map<std::string, PrefValue> entries;  // every entry that could be read intact
    std::vector<std::string> problems;         // the first faults found, as "line N: what"
    size_t problemCount = 0;                   // every fault found, described or not
    bool newerVersion = false;                 // written by a later format this build cannot read
    // True when the bytes are not a whole store as SerializePrefs writes it.
    bool Damaged() const { return problemCount > 0; }
    // The described faults joined by "; ", with a count of the undescribed ones.
    std::string Summary() const;
};

// Reads a store; empty bytes are an empty, undamaged store.
PrefParseResult ParsePrefs(std::string_view bytes);

// `bytes` with backslash, tab, newline, CR and every byte outside printable ASCII escaped.
std::string EscapePrefText(std::string_view bytes);

}  // namespace offramp
