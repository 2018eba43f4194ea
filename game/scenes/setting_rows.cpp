// The settings rows (setting_rows.h): the audio switches and the player's own ways to see the
// game.
#include "game/scenes/setting_rows.h"

#include <string>

#include "game/access/player_settings.h"
#include "game/art/names.h"
#include "game/audio/audiomanager.h"
#include "game/cars/palettes.h"
#include "game/cars/replace_car.h"
#include "game/scenes/ui_parts.h"
#include "platform/prefs/prefs.h"
#include "platform/runtime/scene.h"
#include "platform/ui/ui.h"

namespace offramp::game::ui {

namespace {

// Wide enough for the longest caption at the larger text.
constexpr Vec2 kSwitchSize{780, 100};

// A switch of the audio manager (which may be built after the card, so it is reached when
// pressed). Returns the refresh of its label.
std::function<void()> AudioSwitch(Scene& scene, GameObject* card, const char* name, Vec2 pos,
                                  const char* key, int defaultOn, bool isFloat,
                                  std::function<void(Audiomanager&, bool)> set,
                                  const char* caption) {
    Text* label = nullptr;
    Button* b = MakeButton(scene, name, card, {0.5f, 0.5f}, pos, kSwitchSize,
                           art::sprite::kButtonBlue, caption, 44, &label);
    Ref<Text> text(label);
    std::string title = caption;
    auto isOn = [key, defaultOn, isFloat] {
        PrefStore& p = PrefStore::Current();
        return isFloat ? p.GetFloat(key, float(defaultOn)) == 1.0f : p.GetInt(key, defaultOn) == 1;
    };
    auto refresh = [text, title, isOn] {
        if (text) text->text = title + (isOn() ? ": On" : ": Off");
    };
    refresh();
    b->AddListener(
        [set, refresh, isOn] {
            if (Audiomanager* a = Audiomanager::Instance.get()) set(*a, !isOn());
            refresh();
        },
        std::string("Audiomanager switch ") + key);
    return refresh;
}

// A setting of the player's own (the paint, motion, text size): its button shows `caption()`
// and runs `press` when pressed. Returns the refresh of its label.
std::function<void()> SettingButton(Scene& scene, GameObject* card, const char* name, Vec2 pos,
                                    std::function<std::string()> caption,
                                    std::function<void()> press) {
    Text* label = nullptr;
    Button* b = MakeButton(scene, name, card, {0.5f, 0.5f}, pos, kSwitchSize,
                           art::sprite::kButtonBlue, caption(), 44, &label);
    Ref<Text> text(label);
    auto refresh = [text, caption] {
        if (text) text->text = caption();
    };
    b->AddListener(
        [press, refresh] {
            press();
            refresh();
        },
        std::string("setting ") + name);
    return refresh;
}

}  // namespace

std::vector<std::function<void()>> BuildSettingRows(Scene& scene, GameObject* card, float top) {
    auto row = [top](int i) { return Vec2{0, top - kSettingRowStep * float(i)}; };
    std::vector<std::function<void()>> refreshes;
    refreshes.push_back(AudioSwitch(
        scene, card, "soundButton", row(0), "_Sounds", 1, true,
        [](Audiomanager& a, bool on) { on ? a.UnmuteSounds() : a.MuteSounds(); }, "Sound"));
    refreshes.push_back(AudioSwitch(
        scene, card, "musicButton", row(1), "_Music", 1, true,
        [](Audiomanager& a, bool on) { on ? a.UnmuteMusic() : a.MuteMusic(); }, "Music"));
    refreshes.push_back(AudioSwitch(
        scene, card, "vibrationButton", row(2), "_Vibration", 1, false,
        [](Audiomanager& a, bool on) { on ? a.UnmuteVibration() : a.MuteVibration(); },
        "Vibration"));
    // The player's own way to see the game: the paint steps through the palettes.
    Ref<GameObject> held(card);
    refreshes.push_back(SettingButton(
        scene, card, "paletteButton", row(3),
        [] { return std::string("Colours: ") + PaletteLabel(ChosenPalette()); },
        [held] {
            ChoosePalette(Palette((int(ChosenPalette()) + 1) % kPaletteCount));
            if (held) RepaintCars(*held->scene());
        }));
    refreshes.push_back(SettingButton(
        scene, card, "motionButton", row(4),
        [] { return std::string("Motion: ") + (ReducedMotionChosen() ? "Reduced" : "Full"); },
        [] { ChooseReducedMotion(!ReducedMotionChosen()); }));
    refreshes.push_back(SettingButton(
        scene, card, "textSizeButton", row(5),
        [] { return std::string("Text: ") + (LargerTextChosen() ? "Larger" : "Standard"); },
        [] { ChooseLargerText(!LargerTextChosen()); }));
    return refreshes;
}

}  // namespace offramp::game::ui
