// Level files: what is refused and why, the routes each route kind plans, the blocker lists the
// sweep finds, and the table a folder makes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "game/level/level_table.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"

using namespace offramp;
using namespace offramp::game::level;

namespace {

// A 5 x 5 board with a cross of roads through the middle.
std::string Board(const std::string& cars, const std::string& extra = "") {
    // `cars` goes inside the array brackets as it stands, and `extra` lands between two fields, so
    // any text passed there must end with its own comma. Rows are listed from the top of the board
    // down: the first string is y = 4 and the last is y = 0.
    return R"({"format": 1, "board": {"width": 5, "height": 5, "roads":
              ["..#..", "..#..", "#####", "..#..", "..#.."]}, "moves": 4,)" +
           extra + R"("cars": [)" + cars + "]}";
}

// Changes the first match and leaves later ones alone. A `from` that is not found fails the test,
// because the text would otherwise stay valid and the case would no longer hold the fault it is
// meant to show.
std::string Replace(std::string s, const std::string& from, const std::string& to) {
    size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // std::string::replace throws when given npos as a position, so a missing match returns the
    // text unchanged after the failure is recorded.
    if (at != std::string::npos) s.replace(at, from.size(), to);
    return s;
}

// The field must match exactly, while `words` may stand anywhere in the reason, so the tests do
// not depend on the full wording. An empty field matches a problem that concerns the file as a
// whole, such as text that is not JSON.
bool HasProblem(const LevelLoadResult& r, const std::string& field, const std::string& words) {
    for (const LevelProblem& p : r.problems)
        if (p.field == field && p.reason.find(words) != std::string::npos) return true;
    return false;
}

// One problem to a line, for failure messages: when an expected problem is missing, the output
// shows what was reported instead.
std::string Problems(const LevelLoadResult& r) {
    std::string s;
    for (const auto& p : r.problems) s += p.Text() + "\n";
    return s;
}

}  // namespace

