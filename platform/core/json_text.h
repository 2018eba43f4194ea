// Reading JSON that comes from outside the program (the level files, the settings file), strictly
// and within limits.
//
// A designer's typo or a hostile file must cost bounded memory and time and be refused with a
// reason that names the place: the file is read only when it is a regular file of at most a
// given size (a FIFO, a folder or /dev/zero never is), and the text is checked before a
// document is built from it, so that no list, no object and no nesting grows past its limit, no
// key appears twice in one object (a reader would silently keep one of them), and no number is
// beyond the 64-bit integers (it would wrap into a negative value when read as one). A syntax
// error gives the line and column where reading stopped.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace offramp {

struct JsonLimits {
    size_t maxBytes = 1024 * 1024;
    int maxDepth = 16;
    size_t maxListEntries = 256;   // items of any one list, at any depth
    size_t maxObjectMembers = 64;  // members of any one object, at any depth
};

// Why a text was refused: where (a JSON Pointer, "" for the whole text) and what is wrong.
struct JsonTextProblem {
    std::string pointer;
    std::string reason;
};

// Parses `text` into `out` after checking it against `limits`. False, with the first problem
// found, when the text is too large, not valid JSON ("not valid JSON at line L, column C: ..."),
// nested too deeply, has a list or object over its limit, a key twice in one object or an
// integer outside the 64-bit signed range.
bool ParseJsonText(std::string_view text, const JsonLimits& limits, nlohmann::json& out,
                   JsonTextProblem& problem);

// Reads the whole file at `path` when it is a regular file of at most `maxBytes` (links are
// followed). False with the reason in `error` otherwise: missing, unreadable, not a regular file
// (a folder, a FIFO, a device), or too large. Never blocks on a FIFO and never reads more than
// maxBytes + 1 bytes, whatever the file does meanwhile.
bool ReadLimitedFile(const std::string& path, size_t maxBytes, std::string& out,
                     std::string& error);

}  // namespace offramp
