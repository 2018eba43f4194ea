// The headless runner: script parsing and its errors, expectations, determinism, and the state
// dump's layout, on small scenes registered here.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "app/host/app_host.h"
#include "app/host/state_dump.h"
#include "app/sim/runner.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/ui/ui.h"

using namespace offramp;

namespace {

// The scripts below spell this index out as `load 90`, so a change here has to be made in them
// too. Index 42 has to stay unregistered, because one bad-script case relies on loading it
// failing.
constexpr int kTestScene = 90;

// A probe with one value per route into an object: a mouse press raises `taps`, a bound or called
// action raises `clicks`, and passing frames raise `speed`. A script can therefore tell from the
// values which route was taken.
class Counter : public Component {
    OFFRAMP_CLASS(Counter)
   public:
    static inline Ref<Counter> Instance;
    int taps = 0;
    int clicks = 0;
    float speed = 6.5f;
    // The strings given here are the names scripts use, as in `call Car Counter.Add 5` or
    // `/instances/Counter/taps`. Renaming one breaks those scripts, though the C++ still compiles.
    static void Reflect(ClassBuilder<Counter>& c) {
        c.Instance(&Counter::Instance);
        c.Field("taps", &Counter::taps);
        c.Field("clicks", &Counter::clicks);
        c.Field("speed", &Counter::speed);
        c.Action("Click", &Counter::Click);
        c.Action("Add", &Counter::Add);
    }
    void Awake() override { ClaimInstance(Instance, this); }
    // Seven units per second of frame time: from 6.5, sixty frames of 1/60 s end near 13.5.
    void Update() override { speed += 7.0f * Time::deltaTime(); }
    void OnMouseDown() override {
        ++taps;
        // `log-expect tapped Car` matches this text, so its wording is part of the test.
        offramp::Log::Info("tapped " + name());
    }
    void Click() { ++clicks; }
    void Add(int n) { clicks += n; }
};

// The camera sits 20 units up and is pitched 90 degrees to look down on the cars. `tap Car`
// depends on that view and on the car's collider.
void BuildTestScene(Scene& s) {
    GameObject* cam = s.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 20, 0});
    cam->transform()->SetRotation(Quat::Euler(90, 0, 0));
    cam->AddComponent<Camera>();
    GameObject* car = s.CreateObject("Car");
    car->AddComponent<BoxCollider>();
    car->AddComponent<Counter>();
    // A second object with the same name, so that the dump has to number it `Car#2`. It gets no
    // Counter, which leaves the first car's as the single claimant of `Instance`.
    GameObject* twin = s.CreateObject("Car");
    twin->transform()->SetPosition({4, 0, 0});
    GameObject* button = s.CreateObject("PlayButton");
    // The Counter must already be on the car here, since the button is bound to that very
    // component. Clicking PlayButton then raises the car's `clicks`.
    button->AddComponent<Button>()->BindAction(car->GetComponent<Counter>(), "Click");
    s.CreateObject("Label")->AddComponent<Text>()->text = "Moves: 0";
}

struct RunOutput {
    int code;
    std::string out, err;
};

// Parses first and builds a host only for a script that parsed, so a parse error comes back with
// empty `out` and its message in `err`. Each call has its own host, and the scene is registered
// before `Run` because `load 90` looks it up.
RunOutput RunScript(const std::string& source) {
    std::vector<ScenarioCommand> script;
    std::string error;
    if (!ParseScenario(source, script, error)) return {kBadScript, "", error};
    AppHost host(HeadlessOptions());
    SceneRegistry::Register(kTestScene, "TestScene", BuildTestScene);
    std::ostringstream out, err;
    ScenarioRunner runner(host, 1.0 / 60.0, out, err);
    int code = runner.Run(script);
    return {code, out.str(), err.str()};
}

TEST(Runner, BadScriptsStopWithTheLineNumberAndExitCodeTwo) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"frames 1\nwarp 9\n", "line 2: unknown command 'warp'"},
        {"run\n", "line 1: 'run' takes 1 argument"},
        {"# comment\n\nrun soon\n", "line 3: run takes seconds"},
        {"load 90\ntap Nobody\n", "line 2: no object named 'Nobody'"},
        {"load 90\nexpect /time/frame =~ 3\n", "line 2: unknown operator '=~'"},
        {"load 90\ncall Car Counter.Fly\n", "line 2: Counter has no public operation 'Fly'"},
        {"load 90\ncall Car Counter.Add many\n", "line 2: Add takes one argument"},
        {"load 90\npref-set Coins int 1.5\n", "line 2: not a 32-bit integer"},
        {"load 42\n", "line 1: no scene is registered with build index 42"},
    };
    for (const Case& c : cases) {
        RunOutput r = RunScript(c.script);
        EXPECT_EQ(r.code, kBadScript) << c.script;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
    }
}

