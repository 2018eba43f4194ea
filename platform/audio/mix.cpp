// The mix (mix.h): every playing source as a voice, scaled and summed, the switches and fades
// applied, and the limiter last.
#include "platform/audio/mix.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace offramp {

// [SECTION] Limiter

SoftLimiter::SoftLimiter(int sampleRate) {
    // The delay line needs at least one slot, because Process indexes it and takes a remainder by
    // its size.
    const size_t lookAhead =
        std::max<size_t>(1, size_t(std::lround(kLookAheadSeconds * std::max(1, sampleRate))));
    // The line starts as silence that needs no reduction, so the first outputs are zeros while
    // real samples move through it.
    delay_.assign(lookAhead, 0.0f);
    need_.assign(lookAhead, 1.0f);
    // Within the look-ahead the gain closes all but e^-5 (under 1 %) of the way to what the
    // coming peak needs; the last sliver is taken on the peak itself.
    attack_ = float(std::exp(-5.0 / double(lookAhead)));
    release_ = float(std::exp(-1.0 / (kReleaseSeconds * std::max(1, sampleRate))));
}

// Each call returns the sample that came in delay_.size() calls before, which gives the gain time
// to fall ahead of a peak. The state carries over between calls, so samples must arrive in playing
// order.
float SoftLimiter::Process(float x) {
    if (!std::isfinite(x)) x = 0;  // a broken clip must not poison the whole mix
    const float level = std::fabs(x);
    // A level of twice the threshold needs a gain of 0.5.
    const float need = level > kThreshold ? kThreshold / level : 1.0f;
    const float out = delay_[at_];
    // Read before the slot is overwritten below. The outgoing sample's need is then gone from
    // need_, so the target takes it in separately.
    const float outNeed = need_[at_];
    delay_[at_] = x;
    need_[at_] = need;
    at_ = (at_ + 1) % delay_.size();
    // The lowest gain any sample now in the delay line needs.
    const float target = std::min(outNeed, *std::min_element(need_.begin(), need_.end()));
    const float coefficient = target < gain_ ? attack_ : release_;
    gain_ = target + (gain_ - target) * coefficient;
    // The smoothed gain may still be above what the outgoing sample needs. This cap is what holds
    // the output to kThreshold.
    gain_ = std::min(gain_, outNeed);
    return out * gain_;
}

// [SECTION] Voices

namespace {
uint64_t KeyOf(const AudioSource& s) {
    return (uint64_t(s.id().index) << 32) | s.id().generation;
}
}  // namespace

// The other initialisers read sampleRate_, so the class must declare it before fadeStep_ and
// limiter_. fadeStep_ is the change per sample that takes a fade from 0 to 1 in kFadeSeconds.
AudioMix::AudioMix(int sampleRate)
    : sampleRate_(sampleRate > 0 ? sampleRate : kDefaultSampleRate),
      fadeStep_(float(1.0 / (kFadeSeconds * sampleRate_))),
      limiter_(sampleRate_) {}

// Finds the voice that a restart, Stop, Pause or Resume acts on. Voices already fading out are
// passed over, and one-shots carry owner 0 instead of a source's key. The pointer leads into
// voices_, so it must not be used after a voice is added or erased.
AudioMix::Voice* AudioMix::Owned(const AudioSource& source) {
    const uint64_t key = KeyOf(source);
    for (Voice& v : voices_)
        if (v.owner == key && !v.releasing) return &v;
    return nullptr;
}

// The voice stays in voices_ and fades; Render erases it once silent. Without its owner it can no
// longer be found by its source, which is free to start a new one.
void AudioMix::Release(Voice& v) {
    v.releasing = true;
    v.fadeTarget = 0;
    v.owner = 0;
}

void AudioMix::Start(const AudioSource& source, std::shared_ptr<const AudioClip> clip,
                     uint64_t owner, bool loop) {
    Voice v;
    // A Ref and not a bare pointer, so that Render can tell when the source is gone. The voice
    // only reads the source, although the const is cast away.
    v.source = Ref<AudioSource>(const_cast<AudioSource*>(&source));
    v.owner = owner;
    // How far to move in the clip per output sample: a 22050 Hz clip in a 44100 Hz mix steps by
    // 0.5. This reads the clip and so must come before the move below.
    v.step = double(clip->sampleRate > 0 ? clip->sampleRate : sampleRate_) / sampleRate_;
    v.clip = std::move(clip);
    v.loop = loop;
    // A one-shot clip starts from silence by itself (its attack is part of the sound), but a
    // loop's first sample carries what rings over from its end: it fades in.
    if (loop) v.fade = 0;
    // Starting at the full target gain avoids a ramp at the onset, which would soften a one-shot's
    // attack.
    v.gain = v.sourceGain = source.effectiveGain();
    v.waiting = !v.clip->made();
    voices_.push_back(std::move(v));
    CapVoices();
}

