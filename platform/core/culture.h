// Culture-aware date-and-time text.
//
// The lives keeper stores its next deadline as the device culture's general date-and-time text
// (short date pattern, a space, long time pattern) and reads it back with the same culture, so
// the stored text looks different on a German phone than on an American one. This module knows
// the patterns of a few cultures and formats and parses exactly those patterns.
//
// Parsing is strict about shape and forgiving about padding: "1/5/2026 9:00:00 AM" and
// "01/05/2026 09:00:00 am" both read under en-US, surrounding whitespace is trimmed, and a run of
// spaces (also no-break and narrow no-break spaces, which some platforms put before AM/PM)
// separates date, time and designator. Text of another culture usually fails with a reason
// rather than being guessed at: a German "05.01.2026 09:00:00" is not an American date. Where
// two cultures share a shape (en-GB and fr-FR) the text reads identically under both. The parser
// takes any bytes, including invalid UTF-8 and embedded NULs, and never reads out of bounds.
//
// Culture names are BCP 47 tags ("de-DE"; "de_DE" and any letter case are accepted too);
// "invariant" or the empty name is the culture-neutral form "MM/dd/yyyy HH:mm:ss".
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/core/datetime.h"

namespace offramp {

class Culture {
   public:
    // The culture of the given name, or nullptr when it is not one of the known cultures.
    static const Culture* Find(std::string_view name);
    // Maps a POSIX locale name such as "de_DE.UTF-8" or "fr_FR@euro" to a known culture; "C"
    // and "POSIX" are invariant. nullptr when the name is unknown.
    static const Culture* FromLocaleName(std::string_view locale);
    // The culture the environment asks for: the first non-empty of LC_ALL, LC_TIME and LANG, as
    // the C library resolves them. A locale we do not know (or no locale at all) gives invariant,
    // which reads and writes the same text on every machine.
    static const Culture& FromEnvironment();
    static const Culture& Invariant();
    // Every known culture, invariant first.
    static std::span<const Culture> All();

    // Installs the device culture used by game code; nullptr restores invariant. The app chooses
    // it at start-up (environment, browser language or --culture); until then it is invariant,
    // so tests and headless runs do not depend on the machine's locale.
    static void SetCurrent(const Culture* culture);
    // The installed culture; deliberately the invariant one until the app installs another.
    static const Culture& Current();

    // "en-US", or "invariant".
    const std::string& Name() const { return name_; }

    // The general date-and-time text: short date, a space, long time ("1/5/2026 9:00:00 AM").
    std::string Format(DateTime value) const;
    // Reads text in this culture's general date-and-time form. On failure returns false, leaves
    // `out` unchanged and, when given, sets `error` to a short reason that names what was
    // expected and where (a 1-based byte position into the text).
    bool TryParse(std::string_view text, DateTime& out, std::string* error = nullptr) const;

    // For the built-in table. Patterns use yyyy, M, MM, d, dd, H, HH, h, hh, m, mm, s, ss and tt
    // (the AM/PM designator); any other character stands for itself.
    Culture(std::string name, std::string shortDate, std::string longTime, std::string am,
            std::string pm);

   private:
    std::string name_;
    std::string shortDate_;
    std::string longTime_;
    std::string am_;
    std::string pm_;
};

}  // namespace offramp
