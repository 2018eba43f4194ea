// DateTime and TimeSpan (datetime.h): calendar arithmetic on milliseconds since year 1, clamped to
// years 1..9999 with a warning.
#include "platform/core/datetime.h"

#include <cmath>
#include <cstdio>

#include "platform/core/log.h"

namespace offramp {

namespace {

// Turns calendar fields into a day number and back, and does all other date work on one
// millisecond count. Parsed text goes through FromParts, which checks the fields before
// DaysFromCivil sees them; reading a date goes the other way, from DayNumber through
// CivilFromDays. The Add methods and subtraction of a span all end in operator+, where the result
// is clamped and the warning is logged. Fractional amounts become whole milliseconds in RoundMs
// before they reach it.
constexpr int64_t kMaxMs = DateTime::kMaxTotalMilliseconds;

// Days from 0001-01-01 to the given civil date (proleptic Gregorian). Shifting the year so it
// starts in March puts the leap day at the end, which keeps the month table regular.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // January and February count as the last months of the previous shifted year, so a leap day
    // falls on that year's final day.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are shifted by 399 first to get
    // the floor.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;                                   // [0, 399]
    // Months run from March = 0 to February = 11, and (153 * month + 2) / 5 gives the days before
    // each: 0 for March, 31 for April, 61 for May, 306 for January. 0001-01-01 thus has doe 306
    // and returns 0.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;  // [0, 365]
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;           // [0, 146096]
    // era * 146097 + doe counts from 0000-03-01; 0001-01-01 is 306 days later.
    return era * 146097 + doe - 306;
}

struct Civil {
    int year, month, day;
};

// Inverse of DaysFromCivil: undoes the 306-day offset, then peels off the 400-year era, the year,
// the month and the day in turn.
Civil CivilFromDays(int64_t days) {
    const int64_t z = days + 306;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections keep leap days in the year they end. Day 1460 is the first one: (1460 - 1) /
    // 365 gives year 3, where a plain division would give 4. The last term does the same for day
    // 146096, giving 399 instead of 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Inverts the month formula: doy 30 gives 152 / 153 = 0, still March, and doy 31 gives 157 /
    // 153 = 1, April.
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int64_t y = yoe + era * 400 + (m <= 2);
    return {static_cast<int>(y), m, d};
}

int64_t ClampMs(int64_t ms) {
    return ms < 0 ? 0 : (ms > kMaxMs ? kMaxMs : ms);
}

// Rounds a millisecond count held as a double, halves away from zero; NaN gives 0 and huge
// values saturate to a bound beyond any valid span (callers clamp further).
int64_t RoundMs(double ms) {
    // NaN fails every comparison below, so it must be caught before llround, whose result for it
    // is unspecified.
    if (std::isnan(ms)) return 0;
    constexpr double kLimit = 4.0e17;  // beyond twice the DateTime range, far below int64 max
    if (ms > kLimit) return static_cast<int64_t>(kLimit);
    if (ms < -kLimit) return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(std::llround(ms));
}

// Reads exactly `count` digits at `pos`; false if any is missing.
bool ReadFixedDigits(std::string_view text, size_t& pos, int count, int& value) {
    // On failure `pos` stays at the offending character and `value` holds the digits read so far,
    // so callers must give up rather than use them.
    value = 0;
    for (int i = 0; i < count; ++i) {
        if (pos >= text.size() || text[pos] < '0' || text[pos] > '9') return false;
        value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    return true;
}

}  // namespace

TimeSpan TimeSpan::FromSeconds(double seconds) {
    return TimeSpan(RoundMs(seconds * 1000.0));
}
TimeSpan TimeSpan::FromMinutes(double minutes) {
    return TimeSpan(RoundMs(minutes * static_cast<double>(kMsPerMinute)));
}
TimeSpan TimeSpan::FromHours(double hours) {
    return TimeSpan(RoundMs(hours * static_cast<double>(kMsPerHour)));
}
TimeSpan TimeSpan::FromDays(double days) {
    return TimeSpan(RoundMs(days * static_cast<double>(kMsPerDay)));
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The range test also guards the table index. Returning 0 lets FromParts reject a bad year or
    // month through its day test alone, since no day is both at least 1 and at most 0.
    if (year < 1 || year > 9999 || month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, int millisecond) {
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999) {
        return std::nullopt;
    }
    const int64_t days = DaysFromCivil(year, month, day);
    // The millisecond constants are 64-bit, which widens each product. The latest valid input, day
    // 3652058 at 23:59:59.999, gives exactly kMaxMs, so no clamp is needed.
    return DateTime(days * TimeSpan::kMsPerDay + hour * TimeSpan::kMsPerHour +
                    minute * TimeSpan::kMsPerMinute + second * TimeSpan::kMsPerSecond +
                    millisecond);
}

DateTime DateTime::FromTotalMilliseconds(int64_t ms) {
    // Clamps silently, unlike operator+, which logs.
    return DateTime(ClampMs(ms));
}

int DateTime::Year() const {
    return CivilFromDays(DayNumber()).year;
}
int DateTime::Month() const {
    return CivilFromDays(DayNumber()).month;
}
int DateTime::Day() const {
    return CivilFromDays(DayNumber()).day;
}

int DateTime::DayOfYear() const {
    return static_cast<int>(DayNumber() - DaysFromCivil(Year(), 1, 1)) + 1;
}

DateTime DateTime::operator+(TimeSpan span) const {
    const int64_t sum = ms_ + span.TotalMilliseconds();
    if (sum < 0 || sum > kMaxMs) {
        // The message shows the starting instant, because the sum may have no calendar date to
        // print.
        Log::Warning("DateTime: " + ToIsoString() +
                     " moved outside years 1-9999; keeping the nearest valid instant. A deadline "
                     "or clock offset is probably far too large.");
    }
    return DateTime(ClampMs(sum));
}

DateTime DateTime::operator-(TimeSpan span) const {
    return *this + (-span);
}

// The amount is rounded before it is added, so steps under half a millisecond are lost: adding
// 0.0004 seconds repeatedly never moves the time.
DateTime DateTime::AddSeconds(double seconds) const {
    return *this + TimeSpan::FromSeconds(seconds);
}
DateTime DateTime::AddMinutes(double minutes) const {
    return *this + TimeSpan::FromMinutes(minutes);
}
DateTime DateTime::AddHours(double hours) const {
    return *this + TimeSpan::FromHours(hours);
}
DateTime DateTime::AddDays(double days) const {
    return *this + TimeSpan::FromDays(days);
}

std::string DateTime::ToIsoString() const {
    // One conversion supplies all three date fields; Year(), Month() and Day() would each repeat
    // it.
    const Civil c = CivilFromDays(DayNumber());
    // Room for every int the fields could hold, so the compiler can see nothing is cut off.
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", c.year, c.month, c.day,
                  Hour(), Minute(), Second(), Millisecond());
    return buf;
}

