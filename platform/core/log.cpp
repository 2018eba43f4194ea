// The engine log (log.h): the sinks every line goes to, and the file sink.
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace offramp {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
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
    if (line.level == LogLevel::Debug && !keepDebug) return;
    lines.push_back(line);
    // Trim in halves so the cost stays constant per line.
    if (capacity > 0 && lines.size() >= 2 * capacity) {
        size_t drop = lines.size() - capacity;
        lines.erase(lines.begin(), lines.begin() + long(drop));
        dropped += drop;
    }
}

namespace {
std::vector<LogSink*>& Sinks() {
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
    for (LogSink* sink : snapshot) sink->Write(line);
}

#ifndef NDEBUG
namespace {
// The path from the source tree's root: a build's absolute (or build-relative) path says nothing
// to a reader. The first top-level folder in the path is the root's child.
std::string_view FromSourceRoot(std::string_view path) {
    size_t best = std::string_view::npos;
    for (std::string_view top : {"/platform/", "/game/", "/app/", "/tests/", "/tools/"}) {
        const size_t at = path.find(top);
        if (at != std::string_view::npos && at < best) best = at;
    }
    return best == std::string_view::npos ? path : path.substr(best + 1);
}
}  // namespace
#endif

void Log::Missed(std::string_view what, const char* file, int line, const char* function) {
#ifdef NDEBUG
    (void)what;
    (void)file;
    (void)line;
    (void)function;
#else
    std::string text = "Missed look-up: no ";
    text += what;
    text += " at ";
    text += FromSourceRoot(file);
    text += ':';
    text += std::to_string(line);
    text += " (";
    text += function;
    text += "); nothing was done";
    Write(LogLevel::Debug, text);
#endif
}

}  // namespace offramp
