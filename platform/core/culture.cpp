// Cultures (culture.h): the date-and-time patterns and names of each supported culture.
#include "platform/core/culture.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

namespace offramp {

namespace {

// [SECTION] The culture table. The patterns are those the platforms' culture data gives these
// cultures for their short date and long time; only en-US uses a 12-hour clock.
const std::array<Culture, 6>& Table() {
    // Built on the first call and kept until the program ends, so pointers and references into it
    // stay valid for callers of Find, Current and All. The invariant entry must stay first,
    // because Invariant() takes index 0.
    static const std::array<Culture, 6> table = {
        Culture("invariant", "MM/dd/yyyy", "HH:mm:ss", "AM", "PM"),
        Culture("en-US", "M/d/yyyy", "h:mm:ss tt", "AM", "PM"),
        Culture("en-GB", "dd/MM/yyyy", "HH:mm:ss", "am", "pm"),
        Culture("de-DE", "dd.MM.yyyy", "HH:mm:ss", "AM", "PM"),
        Culture("fr-FR", "dd/MM/yyyy", "HH:mm:ss", "AM", "PM"),
        Culture("ja-JP", "yyyy/MM/dd", "H:mm:ss", "午前", "午後"),
    };
    return table;
}

// Null stands for the invariant culture. Atomic, so one thread can install a culture while others
// read the pointer.
std::atomic<const Culture*> gCurrent{nullptr};

// Leaves bytes outside A-Z alone, so the UTF-8 bytes of 午前 compare exactly, and the result does
// not depend on the C locale as tolower's would.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Compares culture names ignoring ASCII case and treating '_' as '-'.
bool SameName(std::string_view a, std::string_view b) {
    // Case folding and the '_' swap both map one byte to one byte, so names of different length
    // cannot match: "de" does not find "de-DE".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = AsciiLower(a[i]), y = AsciiLower(b[i]);
        if (x == '_') x = '-';
        if (y == '_') y = '-';
        if (x != y) return false;
    }
    return true;
}

bool StartsWithIgnoreCase(std::string_view text, size_t pos, std::string_view word) {
    // `pos` must not exceed text.size(), or the unsigned subtraction wraps around and lets the
    // loop read past the end. An empty word matches nothing, so an empty designator could not be
    // accepted without consuming text.
    if (word.empty() || text.size() - pos < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (AsciiLower(text[pos + i]) != AsciiLower(word[i])) return false;
    }
    return true;
}

// [SECTION] Patterns. A pattern is cut into tokens once per call; the patterns are a dozen
// characters, so caching would buy nothing.
enum class Field { Year, Month, Day, Hour24, Hour12, Minute, Second, Designator, Literal };

struct Token {
    Field field;
    int width;     // letters in the run: 1 = no padding, 2 = two digits (year: always 4)
    char literal;  // for Field::Literal
};

// Format and TryParse both walk this list, which keeps writing and reading in step. "M/d/yyyy"
// becomes Month (width 1), '/', Day (width 1), '/', Year (width 4). Letter case matters: 'M' is
// the month and 'm' the minute.
std::vector<Token> Tokenize(std::string_view pattern) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c) ++run;
        std::optional<Field> field;
        switch (c) {
            case 'y':
                field = Field::Year;
                break;
            case 'M':
                field = Field::Month;
                break;
            case 'd':
                field = Field::Day;
                break;
            case 'H':
                field = Field::Hour24;
                break;
            case 'h':
                field = Field::Hour12;
                break;
            case 'm':
                field = Field::Minute;
                break;
            case 's':
                field = Field::Second;
                break;
            case 't':
                field = Field::Designator;
                break;
            default:
                break;
        }
        if (field) {
            tokens.push_back({*field, static_cast<int>(run), 0});
            i += run;
        } else {
            // Literals advance by one character even inside a run, so a repeated separator gives
            // one token per character.
            tokens.push_back({Field::Literal, 1, c});
            ++i;
        }
    }
    return tokens;
}

