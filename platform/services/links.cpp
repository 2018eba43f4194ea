// Opening links (links.h): only http and https addresses reach the browser.
#include "platform/services/links.h"

#include "platform/core/log.h"

namespace offramp {

namespace {

// Lowers only `text`, so `prefix` must already be in lower case; a capital there could never
// match.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The address as it may appear in a log line: control bytes shown as '?', long ones cut.
std::string Printable(std::string_view url) {
    constexpr size_t kMax = 200;
    std::string out;
    for (size_t i = 0; i < url.size() && i < kMax; ++i) {
        const unsigned char c = static_cast<unsigned char>(url[i]);
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (url.size() > kMax) out += "...";
    return out;
}

}  // namespace

bool IsOpenableUrl(std::string_view url, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    if (url.empty()) return refuse("the address is empty");
    for (char ch : url) {
        // Unsigned, because UTF-8 bytes from 0x80 up would be negative in a signed char and count
        // as control characters.
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) {
            return refuse("the address contains a space or a control character");
        }
    }
    size_t rest = 0;
    if (StartsWithIgnoreCase(url, "https://")) {
        rest = 8;
    } else if (StartsWithIgnoreCase(url, "http://")) {
        rest = 7;
    } else {
        return refuse("only http:// and https:// addresses are opened");
    }
    // Authority runs to the first '/', '?' or '#'; the host is what follows any "user@" and
    // precedes any ":port" (an IPv6 host sits in brackets).
    std::string_view authority = url.substr(rest);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (!host.empty() && host.front() == '[') {
        const size_t close = host.find(']');
        // "[::1]:80" closes at index 4 and gives "::1"; an unclosed bracket gives an empty host,
        // refused below.
        host = close == std::string_view::npos ? std::string_view() : host.substr(1, close - 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) return refuse("the address has no host");
    return true;
}

bool LinkOpener::Open(const std::string& url) {
    std::string why;
    if (!IsOpenableUrl(url, &why)) {
        Log::Warning("Link opener: not opening \"" + Printable(url) + "\": " + why +
                     ". Check the link in the app settings.");
        return false;
    }
    return Launch(url);
}

bool RecordingLinkOpener::Launch(const std::string& url) {
    opened_.push_back(url);
    return true;
}

}  // namespace offramp
