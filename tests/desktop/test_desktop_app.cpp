// The desktop game as a player meets it: level 1 in the window, its first car clicked, the
// leaderboard's name typed and pasted from the keyboard, and the `offramp` program writing a
// screenshot. Needs a display (Xvfb in CI); skips without one.
#include <SDL.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "app/desktop/desktop_app.h"
#include "app/host/state_dump.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/camera.h"
#include "platform/runtime/game_object.h"
#include "platform/ui/ui.h"
#include "tests/desktop/play_script.h"
#include "window_test_helpers.h"

// POSIX leaves it to the program to declare this variable; posix_spawn below hands it on, so the
// child gets the test's own environment, display settings included.
extern char** environ;

using namespace offramp;
using namespace offramp::testing;

namespace {

// Deletes what an earlier run left under this name, so saved preferences can't change a test's
// starting state. Each test passes its own name and so shares nothing with the others.
std::string FreshDir(const std::string& name) {
    std::string d = std::string(OFFRAMP_TEST_TMP) + "/" + name;
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// Pixels are packed three bytes each without row padding: pixel (x, y) starts at byte (y * w + x)
// * 3.
struct Picture {
    std::vector<uint8_t> rgb;
    int w = 0, h = 0;
    // Sums the channel differences over a square of at most 2r by 2r pixels, clipped to this
    // picture. `o` is indexed with this picture's width, so both must have the same size.
    long DiffAround(const Picture& o, int cx, int cy, int r) const {
        long d = 0;
        for (int y = std::max(0, cy - r); y < std::min(h, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(w, cx + r); ++x)
                for (int c = 0; c < 3; ++c)
                    d += std::abs(int(rgb[size_t((y * w + x) * 3 + c)]) -
                                  int(o.rgb[size_t((y * w + x) * 3 + c)]));
        return d;
    }
    size_t DistinctColours() const {
        std::set<uint32_t> s;
        // Steps 15 bytes, so every fifth pixel is sampled: 103680 of the 518400 in a 540x960
        // picture.
        for (size_t i = 0; i + 2 < rgb.size(); i += 3 * 5)
            s.insert(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
        return s.size();
    }
};

// Reads the pixels between drawing and swapping, since a swap may leave the back buffer's contents
// undefined.
Picture Grab(DesktopApp& app) {
    app.Draw();
    Picture p;
    p.rgb = app.renderer().ReadPixels(p.w, p.h);
    app.window().Swap();
    return p;
}

}  // namespace

// Checks the click three ways: the car's position, the mission count and the pixels where the car
// stood.
TEST(DesktopApp, LevelOneFirstCarClickedDrivesOffAndThePictureShowsIt) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display";
    DesktopOptions o;
    o.dataDir = FreshDir("level1");
    o.level = 1;
    o.audio = false;
    DesktopApp app(o);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    for (int i = 0; i < 150; ++i) app.Frame(1.0 / 60.0);  // past the intro zoom
    Picture before = Grab(app);
    EXPECT_GT(before.DistinctColours(), 100u) << "the frame looks blank";

    // Taken before the click: it names the car to click and holds the mission count compared at
    // the end.
    Json dump = BuildStateDump(app.host());
    ASSERT_TRUE(dump["level"]["Cars"].is_array() && !dump["level"]["Cars"].empty())
        << dump["level"].dump();
    std::string first = dump["level"]["Cars"][0];
    GameObject* car = FindByDumpName(first);
    ASSERT_NE(car, nullptr) << first;
    Vec3 start = car->transform()->position();
    Vec3 sp = Camera::main()->WorldToScreenPoint(start);
    int wx, wy;
    ReferenceToWindow(app, {sp.x, sp.y}, wx, wy);
    // A real mouse click at the car's pixels, through the window's event queue.
    ClickWindow(app, wx, wy);
    // 45 frames make 0.75 seconds, in which the car must cover more than half a world unit.
    for (int i = 0; i < 45; ++i) app.Frame(1.0 / 60.0);
    Picture after = Grab(app);
    EXPECT_GT(Vec3::Distance(car->transform()->position(), start), 0.5f)
        << first << " did not drive";
    EXPECT_EQ(BuildStateDump(app.host())["level"]["currentMission"].get<int>(),
              dump["level"]["currentMission"].get<int>() - 1);
    // A 540-pixel-wide picture gives r = 13. The square then holds 4 * 13 * 13 = 676 pixels, and
    // an average change of 20 per pixel, summed over its three channels, sets the bar at 13520.
    // The click position is scaled from the 540x960 window to the picture's own size.
    int r = std::max(8, before.w / 40);
    EXPECT_GT(before.DiffAround(after, wx * before.w / 540, wy * before.h / 960, r),
              long(r * r) * 4 * 20)
        << "the car's pixels did not change";
}

// A key (with its modifiers) pressed and let go through the window's event queue.
void PressKey(DesktopApp& app, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    // Both events are queued before the single frame below, so press and release arrive together.
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    app.Frame(1.0 / 60.0);
}

// SDL reports typed text apart from key presses. The event's text buffer has a fixed size, and
// longer text would be cut to fit.
void TypeInWindow(DesktopApp& app, const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof(e.text.text));
    SDL_PushEvent(&e);
    app.Frame(1.0 / 60.0);
}

TEST(DesktopApp, TheLeaderboardNameIsTypedAndPastedFromTheKeyboardAndReturnSubmitsIt) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display";
    DesktopOptions o;
    o.dataDir = FreshDir("typing");
    o.audio = false;
    DesktopApp app(o);
    std::string error;
    ASSERT_TRUE(app.Start(error)) << error;
    // Runs on the app's own host, so the window input below meets the panel this script leaves
    // open.
    ASSERT_TRUE(test::PlayScript(app.host(),
                                 "load 1\nframes 2\nclick dailyCloseButton\n"
                                 "click leaderboardButton\nframes 2\n"));
    GameObject* input = FindByDumpName("input");
    ASSERT_NE(input, nullptr);
    auto* field = input->GetComponent<InputField>();
    UIRect::Box box = input->GetComponent<UIRect>()->ScreenBox();
    int wx, wy;
    ReferenceToWindow(app, {box.x + box.w / 2, box.y + box.h / 2}, wx, wy);
    ClickWindow(app, wx, wy);
    // Must stop the test on failure: UIInput::Backspace changes nothing without a focused field,
    // so the loop below would never end.
    ASSERT_TRUE(field->focused) << "a click on the field gives it the keyboard";
    while (!field->text.empty()) PressKey(app, SDLK_BACKSPACE);