// Every argument is parsed and range-checked before the first line runs: a value that would
// wrap, saturate or overflow stops the script at its line with nothing played.
TEST(Runner, EveryArgumentIsCheckedBeforeAnyLineRuns) {
    // Several values sit just past a limit: 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits,
    // 2147483648 is one above the largest signed 32-bit integer, and 1e39 exceeds the largest
    // float, about 3.4e38.
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"frames 99999999999999999999", "frames takes a count from 0 to"},
        {"frames 4294967297", "frames takes a count from 0 to"},
        {"frames -1", "frames takes a count"},
        {"frames 1.5", "frames takes a count"},
        {"run -0.5", "run takes seconds from 0 to 604800"},
        {"run 1e400", "run takes seconds"},
        {"run nan", "run takes seconds"},
        {"clock +1e300", "clock takes +SECONDS or -SECONDS"},
        {"clock 60", "clock takes +SECONDS or -SECONDS"},
        {"timescale -1", "timescale takes 0 to 100"},
        {"load 99999999999999999999", "load takes a build index"},
        {"pref-set Coins int 2147483648", "not a 32-bit integer"},
        {"pref-set Coins float 1e39", "not a 32-bit float"},
        {"pref-set Coins bool 1", "pref-set kind is int, float or text"},
        {"expect /time/frame =~ 3", "unknown operator '=~'"},
        {"expect time/frame == 3", "bad JSON pointer"},
        {"run-until /time/frame == 3 -1", "run-until POINTER OP VALUE MAXSECONDS"},
        {"ads rewarded fail NoSuchCode", "unknown ad error code"},
        {"ads banner ready", "ad format is interstitial or rewarded"},
        {"drag 0 0 1 1 99999", "drag X1 Y1 X2 Y2 SECONDS"},
        {"touch press 1 1", "touch down|move|up X Y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        RunOutput r = RunScript(std::string("echo started\nload 90\n") + c.line + "\n");
        EXPECT_EQ(r.code, kBadScript);
        EXPECT_NE(r.err.find(std::string("line 3: ") + c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "nothing runs before the whole script is checked";
    }
}

// The runner's own flags are range-checked too: a seed outside 64 bits (strtoull would wrap -1
// and clamp 2^64) and a frame step that would make `run 1` a billion frames are refused.
TEST(Runner, ASeedOutside64BitsAndAStepOutsideAMicrosecondToASecondAreRefused) {
    struct Case {
        const char* flags;
        const char* message;
    } cases[] = {
        {"--seed 18446744073709551616", "--seed takes a whole number from 0 to"},
        {"--seed -1", "--seed takes a whole number from 0 to"},
        {"--seed ' 7'", "--seed takes a whole number from 0 to"},
        {"--dt 1e-9", "--dt takes seconds from 0.000001 to 1"},
        {"--dt 1.5", "--dt takes seconds from 0.000001 to 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        // Flags are read by the program itself, so the real binary is run through a shell. `2>&1`
        // brings its error text into the pipe, and the quotes in `' 7'` keep the leading space in
        // the argument.
        const std::string command =
            std::string("echo 'frames 1' | '") + OFFRAMP_SIM + "' " + c.flags + " - 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string out;
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        // The output is read to its end before closing. `pclose` returns a wait status, from which
        // WEXITSTATUS takes the exit code of the pipeline's last command, the runner.
        const int status = ::pclose(pipe);
        EXPECT_EQ(WEXITSTATUS(status), 2) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
    }
    // The limits themselves are accepted: 2^64 - 1 as the seed and one microsecond as the step.
    const std::string ok = std::string("echo 'frames 1' | '") + OFFRAMP_SIM +
                           "' --seed 18446744073709551615 --dt 0.000001 - >/dev/null 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(ok.c_str())), 0);
}

TEST(Runner, AFailedExpectationPrintsExpectedAndActualAndExitsOne) {
    RunOutput r = RunScript("load 90\nframes 2\nexpect /time/frame == 3\n");
    EXPECT_EQ(r.code, kExpectFailed);
    EXPECT_NE(r.out.find("expected: == 3"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("actual:   2"), std::string::npos) << r.out;
}

// One tap gives `taps` 1, and the button's click plus `Add 5` gives `clicks` 6. The closing
// `log-absent tapped` passes although the tap was logged, so the line `log-expect` matched no
// longer counts by then.
TEST(Runner, TapsClicksCallsAndExpectationsReachTheRealObjects) {
    RunOutput r = RunScript(
        "load 90\nframes 1\ntap Car\nlog-expect tapped Car\nclick PlayButton\n"
        "call Car Counter.Add 5\nexpect /instances/Counter/taps == 1\n"
        "expect /objects/Car/Counter/clicks == 6\n"
        "expect /objects/PlayButton/onClick contains \"Counter.Click\"\n"
        "expect /objects/Label/text == Moves: 0\n"
        "expect /objects contains Car#2\n"
        "log-absent tapped\n");
    EXPECT_EQ(r.code, kRunOk) << r.out << r.err;
}

// One second at 1/60 s is 60 frames. Going from about 13.5 to 20 takes 6.5 / 7, or 0.93 s, some 56
// frames more, which ends near frame 116 and within the 5 second limit.
TEST(Runner, RunAdvancesWholeFramesAndFloatsCompareAsTheGameSeesThem) {
    RunOutput r = RunScript(
        "load 90\nrun 1\nexpect /time/frame == 60\n"
        "expect /instances/Counter/speed ~= 13.5\n"
        "expect /instances/Counter/speed != 13.5\n"  // sixty float steps land a hair off
        "run-until /instances/Counter/speed >= 20 5\n"
        "expect /time/frame < 120\n");
    EXPECT_EQ(r.code, kRunOk) << r.out << r.err;
}

TEST(Runner, TheSameScriptPrintsTheSameBytesEveryTime) {
    const char* script = "load 90\nrun 0.5\ntap Car\nclock +3600\nrun 0.25\nstate\n";
    RunOutput a = RunScript(script), b = RunScript(script);
    EXPECT_EQ(a.code, kRunOk) << a.err;
    // Without this, two runs that both printed nothing would pass as equal.
    EXPECT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);
}

TEST(Runner, TheDumpHasTheDocumentedSections) {
    RunOutput r = RunScript("load 90\nframes 1\nstate\n");
    ASSERT_EQ(r.code, kRunOk) << r.err;
    // The whole of `out` is parsed as one JSON value, so `load` and `frames` must print nothing
    // there.
    Json dump = Json::parse(r.out);
    for (const char* key :
         {"scene", "time", "prefs", "instances", "objects", "sounds", "mixers", "events", "log"})
        EXPECT_TRUE(dump.contains(key)) << key;
    EXPECT_EQ(dump["scene"]["index"], kTestScene);
    EXPECT_EQ(dump["scene"]["name"], "TestScene");
    EXPECT_TRUE(dump["objects"].contains("Car#2"));
    EXPECT_EQ(dump["objects"]["Car"]["collider"]["isTrigger"], false);
}

}  // namespace

namespace {
TEST(Runner, APartialDumpEqualsTheSamePartOfTheWholeDump) {
    AppHost host(HeadlessOptions());
    SceneRegistry::Register(kTestScene, "TestScene", BuildTestScene);
    ASSERT_TRUE(host.engine().LoadSceneNow(kTestScene));
    host.Frame(1.0 / 60.0);
    // No frame may run between this dump and the partial ones, or `/time/frame` and the counter's
    // speed would differ.
    Json whole = BuildStateDump(host);
    for (const char* p :
         {"/objects/Car#2/position", "/objects/Label/text", "/instances/Counter/speed", "/sounds",
          "/time/frame", "/prefs", "/objects/Car"}) {
        Json::json_pointer ptr(p);
        Json part = BuildStateDumpFor(host, p);
        ASSERT_TRUE(part.contains(ptr)) << p;
        EXPECT_EQ(part.at(ptr), whole.at(ptr)) << p;
    }
    EXPECT_FALSE(
        BuildStateDumpFor(host, "/objects/Nobody").contains(Json::json_pointer("/objects/Nobody")));
    // The lookup by dump name agrees with the dump's numbering, and near-misses find nothing.
    for (const auto& [name, g] : NamedObjects()) EXPECT_EQ(FindByDumpName(name), g) << name;
    // The first object of a name has no number, so `Car#1` is a miss, as are a leading zero, a
    // number past the last twin, a bare prefix and trailing text.
    for (const char* miss : {"Car#", "Car#1", "Car#02", "Car#9", "Ca", "Car#2x"})
        EXPECT_EQ(FindByDumpName(miss), nullptr) << miss;
}
}  // namespace
