/*
 * Fills a fixed score table and manages the player's stored name and number. The two components
 * work independently: LevelRace.Awake finds its container and template by child name and clones
 * one row per entry, while InputControllerForLeaderBoard.Start makes sure a name and number exist,
 * shows them and binds the submit button. SubmitName then checks the typed text with Utf16Length
 * before it replaces the stored name.
 */
#include "game/menu/leaderboard.h"

#include <string>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game {

namespace {

constexpr const char* kUserNameKey = "UserName";
constexpr const char* kUserNumKey = "UserNum";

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
}

void LevelRace::Awake() {
    Transform* container = transform()->Find("highEntryContainer");
    Transform* rowTemplate = transform()->Find("highEntryTemplate");
    entryContainer = container ? container->gameObject() : nullptr;
    entryTemplate = rowTemplate ? rowTemplate->gameObject() : nullptr;
    // The rows need both objects: CreateHighscoreEntryTransform uses the container without
    // checking it, so Awake must return before the loop when either is missing.
    if (!container || !rowTemplate) {
        Log::Error("Entry container or template not found! Check your hierarchy.");
        return;
    }
    // The template serves as a pattern and is hidden so that it does not show up as an extra row;
    // each copy is switched on once it is placed.
    rowTemplate->gameObject()->SetActive(false);

    highscoreEntryList = {
        {54321, "ABC"}, {5432, "AAC"}, {543, "ACC"}, {54, "ABB"}, {5, "ABB"},
    };
    // Rows appear in list order and nothing sorts them, so the entries have to be listed from the
    // highest score down for the ranks to be right.
    for (const HighscoreEntry& entry : highscoreEntryList) CreateHighscoreEntryTransform(entry);
}

void LevelRace::CreateHighscoreEntryTransform(const HighscoreEntry& entry) {
    GameObject* container = entryContainer.get();
    GameObject* row = Instantiate(entryTemplate.get(), container->transform());
    if (!row) return;
    // The count of rows made so far gives both the position and the rank. With a templateHeight of
    // 100, the third row has made = 2, sits at y = -200 and reads "3rd". A failed copy is not
    // counted, so it leaves no gap.
    int made = int(highEntryTransformList.size());
    if (UIRect* rect = row->GetComponent<UIRect>())
        rect->anchoredPosition = {0, -templateHeight * made};
    row->SetActive(true);
    SetChildText(row, "posText", RankText(made + 1));
    SetChildText(row, "nameText", entry.name);
    SetChildText(row, "scoreText", std::to_string(entry.score));
    highEntryTransformList.push_back(row);
}

std::string LevelRace::RankText(int rank) {
    switch (rank) {
        case 1:
            return "1st";
        case 2:
            return "2nd";
        case 3:
            return "3rd";
        default:
            return std::to_string(rank) + "TH";
    }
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
        // The upper bound of Range is exclusive, so the list size fits as it is, and the player
        // number below adds 1 to make its maximum reachable. The check for an empty list keeps
        // randName from being indexed when it has no entries.
        int pick = Random::Global().Range(0, int(randName.size()));
        prefs.SetString(kUserNameKey, randName[size_t(pick)]);
    }
    if (!prefs.HasKey(kUserNumKey))
        prefs.SetInt(kUserNumKey, Random::Global().Range(0, kMaxPlayerNumber + 1));
    if (Text* label = playerName.get()) label->text = prefs.GetString(kUserNameKey, "");
    if (Text* label = playerNum.get()) label->text = std::to_string(prefs.GetInt(kUserNumKey, 0));
    // The button finds its handler by name, so this string must match the action registered in
    // Reflect.
    if (Button* submit = submitBtn.get()) submit->BindAction(this, "SubmitName");
}

void InputControllerForLeaderBoard::SubmitName() {
    InputField* field = input.get();
    if (!field) {
        Log::Warning(
            "InputControllerForLeaderBoard.SubmitName: no input field is set; nothing to submit");
        return;
    }
    // The length is measured in UTF-16 units, not bytes, so ten accented letters of two bytes each
    // still fit the limit of 10.
    int length = Utf16Length(field->text);
    if (length < 1 || length > kMaxNameLength) {
        field->text = "Error";
        return;
    }
    PrefStore& prefs = PrefStore::Current();
    prefs.SetString(kUserNameKey, field->text);
    // The label is read back from the store, so it shows the name as it was saved. The field is
    // cleared last, because its text is what gets stored.
    if (Text* label = playerName.get()) label->text = prefs.GetString(kUserNameKey, "");
    field->text.clear();
}

// Walks the text one character at a time, taking the expected length from the lead byte and
// checking the bytes that follow. Each pass moves on by at least one byte, so damaged text cannot
// stall the loop.
int InputControllerForLeaderBoard::Utf16Length(const std::string& text) {
    int units = 0;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // extra is the number of continuation bytes the lead byte announces. It stays 0 for ASCII
        // and also for a stray continuation byte such as 0x80, which the test on lead then
        // rejects.
        size_t extra = 0;
        if (lead >= 0xC0 && lead < 0xE0)
            extra = 1;
        else if (lead >= 0xE0 && lead < 0xF0)
            extra = 2;
        else if (lead >= 0xF0 && lead < 0xF8)
            extra = 3;
        bool valid = lead < 0x80 || extra > 0;
        // The bounds test comes before the read, so a character cut off at the end of the text is
        // invalid rather than read past it. The bytes E2 82 alone count as two units, one for each
        // byte.
        for (size_t k = 1; valid && k <= extra; ++k)
            valid = i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!valid) {
            ++units;
            ++i;
            continue;
        }
        // Four-byte characters lie beyond U+FFFF and need a surrogate pair in UTF-16. F0 9F 98 80
        // adds 2 units and skips 4 bytes; C3 A9 adds 1 and skips 2.
        units += extra == 3 ? 2 : 1;
        i += extra + 1;
    }
    return units;
}

}  // namespace offramp::game
