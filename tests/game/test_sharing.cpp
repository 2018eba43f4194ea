// Share codes and shared boards: every table level survives a code, bad codes are refused with
// a line a player can read, and the "Made" list keeps its bound and the player's best.
#include <gtest/gtest.h>

#include "game/level/level_table.h"
#include "game/level/share_code.h"
#include "game/levelgen/generator.h"
#include "game/sharing/shared_board.h"
#include "platform/prefs/prefs.h"

using namespace offramp;
using namespace offramp::game;
using namespace offramp::game::level;
using nlohmann::json;

namespace {

// A small board a player could make: a crossroads with three cars, cleared in 3, allowing 5.
const char* const kFixture = R"({
  "format": 1, "name": "fixture",
  "board": { "width": 5, "height": 5, "roads": [
    "..#..", "..#..", "#####", "..#..", "..#.." ] },
  "moves": 5, "minimumMoves": 3,
  "cars": [
    { "id": "a", "cell": [0, 2], "heading": "east", "route": "straight" },
    { "id": "b", "cell": [2, 0], "heading": "north", "route": "left" },
    { "id": "c", "cell": [4, 2], "heading": "west", "route": "right" }
  ]
})";

LevelFile Parse(const std::string& text) {
    LevelReadResult r = ParseLevel(text, "fixture");
    EXPECT_TRUE(r.level) << (r.problems.empty() ? "" : r.problems.front().Text());
    return r.level ? *r.level : LevelFile{};
}

std::string Code(const LevelFile& f, const std::string& maker = "Ada") {
    std::string error;
    std::optional<std::string> code = EncodeShareCode(f, maker, error);
    EXPECT_TRUE(code) << error;
    return code.value_or("");
}

// The bytes of a code and back, for forging codes the encoder would never write.
std::vector<uint8_t> Bytes(const std::string& code) {
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int have = 0;
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    for (char c : code) {
        acc = (acc << 6) | uint32_t(alphabet.find(c));
        have += 6;
        if (have >= 8) {
            have -= 8;
            out.push_back(uint8_t(acc >> have));
        }
    }
    return out;
}
// `bytes` (with their old check) sealed with a new one.
std::string Resealed(std::vector<uint8_t> bytes) {
    bytes.resize(bytes.size() - 4);
    return SealShareBytes(std::string(bytes.begin(), bytes.end()));
}

}  // namespace

// Every table level, hazards and all, reads back from its code as the same board: roads, counts,
// cars in order with their cells, headings, kinds, lengths, routes and turns, and every hazard
// field with its value; the solver finds the same minimum. Each code stays under 200 characters.
TEST(ShareCode, EveryTableLevelRoundTripsThroughACodeUnderTwoHundredCharacters) {
    std::vector<std::string> files;
    std::string error;
    ASSERT_TRUE(ListLevelFiles(OFFRAMP_CONTENT_DIR "/levels", files, error)) << error;
    ASSERT_FALSE(files.empty());
    size_t longest = 0;
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        LevelLoadResult original = LoadLevelFile(path);
        ASSERT_TRUE(original.level);
        const LevelFile& a = original.level->file;
        const std::string code = Code(a, "Zoë 10 chr");
        longest = std::max(longest, code.size());
        EXPECT_LT(code.size(), 200u);
        std::optional<SharedCode> read = DecodeShareCode(code, error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->maker, "Zoë 10 chr");
        LevelLoadResult again = PlanLevel(levelgen::WriteLevelJson(read->level, nullptr), "again");
        ASSERT_TRUE(again.level) << again.problems.front().Text();
        const LevelFile& b = again.level->file;
        EXPECT_EQ(b.roads, a.roads);
        EXPECT_EQ(b.moves, a.moves);
        EXPECT_EQ(b.minimumMoves, a.minimumMoves);
        EXPECT_EQ(b.movesForSpecialVehicle, a.movesForSpecialVehicle);
        EXPECT_EQ(b.carCount, a.carCount);
        EXPECT_EQ(b.siren, a.siren);
        EXPECT_EQ(b.introduction, a.introduction);
        ASSERT_EQ(b.cars.size(), a.cars.size());
        for (size_t i = 0; i < a.cars.size(); ++i) {
            EXPECT_EQ(b.cars[i].cell, a.cars[i].cell) << i;
            EXPECT_EQ(b.cars[i].heading, a.cars[i].heading) << i;
            EXPECT_EQ(b.cars[i].kind, a.cars[i].kind) << i;
            EXPECT_EQ(b.cars[i].length, a.cars[i].length) << i;
            EXPECT_EQ(b.cars[i].route, a.cars[i].route) << i;
            EXPECT_EQ(b.cars[i].turnAt, a.cars[i].turnAt) << i;
        }
        const json lists[][2] = {{a.hazards.pedestrians, b.hazards.pedestrians},
                                 {a.hazards.lights, b.hazards.lights},
                                 {a.hazards.signalVolumes, b.hazards.signalVolumes},
                                 {a.hazards.patients, b.hazards.patients},
                                 {a.hazards.hurdles, b.hazards.hurdles},
                                 {a.hazards.coinVolumes, b.hazards.coinVolumes}};
        for (const auto& [was, is] : lists) EXPECT_EQ(json(is), json(was));
        EXPECT_EQ(levelgen::Solve(*again.level).minimumMoves,
                  levelgen::Solve(*original.level).minimumMoves);
    }
    std::printf("longest table code: %zu characters\n", longest);
}

