#include "game/audio/clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace offramp::game {

// [SECTION] Voices and envelopes
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Equal-tempered pitch of a MIDI note number (69 = A4 = 440 Hz).
double Note(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// A deterministic noise source (xorshift32), so noisy clips are the same on every run.
class Noise {
   public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 1u) {}
    // Uniform in [-1, 1).
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return double(state_) / 2147483648.0 - 1.0;
    }

   private:
    uint32_t state_;
};

// An oscillator whose phase is accumulated, so pitch sweeps stay continuous.
class Osc {
   public:
    // Advances by one sample at `freq` Hz and returns sin of the new phase plus `phaseOffset`
    // (radians; used for FM).
    double Sine(double freq, double sampleRate, double phaseOffset = 0) {
        double v = std::sin(kTwoPi * phase_ + phaseOffset);
        phase_ += freq / sampleRate;
        phase_ -= std::floor(phase_);
        return v;
    }
    // A soft sawtooth from its first harmonics (no aliasing at these pitches).
    double Saw(double freq, double sampleRate, int harmonics) {
        double v = 0;
        for (int k = 1; k <= harmonics; ++k) v += std::sin(kTwoPi * phase_ * k) / k;
        phase_ += freq / sampleRate;
        phase_ -= std::floor(phase_);
        return v * 0.6;
    }

   private:
    double phase_ = 0;  // in cycles, 0..1
};

// Attack then exponential decay with time constant `tau`, closed to zero over the last
// `release` seconds before `length` so a note never ends on a click.
double Pluck(double t, double attack, double tau, double length, double release = 0.01) {
    if (t < 0 || t >= length) return 0;
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    double d = std::exp(-(t - std::min(t, attack)) / tau);
    double r = std::min(1.0, (length - t) / release);
    return a * d * r;
}

// Linear fade in over `in` and out over `out` seconds inside [0, length).
double Window(double t, double in, double out, double length) {
    if (t < 0 || t >= length) return 0;
    double a = in > 0 ? std::min(1.0, t / in) : 1.0;
    double r = out > 0 ? std::min(1.0, (length - t) / out) : 1.0;
    return a * r;
}

// A bell-like FM note: carrier `freq`, modulator at `ratio` × freq with a decaying index.
struct Bell {
    Osc carrier, modulator;
    double Sample(double t, double freq, double ratio, double index, double tau, double sr) {
        double m = modulator.Sine(freq * ratio, sr) * index * std::exp(-t / tau);
        return carrier.Sine(freq, sr, m);
    }
};

std::vector<float> Empty(double seconds, int sr) {
    return std::vector<float>(size_t(std::lround(seconds * sr)), 0.0f);
}

// [SECTION] The clips

std::vector<float> Hit(int sr) {
    auto out = Empty(0.45, sr);
    Osc thump, clankC, clankM;
    Noise noise(0x5eed0001u);
    double low = 0;  // one-pole low-pass state for the noise
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double f = 50 + 90 * std::exp(-t / 0.05);  // pitch drops from 140 Hz to 50 Hz
        double body = thump.Sine(f, sr) * Pluck(t, 0.002, 0.12, 0.45, 0.05);
        low += 0.25 * (noise.Next() - low);
        double crunch = low * Pluck(t, 0.001, 0.05, 0.3, 0.05);
        double m = clankM.Sine(320 * 1.41, sr) * 3.0 * std::exp(-t / 0.06);
        double clank = clankC.Sine(320, sr, m) * Pluck(t, 0.001, 0.08, 0.4, 0.05);
        out[i] = float(0.9 * body + 0.8 * crunch + 0.35 * clank);
    }
    return out;
}

std::vector<float> Siren(int sr) {
    // One wail cycle of 2 s between 500 Hz and 1000 Hz. The pitch curve averages 750 Hz, so the
    // 2 s hold exactly 1500 cycles and the loop's end meets its start in phase.
    auto out = Empty(2.0, sr);
    Osc osc;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double f = 750 - 250 * std::cos(kTwoPi * t / 2.0);
        out[i] = float(osc.Saw(f, sr, 5));
    }
    return out;
}

std::vector<float> Move(int sr) {
    auto out = Empty(0.32, sr);
    Osc engine;
    Noise noise(0x5eed0003u);
    double low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double f = 90 + 110 * (1 - std::exp(-t / 0.12));  // revs up from 90 Hz toward 200 Hz
        double env = Pluck(t, 0.03, 0.18, 0.32, 0.06);
        low += 0.1 * (noise.Next() - low);
        out[i] = float(env * (0.8 * engine.Saw(f, sr, 6) + 0.6 * low));
    }
    return out;
}

