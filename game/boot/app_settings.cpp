#include "game/boot/app_settings.h"

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/paths.h"

namespace offramp::game {

namespace {

using nlohmann::json;

// Copies `section.key` into `out` when it is a string; otherwise records why not.
void ReadText(const json& root, const char* section, const char* key, std::string& out,
              const std::string& source, std::vector<std::string>& problems) {
    const std::string where = std::string(section) + "." + key;
    auto s = root.find(section);
    if (s == root.end() || !s->is_object()) {
        problems.push_back(source + ": section \"" + section + "\" is missing, so \"" + where +
                           "\" is not set; add it as an object");
        return;
    }
    auto v = s->find(key);
    if (v == s->end()) {
        problems.push_back(source + ": \"" + where + "\" is missing; add it as a text");
        return;
    }
    if (!v->is_string()) {
        problems.push_back(source + ": \"" + where + "\" must be a text, not " +
                           std::string(v->type_name()));
        return;
    }
    out = v->get<std::string>();
    if (out.empty()) problems.push_back(source + ": \"" + where + "\" is empty");
}

// Attribution tokens are six lower-case letters and digits; anything else would be refused by
// the attribution service much later and far from its cause, so it is refused here.
void ReadToken(const json& root, const char* key, std::string& out, const std::string& source,
               std::vector<std::string>& problems) {
    std::string value;
    ReadText(root, "attribution", key, value, source, problems);
    if (value.empty()) return;
    bool ok = value.size() == 6;
    for (char c : value) ok = ok && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'));
    if (!ok) {
        problems.push_back(source + ": \"attribution." + std::string(key) +
                           "\" must be six lower-case letters and digits");
        return;
    }
    out = value;
}

std::unique_ptr<AppSettings>& Cached() {
    static std::unique_ptr<AppSettings> settings;
    return settings;
}

}  // namespace

AppSettings ParseAppSettings(const std::string& text, const std::string& source) {
    AppSettings s;
    json root = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded() || !root.is_object()) {
        s.problems.push_back(source + " is not a JSON object; fix its syntax");
        return s;
    }
    auto& p = s.problems;
    ReadText(root, "ads", "sdkKey", s.ads.sdkKey, source, p);
    ReadText(root, "ads", "interstitialAdUnitId", s.ads.interstitialAdUnitId, source, p);
    ReadText(root, "ads", "rewardedAdUnitId", s.ads.rewardedAdUnitId, source, p);
    ReadText(root, "ads", "bannerAdUnitId", s.ads.bannerAdUnitId, source, p);
    ReadText(root, "ads", "mrecAdUnitId", s.ads.mrecAdUnitId, source, p);
    ReadToken(root, "tutorialCompletedToken", s.attribution.tutorialCompleted, source, p);
    ReadToken(root, "levelCompletedToken", s.attribution.levelCompleted, source, p);
    ReadToken(root, "rewardedAdToken", s.attribution.rewardedAdPaidOut, source, p);
    ReadText(root, "links", "privacyPolicy", s.links.privacyPolicy, source, p);
    ReadText(root, "links", "terms", s.links.terms, source, p);
    return s;
}

AppSettings LoadAppSettings(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        AppSettings s;
        s.problems.push_back("cannot read the settings file " + path +
                             "; the ad units, attribution tokens and links stay unset");
        return s;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseAppSettings(text.str(), path);
}

const AppSettings& GameSettings() {
    auto& cached = Cached();
    if (!cached) {
        cached = std::make_unique<AppSettings>(LoadAppSettings(ContentPaths::SettingsFile()));
        for (const std::string& problem : cached->problems) Log::Error("Settings: " + problem);
    }
    return *cached;
}

void ReloadGameSettings() {
    Cached().reset();
}

std::string MaskedForLog(const std::string& value) {
    if (value.size() <= 4) return std::string(value.size(), '*');
    return value.substr(0, 4) + "...";
}

}  // namespace offramp::game
