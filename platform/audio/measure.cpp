// Sound measurements (measure.h): RMS, peak and the other figures the audio tests compare.
#include "platform/audio/measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <vector>

namespace offramp {

namespace {

// In-place radix-2 FFT; `a.size()` is a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const size_t n = a.size();
    // Reorders the values by mirrored index bits, which the passes below need. j counts up in
    // mirrored form, carrying from the top bit down: for n = 8, i = 1 meets j = 4 and i = 3 meets
    // j = 6. The test i < j swaps each pair once, not back again.
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 values into one of len, until one covers
    // the whole array. With n = 1 no pass runs and the value is its own spectrum.
    for (size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2.0 * 3.141592653589793 / double(len);
        const std::complex<double> w(std::cos(angle), std::sin(angle));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> wk(1.0, 0.0);
            for (size_t k = 0; k < len / 2; ++k) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wk;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wk *= w;
            }
        }
    }
}

double MeanSquare(std::span<const float> s) {
    if (s.empty()) return 0;
    double e = 0;
    for (float v : s) e += double(v) * v;
    return e / double(s.size());
}

}  // namespace

double AmplitudeDb(double amplitude) {
    // The floor meets the curve, as an amplitude of 1e-10 is -200 dB, and it keeps zero away from
    // the logarithm.
    return amplitude > 1e-10 ? 20.0 * std::log10(amplitude) : -200.0;
}

double LoudnessDb(std::span<const float> samples, int sampleRate) {
    // At 22050 Hz a block is 220 samples. The minimum of 1 keeps the loop below moving for rates
    // under 100.
    const size_t block = std::max<size_t>(1, size_t(sampleRate / 100));
    std::vector<double> power;
    for (size_t at = 0; at < samples.size(); at += block)
        power.push_back(MeanSquare(samples.subspan(at, std::min(block, samples.size() - at))));
    if (power.empty()) return -200.0;
    const double gate = *std::max_element(power.begin(), power.end()) / 100.0;  // -20 dB
    double sum = 0;
    size_t counted = 0;
    // Block powers of 1, 0.5 and 0.001 give a gate of 0.01, so the third is left out and the mean
    // is 0.75. In pure silence the gate is 0, and the test p > 0 keeps those blocks from counting.
    for (double p : power)
        if (p >= gate && p > 0) {
            sum += p;
            ++counted;
        }
    return counted ? AmplitudeDb(std::sqrt(sum / double(counted))) : -200.0;
}

float PeakAbs(std::span<const float> samples) {
    float peak = 0;
    for (float v : samples) peak = std::max(peak, std::fabs(v));
    return peak;
}

float LargestStep(std::span<const float> samples) {
    float step = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        step = std::max(step, std::fabs(samples[i] - samples[i - 1]));
    return step;
}

double BandEnergyShare(std::span<const float> samples, int sampleRate, double lowHz,
                       double highHz) {
    // 1000 samples are padded to 1024. An empty span becomes a single zero, which ends in a total
    // of 0 and a share of 0.
    size_t n = 1;
    while (n < samples.size()) n <<= 1;
    std::vector<std::complex<double>> spectrum(n);
    for (size_t i = 0; i < samples.size(); ++i) spectrum[i] = samples[i];
    Fft(spectrum);
    double total = 0, band = 0;
    // Bins 0..n/2 cover 0 Hz to the Nyquist limit; the mirrored half adds nothing new.
    for (size_t k = 0; k <= n / 2; ++k) {
        const double p = std::norm(spectrum[k]);
        // At 22050 Hz and n = 1024, neighbouring bins lie about 21.5 Hz apart.
        const double hz = double(k) * sampleRate / double(n);
        total += p;
        if (hz >= lowHz && hz <= highHz) band += p;
    }
    return total > 0 ? band / total : 0.0;
}

}  // namespace offramp