const char* FieldName(Field field) {
    switch (field) {
        case Field::Year:
            return "year";
        case Field::Month:
            return "month";
        case Field::Day:
            return "day";
        case Field::Hour24:
        case Field::Hour12:
            return "hour";
        case Field::Minute:
            return "minute";
        case Field::Second:
            return "second";
        case Field::Designator:
            return "AM/PM designator";
        case Field::Literal:
            break;
    }
    return "separator";
}

// Bytes of one whitespace character at `pos`: ASCII space and tab-like controls, and the UTF-8
// no-break (U+00A0) and narrow no-break (U+202F) spaces that some platforms write in times.
size_t SpaceAt(std::string_view text, size_t pos) {
    // Zero means no space here, also at the end of the text, which is what stops the callers'
    // skipping loops.
    if (pos >= text.size()) return 0;
    const unsigned char c = static_cast<unsigned char>(text[pos]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    const std::string_view rest = text.substr(pos);
    if (rest.starts_with("\xC2\xA0")) return 2;
    if (rest.starts_with("\xE2\x80\xAF")) return 3;
    return 0;
}

// The counterpart of SpaceAt for trimming from the right: it returns the byte length of the space
// that ends just before `end`. A no-break space has to be recognised by its whole byte sequence,
// since its last byte alone is not a space.
size_t SpaceEndingAt(std::string_view text, size_t end) {
    if (end == 0) return 0;
    const unsigned char c = static_cast<unsigned char>(text[end - 1]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) return 1;
    const std::string_view head = text.substr(0, end);
    if (head.ends_with("\xC2\xA0")) return 2;
    if (head.ends_with("\xE2\x80\xAF")) return 3;
    return 0;
}

std::string Describe(char c) {
    if (c == ' ') return "a space";
    return std::string("'") + c + "'";
}

// Turns the parser's 0-based byte offset into the 1-based position shown in error messages.
std::string At(size_t pos) {
    return " at position " + std::to_string(pos + 1);
}

}  // namespace

Culture::Culture(std::string name, std::string shortDate, std::string longTime, std::string am,
                 std::string pm)
    : name_(std::move(name)),
      shortDate_(std::move(shortDate)),
      longTime_(std::move(longTime)),
      am_(std::move(am)),
      pm_(std::move(pm)) {}

const Culture* Culture::Find(std::string_view name) {
    if (name.empty()) return &Invariant();
    for (const Culture& culture : Table()) {
        if (SameName(culture.name_, name)) return &culture;
    }
    return nullptr;
}

const Culture* Culture::FromLocaleName(std::string_view locale) {
    // "de_DE.UTF-8@euro": the codeset and modifier say nothing about date patterns.
    const size_t cut = locale.find_first_of(".@");
    // Without a '.' or '@', `cut` is npos and substr keeps the whole name. "de_DE.UTF-8" is cut at
    // 5 to "de_DE", which Find matches to de-DE.
    const std::string_view base = locale.substr(0, cut);
    if (base == "C" || base == "POSIX") return &Invariant();
    // Find reads an empty name as invariant, so a locale such as ".UTF-8" has to be turned away
    // here to count as unknown.
    if (base.empty()) return nullptr;
    return Find(base);
}

const Culture& Culture::FromEnvironment() {
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(var);
        // A variable that is set but empty is passed over like an unset one.
        if (value && *value) {
            // The first set variable decides, as it does for the C library; falling through to
            // LANG after an unknown LC_ALL would pick a culture the user did not ask for.
            const Culture* culture = FromLocaleName(value);
            return culture ? *culture : Invariant();
        }
    }
    return Invariant();
}

const Culture& Culture::Invariant() {
    return Table()[0];
}

std::span<const Culture> Culture::All() {
    return Table();
}

// Keeps the pointer without copying the culture, so the object must outlive its time as the
// current one. Entries from Find or All do.
void Culture::SetCurrent(const Culture* culture) {
    gCurrent.store(culture);
}

