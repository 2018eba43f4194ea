// The app's own settings: what the services are configured with (the ad SDK's key and ad units,
// the attribution event tokens, the web links), read from content/settings.json.
//
// These values change per build and per account, so they live in data, not in code. The file is
// read once, on first use, and cached for the app run. A missing or damaged file, or a missing
// entry, is reported once in the log with the file and the key to fix; the affected value stays
// empty and the service that needs it refuses it visibly (an ad load without a unit fails, an
// attribution event without a token is refused), so nothing pretends to work.
//
// Other sections of the file (level keys, say) are left to their own readers; this one ignores
// what it does not know.
#pragma once

#include <string>
#include <vector>

namespace offramp::game {

struct AdSettings {
    std::string sdkKey;  // account key of the ad-mediation SDK; never logged
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string bannerAdUnitId;  // a placeholder: the banner is never set up
    std::string mrecAdUnitId;    // a placeholder: the medium rectangle is never set up
};

struct AttributionTokens {
    std::string tutorialCompleted;
    std::string levelCompleted;
    std::string rewardedAdPaidOut;
};

struct LinkSettings {
    std::string privacyPolicy;
    std::string terms;
    std::string game;  // where the game is played: the link a shared text carries
};

struct AppSettings {
    AdSettings ads;
    AttributionTokens attribution;
    LinkSettings links;
    // Every problem found while reading, in file order; empty when the file was complete.
    std::vector<std::string> problems;
};

// Reads settings from JSON text; `source` names the text in problem reports (a file path).
AppSettings ParseAppSettings(const std::string& text, const std::string& source);
// Reads the settings file at `path`; a file that cannot be read is one problem.
AppSettings LoadAppSettings(const std::string& path);

// The app's settings from ContentPaths::SettingsFile(), read on first use; problems are logged
// as errors at that moment.
const AppSettings& GameSettings();
// Forgets the cached settings so the next GameSettings() reads the file again (tests, and tools
// that point the content folder elsewhere).
void ReloadGameSettings();

// Shortens a key or id for a log line: the first four characters and "...", so a line can
// tell which unit it means without writing the whole value out.
std::string MaskedForLog(const std::string& value);

}  // namespace offramp::game
