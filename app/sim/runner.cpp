// The runner's commands (runner.h): each parsed scenario line played against an AppHost, with the
// expectations compared on the state dump and failures reported with the script's line.
#include "app/sim/runner.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "app/host/state_dump.h"
#include "platform/core/text.h"
#include "platform/input/input.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/collider.h"
#include "platform/ui/ui.h"

namespace offramp {

namespace {
// A finite number written whole in `s`, from `lo` to `hi`.
bool ParseDouble(const std::string& s, double& out, double lo = -HUGE_VAL, double hi = HUGE_VAL) {
    // Empty text has to be refused up front: strtod would consume nothing and leave `end` on the
    // terminator, so the test below would read it as a valid 0.
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so a stale ERANGE from
    // earlier code would fail a good number.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // "1.5x" fails because parsing stops at the x, "1e999" because of ERANGE, and "inf" or "nan"
    // only because of isfinite. `out` has been written even when this returns false, so callers
    // use it after a true result only.
    return *end == '\0' && errno != ERANGE && std::isfinite(out) && out >= lo && out <= hi;
}

// A whole number written whole in `s`, from `lo` to `hi`; one too large for 64 bits fails
// rather than saturating.
bool ParseInt(const std::string& s, long long& out, long long lo, long long hi) {
    std::string_view digits = s;
    if (!digits.empty() && digits[0] == '+') digits.remove_prefix(1);  // "+5" reads as 5 here
    int64_t v = 0;
    // On failure `out` keeps the caller's value, unlike in ParseDouble.
    if (!ParseDecimal(digits, lo, hi, v)) return false;
    out = v;
    return true;
}

// A key as a script names it: left, right, up, down, enter, space, tab, shift+tab, escape.
bool ParseKey(const std::string& name, KeyPress& out) {
    // Names match exactly, case included. The second field is set for shift+tab alone, which
    // otherwise presses the same key as tab.
    static const std::pair<const char*, KeyPress> keys[] = {
        {"left", {Key::Left}}, {"right", {Key::Right}},         {"up", {Key::Up}},
        {"down", {Key::Down}}, {"enter", {Key::Enter}},         {"space", {Key::Space}},
        {"tab", {Key::Tab}},   {"shift+tab", {Key::Tab, true}}, {"escape", {Key::Escape}},
    };
    for (const auto& [n, k] : keys)
        if (name == n) {
            out = k;
            return true;
        }
    return false;
}

// Evaluate relies on this list: its final branch takes whatever it has not matched as an ordering
// and ends in >=. An operator added here without its own branch there would silently compare as
// >=.
bool KnownOperator(const std::string& op) {
    static const char* ops[] = {"==", "!=", "~=", "<", "<=", ">", ">=", "contains"};
    for (const char* o : ops)
        if (op == o) return true;
    return false;
}

// The pointer is built only to see whether the constructor throws, as it does for text such as
// "player/x" with no leading slash. An empty pointer is valid and means the whole dump. Whether
// the path exists is left to the run.
std::string CheckPointer(const std::string& pointer) {
    try {
        Json::json_pointer ptr(pointer);
    } catch (const std::exception& e) {
        return std::string("bad JSON pointer: ") + e.what();
    }
    return "";
}

std::string CheckAds(const std::vector<std::string>& a) {
    if (a.size() == 1 && (a[0] == "finish" || a[0] == "close")) return "";
    // This length test must stay ahead of the reads of a[1] below. It also catches a lone format
    // name, which the one-word test above lets through.
    if (a.size() < 2)
        return "ads takes interstitial|rewarded ready|unready|fail CODE, or finish|close";
    if (a[0] != "interstitial" && a[0] != "rewarded")
        return "ad format is interstitial or rewarded";
    if ((a[1] == "ready" || a[1] == "unready") && a.size() == 2) return "";
    if (a[1] == "fail" && a.size() == 3) {
        AdErrorCode code;
        // Only the success of the parse matters here; Ads parses the code again when the command
        // runs.
        return ParseAdErrorCode(a[2], code) ? "" : "unknown ad error code '" + a[2] + "'";
    }
    return "ads " + a[0] + " takes ready, unready or fail CODE";
}

// A script value: JSON when it parses as JSON, otherwise the text as written.
Json ParseValue(const std::string& text) {
    // The `false` turns exceptions off, so bad JSON comes back as a discarded value. Thus 5 is a
    // number, true a boolean, and Main Menu, which is not JSON, a string. To compare with the
    // string "5" a script has to write the quotes.
    Json v = Json::parse(text, nullptr, false);
    if (v.is_discarded()) return Json(text);
    return v;
}

bool NumbersEqual(const Json& a, const Json& b) {
    // Dumps print floats in their shortest form; compare as the game's 32-bit floats.
    return static_cast<float>(a.get<double>()) == static_cast<float>(b.get<double>());
}

std::string Show(const Json& j) {
    // Indent -1 keeps the dump on one line, and `replace` substitutes invalid UTF-8 where the
    // default handler would throw, so a broken string in the game's state can still be reported.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}
}  // namespace

// The arguments are indexed without looking at their count, which the parser has already held to
// its table; a command built by hand must keep the same counts. `d` and `n` are scratch, since
// only success matters. An unknown name passes as "" and is refused by Execute.
std::string CheckScenarioArguments(const ScenarioCommand& cmd) {
    const std::string& c = cmd.name;
    const auto& a = cmd.args;
    double d = 0;
    long long n = 0;
    const std::string seconds = " to " + std::to_string(int64_t(kMaxScriptSeconds));
    if (c == "load" && !ParseInt(a[0], n, 0, 1000))
        return "load takes a build index (0 splash, 1 menu, 2 gameplay)";
    if (c == "run" && !ParseDouble(a[0], d, 0, kMaxScriptSeconds))
        return "run takes seconds from 0" + seconds;
    if (c == "frames" && !ParseInt(a[0], n, 0, kMaxScriptFrames))
        return "frames takes a count from 0 to " + std::to_string(kMaxScriptFrames);
    // The sign is compulsory, so "clock 60" is refused although it parses. a[0][0] is read only
    // after the parse succeeded, which rules out empty text.
    if (c == "clock" && (!ParseDouble(a[0], d, -kMaxClockStepSeconds, kMaxClockStepSeconds) ||
                         (a[0][0] != '+' && a[0][0] != '-')))
        return "clock takes +SECONDS or -SECONDS, at most " +
               std::to_string(int64_t(kMaxClockStepSeconds)) + " (a hundred years)";
    if (c == "timescale" && !ParseDouble(a[0], d, 0, 100)) return "timescale takes 0 to 100";
    // Only the dot is looked for; whether the class and the operation exist depends on the object
    // and is settled in Call.
    if (c == "call" && a[1].find('.') == std::string::npos) return "call takes Class.Operation";
    if (c == "pref-set") {
        if (a[1] == "int" && !ParseInt(a[2], n, INT32_MIN, INT32_MAX))
            return "not a 32-bit integer: " + a[2];
        // The limits are those of a float although the text is parsed as a double: 1e39 is a fine
        // double but would not fit the cast in PrefSet.
        if (a[1] == "float" && !ParseDouble(a[2], d, -FLT_MAX, FLT_MAX))
            return "not a 32-bit float: " + a[2];
        if (a[1] != "int" && a[1] != "float" && a[1] != "text")
            return "pref-set kind is int, float or text";
    }
    if (c == "ads") return CheckAds(a);
    KeyPress key;
    if (c == "key" && !ParseKey(a[0], key))
        return "key takes left, right, up, down, enter, space, tab, shift+tab or escape";
    if (c == "state" && !a.empty()) return CheckPointer(a[0]);
    if (c == "expect" || c == "run-until") {
        if (!KnownOperator(a[1]))
            return "unknown operator '" + a[1] + "' (== != ~= < <= > >= contains)";
        if (std::string why = CheckPointer(a[0]); !why.empty()) return why;
        // a[3] exists for run-until alone, so the name has to be tested before it is read; expect
        // has three arguments.
        if (c == "run-until" && !ParseDouble(a[3], d, 0, kMaxScriptSeconds))
            return "run-until POINTER OP VALUE MAXSECONDS (seconds from 0" + seconds + ")";
    }
    // Coordinates may be any finite numbers, negative ones included. Both go into the same scratch
    // variable because nothing but the parse is tested.
    if (c == "touch" && ((a[0] != "down" && a[0] != "move" && a[0] != "up") ||
                         !ParseDouble(a[1], d) || !ParseDouble(a[2], d)))
        return "touch down|move|up X Y";
    if (c == "drag") {
        for (int i = 0; i < 4; ++i)
            if (!ParseDouble(a[size_t(i)], d)) return "drag X1 Y1 X2 Y2 SECONDS";
        if (!ParseDouble(a[4], d, 0, 3600)) return "drag X1 Y1 X2 Y2 SECONDS (0 to 3600)";
    }
    return "";
}

ScenarioRunner::ScenarioRunner(AppHost& host, double dt, std::ostream& out, std::ostream& err)
    : host_(host), dt_(dt), out_(out), err_(err) {
    // The default captures `this`, so it holds only while this runner stays in place: a copy would
    // carry a function that still points at the first one.
    frame = [this](double d) { host_.Frame(d); };
}

// Returning the code lets a caller report and stop in one statement. The message goes to the error
// stream only, so the results in `out_` stay free of script mistakes.
RunResult ScenarioRunner::Bad(const ScenarioCommand& cmd, const std::string& why) {
    err_ << "line " << cmd.line << ": " << why << "\n    " << cmd.text << "\n";
    return kBadScript;
}

void ScenarioRunner::Frames(long long n) {
    for (long long i = 0; i < n; ++i) frame(dt_);
}

RunResult ScenarioRunner::Run(const std::vector<ScenarioCommand>& script) {
    // The whole script is checked first: a bad value on line 90 must not stop a run that has
    // already played 89 lines and written their results.
    for (const auto& cmd : script)
        if (std::string why = CheckScenarioArguments(cmd); !why.empty()) return Bad(cmd, why);
    for (const auto& cmd : script) {
        // Any result but kRunOk ends the script here, and what the earlier commands did to the
        // game stays done.
        RunResult r = Execute(cmd);
        if (r != kRunOk) return r;
    }
    return kRunOk;
}

RunResult ScenarioRunner::Execute(const ScenarioCommand& cmd) {
    // Execute can be called without Run, so it checks for itself. After Run this is a repeat, and
    // it lets the handlers ignore the results of their own parses.
    if (std::string why = CheckScenarioArguments(cmd); !why.empty()) return Bad(cmd, why);
    // From here on every argument is known to parse and to lie in its range.
    const std::string& c = cmd.name;
    const auto& a = cmd.args;
    if (c == "boot" || c == "load") {
        // boot is load with index 0: it takes no argument and leaves the initial value alone.
        long long index = 0;
        if (c == "load") ParseInt(a[0], index, 0, 1000);
        if (!host_.engine().LoadSceneNow(int(index)))
            return Bad(cmd, "no scene is registered with build index " + std::to_string(index));
        return kRunOk;
    }
    if (c == "run") {
        double s = 0;
        ParseDouble(a[0], s);
        return RunSeconds(cmd, s);
    }
    if (c == "frames") {
        long long n = 0;
        ParseInt(a[0], n, 0, kMaxScriptFrames);
        Frames(n);
        return kRunOk;
    }
    if (c == "tap") return Tap(cmd);
    if (c == "key") {
        // The key reaches the game at the next frame's input stage, as a key press does.
        KeyPress k;
        ParseKey(a[0], k);
        Input::PushKey(k);
        frame(dt_);
        return kRunOk;
    }
    if (c == "click") return Click(cmd);
    if (c == "type") return Type(cmd);
    if (c == "call") return Call(cmd);
    if (c == "pref-set") return PrefSet(cmd);
    if (c == "clock") {
        double s = 0;
        ParseDouble(a[0], s);
        // This cannot be found by the argument check, which does not see the host, so it stops the
        // script only when the command is reached.
        if (!host_.manualClock())
            return Bad(cmd, "the wall clock is the system's; it cannot be moved");
        host_.manualClock()->Advance(s);
        return kRunOk;
    }
    if (c == "timescale") {
        double s = 0;
        ParseDouble(a[0], s);
        // The scale is set through a static call and is not restored afterwards, so it carries on
        // into the following commands.
        Time::SetTimeScale(float(s));
        return kRunOk;
    }
    if (c == "ads") return Ads(cmd);
    if (c == "state") return State(cmd);
    if (c == "expect") return Expect(cmd);
    if (c == "run-until") return RunUntil(cmd);
    if (c == "log-expect") return LogExpect(cmd, true);
    if (c == "log-absent") return LogExpect(cmd, false);
    if (c == "touch") return Touch(cmd);
    if (c == "drag") return Drag(cmd);
    if (c == "echo") {
        out_ << (a.empty() ? "" : a[0]) << "\n";
        return kRunOk;
    }
    if (c == "flush") {
        host_.Flush();
        return kRunOk;
    }
    return Bad(cmd, "unknown command '" + c + "'");
}

RunResult ScenarioRunner::RunSeconds(const ScenarioCommand&, double seconds) {
    // Whole frames of the fixed delta until the requested real time has passed; the small
    // tolerance keeps "run 1" at exactly 60 frames of 1/60 s.
    double elapsed = 0;
    // A length that is no multiple of the delta is rounded up to a whole frame: with a delta of
    // 0.2, "run 0.5" plays three frames and ends at 0.6. Time is counted in unscaled deltas, so
    // timescale does not change the number of frames. The loop ends only if dt_ is above zero.
    while (elapsed + 1e-9 < seconds) {
        frame(dt_);
        elapsed += dt_;
    }
    return kRunOk;
}

RunResult ScenarioRunner::Tap(const ScenarioCommand& cmd) {
    GameObject* g = FindByDumpName(cmd.args[0]);
    if (!g) return Bad(cmd, "no object named '" + cmd.args[0] + "'");
    Camera* cam = Camera::main();
    if (!cam) return Bad(cmd, "no active camera tagged MainCamera to tap through");
    Vec3 world = g->transform()->position();
    // A collider's box may sit away from the object's own position, so its centre is the better
    // spot to press; objects without one are pressed at their position.
    if (auto* col = g->GetComponent<BoxCollider>()) world = col->WorldBox().center;
    Vec3 sp = cam->WorldToScreenPoint(world);
    // The x and y of a point at or behind the camera do not mark a place where the object can be
    // seen, so no press is sent.
    if (sp.z <= 0) return Bad(cmd, "'" + cmd.args[0] + "' is behind the camera");
    // A finger press at the object's spot: whatever is nearest there takes it, as on a phone.
    Input::Push({PointerEvent::Kind::Down, 0, {sp.x, sp.y}});
    // The frame between the two events lets the game see a held finger before the release. The
    // release is only pushed: no frame follows it here, so a script has to play one before
    // expecting its effect.
    frame(dt_);
    Input::Push({PointerEvent::Kind::Up, 0, {sp.x, sp.y}});
    return kRunOk;
}

RunResult ScenarioRunner::Click(const ScenarioCommand& cmd) {
    GameObject* g = FindByDumpName(cmd.args[0]);
    if (!g) return Bad(cmd, "no object named '" + cmd.args[0] + "'");
    Button* b = g->GetComponent<Button>();
    if (!b) return Bad(cmd, "'" + cmd.args[0] + "' has no button");
    // The button is called directly, with no pointer event, camera or frame. A refused click is
    // only a warning and the script goes on, whereas a missing object or button stops it.
    if (!b->Click())
        err_ << "line " << cmd.line << ": click on '" << cmd.args[0]
             << "' ignored (hidden or not interactable)\n";
    return kRunOk;
}

RunResult ScenarioRunner::Type(const ScenarioCommand& cmd) {
    GameObject* g = FindByDumpName(cmd.args[0]);
    if (!g) return Bad(cmd, "no object named '" + cmd.args[0] + "'");
    InputField* f = g->GetComponent<InputField>();
    if (!f) return Bad(cmd, "'" + cmd.args[0] + "' has no text input field");
    f->SetTextAndSubmit(cmd.args[1]);
    return kRunOk;
}

RunResult ScenarioRunner::Call(const ScenarioCommand& cmd) {
    GameObject* g = FindByDumpName(cmd.args[0]);
    if (!g) return Bad(cmd, "no object named '" + cmd.args[0] + "'");
    const std::string& target = cmd.args[1];
    // The split is at the first dot, so "A.B.C" means class A and operation "B.C".
    size_t dot = target.find('.');
    if (dot == std::string::npos) return Bad(cmd, "call takes Class.Operation");
    std::string cls = target.substr(0, dot), op = target.substr(dot + 1);
    for (const auto& comp : g->components()) {
        // The first component with this class name decides: every path after the match returns, so
        // a second component of the same class on the object is not tried.
        if (comp->classInfo().name != cls) continue;
        const ActionInfo* action = comp->classInfo().FindAction(op);
        if (!action) return Bad(cmd, cls + " has no public operation '" + op + "'");
        ActionArgs args;
        // The parser takes the rest of the line as one argument, so an operation gets at most one,
        // spaces included. Without it `args` stays empty, which suits only an arity of 0.
        if (cmd.args.size() == 3) args.push_back(cmd.args[2]);
        if (int(args.size()) != action->arity)
            return Bad(cmd,
                       cls + "." + op + " takes " + std::to_string(action->arity) + " argument(s)");
        std::string error;
        if (!action->invoke(comp.get(), args, error)) return Bad(cmd, error);
        return kRunOk;
    }
    return Bad(cmd, "'" + cmd.args[0] + "' has no " + cls + " component");
}

RunResult ScenarioRunner::PrefSet(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    PrefStore& p = host_.prefs();
    if (a[1] == "int") {
        long long v = 0;
        ParseInt(a[2], v, INT32_MIN, INT32_MAX);
        p.SetInt(a[0], int32_t(v));
    } else if (a[1] == "float") {
        double v = 0;
        ParseDouble(a[2], v);
        p.SetFloat(a[0], float(v));
    } else {
        std::string v = a[2];
        // Outer quotes let a text keep spaces at its ends, which the parser would trim, or be
        // empty: a bare missing value would fail the argument count, while "" arrives as two
        // characters and is stored as no text. The size test keeps a lone quote from counting as
        // both ends. Quotes inside are left alone.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        p.SetString(a[0], v);
    }
    return kRunOk;
}

RunResult ScenarioRunner::Ads(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    TestAdNetwork& net = host_.services().network();
    if (a.size() == 1 && a[0] == "finish") {
        // Finishing or closing with no ad on screen is a warning, not a failure, so the script
        // continues.
        if (!net.Finish()) err_ << "line " << cmd.line << ": no ad is showing\n";
        return kRunOk;
    }
    if (a.size() == 1 && a[0] == "close") {
        if (!net.Close()) err_ << "line " << cmd.line << ": no ad is showing\n";
        return kRunOk;
    }
    // CheckAds has made sure of the format, the verb and the code.
    const AdFormat format = a[0] == "interstitial" ? AdFormat::Interstitial : AdFormat::Rewarded;
    if (a[1] == "fail") {
        AdErrorCode code{};
        ParseAdErrorCode(a[2], code);
        net.FailLoads(format, code);
    } else {
        // Only ready and unready can get here, so anything that is not "ready" means unready.
        net.SetReady(format, a[1] == "ready");
    }
    return kRunOk;
}

RunResult ScenarioRunner::State(const ScenarioCommand& cmd) {
    Json dump = BuildStateDump(host_);
    if (cmd.args.empty()) {
        out_ << Show(dump) << "\n";
        return kRunOk;
    }
    Json::json_pointer ptr;
    try {
        ptr = Json::json_pointer(cmd.args[0]);
    } catch (const std::exception& e) {
        return Bad(cmd, std::string("bad JSON pointer: ") + e.what());
    }
    // A path that is not in the dump prints null, just like a value that is null, and the command
    // still succeeds. To tell them apart use expect, whose failure report says "(missing)".
    out_ << (dump.contains(ptr) ? Show(dump.at(ptr)) : "null") << "\n";
    return kRunOk;
}

RunResult ScenarioRunner::Evaluate(const ScenarioCommand& cmd, const std::string& pointer,
                                   const std::string& op, const std::string& value, bool& holds,
                                   std::string& detail) {
    // The return value tells whether the comparison could be made, and `holds` how it came out. A
    // false comparison is still kRunOk; Expect and RunUntil decide what it means.
    if (!KnownOperator(op))
        return Bad(cmd, "unknown operator '" + op + "' (== != ~= < <= > >= contains)");
    Json::json_pointer ptr;
    try {
        ptr = Json::json_pointer(pointer);
    } catch (const std::exception& e) {
        return Bad(cmd, std::string("bad JSON pointer: ") + e.what());
    }
    Json dump = BuildStateDumpFor(host_, pointer);
    Json want = ParseValue(value);
    // A missing value fails every operator, != included: "expect /x != 5" does not pass because /x
    // is absent.
    if (!dump.contains(ptr)) {
        holds = false;
        detail = "(missing)";
        return kRunOk;
    }
    const Json& got = dump.at(ptr);
    detail = Show(got);
    bool numbers = got.is_number() && want.is_number();
    // Outside the number case JSON equality applies, so the types must agree: the string "5" does
    // not equal the number 5.
    if (op == "==")
        holds = numbers ? NumbersEqual(got, want) : got == want;
    else if (op == "!=")
        holds = numbers ? !NumbersEqual(got, want) : got != want;
    else if (op == "~=") {
        // Values that sum frame deltas (a speed after one second) drift in the last digits.
        if (!numbers) {
            holds = false;
            detail += " (not comparable as numbers)";
            return kRunOk;
        }
        double g = got.get<double>(), w = want.get<double>();
        // The margin is a thousandth of the wanted value, but no less than 0.001. For 20 it is
        // 0.02, so 19.985 holds; for 0.5 it is 0.001. Without the floor, a wanted 0 would accept
        // only an exact 0.
        holds = std::fabs(g - w) <= 1e-3 * std::max(1.0, std::fabs(w));
    } else if (op == "contains") {
        // The meaning follows the type found: a substring of a string, an equal element of an
        // array, a key of an object. Searching a string for digits needs quotes, since a bare 5 is
        // parsed as a number and then does not hold.
        if (got.is_string() && want.is_string())
            holds = got.get<std::string>().find(want.get<std::string>()) != std::string::npos;
        else if (got.is_array()) {
            holds = false;
            for (const auto& e : got) holds = holds || e == want;
        } else if (got.is_object() && want.is_string())
            holds = got.contains(want.get<std::string>());
        else
            holds = false;
    } else {
        if (!numbers) {
            holds = false;
            detail += " (not comparable as numbers)";
            return kRunOk;
        }
        double g = got.get<double>(), w = want.get<double>();
        // Making the two identical settles all four orderings at once: < and > become false, <=
        // and >= true. For 0.30000001 against 0.3, which are the same float, <= would otherwise
        // fail.
        if (NumbersEqual(got, want)) g = w;  // equal as 32-bit floats counts as equal
        holds = op == "<" ? g < w : op == "<=" ? g <= w : op == ">" ? g > w : g >= w;
    }
    return kRunOk;
}

RunResult ScenarioRunner::Expect(const ScenarioCommand& cmd) {
    // The value is the rest of the line after the operator.
    const auto& a = cmd.args;
    // POINTER OP VALUE; the parser keeps VALUE whole, spaces included.
    const std::string& op = a[1];
    const std::string& value = a[2];
    bool holds = false;
    std::string detail;
    RunResult r = Evaluate(cmd, a[0], op, value, holds, detail);
    // A script error is passed on as it is, so it ends with its own exit code and not as a failed
    // expectation.
    if (r != kRunOk) return r;
    if (!holds) {
        // A failure is written twice: in full to the results, and as one line to the error stream.
        out_ << "expect failed at line " << cmd.line << ": " << a[0] << " " << op << " " << value
             << "\n  expected: " << op << " " << value << "\n  actual:   " << detail << "\n";
        err_ << "line " << cmd.line << ": expectation failed: " << a[0] << " " << op << " " << value
             << " (actual " << detail << ")\n";
        return kExpectFailed;
    }
    return kRunOk;
}

RunResult ScenarioRunner::RunUntil(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    double maxSeconds = 0;
    ParseDouble(a[3], maxSeconds);
    double elapsed = 0;
    std::string detail;
    while (true) {
        bool holds = false;
        // The condition is tested before a frame is played, so one that already holds costs no
        // time and a limit of 0 means exactly one test.
        RunResult r = Evaluate(cmd, a[0], a[1], a[2], holds, detail);
        if (r != kRunOk) return r;
        if (holds) return kRunOk;
        // The limit is looked at after the test, so the state after the last frame still counts.
        // With a delta of 0.5 and a limit of 1 there are tests at 0, 0.5 and 1, with two frames
        // between them. `detail` then holds the last value for the report.
        if (elapsed + 1e-9 >= maxSeconds) break;
        frame(dt_);
        elapsed += dt_;
    }
    out_ << "run-until failed at line " << cmd.line << ": " << a[0] << " " << a[1] << " " << a[2]
         << " not reached within " << a[3] << " s\n  actual:   " << detail << "\n";
    err_ << "line " << cmd.line << ": run-until timed out (actual " << detail << ")\n";
    return kExpectFailed;
}

RunResult ScenarioRunner::LogExpect(const ScenarioCommand& cmd, bool wantPresent) {
    const MemoryLogSink& sink = host_.log();
    const auto& lines = sink.lines;
    const std::string& text = cmd.args[0];
    // The cursor counts every line ever written; the sink may have let the oldest go.
    size_t from = logCursor_ > sink.dropped ? logCursor_ - sink.dropped : 0;
    for (size_t i = from; i < lines.size(); ++i) {
        if (lines[i].text.find(text) == std::string::npos) continue;
        if (wantPresent) {
            // The cursor moves just past the match: index 4 with 100 dropped gives 105. Successive
            // log-expects therefore match in order, and one line cannot satisfy two of them.
            logCursor_ = sink.dropped + i + 1;
            return kRunOk;
        }
        out_ << "log-absent failed at line " << cmd.line << ": a log line contains '" << text
             << "'\n  line: " << lines[i].text << "\n";
        err_ << "line " << cmd.line << ": unexpected log line: " << lines[i].text << "\n";
        return kExpectFailed;
    }
    // The end of the log is success for log-absent. It leaves the cursor where it was, so several
    // of them in a row look over the same lines, back to the last successful log-expect.
    if (!wantPresent) return kRunOk;
    out_ << "log-expect failed at line " << cmd.line << ": no log line containing '" << text
         << "' since the last log-expect\n";
    err_ << "line " << cmd.line << ": no log line containing '" << text << "'\n";
    return kExpectFailed;
}

RunResult ScenarioRunner::Touch(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    double x, y;
    if (!ParseDouble(a[1], x) || !ParseDouble(a[2], y)) return Bad(cmd, "touch down|move|up X Y");
    PointerEvent::Kind kind;
    if (a[0] == "down")
        kind = PointerEvent::Kind::Down;
    else if (a[0] == "move")
        kind = PointerEvent::Kind::Move;
    else if (a[0] == "up")
        kind = PointerEvent::Kind::Up;
    else
        return Bad(cmd, "touch down|move|up X Y");
    // No frame is played, so a script can place its own frames between down, move and up. The
    // coordinates are screen points, like those Tap gets from the camera.
    Input::Push({kind, 0, {float(x), float(y)}});
    return kRunOk;
}

RunResult ScenarioRunner::Drag(const ScenarioCommand& cmd) {
    const auto& a = cmd.args;
    double x1, y1, x2, y2, s;
    if (!ParseDouble(a[0], x1) || !ParseDouble(a[1], y1) || !ParseDouble(a[2], x2) ||
        !ParseDouble(a[3], y2) || !ParseDouble(a[4], s) || s < 0)
        return Bad(cmd, "drag X1 Y1 X2 Y2 SECONDS");
    // The duration is rounded to whole frames: 0.5 s at 1/60 gives 30 steps. A drag of 0 s still
    // makes one step, which also keeps the division below from being by zero. With the press and
    // the release, the command plays steps + 2 frames.
    int steps = std::max(1, int(std::lround(s / dt_)));
    Input::Push({PointerEvent::Kind::Down, 0, {float(x1), float(y1)}});
    frame(dt_);
    for (int i = 1; i <= steps; ++i) {
        // `t` runs from 1/steps to exactly 1, so the start is not repeated after the press and the
        // last move brings the finger to the end point before it lifts.
        double t = double(i) / steps;
        Input::Push(
            {PointerEvent::Kind::Move, 0, {float(x1 + (x2 - x1) * t), float(y1 + (y2 - y1) * t)}});
        frame(dt_);
    }
    Input::Push({PointerEvent::Kind::Up, 0, {float(x2), float(y2)}});
    // Unlike Tap, a drag plays a frame after the release, so the next command sees the finger
    // already up.
    frame(dt_);
    return kRunOk;
}

}  // namespace offramp