const Culture& Culture::Current() {
    // Loaded once into a local, so the null test and the dereference see the same pointer even if
    // SetCurrent runs in between.
    const Culture* culture = gCurrent.load();
    return culture ? *culture : Invariant();
}

// Fills the tokens from `value`: 2026-01-05 09:00:00 gives "05.01.2026 09:00:00" under de-DE and
// "1/5/2026 9:00:00 AM" under en-US. No pattern has a field for fractions of a second, so they are
// lost in the text.
std::string Culture::Format(DateTime value) const {
    const std::vector<Token> tokens = Tokenize(shortDate_ + " " + longTime_);
    std::string out;
    char buf[16];
    for (const Token& t : tokens) {
        // Stays -1 for designators and literals, which append their own text, so the number step
        // below skips them.
        int number = -1;
        switch (t.field) {
            case Field::Year:
                number = value.Year();
                break;
            case Field::Month:
                number = value.Month();
                break;
            case Field::Day:
                number = value.Day();
                break;
            case Field::Hour24:
                number = value.Hour();
                break;
            case Field::Hour12:
                // A 12-hour clock has no hour 0: hours 0 and 12 both show as 12, and 13 shows as
                // 1.
                number = value.Hour() % 12 == 0 ? 12 : value.Hour() % 12;
                break;
            case Field::Minute:
                number = value.Minute();
                break;
            case Field::Second:
                number = value.Second();
                break;
            case Field::Designator:
                out += value.Hour() < 12 ? am_ : pm_;
                break;
            case Field::Literal:
                out += t.literal;
                break;
        }
        if (number >= 0) {
            // Years are padded to four digits, so year 999 is written "0999", because TryParse
            // accepts no shorter year.
            const int width = t.field == Field::Year ? 4 : (t.width >= 2 ? 2 : 1);
            std::snprintf(buf, sizeof buf, "%0*d", width, number);
            out += buf;
        }
    }
    return out;
}

