// The synthesised clips (clips.h): small voices and envelopes, the clips built from them, and the
// public look-up by name.
#include "game/audio/clips.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/audio/measure.h"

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

// A two-pole filter (the usual audio-cookbook biquads), for shaping noise into a band and for
// thinning the music's lowest octave.
class Biquad {
   public:
    static Biquad BandPass(double hz, double q, double sr) {
        const double w = kTwoPi * hz / sr, alpha = std::sin(w) / (2 * q);
        return Biquad(alpha, 0, -alpha, 1 + alpha, -2 * std::cos(w), 1 - alpha);
    }
    static Biquad HighPass(double hz, double sr) {
        const double w = kTwoPi * hz / sr, alpha = std::sin(w) / (2 * 0.7071), c = std::cos(w);
        return Biquad((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    }
    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

   private:
    Biquad(double b0, double b1, double b2, double a0, double a1, double a2)
        : b0_(b0 / a0), b1_(b1 / a0), b2_(b2 / a0), a1_(a1 / a0), a2_(a2 / a0) {}
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// A bell-like FM note: carrier `freq`, modulator at `ratio` × freq with a decaying index.
struct Bell {
    Osc carrier, modulator;
    double Sample(double t, double freq, double ratio, double index, double tau, double sr) {
        double m = modulator.Sine(freq * ratio, sr) * index * std::exp(-t / tau);
        return carrier.Sine(freq, sr, m);
    }
};

// Rounds off the highest peaks of a clip (scaled to peak 1, then through tanh at `drive`): a
// crash's noise has a crest far above its body, and a peak that stands out alone costs the mix
// headroom without making the crash sound any louder.
void Saturate(std::vector<float>& s, double drive) {
    const float peak = PeakAbs(s);
    if (peak <= 0) return;
    for (float& v : s) v = float(std::tanh(drive * v / peak));
}

std::vector<float> Empty(double seconds, int sr) {
    return std::vector<float>(size_t(std::lround(seconds * sr)), 0.0f);
}

// [SECTION] The clips

std::vector<float> Hit(int sr) {
    // A phone speaker plays little below 300 Hz, so the crash is carried by its middle: a crunch
    // of noise in the 1-3 kHz band, a clank of inharmonic metal partials, and a thump whose
    // pitch drop is saturated into overtones the small speaker can play. The low body stays
    // underneath for headphones and larger speakers.
    auto out = Empty(0.45, sr);
    Osc thump, clankC, clankM;
    std::array<Osc, 4> partial;
    const std::array<double, 4> partialHz{523, 1187, 1759, 2631};
    const std::array<double, 4> partialTau{0.11, 0.07, 0.05, 0.035};
    const std::array<double, 4> partialLevel{0.45, 0.35, 0.3, 0.2};
    Noise noise(0x5eed0001u);
    Biquad crunchBand = Biquad::BandPass(1800, 0.9, sr);
    Biquad grit = Biquad::BandPass(3200, 1.5, sr);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double f = 55 + 95 * std::exp(-t / 0.04);  // pitch drops from 150 Hz to 55 Hz
        double body = std::tanh(2.5 * thump.Sine(f, sr)) * Pluck(t, 0.002, 0.08, 0.45, 0.05);
        double n = noise.Next();
        double crunch = crunchBand.Process(n) * Pluck(t, 0.001, 0.06, 0.35, 0.05) +
                        0.6 * grit.Process(n) * Pluck(t, 0.001, 0.02, 0.15, 0.03);
        double metal = 0;
        for (size_t k = 0; k < partial.size(); ++k)
            metal += partialLevel[k] * partial[k].Sine(partialHz[k], sr) *
                     Pluck(t, 0.001, partialTau[k], 0.45, 0.05);
        double m = clankM.Sine(620 * 1.41, sr) * 3.0 * std::exp(-t / 0.05);
        double clank = clankC.Sine(620, sr, m) * Pluck(t, 0.001, 0.07, 0.4, 0.05);
        out[i] = float(0.35 * body + 1.6 * crunch + 0.5 * metal + 0.3 * clank);
    }
    Saturate(out, 2.5);
    return out;
}

std::vector<float> Siren(int sr) {
    // One wail cycle of 2 s between 500 Hz and 1000 Hz. The pitch curve averages 750 Hz, so the
    // 2 s hold exactly 1500 cycles and the loop's end meets its start in phase.
    // A round tone (a sine with a little second harmonic) rather than a bright saw: it plays
    // under the whole of an emergency level, and must tell without wearing on the ear.
    auto out = Empty(2.0, sr);
    Osc osc, second;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double f = 750 - 250 * std::cos(kTwoPi * t / 2.0);
        out[i] = float(osc.Sine(f, sr) + 0.2 * second.Sine(2 * f, sr));
    }
    return out;
}

std::vector<float> Move(int sr) {
    // A car setting off: an engine revving up, the answer to every tap on a car. A phone speaker
    // plays little below 300 Hz, where an engine's fundamental lies, so the rev is carried by its
    // overtones: the engine's buzz is driven into saturation, and a rasp of band-passed noise
    // opens with each firing. The ear hears the rising pitch in them; the fundamental stays
    // underneath for headphones.
    auto out = Empty(0.32, sr);
    Osc engine, firing;
    Noise noise(0x5eed0003u);
    Biquad overtones = Biquad::HighPass(300, sr);
    Biquad rasp = Biquad::BandPass(1400, 1.2, sr);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double f = 110 + 130 * (1 - std::exp(-t / 0.12));  // revs up from 110 Hz toward 240 Hz
        double env = Pluck(t, 0.03, 0.18, 0.32, 0.06);
        double buzz = std::tanh(2.0 * engine.Saw(f, sr, 12));
        double pulse = 0.5 + 0.5 * firing.Sine(f, sr);
        double r = rasp.Process(noise.Next()) * pulse;
        out[i] = float(env * (0.3 * buzz + 0.9 * overtones.Process(buzz) + 1.2 * r));
    }
    Saturate(out, 2.5);  // the rasp's noise peaks stand far above the rev
    return out;
}

