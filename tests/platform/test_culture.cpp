// Date-time arithmetic, the wall clocks, and culture text written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/culture.h"
#include "platform/core/datetime.h"
#include "platform/core/random.h"

namespace offramp {
namespace {

// Checks calendar arithmetic, the manual and system wall clocks, and date text written and parsed
// by each culture. Expected values are built with At, which goes through DateTime::FromParts and
// reports a failure for impossible parts, so a typo in a table shows up at once. Named does the
// same for culture lookups. Parse tests preload the output with 9 September 1999 to prove that a
// failed parse leaves it alone. The locale and current-culture tests change process-wide state and
// put it back before they end.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    std::optional<DateTime> t = DateTime::FromParts(y, mo, d, h, mi, s, ms);
    EXPECT_TRUE(t.has_value()) << y << "-" << mo << "-" << d << " " << h << ":" << mi << ":" << s;
    return t.value_or(DateTime());
}

// Reports an unknown name as a failure but returns the invariant culture, so the calling test can
// go on without dereferencing null.
const Culture& Named(const char* name) {
    const Culture* c = Culture::Find(name);
    EXPECT_NE(c, nullptr) << name;
    return c ? *c : Culture::Invariant();
}

// [SECTION] DateTime and TimeSpan

TEST(DateTime, PartsRoundTripAcrossTheCalendar) {
    struct Case {
        // dayOfWeek counts from Sunday as 0, so Monday is 1 and Friday is 5. dayOfYear counts from
        // 1: 29 February is 31 + 29 = 60.
        int y, mo, d, h, mi, s, ms, dayOfYear, dayOfWeek;
    };
    const Case cases[] = {
        {1, 1, 1, 0, 0, 0, 0, 1, 1},              // the first instant is a Monday
        {1970, 1, 1, 0, 0, 0, 0, 1, 4},           // Thursday
        {2000, 2, 29, 12, 30, 15, 250, 60, 2},    // leap day of a 400-year leap year
        {2024, 12, 31, 23, 59, 59, 999, 366, 2},  // last instant of a leap year
        {2026, 1, 5, 9, 0, 0, 0, 5, 1},           // the headless start, a Monday
        {9999, 12, 31, 23, 59, 59, 999, 365, 5},
    };
    for (const Case& c : cases) {
        const DateTime t = At(c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.mo);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), c.h);
        EXPECT_EQ(t.Minute(), c.mi);
        EXPECT_EQ(t.Second(), c.s);
        EXPECT_EQ(t.Millisecond(), c.ms);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear) << t.ToIsoString();
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek) << t.ToIsoString();
    }
    // The range ends at the last whole millisecond of year 9999 and starts at midnight of 1
    // January of year 1; both ends are valid dates.
    EXPECT_EQ(At(9999, 12, 31, 23, 59, 59, 999), DateTime::MaxValue());
    EXPECT_EQ(At(1, 1, 1), DateTime::MinValue());
}