bool DateTime::TryParseIso(std::string_view text, DateTime& out, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    size_t pos = 0;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
    // Each bounds test comes before the character is read, and short-circuiting stops `pos` at the
    // first mismatch.
    if (!ReadFixedDigits(text, pos, 4, y) || pos >= text.size() || text[pos++] != '-' ||
        !ReadFixedDigits(text, pos, 2, mo) || pos >= text.size() || text[pos++] != '-' ||
        !ReadFixedDigits(text, pos, 2, d)) {
        return fail("expected a date as YYYY-MM-DD");
    }
    // A date alone is accepted and means midnight, as the time fields are still zero.
    if (pos < text.size()) {
        if (text[pos] != 'T' && text[pos] != ' ') {
            return fail("expected 'T' or a space between the date and the time");
        }
        ++pos;
        if (!ReadFixedDigits(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':' ||
            !ReadFixedDigits(text, pos, 2, mi)) {
            return fail("expected a time as HH:MM or HH:MM:SS");
        }
        // A fraction is read only after seconds, so "09:00.5" leaves ".5" behind and is refused as
        // trailing text.
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadFixedDigits(text, pos, 2, s)) return fail("expected two digits of seconds");
            if (pos < text.size() && text[pos] == '.') {
                ++pos;
                int digits = 0;
                while (digits < 3 && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                    ms = ms * 10 + (text[pos++] - '0');
                    ++digits;
                }
                if (digits == 0) return fail("expected 1 to 3 digits of milliseconds after '.'");
                // Scales short fractions to milliseconds: ".5" becomes 500 and ".05" becomes 50. A
                // fourth digit stays unread and fails the end-of-text test.
                for (; digits < 3; ++digits) ms *= 10;
            }
        }
    }
    if (pos != text.size()) return fail("unexpected text after the date and time");
    // Only the shape has been checked so far; "2025-02-30" gets this far and is refused here.
    std::optional<DateTime> value = FromParts(y, mo, d, h, mi, s, ms);
    if (!value) return fail("no such date or time (year 1-9999, valid month, day and time)");
    out = *value;
    return true;
}

}  // namespace offramp
