// The desktop audio device: plays the game's synthesised clips through OpenAL, each source at
// its volume times its mixer group's gain, followed every frame so the sound and music
// switches take effect at once. Without an audio device the game runs silent, not broken.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/runtime/object.h"

namespace offramp::sdl {

class OpenALDevice : public AudioDevice {
   public:
    OpenALDevice() = default;
    ~OpenALDevice() override;
    OpenALDevice(const OpenALDevice&) = delete;
    OpenALDevice& operator=(const OpenALDevice&) = delete;

    // Opens the default output; false (with the reason) when there is none.
    bool Open(std::string& error);
    bool isOpen() const { return context_ != nullptr; }

    void Play(const AudioSource& source) override;
    void Stop(const AudioSource& source) override;
    void Pause(const AudioSource& source) override;
    void Resume(const AudioSource& source) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip) override;
    void Update() override;

   private:
    struct Voice {
        Ref<AudioSource> source;
        unsigned al = 0;
    };
    unsigned BufferFor(const AudioClip& clip);
    Voice* VoiceFor(const AudioSource& source, bool create);

    void* device_ = nullptr;
    void* context_ = nullptr;
    std::map<std::pair<const AudioClip*, size_t>, unsigned> buffers_;
    std::map<uint64_t, Voice> voices_;
    struct Shot {
        Ref<AudioSource> source;
        unsigned al = 0;
    };
    std::vector<Shot> shots_;
};

}  // namespace offramp::sdl