// Each rejected call breaks one limit, mostly by a single step: hour 24, minute 60, second 60,
// millisecond 1000, year 0 and year 10000. Parts are refused, not carried over into the next unit.
TEST(DateTime, FromPartsRejectsImpossibleDates) {
    EXPECT_FALSE(DateTime::FromParts(2026, 2, 29, 0, 0, 0));  // 2026 is not a leap year
    EXPECT_FALSE(DateTime::FromParts(1900, 2, 29, 0, 0, 0));  // centuries are not, unless /400
    EXPECT_TRUE(DateTime::FromParts(2000, 2, 29, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(2026, 2, 30, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(2026, 4, 31, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(2026, 13, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(2026, 0, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(2026, 1, 0, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 24, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 0, 60, 0));
    EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 0, 0, 60));
    EXPECT_FALSE(DateTime::FromParts(2026, 1, 1, 0, 0, 0, 1000));
    EXPECT_FALSE(DateTime::FromParts(0, 1, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(10000, 1, 1, 0, 0, 0));
    EXPECT_FALSE(DateTime::FromParts(-5, 1, 1, 0, 0, 0));
}

TEST(DateTime, ArithmeticCrossesDaysMonthsAndYears) {
    EXPECT_EQ(At(2026, 12, 31, 23, 45).AddMinutes(30), At(2027, 1, 1, 0, 15));
    EXPECT_EQ(At(2024, 2, 28, 23, 0).AddHours(1), At(2024, 2, 29));
    EXPECT_EQ(At(2026, 3, 1).AddSeconds(-1), At(2026, 2, 28, 23, 59, 59));
    // No 29 February lies between these dates, so 365 days land on the same day of the next year.
    EXPECT_EQ(At(2026, 1, 5).AddDays(365), At(2027, 1, 5));
    // Fractions round to the nearest millisecond, halves away from zero.
    EXPECT_EQ(At(2026, 1, 5).AddSeconds(0.0015).Millisecond(), 2);
    // The step of -1.5 ms rounds to -2 ms, which leaves 998 ms in the last second of the previous
    // day. Rounding toward zero would give 999.
    EXPECT_EQ(At(2026, 1, 5).AddSeconds(-0.0015), At(2026, 1, 4, 23, 59, 59, 998));
    EXPECT_EQ(At(2026, 1, 5).AddSeconds(1.0 / 3.0).Millisecond(), 333);
}

TEST(DateTime, ArithmeticPastTheRangeClampsInsteadOfWrapping) {
    EXPECT_EQ(DateTime::MaxValue().AddSeconds(1), DateTime::MaxValue());
    // The whole calendar holds about 3.65 million days, so a billion days is far past its end.
    EXPECT_EQ(At(9000, 1, 1).AddDays(1e9), DateTime::MaxValue());
    // A trillion days is 8.64e19 ms, more than a signed 64-bit integer can hold, so the limit has
    // to be applied before any conversion to such a count.
    EXPECT_EQ(At(2, 1, 1).AddDays(-1e12), DateTime::MinValue());
    // NaN compares false with every bound, so a plain range check would miss it; the rule is that
    // it moves the date by nothing.
    EXPECT_EQ(At(2026, 1, 5).AddSeconds(std::nan("")), At(2026, 1, 5));
}

TEST(DateTime, CalendarDaysCompareByLocalDate) {
    EXPECT_TRUE(SameCalendarDay(At(2026, 1, 5, 0, 0, 0), At(2026, 1, 5, 23, 59, 59, 999)));
    EXPECT_FALSE(SameCalendarDay(At(2026, 1, 5, 23, 59, 59, 999), At(2026, 1, 6)));
    EXPECT_FALSE(SameCalendarDay(At(2025, 1, 5, 12), At(2026, 1, 5, 12)));  // same day of year
    // The instants are only one hour apart, yet the day numbers differ by 1 because midnight lies
    // between them. DayNumber counts dates crossed, not 24-hour periods.
    EXPECT_EQ(At(2026, 3, 1, 0, 30).DayNumber() - At(2026, 2, 28, 23, 30).DayNumber(), 1);
    EXPECT_EQ(At(2026, 1, 5, 17, 42, 1).Date(), At(2026, 1, 5));
    EXPECT_EQ(At(2026, 1, 5, 17, 42, 1).TimeOfDay().TotalSeconds(), 17 * 3600 + 42 * 60 + 1);
}

TEST(TimeSpan, PartsAndTotalsFollowManagedRuntimeSemantics) {
    // 1 day 2 h 29 min 5.25 s
    const TimeSpan span = At(2026, 1, 6, 11, 29, 5, 250) - At(2026, 1, 5, 9, 0, 0);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 2);
    EXPECT_EQ(span.Minutes(), 29);
    EXPECT_EQ(span.Seconds(), 5);
    EXPECT_EQ(span.Milliseconds(), 250);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 95345.25);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 95345.25 / 60.0);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 95345.25 / 3600.0);

    // Negative spans have negative parts, truncated toward zero.
    const TimeSpan back = -TimeSpan::FromSeconds(29 * 60 + 5.5);
    EXPECT_EQ(back.Minutes(), -29);
    EXPECT_EQ(back.Seconds(), -5);
    EXPECT_EQ(back.Milliseconds(), -500);
    EXPECT_EQ(back.Days(), 0);
    EXPECT_DOUBLE_EQ(back.TotalMinutes(), -(29 * 60 + 5.5) / 60.0);
    // Duration drops the sign, giving the length of the span.
    EXPECT_EQ(back.Duration(), TimeSpan::FromSeconds(29 * 60 + 5.5));

    // The lives label shows minutes and seconds and drops hours: 1 h 29 min 5 s reads 29:05.
    const TimeSpan label = TimeSpan::FromMinutes(89) + TimeSpan::FromSeconds(5);
    EXPECT_EQ(label.Minutes(), 29);
    EXPECT_EQ(label.Seconds(), 5);

    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan());
    EXPECT_EQ(TimeSpan::FromMinutes(30), TimeSpan::FromSeconds(1800));
    // A span made from NaN is zero, which agrees with AddSeconds leaving a date unchanged for NaN.
    EXPECT_EQ(TimeSpan::FromSeconds(std::nan("")), TimeSpan());
    EXPECT_EQ(At(2026, 1, 5).AddMinutes(30) - At(2026, 1, 5), TimeSpan::FromMinutes(30));
}

