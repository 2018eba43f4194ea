// Audio sources, mixers and clips (audio.h): play state and parameters; the mix (mix.cpp) turns
// them into sound.
#include "platform/audio/audio.h"

#include <chrono>
#include <cmath>

#include "platform/runtime/engine.h"

namespace offramp {

// Keeps what a source is doing as flags and clock times, and passes each play, stop, pause and
// resume on to the current device, which makes the sound. The playback position comes from the
// engine's real-time clock and not from the device, so sources answer the same under the silent
// default. Mixer parameters in decibels become the linear factor in a source's gain.
bool AudioClip::MakeFor(double seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The deadline is looked at only after an unfinished step, so at least one step runs even for
    // zero seconds. Clearing step_ is what marks the clip as made.
    while (step_) {
        if (step_(samples_))
            step_ = nullptr;
        else if (std::chrono::steady_clock::now() >= end)
            break;
    }
    return !step_;
}

bool AudioMixer::SetFloat(const std::string& name, float value) {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    it->second = value;
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    auto it = params_.find(name);
    if (it == params_.end()) return false;
    value = it->second;
    return true;
}

float AudioMixer::Gain(const std::string& name) const {
    float db = 0;
    // A parameter the mixer does not expose leaves the volume as it is.
    if (!GetFloat(name, db)) return 1;
    if (db <= -80.0f) return 0;
    // For example, -20 dB gives 0.1 and -6 dB about 0.5.
    return std::pow(10.0f, db / 20.0f);
}

void AudioMixer::DumpState(Json& o) const {
    Json p = Json::object();
    for (const auto& [k, v] : params_) p[k] = FloatForJson(v);
    o["mixer"] = p;
}

namespace {
AudioDevice& Silent() {
    static AudioDevice silent;
    return silent;
}
AudioDevice* gDevice = nullptr;
double Now() {
    return Engine::Current().clock().realtimeSinceStartup;
}
}  // namespace

void AudioDevice::SetCurrent(AudioDevice* device) {
    gDevice = device;
}
AudioDevice& AudioDevice::Current() {
    return gDevice ? *gDevice : Silent();
}

void AudioSource::Reflect(ClassBuilder<AudioSource>& c) {
    c.Action("Play", &AudioSource::Play);
    c.Action("Stop", &AudioSource::Stop);
    c.Action("Pause", &AudioSource::Pause);
    c.Action("UnPause", &AudioSource::UnPause);
}

void AudioSource::Awake() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    if (playing_) {
        playing_ = false;
        paused_ = false;
        AudioDevice::Current().Stop(*this);
    }
}

void AudioSource::OnDestroy() {
    AudioDevice::Current().Stop(*this);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;  // an inactive source stays silent
    playing_ = true;
    paused_ = false;
    startTime_ = Now();
    AudioDevice::Current().Play(*this);
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    AudioDevice::Current().Stop(*this);
}

void AudioSource::Pause() {
    if (!playing_ || paused_) return;
    paused_ = true;
    pausedAt_ = Now();
    AudioDevice::Current().Pause(*this);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    // Moves the start forward by the length of the pause. A source started at 10 s, paused at 12 s
    // and resumed at 15 s gets the start 13 s, so playbackTime goes on from 2 s.
    startTime_ += Now() - pausedAt_;
    AudioDevice::Current().Resume(*this);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> c) {
    if (!c || !isActiveAndEnabled()) return;
    ++oneShots_;
    AudioDevice::Current().PlayOneShot(*this, std::move(c));
}

double AudioSource::playbackTime() const {
    if (!playing_) return 0;
    return (paused_ ? pausedAt_ : Now()) - startTime_;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || paused_) return false;
    if (loop || !clip) return playing_ && (loop || !clip);
    // Asking for the length of a deferred clip runs all its steps that are left, so this query can
    // take as long as making the sound.
    return playbackTime() < clip->length();
}

float AudioSource::effectiveGain() const {
    if (mute) return 0;
    float g = volume;
    if (auto* m = mixer.get()) g *= m->Gain(mixerGroup);
    return g;
}

void AudioSource::DumpState(Json& o) const {
    o["audio"] =
        Json{{"playing", isPlaying()}, {"paused", paused_}, {"clip", clip ? clip->name : ""}};
}

}  // namespace offramp
