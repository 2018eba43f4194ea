// Audio sources, mixers and clips. Clips are synthesised by our own code (game/audio); the
// device that plays them is chosen by the backend: OpenAL on desktop and web, silence when no
// device exists, and in the headless runner silence or a recording (--audio-out). The devices
// that make sound share one mixer, AudioMix (mix.h), so every front end plays the same signal.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/component.h"

namespace offramp {

// Mono 32-bit float samples, given at once or made in steps: a deferred clip runs its steps
// the first time its samples are asked for (a play), so a scene that wires up a dozen sources
// pays only for the sounds it plays. A device that must not stall a frame (the windowed front
// ends') instead makes a clip a few steps per frame with MakeFor and starts it once made.
// Main thread only.
class AudioClip {
   public:
    // One step of a deferred clip's making: does a bounded piece of the work on `samples` and
    // returns true once they are complete.
    using Step = std::function<bool(std::vector<float>& samples)>;
    AudioClip() = default;
    AudioClip(std::string clipName, int rate, std::vector<float> samples)
        : name(std::move(clipName)), sampleRate(rate), samples_(std::move(samples)) {}
    AudioClip(std::string clipName, int rate, Step step)
        : name(std::move(clipName)), sampleRate(rate), step_(std::move(step)) {}

    std::string name;
    int sampleRate = 22050;

    // The samples, made now (every step left) if they were not yet.
    const std::vector<float>& Samples() const {
        while (step_ && !step_(samples_)) {
        }
        step_ = nullptr;
        return samples_;
    }
    // Makes the clip for about `seconds` (at least one step); true once it is made.
    bool MakeFor(double seconds) const;
    // False until a deferred clip's samples were made.
    bool made() const { return !step_; }
    float length() const {
        return sampleRate > 0 ? float(Samples().size()) / float(sampleRate) : 0;
    }

   private:
    mutable std::vector<float> samples_;
    mutable Step step_;
};

// A mixer with exposed volume parameters in decibels ("Sound", "Music").
class AudioMixer : public Component {
    OFFRAMP_CLASS(AudioMixer)
   public:
    // Sets an exposed parameter; false for a name the mixer does not expose.
    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    // Declares an exposed parameter with its starting value (scene set-up).
    void Expose(const std::string& name, float value) { params_[name] = value; }
    const std::map<std::string, float>& parameters() const { return params_; }
    // Linear gain of a parameter (1 at 0 dB, 0 at -80 dB or below).
    float Gain(const std::string& name) const;
    void DumpState(Json& objectJson) const override;

   private:
    std::map<std::string, float> params_;
};

// What plays the sources: the backend's device. The default is silent.
class AudioDevice {
   public:
    virtual ~AudioDevice() = default;
    virtual void Play(const class AudioSource& source) {}
    virtual void Stop(const class AudioSource& source) {}
    virtual void Pause(const class AudioSource& source) {}
    virtual void Resume(const class AudioSource& source) {}
    virtual void PlayOneShot(const class AudioSource& source,
                             std::shared_ptr<const AudioClip> clip) {}
    // Each frame, so the device can follow volumes and mixer gains.
    virtual void Update() {}

    // Installs the process-wide device (null: none); the caller keeps ownership.
    static void SetCurrent(AudioDevice* device);
    // The installed device. Deliberately a null object when none is installed: silence (this
    // base class), not an abort, because a machine without a sound device, the headless runner
    // and the tests all play the game silently by design.
    static AudioDevice& Current();
};

class AudioSource : public Component {
    OFFRAMP_CLASS(AudioSource)
   public:
    std::shared_ptr<const AudioClip> clip;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float volume = 1;
    Ref<AudioMixer> mixer;
    std::string mixerGroup = "Sound";  // the exposed parameter that scales this source

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever this source plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> c);
    // Play, Stop, Pause and UnPause as actions, for scene controls and the runner's `call`.
    static void Reflect(ClassBuilder<AudioSource>& c);
    // Playing and not paused; a non-looping clip stops playing when it ends.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Seconds into the clip.
    double playbackTime() const;
    // Number of one-shot plays so far (observable for tests and the dump).
    int oneShots() const { return oneShots_; }
    float effectiveGain() const;
    void DumpState(Json& objectJson) const override;

   private:
    bool playing_ = false;
    bool paused_ = false;
    double startTime_ = 0;
    double pausedAt_ = 0;
    int oneShots_ = 0;
};

}  // namespace offramp

// The module's other public headers (the mix and the measurements); audio.h is the module's
// umbrella.
#include "platform/audio/measure.h"  // IWYU pragma: export
#include "platform/audio/mix.h"      // IWYU pragma: export
