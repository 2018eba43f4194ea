// Measurements of sound, in the terms the level plan is written in: RMS and peak in dBFS, the
// loudness of a short clip, the share of its energy in a frequency band, the largest jump
// between neighbouring samples. The clips are normalised with them, and the tests and the
// benchmarks read the rendered mix with them, as screenshots are read for pictures.
#pragma once

#include <cstddef>
#include <span>

namespace offramp {

// Decibels of an amplitude relative to full scale (1.0); -200 for silence.
double AmplitudeDb(double amplitude);
// Loudness of a sound event, dBFS: the RMS over the 10 ms blocks that lie within 20 dB of the
// loudest block. Unlike a plain RMS it does not fall as a clip's silent tail grows, and unlike
// a peak it follows what the ear hears: a short click and a long phrase at the same loudness
// sound equally loud.
double LoudnessDb(std::span<const float> samples, int sampleRate);
// Largest absolute sample.
float PeakAbs(std::span<const float> samples);
// Largest absolute difference between neighbouring samples: a cut to silence shows here as a
// jump as large as the level it cut from.
float LargestStep(std::span<const float> samples);
// The share (0..1) of the samples' energy between `lowHz` and `highHz`, from one spectrum of
// the whole span (zero-padded to a power of two).
double BandEnergyShare(std::span<const float> samples, int sampleRate, double lowHz, double highHz);

}  // namespace offramp
