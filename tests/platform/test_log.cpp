// The engine log's debug lines: a missed look-up names what was missing and where in a debug
// build, writes nothing in a release build, and stays out of the runner's in-memory log either
// way, so the state dump does not depend on the build type.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/log.h"

using namespace offramp;

TEST(Log, AMissedLookUpNamesWhatAndWhereInADebugBuildOnly) {
    MemoryLogSink sink;
    sink.keepDebug = true;
    Log::AddSink(&sink);
    int one = 1;
    const int* none = nullptr;
    const bool found = !Log::Missing(&one, "a present object");
    const bool missed = Log::Missing(none, "the test's object");
    const int line = __LINE__ - 1;
    Log::RemoveSink(&sink);

    EXPECT_TRUE(found);
    EXPECT_TRUE(missed);
#ifdef NDEBUG
    EXPECT_TRUE(sink.lines.empty());
#else
    ASSERT_EQ(sink.lines.size(), 1u);
    EXPECT_EQ(sink.lines[0].level, LogLevel::Debug);
    // The path from the source root, not the build machine's.
    const std::string where =
        "no the test's object at tests/platform/test_log.cpp:" + std::to_string(line) + " (";
    EXPECT_NE(sink.lines[0].text.find(where), std::string::npos) << sink.lines[0].text;
    EXPECT_NE(sink.lines[0].text.find("(TestBody)"), std::string::npos) << sink.lines[0].text;
#endif
}

TEST(Log, TheInMemoryLogKeepsDebugLinesOnlyWhenAsked) {
    MemoryLogSink plain, debug;
    debug.keepDebug = true;
    Log::AddSink(&plain);
    Log::AddSink(&debug);
    Log::Write(LogLevel::Debug, "detail");
    Log::Info("event");
    Log::RemoveSink(&plain);
    Log::RemoveSink(&debug);
    ASSERT_EQ(plain.lines.size(), 1u);
    EXPECT_EQ(plain.lines[0].text, "event");
    ASSERT_EQ(debug.lines.size(), 2u);
    EXPECT_STREQ(LogLevelName(debug.lines[0].level), "debug");
}