// Start appends at the back, so the voices let go first are the oldest. They still fade, so
// voices_ may hold more than kMaxVoices entries for a while.
void AudioMix::CapVoices() {
    size_t sounding = 0;
    for (const Voice& v : voices_) sounding += v.releasing ? 0 : 1;
    for (Voice& v : voices_) {
        if (sounding <= kMaxVoices) break;
        if (!v.releasing) {
            Release(v);
            --sounding;
        }
    }
}

void AudioMix::Play(const AudioSource& source) {
    // A restart lets what plays fade out under the new start rather than cutting it.
    if (Voice* playing = Owned(source)) Release(*playing);
    // Checked after the release above, so playing a source whose clip is missing or empty still
    // ends its earlier sound.
    if (!source.clip || !Playable(*source.clip)) return;
    Start(source, source.clip, KeyOf(source), source.loop);
}

void AudioMix::Stop(const AudioSource& source) {
    if (Voice* v = Owned(source)) Release(*v);
}

void AudioMix::Pause(const AudioSource& source) {
    // Only the fade changes. Render stops moving the position once the fade reaches 0, so Resume
    // goes on from there.
    if (Voice* v = Owned(source)) v->fadeTarget = 0;
}

void AudioMix::Resume(const AudioSource& source) {
    if (Voice* v = Owned(source)) v->fadeTarget = 1;
}

void AudioMix::PlayOneShot(const AudioSource& source, std::shared_ptr<const AudioClip> clip) {
    if (!clip || !Playable(*clip)) return;
    Start(source, std::move(clip), 0, false);
}

bool AudioMix::Playable(const AudioClip& clip) const {
    if (makeBudget_ > 0 && !clip.made()) return true;  // it waits until MakeWaitingClips made it
    // Without a making budget, this makes a deferred clip in full during the call to Play or
    // PlayOneShot.
    return !clip.Samples().empty();
}

// One time budget is shared by the waiting voices, in the order they were started.
void AudioMix::MakeWaitingClips() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(makeBudget_);
    for (Voice& v : voices_) {
        if (!v.waiting) continue;
        const double left =
            std::chrono::duration<double>(end - std::chrono::steady_clock::now()).count();
        if (left <= 0) break;
        // False means the time ran out with steps left. The clip keeps its partial samples, and
        // the next call carries on from them.
        if (!v.clip->MakeFor(left)) break;
        v.waiting = false;
        if (v.clip->Samples().empty()) {
            // Released with a zero fade, the voice is skipped and erased by the next Render. A
            // looping voice would otherwise read a sample from an empty clip.
            Release(v);
            v.fade = 0;
        }
    }
    // Voices of the same clip start together.
    for (Voice& v : voices_)
        if (v.waiting && v.clip->made()) v.waiting = false;
}

// [SECTION] Rendering

void AudioMix::Render(float* out, size_t count) {
    scratch_.assign(count, 0.0f);
    for (Voice& v : voices_) {
        // The source's gain is read once per call. The loop below moves v.gain towards it by at
        // most fadeStep_ per sample, so a volume change does not jump.
        if (AudioSource* s = v.source.get())
            v.sourceGain = s->effectiveGain();
        else if (v.owner)
            Release(v);  // destroyed without a stop: fade out all the same
        // The position does not move while the clip is being made, so the sound later starts from
        // its beginning.
        if (v.waiting) continue;
        const std::vector<float>& pcm = v.clip->Samples();
        const double length = double(pcm.size());
        for (size_t i = 0; i < count; ++i) {
            if (v.fade <= 0 && v.fadeTarget <= 0) break;  // paused, or released and silent
            v.gain += std::clamp(v.sourceGain - v.gain, -fadeStep_, fadeStep_);
            v.fade += std::clamp(v.fadeTarget - v.fade, -fadeStep_, fadeStep_);
            if (!v.loop && v.position >= length) {
                Release(v);
                // Nothing is left to fade past the end, so the voice is made ready for erasing at
                // once.
                v.fade = 0;
                break;
            }
            const size_t at = size_t(v.position);
            const float frac = float(v.position - double(at));
            // The index is in range: a voice that does not loop was checked against the length
            // above, and a loop is wrapped after each step.
            const float a = pcm[at];
            float b = 0;
            // Blends neighbouring samples: position 2.25 takes three quarters of sample 2 and one
            // quarter of sample 3. After the last sample a loop blends into its first, and other
            // clips blend into silence.
            if (frac > 0) b = at + 1 < pcm.size() ? pcm[at + 1] : (v.loop ? pcm[0] : 0.0f);
            scratch_[i] += (a + (b - a) * frac) * v.gain * v.fade;
            v.position += v.step;
            // A remainder, because one step can pass a short loop more than once: with length 3,
            // moving from 2 by 5 gives 7, which wraps to 1.
            if (v.loop && v.position >= length) v.position = std::fmod(v.position, length);
        }
    }
    // A paused voice is silent too but not releasing, so it stays. A released voice that still
    // waits goes at once, since the loop above skips it and its fade would never reach 0.
    voices_.erase(
        std::remove_if(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return v.releasing && (v.fade <= 0 || v.waiting); }),
        voices_.end());
    // The limiter runs even when no voice is left, because its delay line still holds the end of
    // earlier sound.
    for (size_t i = 0; i < count; ++i) out[i] = limiter_.Process(scratch_[i]);
}

