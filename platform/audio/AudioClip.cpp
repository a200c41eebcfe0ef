/*
 * Describes a sound by its length, rate, channel count and sample count without holding the
 * samples. LoadWav walks the chunks of a WAV file up to the data chunk, checks the format chunk
 * met on the way and derives the figures from the data size; a failure is logged and gives null.
 */
#include "platform/audio/AudioClip.h"

#include <cstdint>
#include <cstring>
#include <fstream>

#include "platform/core/Debug.h"

namespace {
// The top byte is made unsigned before the shift, since 128 or more would run into the sign bit of
// an int. Bytes 44 AC 00 00 read as 44100.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t Le16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
}  // namespace

AudioClip::AudioClip(std::string clipName, float lengthSeconds, int frequency, int channels)
    : length_(lengthSeconds), frequency_(frequency), channels_(channels),
      samples_(static_cast<long>(lengthSeconds * static_cast<float>(frequency))) {
    name = std::move(clipName);
}

std::unique_ptr<AudioClip> AudioClip::LoadWav(const std::string& file) {
    auto fail = [&](const char* why) {
        Debug::LogError("AudioClip: " + file + ": " + why);
        return std::unique_ptr<AudioClip>();
    };
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    if (!in) return fail("cannot be opened");
    // The stream was opened at its end, so the position is the file size.
    const std::streamoff fileSize = in.tellg();
    in.seekg(0);
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 ||
        std::memcmp(riff + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");

    bool haveFormat = false;
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    // Chunks in any order; "data" may come last and be large, so only its size is read.
    for (;;) {
        unsigned char head[8];
        if (!in.read(reinterpret_cast<char*>(head), 8)) return fail("no data chunk");
        uint32_t size = Le32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            // The upper bound keeps the read inside fmt[64]; the lower one guarantees the fields
            // up to byte 15.
            if (size < 16 || size > 64) return fail("bad format chunk");
            unsigned char fmt[64];
            if (!in.read(reinterpret_cast<char*>(fmt), size)) return fail("truncated format chunk");
            format = Le16(fmt);
            channels = Le16(fmt + 2);
            rate = Le32(fmt + 4);
            bits = Le16(fmt + 14);
            if (format == 0xFFFE && size >= 26) format = Le16(fmt + 24);  // extensible: real format in the GUID
            haveFormat = true;
        } else if (std::memcmp(head, "data", 4) == 0) {
            // The sample count below needs the channel count and sample width, so the format has
            // to come first.
            if (!haveFormat) return fail("data before format");
            bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool floats = format == 3 && bits == 32;
            if (!pcm && !floats) return fail("unsupported sample format (PCM or 32-bit float expected)");
            if (channels == 0 || channels > 8 || rate < 1000 || rate > 384000) return fail("bad channel count or rate");
            // Streamed files may claim more data than they hold.
            std::streamoff left = fileSize - in.tellg();
            if (static_cast<std::streamoff>(size) > left) size = static_cast<uint32_t>(left);
            auto clip = std::make_unique<AudioClip>();
            clip->file_ = file;
            clip->channels_ = channels;
            clip->frequency_ = static_cast<int>(rate);
            // Counts samples per channel: 176400 bytes of 16-bit stereo make 44100, one second at
            // 44100 Hz. The checks above keep the divisor from being zero, and an incomplete last
            // sample is dropped.
            clip->samples_ = static_cast<long>(size / (channels * (bits / 8u)));
            clip->length_ = static_cast<float>(static_cast<double>(clip->samples_) / rate);
            return clip;
        } else {
            in.seekg(size + (size & 1u), std::ios::cur);  // chunks are padded to even sizes
            if (!in) return fail("truncated chunk");
        }
        // Reading the format consumes exactly `size` bytes, so an odd size leaves its pad byte;
        // chunks skipped above already had theirs included.
        if (size & 1u && std::memcmp(head, "fmt ", 4) == 0) in.seekg(1, std::ios::cur);
    }
}
