// Local calendar date and time, and spans between them.
//
// The game keeps deadlines (the next free life) and calendar days (the daily reward) in the
// device's local time, with no time zone attached, the way a phone's clock shows them. A
// DateTime is a count of milliseconds since 0001-01-01 00:00:00 in the proleptic Gregorian
// calendar, from year 1 to year 9999; a TimeSpan is a signed count of milliseconds. Their parts
// follow the usual date-library conventions: a span's Minutes() is the minutes part
// (-59..59) and TotalMinutes() the whole span in minutes, so a label can show "29:05" from
// Minutes() and Seconds() and drop the hours.
//
// Arithmetic that would leave year 1..9999 clamps to the nearest end and logs a warning, rather
// than wrapping into a nonsense date: a deadline pushed past year 9999 is still "far away".
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace offramp {

// A signed length of time with millisecond resolution.
class TimeSpan {
   public:
    constexpr TimeSpan() = default;

    // A span of whole milliseconds.
    static constexpr TimeSpan FromMilliseconds(int64_t ms) { return TimeSpan(ms); }
    // Rounds to the nearest millisecond (halves away from zero); NaN gives zero, and values
    // beyond the range of a DateTime difference are clamped.
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromDays(double days);

    // Whole days, truncated toward zero.
    constexpr int Days() const { return static_cast<int>(ms_ / kMsPerDay); }
    // Hours part, -23..23.
    constexpr int Hours() const { return static_cast<int>((ms_ / kMsPerHour) % 24); }
    // Minutes part, -59..59.
    constexpr int Minutes() const { return static_cast<int>((ms_ / kMsPerMinute) % 60); }
    // Seconds part, -59..59.
    constexpr int Seconds() const { return static_cast<int>((ms_ / kMsPerSecond) % 60); }
    // Milliseconds part, -999..999.
    constexpr int Milliseconds() const { return static_cast<int>(ms_ % kMsPerSecond); }

    // The whole span in the given unit, with fractions.
    constexpr double TotalHours() const { return static_cast<double>(ms_) / kMsPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ms_) / kMsPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ms_) / kMsPerSecond; }
    constexpr int64_t TotalMilliseconds() const { return ms_; }

    // The span without its sign.
    constexpr TimeSpan Duration() const { return TimeSpan(ms_ < 0 ? -ms_ : ms_); }

    constexpr TimeSpan operator-() const { return TimeSpan(-ms_); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ms_ + o.ms_); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ms_ - o.ms_); }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    static constexpr int64_t kMsPerSecond = 1000;
    static constexpr int64_t kMsPerMinute = 60 * kMsPerSecond;
    static constexpr int64_t kMsPerHour = 60 * kMsPerMinute;
    static constexpr int64_t kMsPerDay = 24 * kMsPerHour;

   private:
    constexpr explicit TimeSpan(int64_t ms) : ms_(ms) {}
    int64_t ms_ = 0;
};

// A local date and time without time zone, 0001-01-01 00:00:00.000 to 9999-12-31 23:59:59.999.
class DateTime {
   public:
    // 0001-01-01 00:00:00, the earliest instant.
    constexpr DateTime() = default;

    // The instant of the given parts, or nothing when a part is out of range (month 13,
    // February 30, hour 24, ...). Year 1..9999.
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour, int minute,
                                             int second, int millisecond = 0);
    // The instant this many milliseconds after 0001-01-01, clamped to the valid range (the
    // page's clock, read as 64-bit milliseconds from the browser).
    static DateTime FromTotalMilliseconds(int64_t ms);
    static DateTime MinValue() { return DateTime(0); }
    static DateTime MaxValue() { return DateTime(kMaxTotalMilliseconds); }
    // TotalMilliseconds() of MaxValue(): 9999-12-31 23:59:59.999.
    static constexpr int64_t kMaxTotalMilliseconds = 315537897599999;

    // True for years divisible by 4, except centuries not divisible by 400.
    static bool IsLeapYear(int year);
    // 28..31 for a valid year and month, 0 otherwise.
    static int DaysInMonth(int year, int month);

    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const { return static_cast<int>((ms_ / TimeSpan::kMsPerHour) % 24); }
    int Minute() const { return static_cast<int>((ms_ / TimeSpan::kMsPerMinute) % 60); }
    int Second() const { return static_cast<int>((ms_ / TimeSpan::kMsPerSecond) % 60); }
    int Millisecond() const { return static_cast<int>(ms_ % TimeSpan::kMsPerSecond); }
    // 1..366.
    int DayOfYear() const;
    // 0 = Sunday .. 6 = Saturday.
    int DayOfWeek() const { return static_cast<int>((DayNumber() + 1) % 7); }
    // Days since 0001-01-01: two instants fall on the same calendar day exactly when their day
    // numbers are equal, and the difference counts calendar days between them.
    int64_t DayNumber() const { return ms_ / TimeSpan::kMsPerDay; }
    // Midnight at the start of this instant's day.
    DateTime Date() const { return DateTime(DayNumber() * TimeSpan::kMsPerDay); }
    // The time elapsed since midnight.
    TimeSpan TimeOfDay() const { return TimeSpan::FromMilliseconds(ms_ % TimeSpan::kMsPerDay); }
    // Milliseconds since 0001-01-01 00:00:00.
    int64_t TotalMilliseconds() const { return ms_; }

    DateTime AddSeconds(double seconds) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddHours(double hours) const;
    DateTime AddDays(double days) const;
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(DateTime other) const { return TimeSpan::FromMilliseconds(ms_ - other.ms_); }
    auto operator<=>(const DateTime&) const = default;

    // "2026-01-05T09:00:00.000": for logs, state dumps and event files, the same under every
    // culture.
    std::string ToIsoString() const;
    // Reads "YYYY-MM-DD", optionally followed by 'T' or a space and "HH:MM", ":SS" and ".fff"
    // (1 to 3 digits). Fails with a reason in `error` on anything else; `out` is untouched then.
    static bool TryParseIso(std::string_view text, DateTime& out, std::string* error = nullptr);

   private:
    constexpr explicit DateTime(int64_t ms) : ms_(ms) {}
    int64_t ms_ = 0;
};

// True when both instants fall on the same local calendar day.
inline bool SameCalendarDay(DateTime a, DateTime b) {
    return a.DayNumber() == b.DayNumber();
}

}  // namespace offramp
