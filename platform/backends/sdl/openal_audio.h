// The desktop and web audio device: the game's mix (AudioMix) streamed to OpenAL through one
// source and a short queue of buffers, topped up every frame. The mixing, the fades and the
// limiter are ours, so OpenAL only plays finished samples and the desktop and the browser
// sound the same. Without an audio device the game runs silent, not broken.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/mix.h"

namespace offramp::sdl {

class OpenALDevice : public AudioMix {
   public:
    // The queue: kBuffers blocks of kBlockSeconds each. About 70 ms of sound is queued at
    // most, so a tap is heard quickly, yet a frame that takes that long leaves no gap. Where
    // frames come further apart than that (a slow phone, a busy browser tab) the queue runs dry;
    // it then grows by two blocks each time, up to kMaxBuffers (about 190 ms), trading a little
    // delay for sound without gaps.
    static constexpr int kBuffers = 6;
    static constexpr int kMaxBuffers = 16;
    static constexpr double kBlockSeconds = 0.0116;
    // Each frame's time for making clips not made yet (AudioMix::MakeClipsWithin).
    static constexpr double kClipMakingSeconds = 0.004;

    explicit OpenALDevice(int sampleRate = kDefaultSampleRate) : AudioMix(sampleRate) {}
    ~OpenALDevice() override;
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;

    // Opens the default output; false (with the reason) when there is none.
    bool Open(std::string& error);
    bool isOpen() const { return context_ != nullptr; }

    // Refills the buffers OpenAL has played with the next blocks of the mix.
    void Update() override;

   private:
    void Queue(unsigned buffer);

    void* device_ = nullptr;
    void* context_ = nullptr;
    unsigned source_ = 0;
    std::vector<unsigned> buffers_;
    std::vector<int16_t> block_;
};

}  // namespace offramp::sdl