// What a player may paste: a whole link, its fragment, or the bare code, with spaces around.
TEST(ShareCode, LinksFragmentsAndBareCodesGiveTheSameBoard) {
    const std::string code = Code(Parse(kFixture));
    const std::string link = ShareLink("https://offramp.example/play/?fast-boot#old", code);
    EXPECT_EQ(link, "https://offramp.example/play/?fast-boot#b=" + code);
    for (const std::string& pasted : {link, "#b=" + code, "b=" + code, "  " + code + "\n"}) {
        std::string error;
        std::optional<sharing::SharedBoard> b = sharing::ReadSharedBoard(pasted, error);
        ASSERT_TRUE(b) << pasted << ": " << error;
        EXPECT_EQ(b->code, code);
        EXPECT_EQ(b->maker, "Ada");
        EXPECT_EQ(b->minimumMoves, 3);
    }
}

// Damaged, cut short, foreign, forged and unfair codes: each refused with its own line.
TEST(ShareCode, BadCodesAreRefusedWithALineThatSaysWhy) {
    const LevelFile base = Parse(kFixture);
    const std::string good = Code(base);
    std::vector<uint8_t> newer = Bytes(good);
    newer[0] = 2;
    std::vector<uint8_t> trailing = Bytes(good);
    trailing.insert(trailing.end() - 4, {0xFF, 0xFF});

    LevelFile cycle = Parse(R"({"format": 1, "board": {"width": 3, "height": 1, "roads": ["###"]},
      "moves": 9, "cars": [
        {"id": "a", "cell": [0, 0], "heading": "east", "route": "straight"},
        {"id": "b", "cell": [2, 0], "heading": "west", "route": "straight"}]})");
    LevelFile tight = base;
    tight.moves = 4;
    // One row past the largest board a phone shows (7 x 11).
    LevelFile tall = Parse(R"({"format": 1, "board": {"width": 1, "height": 12,
      "roads": ["#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#", "#"]}, "moves": 3,
      "cars": [{"id": "a", "cell": [0, 0], "heading": "north", "route": "straight"}]})");
    LevelFile walker = base;
    walker.hazards.pedestrians = json::array({{{"path", {{0, 0}, {1, 0}}}}});
    LevelFile lying = base;
    lying.minimumMoves = 2;
    LevelFile crowded;
    crowded.width = crowded.height = 32;
    crowded.roads.assign(32, std::string(32, '#'));
    for (int i = 0; i < 201; ++i)
        crowded.cars.push_back({"c",
                                {i % 32, i / 32},
                                Heading::North,
                                1,
                                CarKind::Car,
                                RouteKind::Straight,
                                std::nullopt});
    crowded.moves = 300;

    // The last character's lowest bit: a padding bit when the code's bits end mid-character.
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    const std::string lastBitFlipped =
        good.substr(0, good.size() - 1) + alphabet[alphabet.find(good.back()) ^ 1u];
    const std::string damaged =
        good.substr(0, 10) + (good[10] == 'A' ? 'B' : 'A') + good.substr(11);
    const struct {
        std::string code, says;
    } cases[] = {
        {"", "There is no code"},
        {"not a code!", "not a board code"},
        {good.substr(0, good.size() - 3), "damaged or cut short"},
        {good.substr(0, 4), "cut short"},
        {damaged, "damaged or cut short"},
        {good + "A", "damaged or cut short"},
        {lastBitFlipped, "damaged or cut short"},
        {Resealed(newer), "newer version"},
        {Resealed(trailing), "more than a board"},
        {std::string(5000, 'A'), "far too long"},
        {Code(crowded), "more cars than a board holds"},
        {Code(cycle), "cannot be cleared: car01, car02 block each other"},
        {Code(tight), "allows 4 moves; it needs 5"},
        {Code(tall), "This board is 1 x 12 cells; a phone shows at most 7 x 11."},
        {Code(walker), "pedestrians"},
        {Code(lying), "/minimumMoves"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(sharing::ReadSharedBoard(c.code, error)) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << "got: " << error;
    }
}