std::vector<float> RunLoop(int sr) {
    // Four bars at 120 beats per minute (2 s a bar): C, G, A minor, F. Every note closes to
    // zero before the bar ends, so the loop restarts without a seam.
    constexpr double kBar = 2.0, kEighth = 0.25;
    const std::array<std::array<int, 3>, 4> chords{
        {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}}};
    const std::array<int, 8> arpIndex{0, 1, 2, 1, 0, 1, 2, 1};
    auto out = Empty(4 * kBar, sr);
    std::vector<double> mix(out.size(), 0.0);
    for (int bar = 0; bar < 4; ++bar) {
        const auto& chord = chords[size_t(bar)];
        size_t begin = size_t(std::lround(bar * kBar * sr));
        size_t end = size_t(std::lround((bar + 1) * kBar * sr));
        // Soft pad: the triad an octave down, swelling in and out over the bar.
        std::array<Osc, 3> pad;
        Osc bass;
        for (size_t i = begin; i < end; ++i) {
            double t = double(i - begin) / sr;
            double padEnv = Window(t, 0.4, 0.4, kBar);
            double v = 0;
            for (size_t n = 0; n < 3; ++n) v += pad[n].Sine(Note(chord[n] - 12), sr);
            mix[i] += 0.12 * padEnv * v;
            // Bass on beats 1 and 3.
            double beat = std::fmod(t, 1.0);
            mix[i] +=
                0.35 * Pluck(beat, 0.005, 0.25, 0.9, 0.05) * bass.Sine(Note(chord[0] - 24), sr);
        }
        // Plucked arpeggio in eighths.
        for (int k = 0; k < 8; ++k) {
            size_t nb = begin + size_t(std::lround(k * kEighth * sr));
            size_t ne = std::min(end, nb + size_t(std::lround(kEighth * sr)));
            double freq = Note(chord[size_t(arpIndex[size_t(k)])] + 12);
            Osc f1, f2;
            for (size_t i = nb; i < ne; ++i) {
                double t = double(i - nb) / sr;
                double env = Pluck(t, 0.004, 0.09, kEighth, 0.02);
                mix[i] += 0.22 * env * (f1.Sine(freq, sr) + 0.3 * f2.Sine(2 * freq, sr));
            }
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(mix[i]);
    return out;
}

std::vector<float> Click(int sr) {
    auto out = Empty(0.06, sr);
    Osc tick;
    Noise noise(0x5eed0005u);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        out[i] =
            float(Pluck(t, 0.0005, 0.008, 0.06, 0.01) * (tick.Sine(1800, sr) + 0.3 * noise.Next()));
    }
    return out;
}

std::vector<float> Finish(int sr) {
    // The classic coin: B5 briefly, then E6 ringing out.
    auto out = Empty(0.4, sr);
    Bell first, second;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double v = 0;
        if (t < 0.08)
            v += Pluck(t, 0.002, 0.2, 0.08, 0.01) * first.Sample(t, Note(83), 2, 0.8, 0.1, sr);
        double t2 = t - 0.07;
        if (t2 >= 0)
            v += Pluck(t2, 0.002, 0.11, 0.33, 0.04) * second.Sample(t2, Note(88), 2, 0.8, 0.1, sr);
        out[i] = float(v);
    }
    return out;
}

// Notes started every `step` seconds, each ringing `ring` seconds as an FM bell.
std::vector<float> Arpeggio(int sr, const std::vector<int>& notes, double step, double ring,
                            double tau, double ratio, double index, double length) {
    auto out = Empty(length, sr);
    std::vector<double> mix(out.size(), 0.0);
    for (size_t n = 0; n < notes.size(); ++n) {
        size_t begin = size_t(std::lround(n * step * sr));
        double dur = (n + 1 == notes.size()) ? length - n * step : ring;
        Bell bell;
        for (size_t i = begin; i < out.size(); ++i) {
            double t = double(i - begin) / sr;
            if (t >= dur) break;
            mix[i] += Pluck(t, 0.003, tau, dur, 0.05) *
                      bell.Sample(t, Note(notes[n]), ratio, index, 0.15, sr);
        }
    }
    for (size_t i = 0; i < out.size(); ++i) out[i] = float(mix[i]);
    return out;
}

std::vector<float> Win(int sr) {
    return Arpeggio(sr, {72, 76, 79, 84}, 0.12, 0.35, 0.25, 2.0, 1.5, 1.4);
}

std::vector<float> DailyReward(int sr) {
    // A quick sparkle up two octaves of a major chord, faster and higher than the win. The top
    // note stays below 2.7 kHz so the bell's sidebands stay under the Nyquist limit.
    return Arpeggio(sr, {76, 79, 83, 88, 91, 95, 100}, 0.07, 0.3, 0.2, 2.0, 0.8, 1.2);
}

