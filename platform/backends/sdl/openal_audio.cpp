// The OpenAL audio device (openal_audio.h): the mix rendered into a few queued buffers, refilled
// as OpenAL plays them.
#include "platform/backends/sdl/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>

#include "platform/core/log.h"

namespace offramp::sdl {

OpenALDevice::~OpenALDevice() {
    if (!context_) return;
    alSourceStop(source_);
    // Detaches the queued buffers from the stopped source; OpenAL refuses to delete a buffer still
    // in use.
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteSources(1, &source_);
    alDeleteBuffers(ALsizei(buffers_.size()), buffers_.data());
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
    alGenSources(1, &source_);
    buffers_.resize(kBuffers);
    alGenBuffers(kBuffers, buffers_.data());
    block_.resize(size_t(std::lround(kBlockSeconds * sampleRate())));
    // A clip made at its first play would hold that frame (the background loop takes most of
    // a slow phone's start-up): clips are made a few milliseconds a frame instead.
    MakeClipsWithin(kClipMakingSeconds);
    for (unsigned b : buffers_) Queue(b);
    alSourcePlay(source_);
    return true;
}

void OpenALDevice::Queue(unsigned buffer) {
    Render(block_.data(), block_.size());
    // alBufferData copies the samples, so the next Queue may overwrite the block.
    alBufferData(buffer, AL_FORMAT_MONO16, block_.data(), ALsizei(block_.size() * sizeof(int16_t)),
                 sampleRate());
    alSourceQueueBuffers(source_, 1, &buffer);
}

void OpenALDevice::Update() {
    if (!context_) return;
    MakeWaitingClips();
    ALint processed = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &processed);
    for (ALint i = 0; i < processed; ++i) {
        ALuint b = 0;
        alSourceUnqueueBuffers(source_, 1, &b);
        Queue(b);
    }
    // A frame longer than the whole queue lets OpenAL run dry and stop the source: it starts
    // again with the fresh blocks, and the queue grows so the next such frame leaves no gap.
    ALint state = 0;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    const bool ranDry = state != AL_PLAYING || size_t(processed) >= buffers_.size();
    if (ranDry && buffers_.size() < size_t(kMaxBuffers)) {
        for (int i = 0; i < 2; ++i) {
            ALuint b = 0;
            alGenBuffers(1, &b);
            buffers_.push_back(b);
            Queue(b);
        }
        Log::Info("Audio: frames came further apart than the sound queued; the queue now holds " +
                  std::to_string(int(std::lround(double(buffers_.size()) * kBlockSeconds * 1000))) +
                  " ms");
    }
    if (state != AL_PLAYING) alSourcePlay(source_);
}

}  // namespace offramp::sdl