// The encoder refuses what its format cannot carry exactly, rather than sharing another board.
TEST(ShareCode, ValuesTheFormatCannotCarryHaveNoCode) {
    LevelFile f = Parse(kFixture);
    std::string error;
    f.hazards.coinVolumes = json::array({{{"cell", {2, 2}}, {"colour", "red"}}});
    EXPECT_FALSE(EncodeShareCode(f, "Ada", error));
    EXPECT_NE(error.find("/hazards/coinVolumes/0/colour"), std::string::npos) << error;
    f.hazards.coinVolumes = json::array();
    f.hazards.pedestrians = json::array({{{"path", {{0.33, 0}}}}});
    EXPECT_FALSE(EncodeShareCode(f, "Ada", error));
    EXPECT_NE(error.find("0.05"), std::string::npos) << error;
    f.hazards.pedestrians = json::array();
    EXPECT_FALSE(EncodeShareCode(f, "tab\there", error));
}

class MadeList : public ::testing::Test {
   protected:
    void SetUp() override { PrefStore::SetCurrent(&store); }
    void TearDown() override { PrefStore::SetCurrent(nullptr); }
    sharing::SharedBoard Board(int moves) {
        LevelFile f = Parse(kFixture);
        f.moves = moves;
        std::string error;
        std::optional<sharing::SharedBoard> b = sharing::ReadSharedBoard(Code(f), error);
        EXPECT_TRUE(b) << error;
        return *b;
    }
    PrefStore store{std::make_unique<MemoryPrefStorage>()};
};

// The list holds the newest twenty boards opened, newest first, in twenty keys; a board opened
// again moves to the front with its best kept, and a pass keeps the fewer moves and more stars.
TEST_F(MadeList, KeepsTheNewestTwentyWithTheBestOfEach) {
    for (int moves = 5; moves < 30; ++moves) sharing::RecordOpened(Board(moves));
    std::vector<sharing::MadeEntry> list = sharing::MadeList();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front().code, Board(29).code);
    EXPECT_EQ(list.back().code, Board(10).code);
    EXPECT_FALSE(store.HasKey("Made_21"));

    sharing::RecordPassed(Board(12).code, 5, 2);
    sharing::RecordPassed(Board(12).code, 4, 1);
    sharing::RecordPassed(Board(12).code, 6, 3);
    sharing::RecordOpened(Board(12));
    list = sharing::MadeList();
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list.front().code, Board(12).code);
    EXPECT_EQ(list.front().bestMoves, 4);
    EXPECT_EQ(list.front().bestStars, 3);
    EXPECT_EQ(list.front().maker, "Ada");
}

// A damaged slot is skipped and then reused; the rest of the list stays.
TEST_F(MadeList, ADamagedSlotIsSkippedAndReused) {
    sharing::RecordOpened(Board(5));
    store.SetString("Made_2", "garbage");
    sharing::RecordOpened(Board(6));
    std::vector<sharing::MadeEntry> list = sharing::MadeList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].code, Board(6).code);
    EXPECT_EQ(list[1].code, Board(5).code);
}
