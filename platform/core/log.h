// The engine log: every diagnostic line of the game goes through here.
//
// Game code never throws or returns failures; it writes the lines its design quotes, at info,
// warning or error level. Sinks decide where lines go: the console, a file, or memory (the
// headless runner and tests read the in-memory sink to assert that a path was taken).
//
// A debug build also writes debug lines: where game code looked for an object (a class's
// instance, the level's entry, a handle the scene should have set) and found none, so a wiring
// mistake says where it is instead of doing nothing in silence. Release builds write none, and
// the in-memory sink leaves them out unless asked, so the state dump is the same in every build.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace offramp {

enum class LogLevel { Debug, Info, Warning, Error };

// "debug", "info", "warning" or "error".
const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

// Where log lines end up. Sinks are called on the main thread, in the order lines are written.
class LogSink {
   public:
    virtual ~LogSink() = default;
    virtual void Write(const LogLine& line) = 0;
};

// Prints "[level] text" to standard error.
class ConsoleLogSink : public LogSink {
   public:
    void Write(const LogLine& line) override;
};

// Appends "[level] text" lines to a file; the file is flushed after every line so a crash
// keeps what was written.
class FileLogSink : public LogSink {
   public:
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    void Write(const LogLine& line) override;

   private:
    std::FILE* file_ = nullptr;
};

// Keeps lines in memory, for tests and the runner's state dump and log-expect. With a
// capacity, only about the most recent `capacity` lines are kept (a long soak writes millions);
// `dropped` counts the lines let go, so line numbers stay absolute. Debug lines are kept only
// with `keepDebug`: what the runner dumps must not depend on the build type.
class MemoryLogSink : public LogSink {
   public:
    void Write(const LogLine& line) override;
    std::vector<LogLine> lines;
    bool keepDebug = false;
    size_t capacity = 0;  // 0 keeps everything
    size_t dropped = 0;   // lines written before lines[0]
};

namespace Log {
// Adds a sink; the log does not own it. Remove it before it is destroyed.
void AddSink(LogSink* sink);
void RemoveSink(LogSink* sink);
// Writes one line to every sink.
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
inline void Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
inline void Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

// A look-up in `function` at `file`:`line` found no `what`: a debug line naming both (nothing
// in a release build). The defaults name the caller (the compilers' builtins, which clang 14
// has where it lacks std::source_location).
void Missed(std::string_view what, const char* file = __builtin_FILE(), int line = __builtin_LINE(),
            const char* function = __builtin_FUNCTION());

// True when `p` (a pointer or handle) is empty, after Missed(what) says so in a debug build:
// `if (Log::Missing(gm, "GameManager::Instance")) return;` keeps the quiet return of game code
// and makes the miss visible to whoever runs a debug build.
template <class Pointer>
bool Missing(const Pointer& p, std::string_view what, const char* file = __builtin_FILE(),
             int line = __builtin_LINE(), const char* function = __builtin_FUNCTION()) {
    if (p) return false;
    Missed(what, file, line, function);
    return true;
}
}  // namespace Log

}  // namespace offramp
