// The menu's leaderboard screen: a table of five sample entries with the player's own row among
// them, and the player's name and number. Nothing here talks to a server.
//
// LevelRace builds one row per entry by copying the row template (the panel's child
// "highEntryTemplate") into the container ("highEntryContainer"), `templateHeight` apart, when
// the panel object is created: the samples and the player ("_PlayerScore", "UserName") ranked by
// score, so the player sees where they stand. InputControllerForLeaderBoard draws a random name
// and number for a player who has none stored, and lets the player submit a name of 1 to 10
// characters (UTF-16 units, as the field counts them) with the OK button or the keyboard's
// Enter ("Done" on a phone); an empty field turns the field's text into "Error".
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/game_object.h"

namespace offramp {
class Button;
class InputField;
class Text;
}  // namespace offramp

namespace offramp::game {

class LevelRace : public Component {
    OFFRAMP_CLASS(LevelRace)
   public:
    // One entry of the table.
    struct HighscoreEntry {
        OFFRAMP_CLASS(HighscoreEntry)
        int score = 0;
        std::string name;
        static void Reflect(ClassBuilder<HighscoreEntry>& c) {
            c.Field("score", &HighscoreEntry::score);
            c.Field("name", &HighscoreEntry::name);
        }
    };

    // Parent of the rows.
    Ref<GameObject> entryContainer;
    // The row template.
    Ref<GameObject> entryTemplate;
    // Vertical distance between rows, in layout units.
    float templateHeight = 100;
    // The rows created, in order.
    std::vector<Ref<GameObject>> highEntryTransformList;
    // The sample entries.
    std::vector<HighscoreEntry> highscoreEntryList;

    // [SECTION] Ours: the player's own row
    // The player's entry (their score and name), its rank and its row in the table.
    HighscoreEntry playerEntry;
    int playerRank = 0;
    Ref<GameObject> playerRow;

    static void Reflect(ClassBuilder<LevelRace>& c);

    // Builds the table.
    void Awake() override;
    // Shows `name` in the player's row (a name drawn or submitted after the table was built).
    void ShowPlayerName(const std::string& name);

    // English ordinals: "1st", "2nd", "3rd", "4th", ... "11th", "12th", "13th", "21st".
    static std::string RankText(int rank);

   private:
    GameObject* CreateHighscoreEntryTransform(const HighscoreEntry& entry);
};

class InputControllerForLeaderBoard : public Component {
    OFFRAMP_CLASS(InputControllerForLeaderBoard)
   public:
    // Submits the typed name.
    Ref<Button> submitBtn;
    // Where the player types a name.
    Ref<InputField> input;
    // The player's name and number.
    Ref<Text> playerName;
    Ref<Text> playerNum;
    // Names to pick from at random.
    std::vector<std::string> randName{"ABC", "BCD", "DEF"};

    // Longest name the player may submit, in UTF-16 units; the field takes no more.
    static constexpr int kMaxNameLength = 10;
    // Player numbers are drawn from 0 to this, inclusive.
    static constexpr int kMaxPlayerNumber = 999;

    static void Reflect(ClassBuilder<InputControllerForLeaderBoard>& c);

    // Draws and stores a random name and number where none is stored, shows the stored ones,
    // wires the submit button and the field's Enter, and caps the field at the name's limit.
    void Start() override;
    // Stores the typed name when it has 1 to 10 characters; otherwise shows "Error" in the field.
    void SubmitName();
};

}  // namespace offramp::game
