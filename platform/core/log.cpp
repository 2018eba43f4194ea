// The engine log (log.h): the sinks every line goes to, and the file sink.
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace offramp {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void ConsoleLogSink::Write(const LogLine& line) {
    std::fprintf(stderr, "[%s] %s\n", LogLevelName(line.level), line.text.c_str());
}

FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (file_) std::fclose(file_);
}

void FileLogSink::Write(const LogLine& line) {
    if (!file_) return;
    std::fprintf(file_, "[%s] %s\n", LogLevelName(line.level), line.text.c_str());
    std::fflush(file_);
}

void MemoryLogSink::Write(const LogLine& line) {
    lines.push_back(line);
    // Trim in halves so the cost stays constant per line.
    if (capacity > 0 && lines.size() >= 2 * capacity) {
        // With capacity 100, the 200th stored line drops the oldest 100, and the count then grows
        // from 100 again.
        size_t drop = lines.size() - capacity;
        lines.erase(lines.begin(), lines.begin() + long(drop));
        dropped += drop;
    }
}

namespace {
std::vector<LogSink*>& Sinks() {
    // Built on first use, so a sink can register even during static initialisation.
    static std::vector<LogSink*> sinks;
    return sinks;
}
}  // namespace

void Log::AddSink(LogSink* sink) {
    auto& s = Sinks();
    if (std::find(s.begin(), s.end(), sink) == s.end()) s.push_back(sink);
}

void Log::RemoveSink(LogSink* sink) {
    auto& s = Sinks();
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Log::Write(LogLevel level, std::string_view text) {
    LogLine line{level, std::string(text)};
    // A sink may add or remove sinks while writing; iterate a snapshot.
    std::vector<LogSink*> snapshot = Sinks();
    // A sink removed during this loop still gets the line, so it must stay alive until the loop
    // ends.
    for (LogSink* sink : snapshot) sink->Write(line);
}

}  // namespace offramp