TEST(LevelFile, BadFilesAreRefusedWithTheFieldAndTheReason) {
    // A car that plans without trouble on Board(), so the cases built from it fail through the
    // field they add or alter.
    const std::string car =
        R"({"id": "a", "cell": [2, 0], "heading": "north", "route": "straight"})";
    // `field` is the path of the faulty value with list positions counted from 0. When two cars
    // clash, the later one is named: a second car with the id "a" is reported at /cars/1/id. The
    // truck at [2, 4] is refused although that cell is on the board, since a truck reaches beyond
    // its own cell.
    struct Case {
        std::string text, field, words;
    } cases[] = {
        {"{ not json", "", "not valid JSON"},
        {"[1, 2]", "", "must be a JSON object"},
        {R"({"board": {}})", "/format", "missing field"},
        {Replace(Board(car), R"("format": 1)", R"("format": 2)"), "/format",
         "newer than this game"},
        {Board(R"({"cell": [2, 0], "heading": "north", "route": "straight"})"), "/cars/0/id",
         "missing field"},
        {Board(
             R"({"id": "a", "cell": [2, 0], "heading": "north", "kind": "van", "route": "straight"})"),
         "/cars/0/kind", "unknown kind 'van'"},
        {Board(R"({"id": "a", "cell": [2, 0], "heading": "up", "route": "straight"})"),
         "/cars/0/heading", "unknown heading 'up'"},
        {Board(R"({"id": "a", "cell": [2, 0], "heading": "north", "route": "zigzag"})"),
         "/cars/0/route", "unknown route kind"},
        {Board(R"({"id": "a b", "cell": [2, 0], "heading": "north", "route": "straight"})"),
         "/cars/0/id", "letters, digits"},
        {Board(car + "," + car), "/cars/1/id", "used by another car"},
        {Board(car + R"(, {"id": "b", "cell": [2, 0], "heading": "east", "route": "straight"})"),
         "/cars/1/cell", "overlaps car 'a'"},
        {Board(R"({"id": "a", "cell": [0, 0], "heading": "north", "route": "straight"})"),
         "/cars/0/cell", "not road"},
        {Board(
             R"({"id": "t", "cell": [2, 4], "heading": "north", "kind": "truck", "route": "straight"})"),
         "/cars/0/cell", "off the board"},
        // West along the middle, the U-turn comes back east one row up, where there is grass.
        {Board(R"({"id": "a", "cell": [4, 2], "heading": "west", "route": "u-turn right"})"),
         "/cars/0/route", "runs off the road"},
        {Board(
             R"({"id": "a", "cell": [2, 0], "heading": "north", "route": "left", "turnAt": [4, 4]})"),
         "/cars/0/route", "not on the road ahead"},
        {Board(car, R"("carCount": -1,)"), "/carCount", "must be from 0"},
        {Replace(Board(car), R"("moves": 4)", R"("moves": "many")"), "/moves", "whole number"},
        {Replace(Board(car), R"("moves": 4,)", ""), "/moves", "missing field"},
        {Replace(Board(car), R"("..#..", "..#..", "#####")", R"("..#..", "..x..", "#####")"),
         "/board/roads/1", "other than '#'"},
        {Replace(Board(car), R"(, "..#.."])", "]"), "/board/roads", "list of 5 rows"},
        {Board(car, R"("colour": "red",)"), "/colour", "unknown field"},
        {Board(car, R"("hazards": {"pedestrians": [1]},)"), "/hazards/pedestrians/0",
         "must be an object"},
        {Board(
             R"({"id": "amb", "cell": [2, 0], "heading": "north", "kind": "ambulance", "route": "straight"})"),
         "/movesForSpecialVehicle", "missing field"},
    };
    for (const Case& c : cases) {
        LevelLoadResult r = PlanLevel(c.text, "test.json");
        EXPECT_FALSE(r.level) << c.text;
        // The expected problem has to be among those reported but need not be alone, as one text
        // can break several rules at once.
        EXPECT_TRUE(HasProblem(r, c.field, c.words)) << c.text << "\n" << Problems(r);
    }
}

TEST(LevelFile, ARouteThatRunsIntoGrassLeavesNoBoardEdge) {
    // On a road that ends inside the board.
    std::string text = R"({"format": 1, "board": {"width": 3, "height": 4, "roads":
        ["...", ".#.", ".#.", ".#."]}, "moves": 1,
        "cars": [{"id": "a", "cell": [1, 0], "heading": "north", "route": "straight"}]})";
    // The all-grass string comes first and is therefore y = 3. From [1, 0] the car passes [1, 1]
    // and [1, 2] on road, then meets grass at [1, 3], one row short of the edge at y = 4.
    LevelLoadResult r = PlanLevel(text, "dead_end.json");
    ASSERT_FALSE(r.level);
    ASSERT_EQ(r.problems.size(), 1u);
    // Compares the whole text, which fixes the layout "file: field: reason" as well as the cell
    // where the road ends.
    EXPECT_EQ(r.problems[0].Text(),
              "dead_end.json: /cars/0/route: car 'a': route 'straight' runs off the road at cell "
              "[1, 3] and leaves no board edge");
}

TEST(LevelFile, OversizedAndDeeplyNestedFilesAreRefusedBeforeParsing) {
    // 40 opening and 40 closing brackets balance, so this is valid JSON and can be refused for its
    // depth alone, 40 against a limit of 16.
    std::string deep(40, '[');
    deep += std::string(40, ']');
    LevelLoadResult r = PlanLevel(deep, "deep.json");
    EXPECT_FALSE(r.level);
    EXPECT_TRUE(HasProblem(r, "", "nested deeper than 16")) << Problems(r);
    // Brackets inside texts do not count.
    std::string quoted =
        Board(R"({"id": "a", "cell": [2, 0], "heading": "north", "route": "straight"})",
              R"("name": ")" + std::string(40, '[') + R"(",)");
    // The name holds 40 opening brackets that are never closed. A depth count that ignored
    // quotation marks would refuse this level. The second call to PlanLevel runs only if the
    // expectation fails, to print the reasons.
    EXPECT_TRUE(PlanLevel(quoted, "quoted.json").level) << Problems(PlanLevel(quoted, "q"));

    // One byte over the limit. Blanks alone are not valid JSON either, so the check below looks
    // for the size message to show which rule refused the file.
    std::string big(kMaxFileBytes + 1, ' ');
    r = PlanLevel(big, "big.json");
    EXPECT_TRUE(HasProblem(r, "", "a level may be at most")) << Problems(r);
}

