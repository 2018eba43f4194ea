#include "platform/backends/sdl/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdint>

namespace offramp::sdl {

namespace {
uint64_t KeyOf(const AudioSource& s) {
    return (uint64_t(s.id().index) << 32) | s.id().generation;
}
constexpr size_t kShotVoices = 16;
}  // namespace

OpenALDevice::~OpenALDevice() {
    if (!context_) return;
    for (auto& [k, v] : voices_) alDeleteSources(1, &v.al);
    for (Shot& s : shots_) alDeleteSources(1, &s.al);
    for (auto& [k, b] : buffers_) alDeleteBuffers(1, &b);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool OpenALDevice::Open(std::string& error) {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) {
        error = "no audio output device";
        return false;
    }
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        error = "the audio device refused a context";
        return false;
    }
    device_ = dev;
    context_ = ctx;
    shots_.resize(kShotVoices);
    for (Shot& s : shots_) alGenSources(1, &s.al);
    return true;
}

unsigned OpenALDevice::BufferFor(const AudioClip& clip) {
    auto key = std::make_pair(&clip, clip.samples.size());
    auto it = buffers_.find(key);
    if (it != buffers_.end()) return it->second;
    std::vector<int16_t> pcm(clip.samples.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = int16_t(std::clamp(clip.samples[i], -1.0f, 1.0f) * 32767.0f);
    ALuint b = 0;
    alGenBuffers(1, &b);
    alBufferData(b, AL_FORMAT_MONO16, pcm.data(), ALsizei(pcm.size() * sizeof(int16_t)),
                 clip.sampleRate);
    buffers_[key] = b;
    return b;
}

OpenALDevice::Voice* OpenALDevice::VoiceFor(const AudioSource& s, bool create) {
    uint64_t k = KeyOf(s);
    auto it = voices_.find(k);
    if (it != voices_.end()) return &it->second;
    if (!create) return nullptr;
    Voice v;
    v.source = Ref<AudioSource>(const_cast<AudioSource*>(&s));
    alGenSources(1, &v.al);
    return &(voices_[k] = v);
}

void OpenALDevice::Play(const AudioSource& s) {
    if (!context_ || !s.clip || s.clip->samples.empty()) return;
    Voice* v = VoiceFor(s, true);
    alSourceStop(v->al);
    alSourcei(v->al, AL_BUFFER, ALint(BufferFor(*s.clip)));
    alSourcei(v->al, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v->al, AL_GAIN, s.effectiveGain());
    alSourcePlay(v->al);
}

void OpenALDevice::Stop(const AudioSource& s) {
    if (!context_) return;
    if (Voice* v = VoiceFor(s, false)) alSourceStop(v->al);
}

void OpenALDevice::Pause(const AudioSource& s) {
    if (!context_) return;
    if (Voice* v = VoiceFor(s, false)) alSourcePause(v->al);
}

void OpenALDevice::Resume(const AudioSource& s) {
    if (!context_) return;
    if (Voice* v = VoiceFor(s, false)) alSourcePlay(v->al);
}

void OpenALDevice::PlayOneShot(const AudioSource& s, const AudioClip& clip) {
    if (!context_ || clip.samples.empty()) return;
    // A free voice, or else the one that has played longest.
    Shot* pick = nullptr;
    for (Shot& sh : shots_) {
        ALint state = 0;
        alGetSourcei(sh.al, AL_SOURCE_STATE, &state);
        if (state != AL_PLAYING) {
            pick = &sh;
            break;
        }
    }
    if (!pick) pick = &shots_.front();
    std::rotate(shots_.begin(), shots_.begin() + 1, shots_.end());
    alSourceStop(pick->al);
    pick->source = Ref<AudioSource>(const_cast<AudioSource*>(&s));
    alSourcei(pick->al, AL_BUFFER, ALint(BufferFor(clip)));
    alSourcei(pick->al, AL_LOOPING, AL_FALSE);
    alSourcef(pick->al, AL_GAIN, s.effectiveGain());
    alSourcePlay(pick->al);
}

void OpenALDevice::Update() {
    if (!context_) return;
    for (auto it = voices_.begin(); it != voices_.end();) {
        AudioSource* s = it->second.source.get();
        if (!s) {
            alSourceStop(it->second.al);
            alDeleteSources(1, &it->second.al);
            it = voices_.erase(it);
            continue;
        }
        alSourcef(it->second.al, AL_GAIN, s->effectiveGain());
        ++it;
    }
    for (Shot& sh : shots_)
        if (AudioSource* s = sh.source.get()) alSourcef(sh.al, AL_GAIN, s->effectiveGain());
}

}  // namespace offramp::sdl
