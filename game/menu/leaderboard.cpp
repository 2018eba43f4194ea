// The leaderboard screen (leaderboard.h): its sample rows, the player's own row by stored name and
// score, and the name field.
#include "game/menu/leaderboard.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

constexpr const char* kUserNameKey = "UserName";
constexpr const char* kUserNumKey = "UserNum";
constexpr const char* kPlayerScoreKey = "_PlayerScore";
// The player's row stands out from the samples: a warm tint over the dark card.
constexpr Color kPlayerRowTint{1.0f, 0.78f, 0.25f, 1};

// A row without the named child, or whose child has no Text, is passed over, so a template may
// leave out a column.
void SetChildText(GameObject* row, const char* child, const std::string& text) {
    Transform* t = row->transform()->Find(child);
    if (!t) return;
    if (Text* label = t->gameObject()->GetComponent<Text>()) label->text = text;
}

}  // namespace

void LevelRace::Reflect(ClassBuilder<LevelRace>& c) {
    c.Field("entryContainer", &LevelRace::entryContainer);
    c.Field("entryTemplate", &LevelRace::entryTemplate);
    c.Field("templateHeight", &LevelRace::templateHeight);
    c.Field("highEntryTransformList", &LevelRace::highEntryTransformList);
    c.Field("highscoreEntryList", &LevelRace::highscoreEntryList);
    c.Field("playerEntry", &LevelRace::playerEntry);
    c.Field("playerRank", &LevelRace::playerRank);
    c.Field("playerRow", &LevelRace::playerRow);
}

void LevelRace::Awake() {
    Transform* container = transform()->Find("highEntryContainer");
    Transform* rowTemplate = transform()->Find("highEntryTemplate");
    entryContainer = container ? container->gameObject() : nullptr;
    entryTemplate = rowTemplate ? rowTemplate->gameObject() : nullptr;
    if (!container || !rowTemplate) {
        Log::Error("Entry container or template not found! Check your hierarchy.");
        return;
    }
    rowTemplate->gameObject()->SetActive(false);

    highscoreEntryList = {
        {54321, "ABC"}, {5432, "AAC"}, {543, "ACC"}, {54, "ABB"}, {5, "ABB"},
    };
    PrefStore& prefs = PrefStore::Current();
    playerEntry = {prefs.GetInt(kPlayerScoreKey, 0), prefs.GetString(kUserNameKey, "")};
    // The samples are in score order; the player goes above the first one they reach, so a tie
    // ranks the player first.
    bool placed = false;
    for (const HighscoreEntry& entry : highscoreEntryList) {
        if (!placed && playerEntry.score >= entry.score) {
            playerRow = CreateHighscoreEntryTransform(playerEntry);
            placed = true;
        }
        CreateHighscoreEntryTransform(entry);
    }
    if (!placed) playerRow = CreateHighscoreEntryTransform(playerEntry);
    for (size_t i = 0; i < highEntryTransformList.size(); ++i)
        if (highEntryTransformList[i] == playerRow) playerRank = int(i) + 1;
    if (GameObject* row = playerRow.get())
        if (Image* card = row->GetComponent<Image>()) card->color = kPlayerRowTint;
}

void LevelRace::ShowPlayerName(const std::string& name) {
    playerEntry.name = name;
    if (GameObject* row = playerRow.get()) SetChildText(row, "nameText", name);
}

GameObject* LevelRace::CreateHighscoreEntryTransform(const HighscoreEntry& entry) {
    GameObject* container = entryContainer.get();
    GameObject* row = Instantiate(entryTemplate.get(), container->transform());
    if (!row) return nullptr;
    int made = int(highEntryTransformList.size());
    if (UIRect* rect = row->GetComponent<UIRect>())
        rect->anchoredPosition = {0, -templateHeight * made};
    row->SetActive(true);
    SetChildText(row, "posText", RankText(made + 1));
    SetChildText(row, "nameText", entry.name);
    SetChildText(row, "scoreText", std::to_string(entry.score));
    highEntryTransformList.push_back(row);
    return row;
}

std::string LevelRace::RankText(int rank) {
    // One style for every rank (the table's first three had been "1st", "2nd", "3rd" and the
    // rest "4TH", "5TH"): 11th to 13th take "th" whatever their last digit.
    const int lastTwo = rank % 100, last = rank % 10;
    const char* suffix = "th";
    if (lastTwo < 11 || lastTwo > 13) {
        if (last == 1)
            suffix = "st";
        else if (last == 2)
            suffix = "nd";
        else if (last == 3)
            suffix = "rd";
    }
    return std::to_string(rank) + suffix;
}

void InputControllerForLeaderBoard::Reflect(ClassBuilder<InputControllerForLeaderBoard>& c) {
    c.Field("submitBtn", &InputControllerForLeaderBoard::submitBtn);
    c.Field("input", &InputControllerForLeaderBoard::input);
    c.Field("playerName", &InputControllerForLeaderBoard::playerName);
    c.Field("playerNum", &InputControllerForLeaderBoard::playerNum);
    c.Field("randName", &InputControllerForLeaderBoard::randName);
    c.Action("SubmitName", &InputControllerForLeaderBoard::SubmitName);
}

void InputControllerForLeaderBoard::Start() {
    PrefStore& prefs = PrefStore::Current();
    // A player without a name yet gets a random one and a number; a stored name (one the
    // player submitted) and number last.
    if (!prefs.HasKey(kUserNameKey) && !randName.empty()) {
        int pick = Random::Global().Range(0, int(randName.size()));
        prefs.SetString(kUserNameKey, randName[size_t(pick)]);
    }
    if (!prefs.HasKey(kUserNumKey))
        prefs.SetInt(kUserNumKey, Random::Global().Range(0, kMaxPlayerNumber + 1));
    if (Text* label = playerName.get()) label->text = prefs.GetString(kUserNameKey, "");
    if (Text* label = playerNum.get()) label->text = std::to_string(prefs.GetInt(kUserNumKey, 0));
    if (LevelRace* race = GetComponent<LevelRace>())
        race->ShowPlayerName(prefs.GetString(kUserNameKey, ""));
    if (Button* submit = submitBtn.get()) submit->BindAction(this, "SubmitName");
    // Enter on a keyboard (a phone's "Done") submits as the OK button does; the field takes no
    // more than a name may hold, so typing stops at the limit instead of ending in "Error".
    if (InputField* field = input.get()) {
        field->characterLimit = kMaxNameLength;
        Ref<InputControllerForLeaderBoard> self(this);
        field->onSubmit = [self](const std::string&) {
            if (self) self->SubmitName();
        };
    }
}

void InputControllerForLeaderBoard::SubmitName() {
    InputField* field = input.get();
    if (!field) {
        Log::Warning(
            "InputControllerForLeaderBoard.SubmitName: no input field is set; nothing to submit");
        return;
    }
    int length = Utf16Length(field->text);
    if (length < 1 || length > kMaxNameLength) {
        field->text = "Error";
        return;
    }
    PrefStore& prefs = PrefStore::Current();
    prefs.SetString(kUserNameKey, field->text);
    if (Text* label = playerName.get()) label->text = prefs.GetString(kUserNameKey, "");
    if (LevelRace* race = GetComponent<LevelRace>())
        race->ShowPlayerName(prefs.GetString(kUserNameKey, ""));
    field->text.clear();
}

}  // namespace offramp::game