TEST(LevelRoutes, EachRouteKindLeavesByItsOwnEdge) {
    // `waypoints` counts the parking place, the turns and the end point: 2 for a straight drive, 3
    // with one turn, 4 for a U-turn. `exit` is the first cell outside the board, so a car driving
    // north off five rows leaves at y = 5, and one driving west leaves at x = -1.
    struct Case {
        const char* car;
        int waypoints;
        Cell exit;
        Heading exitHeading;
    } cases[] = {
        {R"({"id": "s", "cell": [2, 0], "heading": "north", "route": "straight"})",
         2,
         {2, 5},
         Heading::North},
        {R"({"id": "l", "cell": [2, 0], "heading": "north", "route": "left", "turnAt": [2, 2]})",
         3,
         {-1, 2},
         Heading::West},
        {R"({"id": "r", "cell": [2, 0], "heading": "north", "route": "right", "turnAt": [2, 2]})",
         3,
         {5, 2},
         Heading::East},
        {R"({"id": "ul", "cell": [2, 0], "heading": "north", "route": "u-turn left"})",
         4,
         {1, -1},
         Heading::South},
        {R"({"id": "ur", "cell": [2, 0], "heading": "north", "route": "u-turn right"})",
         4,
         {3, -1},
         Heading::South},
    };
    for (const Case& c : cases) {
        // The U-turns need the cell beside the turn: widen the board's roads for them.
        std::string text = R"({"format": 1, "board": {"width": 5, "height": 5, "roads":
            [".###.", ".###.", "#####", ".###.", ".###."]}, "moves": 1, "cars": [)" +
                           std::string(c.car) + "]}";
        LevelLoadResult r = PlanLevel(text, "routes.json");
        // The plan is read through r.level below, so a refused level has to stop the test here.
        ASSERT_TRUE(r.level) << c.car << "\n" << Problems(r);
        const PlannedRoute& route = r.level->routes[0];
        EXPECT_EQ(int(route.waypoints.size()), c.waypoints) << c.car;
        EXPECT_EQ(route.exit, c.exit) << c.car << " exit " << route.exit.x << "," << route.exit.y;
        EXPECT_EQ(route.exitHeading, c.exitHeading) << c.car;
        // Entry 0 is the parking place; the last lies past the exit, so the car drives through
        // its end point.
        EXPECT_EQ(route.waypoints[0], ParkedPosition(r.level->file, r.level->file.cars[0]));
        // For the straight car this is the centre of the cell kRunOutCells further north than {2,
        // 5}.
        EXPECT_EQ(route.waypoints.back(),
                  CellCenter(r.level->file, Step(c.exit, c.exitHeading, kRunOutCells)));
    }
}

TEST(LevelRoutes, BlockersAreTheParkedCarsTheDriveMeets) {
    // a and b face each other on one road; c crosses the junction; e turns right into the
    // junction row beside a's road. Only the two facing cars are in each other's way.
    std::string text = R"({"format": 1, "board": {"width": 5, "height": 5, "roads":
        ["..#..", "..#..", "#####", ".##..", "..#.."]}, "moves": 9, "cars": [
        {"id": "a", "cell": [2, 0], "heading": "north", "route": "straight"},
        {"id": "b", "cell": [2, 3], "heading": "south", "route": "straight"},
        {"id": "c", "cell": [0, 2], "heading": "east", "route": "straight"},
        {"id": "e", "cell": [1, 1], "heading": "north", "route": "right"}
    ]})";
    LevelLoadResult r = PlanLevel(text, "blockers.json");
    ASSERT_TRUE(r.level) << Problems(r);
    // Both the outer list and the numbers in it follow the order of the cars in the file: a is 0,
    // b is 1, c is 2 and e is 3.
    const auto& b = r.level->Blockers();
    // Driving north from [2, 0], a passes [2, 1] and [2, 2] and reaches b at [2, 3].
    EXPECT_EQ(b[0], (std::vector<int>{1}));  // a meets b
    EXPECT_EQ(b[1], (std::vector<int>{0}));  // b drives south into a
    EXPECT_EQ(b[2], (std::vector<int>{}));   // c crosses the junction, nobody there
    // From [1, 1] e goes up to [1, 2] and turns east there. c is parked at [0, 2], on the same row
    // but behind the turn, so it is not met.
    EXPECT_EQ(b[3], (std::vector<int>{}));   // e turns right into the junction row, free
    // Parked cars never touch: no car lists itself and no pair overlaps where they stand.
    for (size_t i = 0; i < b.size(); ++i)
        for (int j : b[i]) EXPECT_NE(size_t(j), i);
}