// The background loop, made in steps so a front end can spread it over frames: each note is a
// step, then the high-pass in blocks. Making it in one go (RunLoop) takes the same steps in the
// same order, so both give the same samples.
class RunLoopSynth {
   public:
    explicit RunLoopSynth(int sr);
    // One note, or one block of the filter; true once `out` holds the finished loop.
    bool Step(std::vector<float>& out);

   private:
    // Adds `seconds` of `voice(t)` from `start`, wrapping past the loop's end.
    template <typename Voice>
    void Add(double start, double seconds, Voice voice) {
        const size_t begin = At(start), count = At(seconds), length = mix_.size();
        for (size_t i = 0; i < count; ++i) mix_[(begin + i) % length] += voice(double(i) / sr_);
    }
    size_t At(double seconds) const { return size_t(std::lround(seconds * sr_)); }

    static constexpr size_t kFilterBlock = 32768;
    int sr_;
    std::vector<double> mix_;
    Noise noise_{0x5eed0004u};
    std::vector<std::function<void()>> notes_;
    size_t next_ = 0;      // the next note
    size_t filtered_ = 0;  // samples through the filter: the settling pass, then the kept one
    Biquad thin_;
};

RunLoopSynth::RunLoopSynth(int sr) : sr_(sr), thin_(Biquad::HighPass(150, sr)) {
    // Sixteen bars at 120 beats per minute (2 s a bar, 32 s before it repeats), in four
    // sections of four chords; the arpeggio's figure changes with the section, a bell melody
    // answers in the second and fourth, and a soft shaker joins after the first. The last
    // section turns back to the first chord, so the repeat sounds like the tune going on.
    //
    // Notes are written around the loop (a tail past the end lands at its start), so the loop
    // is seamless however long its notes ring. The bass sits an octave above a bass line's
    // usual place and the finished loop is high-passed at 150 Hz: the effects carry their
    // weight from 300 Hz up, and music piled below that would only mask them on a phone.
    constexpr int kBars = 16;
    constexpr double kBar = 2.0, kBeat = 0.5, kEighth = 0.25;
    using Chord = std::array<int, 3>;
    static constexpr std::array<Chord, kBars> chords{{
        {60, 64, 67},
        {55, 59, 62},
        {57, 60, 64},
        {53, 57, 60},  // C G Am F
        {57, 60, 64},
        {53, 57, 60},
        {60, 64, 67},
        {55, 59, 62},  // Am F C G
        {53, 57, 60},
        {55, 59, 62},
        {52, 55, 59},
        {57, 60, 64},  // F G Em Am
        {50, 53, 57},
        {55, 59, 62},
        {60, 64, 67},
        {55, 59, 62},  // Dm G C G
    }};
    static constexpr std::array<std::array<int, 8>, 4> figures{{
        {0, 1, 2, 1, 0, 1, 2, 1},  // up and back
        {0, 2, 1, 2, 0, 2, 1, 2},  // broken
        {2, 1, 0, 1, 2, 1, 0, 1},  // down and back
        {0, 1, 2, 0, 1, 2, 0, 2},  // rolling
    }};
    // The melody, one note a beat as semitones above the bar's root (-1 rests).
    static constexpr std::array<std::array<int, 4>, 8> melody{{
        {7, 4, 7, 12},
        {4, 7, 11, 7},
        {7, 12, 7, 4},
        {7, 4, 2, 4},
        {4, 7, 4, 0},
        {7, 4, 2, -1},
        {7, 4, 7, 12},
        {11, 7, 4, -1},
    }};
    mix_.assign(At(kBars * kBar), 0.0);
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord chord = chords[size_t(bar)];
        const int section = bar / 4;
        const double start = bar * kBar;
        // Soft pad: the triad an octave down, swelling in and out over the bar.
        notes_.push_back([this, chord, start] {
            std::array<Osc, 3> pad;
            Add(start, kBar, [&](double t) {
                double v = 0;
                for (size_t n = 0; n < 3; ++n) v += pad[n].Sine(Note(chord[n] - 12), sr_);
                return 0.1 * Window(t, 0.4, 0.4, kBar) * v;
            });
        });
        // Bass on beats 1 and 3, with a touch of its octave so a small speaker shows the line.
        for (int beat : {0, 2})
            notes_.push_back([this, chord, start, beat] {
                Osc bass, octave;
                const double hz = Note(chord[0] - 12);
                Add(start + beat * kBeat, 0.9, [&](double t) {
                    return 0.2 * Pluck(t, 0.005, 0.25, 0.9, 0.05) *
                           (bass.Sine(hz, sr_) + 0.35 * octave.Sine(2 * hz, sr_));
                });
            });
        // Plucked arpeggio in eighths, its figure set by the section.
        for (int k = 0; k < 8; ++k)
            notes_.push_back([this, chord, start, section, k] {
                const double hz = Note(chord[size_t(figures[size_t(section)][size_t(k)])] + 12);
                Osc f1, f2;
                Add(start + k * kEighth, 0.4, [&](double t) {
                    return 0.2 * Pluck(t, 0.01, 0.09, 0.4, 0.05) *
                           (f1.Sine(hz, sr_) + 0.3 * f2.Sine(2 * hz, sr_));
                });
            });
        // The bell melody in the second and fourth sections.
        if (section == 1 || section == 3) {
            const auto& line = melody[size_t((section == 3 ? 4 : 0) + bar % 4)];
            for (int beat = 0; beat < 4; ++beat) {
                if (line[size_t(beat)] < 0) continue;
                const double hz = Note(chord[0] + 12 + line[size_t(beat)]);
                notes_.push_back([this, start, beat, hz] {
                    Bell bell;
                    Add(start + beat * kBeat, 0.6, [&](double t) {
                        return 0.13 * Pluck(t, 0.01, 0.2, 0.6, 0.05) *
                               bell.Sample(t, hz, 2.0, 1.2, 0.1, sr_);
                    });
                });
            }
        }
        // A soft shaker on the off-beats after the first section.
        if (section > 0)
            for (int k = 1; k < 8; k += 2)
                notes_.push_back([this, start, k] {
                    Add(start + k * kEighth, 0.06, [&](double t) {
                        return 0.035 * Pluck(t, 0.002, 0.015, 0.06, 0.01) * noise_.Next();
                    });
                });
    }
}