// Trims the text, walks the pattern's tokens over it while collecting raw numbers, then checks the
// ranges. `out` is assigned in the last step, so each failure path leaves it untouched.
bool Culture::TryParse(std::string_view text, DateTime& out, std::string* error) const {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };

    // Trim surrounding whitespace but keep positions relative to the caller's text.
    size_t begin = 0, end = text.size();
    while (size_t n = SpaceAt(text, begin)) begin += n;
    while (end > begin) {
        const size_t n = SpaceEndingAt(text, end);
        // SpaceEndingAt looks at the text from its very start, so this keeps `end` from moving
        // below `begin`.
        if (n == 0 || end - n < begin) break;
        end -= n;
    }
    // Text made up of spaces alone also ends here, since the first loop then carries `begin` to
    // the end.
    if (begin == end)
        return fail("the text is empty; expected a date and time like \"" +
                    Format(*DateTime::FromParts(2026, 1, 5, 9, 0, 0)) + "\"");
    // Only the tail is cut off. Leading spaces stay in `body`, so `pos` still counts from the
    // start of the caller's text.
    const std::string_view body = text.substr(0, end);

    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::optional<bool> afternoon;
    bool twelveHour = false;
    Field previous = Field::Literal;
    size_t pos = begin;

    const std::vector<Token> tokens = Tokenize(shortDate_ + " " + longTime_);
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (t.field == Field::Literal) {
            if (t.literal == ' ') {
                if (!SpaceAt(body, pos)) {
                    // Name what the space leads to: "9:00:00" under en-US lacks its AM/PM.
                    const bool designatorNext =
                        i + 1 < tokens.size() && tokens[i + 1].field == Field::Designator;
                    return fail("expected a space after the " + std::string(FieldName(previous)) +
                                (designatorNext ? ", then " + am_ + " or " + pm_ : "") + At(pos));
                }
                while (size_t n = SpaceAt(body, pos)) pos += n;
            } else {
                // This is where text of another culture usually stops: "05.01.2026 09:00:00" under
                // en-US reads month 05, then finds '.' at offset 2 and reports that '/' was
                // expected after the month at position 3.
                if (pos >= body.size() || body[pos] != t.literal) {
                    return fail("expected " + Describe(t.literal) + " after the " +
                                FieldName(previous) + At(pos));
                }
                ++pos;
            }
            continue;
        }
        previous = t.field;
        if (t.field == Field::Designator) {
            // Only recorded here. The designator comes after the hour in the pattern, so the hour
            // is converted once all the tokens are read.
            if (StartsWithIgnoreCase(body, pos, am_)) {
                afternoon = false;
                pos += am_.size();
            } else if (StartsWithIgnoreCase(body, pos, pm_)) {
                afternoon = true;
                pos += pm_.size();
            } else {
                return fail("expected " + am_ + " or " + pm_ + At(pos));
            }
            continue;
        }

        // A number. Years take exactly four digits; the other fields one or two, so a missing
        // leading zero is fine but "123" is not a month.
        const size_t start = pos;
        int value = 0;
        // Stopping at five digits keeps `value` below 100000, so a long run of digits cannot
        // overflow the int, yet five are enough for the length checks below to reject it.
        while (pos < body.size() && body[pos] >= '0' && body[pos] <= '9' && pos - start < 5) {
            value = value * 10 + (body[pos] - '0');
            ++pos;
        }
        const size_t digits = pos - start;
        const std::string name = FieldName(t.field);
        if (digits == 0) return fail("expected the " + name + At(start));
        if (t.field == Field::Year) {
            if (digits != 4) return fail("the year must have four digits" + At(start));
        } else if (digits > 2) {
            return fail("the " + name + " has more than two digits" + At(start));
        }
        // Values are stored unchecked, because a day's limit depends on the month and year, which
        // come later in patterns such as dd/MM/yyyy.
        switch (t.field) {
            case Field::Year:
                year = value;
                break;
            case Field::Month:
                month = value;
                break;
            case Field::Day:
                day = value;
                break;
            case Field::Hour24:
                hour = value;
                break;
            case Field::Hour12:
                hour = value;
                twelveHour = true;
                break;
            case Field::Minute:
                minute = value;
                break;
            case Field::Second:
                second = value;
                break;
            default:
                break;
        }
    }
    if (pos != body.size()) return fail("unexpected text after the time" + At(pos));

    // Year and month are checked before DaysInMonth is asked about them. The numbers are built
    // from digits alone and cannot be negative, so the hour, minute and second checks need no
    // lower bound of 0.
    if (year < 1) return fail("year 0 does not exist; years run from 1 to 9999");
    if (month < 1 || month > 12) {
        return fail("month " + std::to_string(month) + " is out of range 1-12");
    }
    const int monthDays = DateTime::DaysInMonth(year, month);
    // "30/02/2026" under en-GB passes the month check and fails here, because February 2026 has 28
    // days.
    if (day < 1 || day > monthDays) {
        return fail("day " + std::to_string(day) + " does not exist in month " +
                    std::to_string(month) + " of " + std::to_string(year) + " (1-" +
                    std::to_string(monthDays) + ")");
    }
    if (twelveHour) {
        if (hour < 1 || hour > 12) {
            return fail("hour " + std::to_string(hour) +
                        " is out of range 1-12 on a 12-hour clock");
        }
        // 12 counts as 0 before the afternoon's 12 hours are added: 12 AM gives 0, 12 PM gives 12
        // and 1 PM gives 13.
        hour = hour % 12 + (afternoon.value_or(false) ? 12 : 0);
    } else if (hour > 23) {
        return fail("hour " + std::to_string(hour) + " is out of range 0-23");
    }
    if (minute > 59) return fail("minute " + std::to_string(minute) + " is out of range 0-59");
    if (second > 59) return fail("second " + std::to_string(second) + " is out of range 0-59");

    // The result is dereferenced without a test, relying on the checks above to have ruled out
    // invalid parts. Loosening one of them would mean handling an empty result here.
    out = *DateTime::FromParts(year, month, day, hour, minute, second);
    return true;
}

}  // namespace offramp
