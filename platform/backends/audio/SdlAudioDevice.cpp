#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/backends/core/SdlInitLock.h"
#include "platform/core/Debug.h"

namespace {

constexpr int kInitialChannels = 32;
constexpr int kMaxChannels = 256;

class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() {
        Mix_AllocateChannels(kInitialChannels);
        owner_.assign(kInitialChannels, -1);
    }

    ~SdlAudioDevice() override {
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        SdlInitLock lock;
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void Prepare(const AudioClip& clip) override { Chunk(clip); }

    int StartVoice(const AudioClip& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = Chunk(clip);
        if (!chunk) return -1;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 && Grow()) channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            if (!reportedFull_) Debug::LogError(std::string("Audio: no free voice: ") + Mix_GetError());
            reportedFull_ = true;
            return -1;
        }
        Mix_Volume(channel, ToMixer(volume));
        int voice = nextVoice_++;
        owner_[static_cast<size_t>(channel)] = voice;
        return voice;
    }

    void SetVoiceVolume(int voice, float volume) override {
        if (int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, ToMixer(volume));
    }

    void StopVoice(int voice) override {
        if (int channel = ChannelOf(voice); channel >= 0) {
            Mix_HaltChannel(channel);
            owner_[static_cast<size_t>(channel)] = -1;
        }
    }

    void SetPaused(bool paused) override {
        if (paused) Mix_Pause(-1);
        else Mix_Resume(-1);
    }

private:
    static int ToMixer(float volume) {
        return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    // A voice id is valid while its channel still plays it; a finished or reused
    // channel no longer answers to the old id.
    int ChannelOf(int voice) const {
        if (voice < 0) return -1;
        for (size_t c = 0; c < owner_.size(); ++c)
            if (owner_[c] == voice) return Mix_Playing(static_cast<int>(c)) ? static_cast<int>(c) : -1;
        return -1;
    }

    bool Grow() {
        int now = static_cast<int>(owner_.size());
        if (now >= kMaxChannels) return false;
        int wanted = std::min(now * 2, kMaxChannels);
        Mix_AllocateChannels(wanted);
        owner_.resize(static_cast<size_t>(wanted), -1);
        return true;
    }

    Mix_Chunk* Chunk(const AudioClip& clip) {
        auto it = chunks_.find(&clip);
        if (it != chunks_.end()) return it->second;
        Mix_Chunk* chunk = clip.file().empty() ? nullptr : Mix_LoadWAV(clip.file().c_str());
        if (!chunk && !clip.file().empty())
            Debug::LogError("Audio: cannot decode " + clip.file() + ": " + Mix_GetError());
        chunks_[&clip] = chunk;  // a failure is remembered, so it is reported once
        return chunk;
    }

    // Clips live as long as the engine's resource cache, which outlives this device.
    std::unordered_map<const AudioClip*, Mix_Chunk*> chunks_;
    std::vector<int> owner_;  // voice id per channel, -1 when free
    int nextVoice_ = 0;
    bool reportedFull_ = false;
};

}  // namespace

std::unique_ptr<AudioDevice> CreateSdlAudioDevice() {
    SdlInitLock lock;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogError(std::string("Audio: no sound device, playing silently: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        Debug::LogError(std::string("Audio: cannot open the mixer, playing silently: ") + Mix_GetError());
        // The subsystem stays up: quitting it waits for SDL's device-watch thread, which
        // sleeps in 100 ms steps, and that wait would land on the start of every launch
        // on a machine without sound.
        return nullptr;
    }
    return std::make_unique<SdlAudioDevice>();
}