std::vector<float> Lose(int sr) {
    // G4, F#4, F4, then E4 held with a slow wobble: the sad trombone shape, on a soft saw.
    const std::array<int, 4> notes{67, 66, 65, 64};
    auto out = Empty(1.3, sr);
    Osc osc;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        size_t n = std::min<size_t>(3, size_t(t / 0.28));
        double nt = t - n * 0.28;
        double len = n < 3 ? 0.28 : 1.3 - 3 * 0.28;
        double f = Note(notes[n]);
        if (n == 3) f *= 1 + 0.012 * std::sin(kTwoPi * 5 * nt);
        double env = n < 3 ? Window(nt, 0.02, 0.04, len) : Pluck(nt, 0.02, 0.35, len, 0.1);
        out[i] = float(env * osc.Saw(f, sr, 4));
    }
    return out;
}

std::vector<float> PedestrianHit(int sr) {
    auto out = Empty(0.4, sr);
    Osc thud, squeak;
    Noise noise(0x5eed000au);
    double low = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double body =
            thud.Sine(60 + 120 * std::exp(-t / 0.04), sr) * Pluck(t, 0.002, 0.1, 0.35, 0.05);
        low += 0.15 * (noise.Next() - low);
        double soft = low * Pluck(t, 0.001, 0.03, 0.2, 0.05);
        double s = 0;
        if (t >= 0.03) {
            double st = t - 0.03;
            s = squeak.Sine(300 + 400 * std::exp(-st / 0.08), sr) *
                Pluck(st, 0.01, 0.09, 0.3, 0.05);
        }
        out[i] = float(0.9 * body + 0.6 * soft + 0.35 * s);
    }
    return out;
}

std::vector<float> PopUp(int sr) {
    auto out = Empty(0.18, sr);
    Osc bubble;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double f = 400 * std::pow(3.0, std::min(1.0, t / 0.12));  // 400 Hz up to 1200 Hz
        out[i] = float(Pluck(t, 0.005, 0.05, 0.18, 0.03) * bubble.Sine(f, sr));
    }
    return out;
}

// Peak at kPeak, so every clip sits at the same loudness and none clips.
constexpr float kPeak = 0.8f;
void Normalise(std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    if (peak <= 0) return;
    float g = kPeak / peak;
    for (float& v : s) v *= g;
}

// Two milliseconds of fade at both ends of a one-shot clip: no click where it starts or stops.
void FadeEnds(std::vector<float>& s, int sr) {
    size_t n = std::min(s.size() / 2, size_t(sr / 500));
    for (size_t i = 0; i < n; ++i) {
        float g = float(i) / float(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

}  // namespace

// [SECTION] Public interface

const char* ClipName(ClipKind kind) {
    switch (kind) {
        case ClipKind::Hit:
            return "hit";
        case ClipKind::Siren:
            return "siren";
        case ClipKind::Move:
            return "move";
        case ClipKind::RunLoop:
            return "run";
        case ClipKind::Click:
            return "click";
        case ClipKind::Finish:
            return "finish";
        case ClipKind::Win:
            return "win";
        case ClipKind::Lose:
            return "lose";
        case ClipKind::DailyReward:
            return "daily-reward";
        case ClipKind::PedestrianHit:
            return "pedestrian-hit";
        case ClipKind::PopUp:
            return "pop-up";
    }
    return "unknown";
}

bool ClipLoops(ClipKind kind) {
    return kind == ClipKind::Siren || kind == ClipKind::RunLoop;
}

AudioClip SynthesiseClip(ClipKind kind, int sampleRate) {
    const int sr = sampleRate > 0 ? sampleRate : kClipSampleRate;
    AudioClip clip;
    clip.name = ClipName(kind);
    clip.sampleRate = sr;
    switch (kind) {
        case ClipKind::Hit:
            clip.samples = Hit(sr);
            break;
        case ClipKind::Siren:
            clip.samples = Siren(sr);
            break;
        case ClipKind::Move:
            clip.samples = Move(sr);
            break;
        case ClipKind::RunLoop:
            clip.samples = RunLoop(sr);
            break;
        case ClipKind::Click:
            clip.samples = Click(sr);
            break;
        case ClipKind::Finish:
            clip.samples = Finish(sr);
            break;
        case ClipKind::Win:
            clip.samples = Win(sr);
            break;
        case ClipKind::Lose:
            clip.samples = Lose(sr);
            break;
        case ClipKind::DailyReward:
            clip.samples = DailyReward(sr);
            break;
        case ClipKind::PedestrianHit:
            clip.samples = PedestrianHit(sr);
            break;
        case ClipKind::PopUp:
            clip.samples = PopUp(sr);
            break;
    }
    if (!ClipLoops(kind)) FadeEnds(clip.samples, sr);
    Normalise(clip.samples);
    return clip;
}

std::shared_ptr<const AudioClip> SharedClip(ClipKind kind) {
    // Main thread only, like all game code; the background loop alone is a few hundred KB, so
    // every scene load shares one copy of each clip.
    static std::array<std::shared_ptr<const AudioClip>, kClipKindCount> cache;
    auto& slot = cache[size_t(kind)];
    if (!slot) slot = std::make_shared<const AudioClip>(SynthesiseClip(kind));
    return slot;
}

}  // namespace offramp::game
