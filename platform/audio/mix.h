// The game's sound as one signal. Every playing source is a voice, scaled by its volume and its
// mixer group's gain; the voices are summed and passed through a soft limiter, so the output
// never reaches full scale whatever plays at once. Devices with an output (OpenAL on desktop and
// web) pull blocks of it as the output drains; the headless runner renders it to a WAV file, so
// tests hear exactly what a player would.
//
// Nothing starts, stops or changes level in one sample, since a jump of the waveform is heard as
// a click: stop, pause and resume fade over kFadeSeconds; a restart lets the playing voice fade
// out under the new one instead of cutting it; a volume or mixer change glides over the same
// time. A source's clip may have any sample rate; voices are resampled to the mix's own.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio.h"

namespace offramp {

// Keeps every sample at or under kThreshold without distorting the waveform: the gain glides
// down during a short look-ahead before a peak (the output is delayed by that much) and
// recovers slowly after it, so a loud moment dips the mix smoothly instead of clipping it.
class SoftLimiter {
   public:
    // The largest output sample, and the timing of the gain.
    static constexpr float kThreshold = 0.891f;  // -1 dBFS
    static constexpr double kLookAheadSeconds = 0.002;
    static constexpr double kReleaseSeconds = 0.12;

    explicit SoftLimiter(int sampleRate);
    // One sample in, one out (delayed by the look-ahead).
    float Process(float x);

   private:
    std::vector<float> delay_, need_;
    size_t at_ = 0;
    float gain_ = 1;
    float attack_, release_;
};

class AudioMix : public AudioDevice {
   public:
    static constexpr int kDefaultSampleRate = 22050;
    // Stop, pause, resume and restart fade over this long; gain changes glide over it.
    static constexpr double kFadeSeconds = 0.008;
    // Voices past this many fade out, oldest first: a burst of taps cannot pile up without end.
    static constexpr size_t kMaxVoices = 24;

    explicit AudioMix(int sampleRate = kDefaultSampleRate);

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Pause(const AudioSource& source) override;
    void Resume(const AudioSource& source) override;
    void PlayOneShot(const AudioSource& source, std::shared_ptr<const AudioClip> clip) override;

    // The next `count` samples of the mix, mono, each within the limiter's ceiling.
    void Render(float* out, size_t count);
    // The same as 16-bit samples (what the devices play and the WAV holds).
    void Render(int16_t* out, size_t count);

    // A device that must not stall a frame gives each frame this much time to make clips
    // that are not made yet (AudioClip::MakeFor), in MakeWaitingClips; a voice of such a clip
    // waits, silent, until it is made. 0 (the default, and the recorder's) makes a clip at
    // once when it first plays.
    void MakeClipsWithin(double secondsPerFrame) { makeBudget_ = secondsPerFrame; }
    // Spends this frame's time on the waiting voices' clips; each starts once made.
    void MakeWaitingClips();

    int sampleRate() const { return sampleRate_; }
    // Voices sounding or fading (tests, the benchmark).
    size_t voiceCount() const { return voices_.size(); }

   private:
    struct Voice {
        Ref<AudioSource> source;  // empty once the source is destroyed
        uint64_t owner = 0;       // the source whose Play started it; 0 for one-shots
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in the clip's samples
        double step = 1;      // clip samples per mix sample
        bool loop = false;
        float gain = 0;        // the level applied now, gliding toward the source's
        float sourceGain = 0;  // the source's level when last seen
        float fade = 1;        // 0..1, toward fadeTarget
        float fadeTarget = 1;
        bool releasing = false;  // fading out for good; removed at silence
        bool waiting = false;    // its clip is being made (MakeClipsWithin)
    };
    Voice* Owned(const AudioSource& source);
    void Start(const AudioSource& source, std::shared_ptr<const AudioClip> clip, uint64_t owner,
               bool loop);
    static void Release(Voice& v);
    void CapVoices();

    // Whether the clip can play now: made, or made at once here; false for an empty clip.
    bool Playable(const AudioClip& clip) const;

    int sampleRate_;
    float fadeStep_;
    double makeBudget_ = 0;
    std::vector<Voice> voices_;
    std::vector<float> scratch_, block_;
    SoftLimiter limiter_;
};

// An AudioMix driven by a clock instead of an output: each Advance renders the mix for that
// much time and keeps it. The headless runner records a run this way.
class AudioRecorder : public AudioMix {
   public:
    using AudioMix::AudioMix;
    // Renders the next `seconds` of the mix (the frame's real time).
    void Advance(double seconds);
    // Everything rendered so far.
    const std::vector<int16_t>& samples() const { return pcm_; }

   private:
    std::vector<int16_t> pcm_;
    double elapsed_ = 0;
};

// 16-bit little-endian PCM WAV, mono. False with the reason when the file cannot be written.
bool WriteWav(const std::string& path, int sampleRate, const std::vector<int16_t>& samples,
              std::string& error);
// Reads a mono 16-bit PCM WAV (as WriteWav writes) into samples in [-1, 1].
bool ReadWav(const std::string& path, int& sampleRate, std::vector<float>& samples,
             std::string& error);

}  // namespace offramp