// The writer uses T and three millisecond digits, while the reader also takes a space, a date
// alone or a time without seconds. A fraction is read by place value, so .5 means 500 ms and not
// 5, but a dot with no digits after it is refused.
TEST(DateTime, IsoTextRoundTripsAndRejectsBadInput) {
    const DateTime t = At(2026, 1, 5, 9, 7, 3, 45);
    EXPECT_EQ(t.ToIsoString(), "2026-01-05T09:07:03.045");
    DateTime back;
    ASSERT_TRUE(DateTime::TryParseIso(t.ToIsoString(), back));
    EXPECT_EQ(back, t);

    struct Case {
        const char* text;
        std::optional<DateTime> expected;
    };
    const Case cases[] = {
        {"2026-01-05", At(2026, 1, 5)},
        {"2026-01-05 09:30", At(2026, 1, 5, 9, 30)},
        {"2026-01-05T09:30:15.5", At(2026, 1, 5, 9, 30, 15, 500)},
        {"2026-02-29", std::nullopt},
        {"2026-1-5", std::nullopt},
        {"2026-01-05T25:00", std::nullopt},
        {"2026-01-05T09:30:15.", std::nullopt},
        {"2026-01-05x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // None of the cases expects this date, so finding it afterwards shows that the parser did
        // not write to out.
        DateTime out = At(1999, 9, 9);
        std::string error;
        const bool ok = DateTime::TryParseIso(c.text, out, &error);
        EXPECT_EQ(ok, c.expected.has_value()) << c.text << ": " << error;
        if (c.expected) {
            EXPECT_EQ(out, *c.expected) << c.text;
        } else {
            EXPECT_EQ(out, At(1999, 9, 9)) << "a failed parse must leave the value alone";
            EXPECT_FALSE(error.empty()) << c.text;
        }
    }
}

// [SECTION] Wall clocks

TEST(ManualWallClock, StartsAtTheHeadlessInstantAndMovesBothWays) {
    ManualWallClock clock;
    EXPECT_EQ(clock.Now(), At(2026, 1, 5, 9, 0, 0));

    clock.Advance(3 * 3600);  // three hours away from the game
    EXPECT_EQ(clock.Now(), At(2026, 1, 5, 12, 0, 0));
    clock.Advance(-13 * 3600);  // the user sets the clock back past midnight
    EXPECT_EQ(clock.Now(), At(2026, 1, 4, 23, 0, 0));

    clock.Set(At(2026, 6, 1, 8));
    EXPECT_EQ(clock.Now(), At(2026, 6, 1, 8));
    // A NaN step is ignored, so the clock keeps the time given to Set.
    clock.Advance(std::nan(""));
    EXPECT_EQ(clock.Now(), At(2026, 6, 1, 8));

    // Only a minute is left before the calendar ends, so a step of 120 s stops at the maximum and
    // does not wrap.
    ManualWallClock edge(At(9999, 12, 31, 23, 59, 0));
    edge.Advance(120);
    EXPECT_EQ(edge.Now(), DateTime::MaxValue());
}

TEST(ManualWallClock, FrameStepsAddUpWithoutRoundingDrift) {
    ManualWallClock clock;
    // One frame is 16.667 ms. Rounding each step to 17 ms would give 61.2 s after 3600 frames, so
    // the clock must carry the fraction from step to step to reach exactly one minute.
    for (int frame = 0; frame < 60 * 60; ++frame) clock.Advance(1.0 / 60.0);
    EXPECT_EQ(clock.Now(), At(2026, 1, 5, 9, 1, 0));
}

TEST(WallClock, CurrentIsTheSystemClockUntilOneIsInstalled) {
    ManualWallClock manual(At(2030, 5, 5, 5, 5, 5));
    WallClock::SetCurrent(&manual);
    EXPECT_EQ(WallClock::Current().Now(), At(2030, 5, 5, 5, 5, 5));
    // Uninstalls the manual clock before it goes out of scope. It is a local object, so a pointer
    // left installed would dangle for later tests.
    WallClock::SetCurrent(nullptr);
    // The system clock reads a plausible present; its exact value depends on the machine.
    const DateTime now = WallClock::Current().Now();
    EXPECT_GE(now.Year(), 2024);
    EXPECT_LT(now.Year(), 2200);
}

// [SECTION] Culture text

// Instants that exercise padding, the 12-hour edges and the calendar edges.
std::vector<DateTime> RoundTripInstants() {
    // All instants are whole seconds because the culture text has no field for fractions;
    // 23:59:59.999 could not come back equal.
    return {
        At(2026, 1, 5, 0, 0, 0),       // midnight: 12 AM on a 12-hour clock
        At(2026, 1, 5, 12, 0, 0),      // noon: 12 PM
        At(2026, 1, 5, 1, 2, 3),       // 1 AM, single-digit parts
        At(2026, 1, 5, 13, 2, 3),      // 1 PM
        At(2026, 1, 5, 11, 59, 59),    // last second before noon
        At(2026, 1, 5, 23, 59, 59),    // last second of the day
        At(2024, 2, 29, 9, 30, 0),     // leap day
        At(2026, 12, 31, 23, 59, 59),  // end of year
        At(2027, 1, 1, 0, 0, 0),       // start of year
        At(1, 1, 1, 0, 0, 0),          // first representable instant
        At(9999, 12, 31, 23, 59, 59),  // last whole second
        At(2026, 10, 11, 22, 10, 40),  // two-digit month and day
    };
}

TEST(Culture, EveryCultureReadsBackWhatItWrites) {
    for (const Culture& culture : Culture::All()) {
        for (const DateTime& t : RoundTripInstants()) {
            const std::string text = culture.Format(t);
            DateTime back;
            std::string error;
            // Stops the test on failure, since comparing a date that was never filled in would
            // only add noise.
            ASSERT_TRUE(culture.TryParse(text, back, &error))
                << culture.Name() << " \"" << text << "\": " << error;
            EXPECT_EQ(back, t) << culture.Name() << " \"" << text << "\"";
        }
    }
}

// Pins the field order, separators and padding of each culture, which a round trip alone cannot
// do: a writer and a reader that swap day and month together would still agree. For en-US, hour 0
// is written as 12 AM and hour 12 as 12 PM.
TEST(Culture, FormatsTheGeneralDateAndTimeTextOfEachCulture) {
    struct Case {
        const char* culture;
        DateTime instant;
        const char* text;
    };
    const Case cases[] = {
        {"invariant", At(2026, 1, 5, 9, 0, 0), "01/05/2026 09:00:00"},
        {"en-US", At(2026, 1, 5, 9, 0, 0), "1/5/2026 9:00:00 AM"},
        {"en-US", At(2026, 1, 5, 0, 5, 9), "1/5/2026 12:05:09 AM"},
        {"en-US", At(2026, 1, 5, 12, 0, 0), "1/5/2026 12:00:00 PM"},
        {"en-US", At(2026, 12, 31, 23, 59, 59), "12/31/2026 11:59:59 PM"},
        {"en-GB", At(2026, 1, 5, 9, 0, 0), "05/01/2026 09:00:00"},
        {"de-DE", At(2026, 1, 5, 21, 7, 3), "05.01.2026 21:07:03"},
        {"fr-FR", At(2024, 2, 29, 0, 0, 0), "29/02/2024 00:00:00"},
        {"ja-JP", At(2026, 1, 5, 9, 0, 0), "2026/01/05 9:00:00"},
        {"ja-JP", At(1, 1, 1, 0, 0, 0), "0001/01/01 0:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Named(c.culture).Format(c.instant), c.text) << c.culture;
    }
}

// Reading is looser than writing: leading zeros are optional, AM and PM ignore case, and runs of
// whitespace count as one separator. The no-break spaces are given as UTF-8 bytes. Those literals
// are split in two because a hex escape takes every hex digit that follows, so the A of AM or the
// 12 of the hour would become part of it.
TEST(Culture, ToleratesPaddingCaseAndWhitespace) {
    struct Case {
        const char* culture;
        const char* text;
        DateTime expected;
    };
    const Case cases[] = {
        {"en-US", "01/05/2026 09:00:00 AM", At(2026, 1, 5, 9)},
        {"en-US", "  1/5/2026   9:0:0 pm\t\n", At(2026, 1, 5, 21)},
        {"en-US",
         "1/5/2026 9:00:00\xE2\x80\xAF"
         "AM",
         At(2026, 1, 5, 9)},  // narrow no-break
        {"en-US",
         "1/5/2026\xC2\xA0"
         "12:30:00 am",
         At(2026, 1, 5, 0, 30)},  // no-break space
        {"invariant", "1/5/2026 9:00:00", At(2026, 1, 5, 9)},
        {"de-DE", "5.1.2026 9:00:00", At(2026, 1, 5, 9)},
        {"ja-JP", "2026/1/5 09:00:00", At(2026, 1, 5, 9)},
    };
    for (const Case& c : cases) {
        DateTime out;
        std::string error;
        EXPECT_TRUE(Named(c.culture).TryParse(c.text, out, &error)) << c.text << ": " << error;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}

// Checks that the message names the field at fault and not just that parsing fails. The 12-hour
// clock of en-US runs from 1 to 12, so hours 0 and 13 are both wrong there, whereas the 24-hour
// de-DE text fails only from 24 up. The year needs exactly four digits and the day at most two.
TEST(Culture, RejectsInvalidTextWithAReason) {
    struct Case {
        const char* culture;
        const char* text;
        const char* reasonContains;
    };
    const Case cases[] = {
        {"en-US", "", "empty"},
        {"en-US", "   ", "empty"},
        {"en-US", "2/30/2026 9:00:00 AM", "day 30"},
        {"en-US", "2/29/2026 9:00:00 AM", "day 29"},
        {"en-US", "13/1/2026 9:00:00 AM", "month 13"},
        {"en-US", "1/5/2026 0:00:00 AM", "hour 0"},
        {"en-US", "1/5/2026 13:00:00 PM", "hour 13"},
        {"en-US", "1/5/2026 9:00:00", "AM or PM"},
        {"en-US", "1/5/2026 9:00:00 XM", "AM or PM"},
        {"en-US", "1/5/2026 9:00:00 AM extra", "unexpected text"},
        {"de-DE", "05.01.2026 25:00:00", "hour 25"},
        {"de-DE", "05.01.2026 09:60:00", "minute 60"},
        {"de-DE", "05.01.2026 09:00:61", "second 61"},
        {"de-DE", "05.01.26 09:00:00", "four digits"},
        {"de-DE", "05.01.20260 09:00:00", "four digits"},
        {"de-DE", "005.01.2026 09:00:00", "more than two digits"},
        {"de-DE", "05.01.0000 09:00:00", "year 0"},
        {"de-DE", "05/01/2026 09:00:00", "'.'"},
        {"de-DE", "05.01.2026T09:00:00", "space"},
        {"ja-JP", "2026/01/05", "space"},
        {"ja-JP", "2026/01/05 9:00", "':'"},
    };
    for (const Case& c : cases) {
        DateTime out = At(1999, 9, 9);
        std::string error;
        EXPECT_FALSE(Named(c.culture).TryParse(c.text, out, &error)) << c.culture << " " << c.text;
        // Only a fragment is compared, so the rest of the message can be reworded without touching
        // the table.
        EXPECT_NE(error.find(c.reasonContains), std::string::npos)
            << c.culture << " \"" << c.text << "\" gave: " << error;
        EXPECT_EQ(out, At(1999, 9, 9)) << "a failed parse must leave the value alone";
    }
}

TEST(Culture, TextOfOneCultureReadUnderAnotherFailsOrGivesAValidDate) {
    // Shapes that differ fail outright; shapes that match read as that culture's date.
    const DateTime t = At(2026, 1, 5, 21, 7, 3);
    DateTime out;
    // The two cultures use different separators, a slash and a dot, so this fails at the first
    // separator, as does the reverse.
    EXPECT_FALSE(Named("de-DE").TryParse(Named("en-US").Format(t), out));
    EXPECT_FALSE(Named("en-US").TryParse(Named("de-DE").Format(t), out));
    EXPECT_FALSE(Named("en-US").TryParse(Named("en-GB").Format(t), out));  // no AM/PM
    // ja-JP puts the year first, and the 01 that starts the invariant text is not a four-digit
    // year.
    EXPECT_FALSE(Named("ja-JP").TryParse(Named("invariant").Format(t), out));
    ASSERT_TRUE(Named("fr-FR").TryParse(Named("en-GB").Format(t), out));
    EXPECT_EQ(out, t);
    // Day and month swap: 05/01 is the 5th of January in en-GB, May 1st in invariant.
    ASSERT_TRUE(Named("invariant").TryParse(Named("en-GB").Format(t), out));
    EXPECT_EQ(out, At(2026, 5, 1, 21, 7, 3));
    // A day above 12 cannot be a month.
    EXPECT_FALSE(Named("invariant").TryParse(Named("en-GB").Format(At(2026, 1, 25)), out));

    // Every pair over every instant: either a failure or a real date, never a crash.
    for (const Culture& writer : Culture::All()) {
        for (const Culture& reader : Culture::All()) {
            for (const DateTime& instant : RoundTripInstants()) {
                // Reset for each pair, so a date left by an earlier success cannot hide a write
                // made by a failed parse.
                DateTime read = At(1999, 9, 9);
                std::string error;
                const std::string text = writer.Format(instant);
                if (reader.TryParse(text, read, &error)) {
                    // Only the fully padded day-month-year shapes can match each other, so the
                    // reader writes the very same text back: no field was misplaced.
                    EXPECT_EQ(reader.Format(read), text)
                        << writer.Name() << " -> " << reader.Name();
                    EXPECT_TRUE(DateTime::FromParts(read.Year(), read.Month(), read.Day(),
                                                    read.Hour(), read.Minute(), read.Second()));
                } else {
                    EXPECT_FALSE(error.empty()) << writer.Name() << " -> " << reader.Name();
                    EXPECT_EQ(read, At(1999, 9, 9));
                }
            }
        }
    }
}

// Inputs with embedded NUL bytes are built with an explicit length, because a plain literal would
// be cut at the first NUL. The second one is 8 + 1 + 11 = 20 bytes long.
TEST(Culture, SurvivesArbitraryBytes) {
    // Garbage of every kind: the parser must stay in bounds (ASan watches) and always report.
    std::vector<std::string> inputs = {
        std::string("\0\0\0", 3),
        std::string("1/5/2026\0 9:00:00 AM", 20),
        "\xFF\xFE\xFD",
        "\xE2\x80",  // a cut UTF-8 sequence
        "1/5/2026 9:00:00 \xE2\x80",
        "99999999999999999999/1/2026 1:00:00 AM",
        "1/5/2026 9:00:00 A",
        "1/5/2026 9:00:00 午前",
        "/ / :: ",
        "-1/-5/-2026 -9:00:00 AM",
        "+1/5/2026 9:00:00 AM",
        "1/5/2026 9:00:00 AMPM",
    };
    // A fixed seed gives the same strings on every run, so a failure can be repeated.
    Random random(12345);
    // Holds characters that occur in date texts plus the bytes of the two no-break spaces. Drawing
    // mostly from these gets inputs past the first field more often than uniform bytes would, and
    // also yields broken UTF-8 sequences.
    const char alphabet[] = "0123456789/.: APMapm\t\xC2\xA0\xE2\x80\xAF-x";
    for (int n = 0; n < 3000; ++n) {
        std::string s;
        const int length = random.Range(0, 30);
        for (int i = 0; i < length; ++i) {
            // Now and then a fully random byte replaces the pick from the alphabet. The
            // subtraction of 1 accounts for the literal's terminating NUL, and the index stays
            // inside the array even at that upper bound.
            s += random.Range(0, 8) == 0 ? static_cast<char>(random.NextU32() & 0xFF)
                                         : alphabet[random.Range(0, sizeof alphabet - 1)];
        }
        inputs.push_back(s);
    }
    for (const Culture& culture : Culture::All()) {
        for (const std::string& input : inputs) {
            DateTime out = At(1999, 9, 9);
            std::string error;
            if (culture.TryParse(input, out, &error)) {
                // Whatever parses is a real date that formats back to text that parses again.
                DateTime again;
                // The output may differ from the input in padding or spaces, so the dates are
                // compared and not the texts.
                EXPECT_TRUE(culture.TryParse(culture.Format(out), again));
                EXPECT_EQ(again, out);
            } else {
                EXPECT_FALSE(error.empty());
                EXPECT_EQ(out, At(1999, 9, 9));
            }
        }
    }
}

// Comparing addresses shows that lookups return the same shared culture objects and not copies.
// Find ignores case and takes an underscore for the hyphen, but needs the full tag: de alone
// matches nothing.
TEST(Culture, FindsCulturesByTagOrLocaleName) {
    EXPECT_EQ(Culture::Find(""), &Culture::Invariant());
    EXPECT_EQ(Culture::Find("invariant"), &Culture::Invariant());
    EXPECT_EQ(Culture::Find("Invariant"), &Culture::Invariant());
    ASSERT_NE(Culture::Find("de_de"), nullptr);
    EXPECT_EQ(Culture::Find("de_de")->Name(), "de-DE");
    EXPECT_EQ(Culture::Find("xx-YY"), nullptr);
    EXPECT_EQ(Culture::Find("de"), nullptr);

    // Locale names may carry an encoding after a dot or a modifier after @; both are dropped
    // before the lookup. C and POSIX map to the invariant culture, while an unsupported locale
    // gives null, so a caller can tell the two apart.
    EXPECT_EQ(Culture::FromLocaleName("de_DE.UTF-8"), Culture::Find("de-DE"));
    EXPECT_EQ(Culture::FromLocaleName("fr_FR@euro"), Culture::Find("fr-FR"));
    EXPECT_EQ(Culture::FromLocaleName("ja_JP.eucJP"), Culture::Find("ja-JP"));
    EXPECT_EQ(Culture::FromLocaleName("C.UTF-8"), &Culture::Invariant());
    EXPECT_EQ(Culture::FromLocaleName("POSIX"), &Culture::Invariant());
    EXPECT_EQ(Culture::FromLocaleName("pt_BR.UTF-8"), nullptr);
    EXPECT_EQ(Culture::FromLocaleName(""), nullptr);
}

// Sets environment variables for one test and puts the old values back.
class LocaleEnvironment : public ::testing::Test {
   protected:
    // Clears the variables as well as saving them, so the locale of the machine running the tests
    // cannot affect the result.
    void SetUp() override {
        for (const char* var : kVars) {
            const char* value = std::getenv(var);
            // Copies the text, because the pointer from getenv may become invalid once the
            // environment changes. An empty optional means the variable was not set, which differs
            // from being set to an empty text.
            saved_.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(var);
        }
    }
    // The fixture runs this even when a check in the test body fails, so the altered locale does
    // not leak into later tests.
    void TearDown() override {
        for (size_t i = 0; i < std::size(kVars); ++i) {
            // Entries are matched to kVars by index, so SetUp must push exactly one per variable,
            // including those that were unset.
            if (saved_[i]) {
                setenv(kVars[i], saved_[i]->c_str(), 1);
            } else {
                unsetenv(kVars[i]);
            }
        }
    }
    static constexpr const char* kVars[] = {"LC_ALL", "LC_TIME", "LANG"};
    std::vector<std::optional<std::string>> saved_;
};

// Variables are set from the weakest to the strongest, so each new one must override those before
// it: LANG, then LC_TIME, then LC_ALL.
TEST_F(LocaleEnvironment, TheFirstSetVariableChoosesTheCulture) {
    EXPECT_EQ(&Culture::FromEnvironment(), &Culture::Invariant());
    setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name(), "en-GB");
    setenv("LC_TIME", "de_DE.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name(), "de-DE");
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(Culture::FromEnvironment().Name(), "ja-JP");
    // An unknown locale decides too (invariant), instead of falling through to LANG.
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    EXPECT_EQ(&Culture::FromEnvironment(), &Culture::Invariant());
    setenv("LC_ALL", "", 1);  // empty counts as unset
    // With LC_ALL out of play, LC_TIME still holds de_DE and wins over the en_GB in LANG.
    EXPECT_EQ(Culture::FromEnvironment().Name(), "de-DE");
}

TEST(Culture, CurrentFollowsTheAppsChoiceAndFallsBackToInvariant) {
    // Keeps the culture in force before the test so that it can be put back at the end. The checks
    // between are EXPECTs, which do not leave the function, so a failed one still reaches the
    // restore.
    const Culture* saved = &Culture::Current();
    Culture::SetCurrent(nullptr);
    EXPECT_EQ(&Culture::Current(), &Culture::Invariant());
    Culture::SetCurrent(Culture::Find("de-DE"));
    EXPECT_EQ(Culture::Current().Name(), "de-DE");
    Culture::SetCurrent(saved);
}

}  // namespace
}  // namespace offramp
