#pragma once
#include <memory>
#include <string>

#include "platform/core/Asset.h"

// A sound loaded by path ("Audio/gold" from Audio/gold.wav). Only the format is read at
// load time; the sound device decodes the samples the first time it plays the clip.
class AudioClip final : public Asset {
public:
    AudioClip() = default;
    // A clip made in code (tests): no samples, just a length the sources honour.
    AudioClip(std::string clipName, float lengthSeconds, int frequency = 44100, int channels = 1);

    float length() const { return length_; }        // seconds
    int frequency() const { return frequency_; }    // samples per second
    int channels() const { return channels_; }
    long samples() const { return samples_; }       // per channel
    const std::string& file() const { return file_; }  // on disk; empty for clips made in code

    // Reads the header of a PCM WAV file (8/16/24/32-bit integer or 32-bit float).
    // Returns null and logs one line naming the file when it is not a usable WAV.
    static std::unique_ptr<AudioClip> LoadWav(const std::string& file);

private:
    std::string file_;
    float length_ = 0;
    int frequency_ = 0;
    int channels_ = 0;
    long samples_ = 0;
};