    TypeInWindow(app, "Zo\xC3\xAB");
    EXPECT_EQ(field->text, "Zo\xC3\xAB");
    // A copied name: one line of it, cut to the field's ten characters.
    SDL_SetClipboardText(" Runner-up\nsecond line");
    PressKey(app, SDLK_v, KMOD_LCTRL);
    // The three letters typed (four bytes, but three UTF-16 units) leave room for seven more: the
    // pasted space, which is kept, and "Runner".
    EXPECT_EQ(field->text, "Zo\xC3\xAB Runner");
    PressKey(app, SDLK_RETURN);
    EXPECT_EQ(PrefStore::Current().GetString("UserName", ""), "Zo\xC3\xAB Runner");
    EXPECT_FALSE(field->focused) << "Return ends the edit";
}

TEST(DesktopApp, ProgramWritesAScreenshotAndRefusesBadFlags) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display";
    std::string dir = FreshDir("program");
    std::string png = dir + "/menu.png";
    // Returns the program's exit code, or -1 if it could not be started or was ended by a signal.
    // The argument pointers refer to `bin` and `args`, which outlive the wait.
    auto run = [&](std::vector<std::string> args) {
        std::vector<char*> argv;
        std::string bin = OFFRAMP_DESKTOP_BIN;
        argv.push_back(bin.data());
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid;
        if (posix_spawn(&pid, bin.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(
        run({"--data-dir", dir + "/data", "--no-audio", "--screenshot", png, "--after", "9.5"}), 0);
    int w = 0, h = 0, n = 0;
    // The final 3 asks for RGB whatever the file stores, which is the layout Picture expects.
    unsigned char* px = stbi_load(png.c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no PNG written";
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    Picture p;
    p.rgb.assign(px, px + size_t(w) * size_t(h) * 3);
    p.w = w;
    p.h = h;
    stbi_image_free(px);
    EXPECT_GT(p.DistinctColours(), 100u);
    // Exit code 2 is expected for a level that is no number, for --after without --screenshot and
    // for an unknown flag; a crash would give -1 and fail.
    EXPECT_EQ(run({"--level", "two"}), 2);
    EXPECT_EQ(run({"--after", "3"}), 2);
    EXPECT_EQ(run({"--bogus"}), 2);
}