void AudioMix::Render(int16_t* out, size_t count) {
    block_.resize(count);
    Render(block_.data(), count);
    // The limiter keeps every sample under full scale, so this never clips.
    for (size_t i = 0; i < count; ++i) out[i] = int16_t(std::lround(block_[i] * 32767.0f));
}

// Rounds the total time and not each step, so errors do not add up: two steps of 1/60 s at 22050
// Hz end at 735 samples, where rounding each 367.5 would give 736.
void AudioRecorder::Advance(double seconds) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    elapsed_ += seconds;
    const size_t target = size_t(std::llround(elapsed_ * sampleRate()));
    if (target <= pcm_.size()) return;
    const size_t from = pcm_.size();
    pcm_.resize(target);
    Render(pcm_.data() + from, target - from);
}

// [SECTION] WAV files

namespace {
// WAV fields are little-endian. Building them byte by byte gives the same file whatever the
// machine's byte order.
void Put16(std::string& b, uint16_t v) {
    b += char(v & 0xff);
    b += char(v >> 8);
}
void Put32(std::string& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 0xff);
}
uint32_t Get32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Get16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
}  // namespace

bool WriteWav(const std::string& path, int sampleRate, const std::vector<int16_t>& samples,
              std::string& error) {
    // A RIFF file counts its size in 32 bits: some 27 hours of sound at 22050 Hz.
    if (samples.size() > (0xffffffffu - 36) / 2) {
        error =
            path + ": " + std::to_string(samples.size()) + " samples are too long for a WAV file";
        return false;
    }
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::string b;
    b.reserve(44 + dataBytes);
    b += "RIFF";
    // The RIFF size leaves out its own 8-byte chunk header, so it is the 44 header bytes less 8,
    // plus the data.
    Put32(b, 36 + dataBytes);
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);  // PCM
    Put16(b, 1);  // mono
    Put32(b, uint32_t(sampleRate));
    // Bytes per second: one channel of 2 bytes, so 22050 Hz gives 44100.
    Put32(b, uint32_t(sampleRate) * 2);
    Put16(b, 2);
    Put16(b, 16);
    b += "data";
    Put32(b, dataBytes);
    for (int16_t s : samples) Put16(b, uint16_t(s));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot open " + path + " for writing: " + std::strerror(errno);
        return false;
    }
    out.write(b.data(), std::streamsize(b.size()));
    // Closing flushes what is still buffered, so the stream has to be checked after it to catch a
    // late write failure.
    out.close();
    if (!out) {
        error = "writing " + path + " failed: " + std::strerror(errno);
        return false;
    }
    return true;
}

// Walks the chunks until the data and passes over those it does not know. samples is changed only
// on success, but sampleRate is set as soon as a format chunk is accepted, even if the call then
// fails.
bool ReadWav(const std::string& path, int& sampleRate, std::vector<float>& samples,
             std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto* p = reinterpret_cast<const unsigned char*>(b.data());
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        error = path + " is not a WAV file";
        return false;
    }
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = Get32(p + at + 4);
        const size_t body = at + 8;
        // Compares with the bytes left instead of adding size to body, so a huge size cannot wrap
        // round. The loop condition keeps the subtraction from going below zero.
        if (size > b.size() - body) {
            error = path + ": the " + id + " chunk runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            if (size < 16 || Get16(p + body) != 1 || Get16(p + body + 2) != 1 ||
                Get16(p + body + 14) != 16) {
                error = path + ": only mono 16-bit PCM is read";
                return false;
            }
            sampleRate = int(Get32(p + body + 4));
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                error = path + ": the data chunk comes before the format";
                return false;
            }
            // An odd last byte is dropped. The divisor matches the scale of the 16-bit Render, so
            // 32767 reads back as 1.0, while -32768 comes out just under -1.
            samples.resize(size / 2);
            for (size_t i = 0; i < samples.size(); ++i)
                samples[i] = float(int16_t(Get16(p + body + 2 * i))) / 32767.0f;
            return true;
        }
        // Chunks are padded to an even length that their size does not count: a chunk of 5 bytes
        // takes up 6.
        at = body + size + (size & 1);
    }
    error = path + " holds no sound data";
    return false;
}

}  // namespace offramp