TEST(LevelTable, EveryJsonEntryKeepsItsIndexAndARefusedOneIsReportedInItsPlace) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(OFFRAMP_TEST_TMP) / "level_file" / "table";
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto write = [&](const char* name, const std::string& text) {
        std::ofstream(dir / name) << text;
    };
    const std::string ok =
        Board(R"({"id": "a", "cell": [2, 0], "heading": "north", "route": "straight"})");
    write("02_last.json", ok);
    write("00_first.json", ok);
    write(
        "01_broken.json",
        Board(
            R"({"id": "a", "cell": [2, 0], "heading": "north", "kind": "van", "route": "straight"})"));
    write("notes.txt", "not a level");
    // Entries named *.json that are no level file at all: each is an entry in its place.
    fs::create_directories(dir / "03_folder.json");
    ASSERT_EQ(::mkfifo((dir / "04_fifo.json").c_str(), 0644), 0);
    fs::create_symlink(dir / "nowhere", dir / "05_broken_link.json");
    write("06_after.json", ok);
    LevelTable table = LoadLevelTable(dir.string());
    ASSERT_EQ(table.levels.size(), 7u);
    EXPECT_EQ(table.PlayableCount(), 3u);
    const char* names[] = {"00_first", "01_broken",      "02_last", "03_folder",
                           "04_fifo",  "05_broken_link", "06_after"};
    const bool playable[] = {true, false, true, false, false, false, true};
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_NE(table.levels[i].file.source.find(names[i]), std::string::npos);
        EXPECT_EQ(table.levels[i].playable, playable[i]);
    }
    ASSERT_EQ(table.problems.size(), 4u);
    EXPECT_NE(table.problems[0].Text().find("01_broken.json: /cars/0/kind: unknown kind 'van'"),
              std::string::npos);
    EXPECT_NE(table.problems[1].Text().find("03_folder.json: is a folder"), std::string::npos);
    EXPECT_NE(table.problems[2].Text().find("04_fifo.json: is not a regular file"),
              std::string::npos);
    EXPECT_NE(table.problems[3].Text().find("05_broken_link.json: cannot be read"),
              std::string::npos);

    LevelTable none = LoadLevelTable((dir / "missing").string());
    EXPECT_TRUE(none.levels.empty());
    EXPECT_FALSE(none.problems.empty());

    // The game's count for the menu's map: the same entries, without a file read (nothing is
    // refused yet), and the same once the table is read.
    const std::string shipped = ContentPaths::LevelsDir();
    MemoryLogSink log;
    Log::AddSink(&log);
    ContentPaths::SetLevelsDir(dir.string());
    ReloadGameLevelTable();
    EXPECT_EQ(GameLevelCount(), 7u);
    auto refusals = [&] {
        return std::count_if(log.lines.begin(), log.lines.end(), [](const LogLine& l) {
            return l.text.find("Level refused") != std::string::npos;
        });
    };
    EXPECT_EQ(refusals(), 0);
    EXPECT_EQ(GameLevelTable().levels.size(), 7u);
    EXPECT_EQ(refusals(), 4);
    EXPECT_EQ(GameLevelCount(), 7u);
    // Read a file at a time (the menu's frames), or the rest at once when a level is wanted
    // first: the same table, its refusals logged once.
    for (const bool finishedByTheLevel : {false, true}) {
        ReloadGameLevelTable();
        log.lines.clear();
        int slices = 1;
        while (!ReadGameLevelTableFor(1e-9) && !(finishedByTheLevel && slices == 3)) ++slices;
        EXPECT_EQ(slices, finishedByTheLevel ? 3 : 8);
        EXPECT_EQ(refusals(), finishedByTheLevel ? 0 : 4);
        ASSERT_EQ(GameLevelTable().levels.size(), 7u);
        EXPECT_FALSE(GameLevelTable().levels[1].playable);
        EXPECT_TRUE(GameLevelTable().levels[6].playable);
        EXPECT_EQ(refusals(), 4);
        EXPECT_TRUE(ReadGameLevelTableFor(0));
    }
    ContentPaths::SetLevelsDir((dir / "missing").string());
    EXPECT_EQ(GameLevelCount(), 0u);
    Log::RemoveSink(&log);
    ContentPaths::SetLevelsDir(shipped);
    ReloadGameLevelTable();
}

TEST(LevelTable, TheShippedLevelsAllLoad) {
    LevelTable table = LoadLevelTable(std::string(OFFRAMP_CONTENT_DIR) + "/levels");
    // The loop below passes when there are no problems to list, so this lower bound is what
    // catches a table that came back nearly empty.
    EXPECT_GE(table.levels.size(), 3u);
    // ADD_FAILURE does not end the test, so one run lists the problems of all the shipped levels.
    for (const auto& p : table.problems) ADD_FAILURE() << p.Text();
}
