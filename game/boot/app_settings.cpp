// The app settings (app_settings.h): content/settings.json read once and cached, with the built-in
// values where the file or an entry is missing.
#include "game/boot/app_settings.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/core/json_text.h"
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

// The default bounds, those of a level file (1 MiB, 16 levels deep): the settings are a few
// dozen short texts.
JsonLimits SettingsJsonLimits() {
    return JsonLimits{};
}

struct CachedSettings {
    std::string path;
    std::unique_ptr<AppSettings> settings;
};
CachedSettings& Cached() {
    static CachedSettings cached;
    return cached;
}

}  // namespace

AppSettings ParseAppSettings(const std::string& text, const std::string& source) {
    AppSettings s;
    json root;
    JsonTextProblem problem;
    // The level files' limits and their "file: field: reason" form.
    if (!ParseJsonText(text, SettingsJsonLimits(), root, problem)) {
        s.problems.push_back(source + ": " +
                             (problem.pointer.empty() ? "" : problem.pointer + ": ") +
                             problem.reason +
                             "; the ad units, attribution tokens and links stay "
                             "unset");
        return s;
    }
    if (!root.is_object()) {
        s.problems.push_back(source +
                             ": must be a JSON object of sections (ads, attribution, "
                             "links)");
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
    ReadText(root, "links", "game", s.links.game, source, p);
    return s;
}

AppSettings LoadAppSettings(const std::string& path) {
    std::string text, error;
    // A regular file of bounded size only: a FIFO would hang the start and /dev/zero would
    // grow without end.
    if (!ReadLimitedFile(path, SettingsJsonLimits().maxBytes, text, error)) {
        AppSettings s;
        s.problems.push_back(path + ": " + error +
                             "; the ad units, attribution tokens and links stay unset");
        return s;
    }
    return ParseAppSettings(text, path);
}

const AppSettings& GameSettings() {
    CachedSettings& cached = Cached();
    // Read again when the content folder was pointed elsewhere (--content).
    const std::string path = ContentPaths::SettingsFile();
    if (!cached.settings || cached.path != path) {
        cached.settings = std::make_unique<AppSettings>(LoadAppSettings(path));
        cached.path = path;
        for (const std::string& problem : cached.settings->problems)
            Log::Error("Settings: " + problem);
    }
    return *cached.settings;
}

void ReloadGameSettings() {
    Cached().settings.reset();
}

std::string MaskedForLog(const std::string& value) {
    if (value.size() <= 4) return std::string(value.size(), '*');
    return value.substr(0, 4) + "...";
}

}  // namespace offramp::game
