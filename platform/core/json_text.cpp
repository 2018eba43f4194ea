// Strict, bounded reading of outside JSON (see json_text.h).
//
// The check is a SAX pass over the text that builds nothing: it stops at the first problem,
// so a list of a million entries or an object of a million keys costs one pass and no memory.
// Only text that passes is parsed again into a document.
#include "platform/core/json_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <vector>

namespace offramp {

namespace {

using nlohmann::json;

// One JSON Pointer step: "~" and "/" escaped as the pointer syntax asks.
std::string PointerStep(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// Keeps a message to one printable line: the parser quotes what it read, which may be any byte.
std::string Printable(std::string_view text) {
    std::string out;
    for (char c : text) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

class Checker : public nlohmann::json_sax<json> {
   public:
    Checker(const JsonLimits& limits, JsonTextProblem& problem)
        : limits_(limits), problem_(problem) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t v) override {
        if (!Value()) return false;
        if (v > number_unsigned_t(INT64_MAX))
            return Fail(Pointer(stack_.size()),
                        "number " + std::to_string(v) + " is out of range (too large)");
        return true;
    }
    bool number_float(number_float_t, const string_t& text) override {
        if (!Value()) return false;
        // An integer too long for 64 bits is read as a float; written without '.' or an
        // exponent it was meant as a whole number, and a whole number it cannot be.
        if (text.find_first_of(".eE") == string_t::npos)
            return Fail(Pointer(stack_.size()),
                        "number " + Printable(text.substr(0, 40)) + " is out of range");
        return true;
    }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }

    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& k) override {
        Frame& f = stack_.back();
        if (++f.count > limits_.maxObjectMembers)
            return Fail(Pointer(stack_.size() - 1),
                        "has more than " + std::to_string(limits_.maxObjectMembers) + " fields");
        f.step = PointerStep(k);
        if (!f.keys.insert(k).second)
            return Fail(Pointer(stack_.size()),
                        "appears twice in one object; give each field once");
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }

    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& ex) override {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: syntax error ..."
        std::string what = ex.what();
        const std::string marker = "parse error ";
        size_t at = what.find(marker);
        std::string detail = at == std::string::npos ? what : what.substr(at + marker.size());
        if (detail.rfind("at ", 0) != 0) detail = ": " + detail;
        return Fail("", "not valid JSON " + Printable(detail));
    }

   private:
    struct Frame {
        bool object = false;
        size_t count = 0;            // members or entries so far
        std::string step;            // the pointer step of the current member or entry
        std::set<std::string> keys;  // an object's keys so far
    };

    // A value (scalar or container) begins in the innermost container.
    bool Value() {
        if (stack_.empty() || stack_.back().object) return true;
        Frame& f = stack_.back();
        if (++f.count > limits_.maxListEntries)
            return Fail(Pointer(stack_.size() - 1),
                        "holds more than " + std::to_string(limits_.maxListEntries) + " entries");
        f.step = std::to_string(f.count - 1);
        return true;
    }
    bool Open(bool object) {
        if (!Value()) return false;
        if (int(stack_.size()) >= limits_.maxDepth)
            return Fail(
                "", "JSON is nested deeper than " + std::to_string(limits_.maxDepth) + " levels");
        stack_.push_back({});
        stack_.back().object = object;
        return true;
    }
    bool Close() {
        stack_.pop_back();
        return true;
    }
    // The pointer made of the first `depth` frames' current steps.
    std::string Pointer(size_t depth) const {
        std::string out;
        for (size_t i = 0; i < depth && i < stack_.size(); ++i) out += "/" + stack_[i].step;
        return out;
    }
    bool Fail(std::string pointer, std::string reason) {
        problem_ = {std::move(pointer), std::move(reason)};
        return false;
    }

    const JsonLimits& limits_;
    JsonTextProblem& problem_;
    std::vector<Frame> stack_;
};

}  // namespace

bool ParseJsonText(std::string_view text, const JsonLimits& limits, json& out,
                   JsonTextProblem& problem) {
    if (text.size() > limits.maxBytes) {
        problem = {"", "file is " + std::to_string(text.size()) + " bytes; at most " +
                           std::to_string(limits.maxBytes) + " are read"};
        return false;
    }
    Checker checker(limits, problem);
    if (!json::sax_parse(text.begin(), text.end(), &checker)) return false;
    out = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (out.is_discarded()) {
        // The check accepted what the parser refuses: never expected, but never a crash either.
        problem = {"", "not valid JSON"};
        return false;
    }
    return true;
}

bool ReadLimitedFile(const std::string& path, size_t maxBytes, std::string& out,
                     std::string& error) {
    out.clear();
    // Non-blocking, so opening a FIFO returns at once instead of waiting for a writer.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "is a folder, not a file"
                                    : "is not a regular file (a FIFO, a device or a socket)";
        ::close(fd);
        return false;
    }
    if (size_t(st.st_size) > maxBytes) {
        error = "file is " + std::to_string(st.st_size) + " bytes; at most " +
                std::to_string(maxBytes) + " are read";
        ::close(fd);
        return false;
    }
    char buffer[16384];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = std::string("cannot be read: ") + std::strerror(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        out.append(buffer, size_t(got));
        // The file grew after the size check: what is past the limit is not read.
        if (out.size() > maxBytes) {
            error = "file is more than " + std::to_string(maxBytes) + " bytes; at most " +
                    std::to_string(maxBytes) + " are read";
            ::close(fd);
            out.clear();
            return false;
        }
    }
    ::close(fd);
    return true;
}

}  // namespace offramp