bool RunLoopSynth::Step(std::vector<float>& out) {
    if (next_ < notes_.size()) {
        notes_[next_++]();
        return false;
    }
    // High-pass around the loop: one pass settles the filter on the loop's own end, so the pass
    // that is kept starts where the loop ends and the seam stays smooth.
    const size_t length = mix_.size();
    if (out.size() != length) out.assign(length, 0.0f);
    const size_t end = std::min(filtered_ + kFilterBlock, 2 * length);
    for (; filtered_ < end; ++filtered_) {
        if (filtered_ < length)
            thin_.Process(mix_[filtered_]);
        else
            out[filtered_ - length] = float(thin_.Process(mix_[filtered_ - length]));
    }
    return filtered_ == 2 * length;
}

std::vector<float> RunLoop(int sr) {
    RunLoopSynth synth(sr);
    std::vector<float> out;
    while (!synth.Step(out)) {
    }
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

std::vector<float> Star(int sr) {
    // G6 and a D7 a moment later, ringing bright and short: high enough to sparkle over the
    // music, short enough that three in a row stay three.
    auto out = Empty(0.32, sr);
    Bell first, second;
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double v = Pluck(t, 0.002, 0.09, 0.3, 0.03) * first.Sample(t, Note(91), 3.5, 1.0, 0.1, sr);
        double t2 = t - 0.04;
        if (t2 >= 0)
            v += 0.7 * Pluck(t2, 0.002, 0.08, 0.26, 0.03) *
                 second.Sample(t2, Note(98), 3.5, 0.8, 0.1, sr);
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
    // A dull thud made audible on a small speaker the same way as the crash: its overtones, a
    // short slap of noise around 1 kHz, and the falling squeak, higher than the thud.
    auto out = Empty(0.4, sr);
    Osc thud, squeak;
    Noise noise(0x5eed000au);
    Biquad slapBand = Biquad::BandPass(1100, 1.0, sr);
    for (size_t i = 0; i < out.size(); ++i) {
        double t = double(i) / sr;
        double body = std::tanh(2.0 * thud.Sine(70 + 150 * std::exp(-t / 0.04), sr)) *
                      Pluck(t, 0.002, 0.08, 0.35, 0.05);
        double slap = slapBand.Process(noise.Next()) * Pluck(t, 0.001, 0.03, 0.2, 0.05);
        double s = 0;
        if (t >= 0.03) {
            double st = t - 0.03;
            s = squeak.Sine(600 + 700 * std::exp(-st / 0.08), sr) *
                Pluck(st, 0.01, 0.09, 0.3, 0.05);
        }
        out[i] = float(0.35 * body + 1.5 * slap + 0.5 * s);
    }
    Saturate(out, 2.5);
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

// Scales the clip to its place in the level plan (clips.h): by loudness, not by peak, so
// clips that are meant to sound equally loud do.
void Normalise(std::vector<float>& s, int sr, double loudnessDb) {
    const double now = LoudnessDb(s, sr);
    if (now <= -150) return;  // silence stays silence
    const float g = float(std::pow(10.0, (loudnessDb - now) / 20.0));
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
        case ClipKind::Star:
            return "star";
    }
    return "unknown";
}

bool ClipLoops(ClipKind kind) {
    return kind == ClipKind::Siren || kind == ClipKind::RunLoop;
}

double ClipLoudnessDb(ClipKind kind) {
    switch (kind) {
        case ClipKind::RunLoop:
            return kMusicLoudnessDb;
        case ClipKind::Siren:
            // Its source plays it at kSirenVolume; the clip makes up the rest.
            return kSirenLoudnessDb - 20.0 * std::log10(double(kSirenVolume));
        default:
            return kEffectLoudnessDb;
    }
}

namespace {
std::vector<float> SynthesiseSamples(ClipKind kind, int sr) {
    std::vector<float> samples;
    switch (kind) {
        case ClipKind::Hit:
            samples = Hit(sr);
            break;
        case ClipKind::Siren:
            samples = Siren(sr);
            break;
        case ClipKind::Move:
            samples = Move(sr);
            break;
        case ClipKind::RunLoop:
            samples = RunLoop(sr);
            break;
        case ClipKind::Click:
            samples = Click(sr);
            break;
        case ClipKind::Finish:
            samples = Finish(sr);
            break;
        case ClipKind::Win:
            samples = Win(sr);
            break;
        case ClipKind::Lose:
            samples = Lose(sr);
            break;
        case ClipKind::DailyReward:
            samples = DailyReward(sr);
            break;
        case ClipKind::PedestrianHit:
            samples = PedestrianHit(sr);
            break;
        case ClipKind::PopUp:
            samples = PopUp(sr);
            break;
        case ClipKind::Star:
            samples = Star(sr);
            break;
    }
    if (!ClipLoops(kind)) FadeEnds(samples, sr);
    Normalise(samples, sr, ClipLoudnessDb(kind));
    return samples;
}
}  // namespace

AudioClip SynthesiseClip(ClipKind kind, int sampleRate) {
    const int sr = sampleRate > 0 ? sampleRate : kClipSampleRate;
    return AudioClip(ClipName(kind), sr, SynthesiseSamples(kind, sr));
}

std::shared_ptr<const AudioClip> SharedClip(ClipKind kind) {
    // Main thread only, like all game code; the background loop alone is a few hundred KB, so
    // every scene load shares one copy of each clip. Each is synthesised when it first plays:
    // a scene load wires up every source but plays a few. The background loop, by far the
    // longest to make, is made note by note, so a device can spread it over frames.
    static std::array<std::shared_ptr<const AudioClip>, kClipKindCount> cache;
    auto& slot = cache[size_t(kind)];
    if (slot) return slot;
    AudioClip::Step step;
    if (kind == ClipKind::RunLoop) {
        auto synth = std::make_shared<RunLoopSynth>(kClipSampleRate);
        step = [synth](std::vector<float>& samples) {
            if (!synth->Step(samples)) return false;
            Normalise(samples, kClipSampleRate, ClipLoudnessDb(ClipKind::RunLoop));
            return true;
        };
    } else {
        step = [kind](std::vector<float>& samples) {
            samples = SynthesiseSamples(kind, kClipSampleRate);
            return true;
        };
    }
    slot = std::make_shared<const AudioClip>(ClipName(kind), kClipSampleRate, std::move(step));
    return slot;
}

}  // namespace offramp::game
