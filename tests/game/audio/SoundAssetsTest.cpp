/*
 * Checks the sound files themselves, without running the game. One test decodes each WAV in the
 * list and measures peak, loudness and the seams at its ends; the other runs the generator into a
 * temporary directory and compares its output byte for byte with the stored assets. Both walk
 * kSounds, so a new sound is covered once it is listed there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/TempDir.h"

namespace {

struct Sound {
    const char* name;
    bool loop;
};

// Every sound the game asks for: the effects and the two music loops.
const Sound kSounds[] = {
    {"Brake_2", false},      {"gold", false},       {"crash", false},         {"up", false},
    {"charge_use", false},   {"open_car_box", false}, {"stage_success", false}, {"stage_fail", false},
    {"ui_click", false},     {"shield_use", false}, {"car_drive", true},      {"get_coin", false},
    {"get_reward", false},   {"barrier_hammer", false}, {"near_miss", false},    {"bgm_main", true},
    {"bgm_playing", true},
};

std::string ReadFile(const std::string& path) {
    // A file that cannot be opened gives an empty string, which both tests treat as a failure.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The samples of a mono 16-bit 44.1 kHz file as written by the generator (44-byte header).
bool ReadMono16(const std::string& bytes, std::vector<float>& out) {
    if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) return false;
    // Little-endian, and taken through uint8_t so that high bytes do not turn negative: 0x44 then
    // 0xAC gives 0xAC44, or 44100.
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8); };
    // In order: PCM format, one channel, 16 bits per sample, and the sample rate put together from
    // two halves.
    if (u16(20) != 1 || u16(22) != 1 || u16(34) != 16 || (u16(24) | u16(26) << 16) != 44100) return false;
    out.clear();
    // The cast to int16_t brings the sign back, so 0xFFFF becomes -1 / 32768. An odd byte at the
    // end is ignored.
    for (size_t i = 44; i + 1 < bytes.size(); i += 2) out.push_back(static_cast<int16_t>(u16(i)) / 32768.0f);
    return !out.empty();
}

// RMS of the loudest 400 ms, in dBFS: a plain stand-in for how loud a sound feels.
float LoudestWindowDb(const std::vector<float>& x) {
    // 0.4 s at 44100 samples a second is 17640; a shorter clip is one window as a whole.
    const size_t window = std::min<size_t>(x.size(), 17640);
    double sum = 0, best = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        sum += double(x[i]) * x[i];
        // A running sum: the sample that falls out of the window is subtracted, so the file is
        // read once.
        if (i >= window) sum -= double(x[i - window]) * x[i - window];
        best = std::max(best, sum);
    }
    // The divisor is at least 4410 samples, or 100 ms, so a very short click does not rate as
    // loud: 2205 samples read about 3 dB lower than their own average. The 1e-12 keeps silence at
    // -120 dB rather than minus infinity.
    return static_cast<float>(10 * std::log10(best / std::max<size_t>(window, 4410) + 1e-12));
}

TEST(SoundAssetsTest, EverySoundIsAUsableBalancedClickFreeClip) {
    for (const Sound& s : kSounds) {
        SCOPED_TRACE(s.name);
        std::vector<float> x;
        ASSERT_TRUE(ReadMono16(ReadFile(std::string(LINERACER_TEST_ASSETS) + "/Audio/" + s.name + ".wav"), x));
        float peak = 0, step = 0;
        for (size_t i = 0; i < x.size(); ++i) {
            peak = std::max(peak, std::fabs(x[i]));
            if (i) step += std::fabs(x[i] - x[i - 1]);
        }
        // The average change between neighbouring samples, which the loop test uses as its measure
        // of an ordinary step.
        step /= static_cast<float>(x.size());
        EXPECT_GT(peak, 0.1f);   // audible
        EXPECT_LT(peak, 0.95f);  // never clipped
        float db = LoudestWindowDb(x);
        EXPECT_GT(db, -32.0f);
        EXPECT_LT(db, -10.0f);
        if (s.loop) {
            // The jump from the last sample back to the first is no bigger than an ordinary step.
            EXPECT_LT(std::fabs(x.back() - x.front()), 4 * step + 1e-3f);
            EXPECT_GT(x.size(), 44100u / 2);
        } else {
            // A one-shot must begin and end near zero, because a sudden jump from or to silence is
            // heard as a click.
            EXPECT_LT(std::fabs(x.front()), 1e-3f);
            EXPECT_LT(std::fabs(x.back()), 1e-3f);
        }
    }
}

TEST(SoundAssetsTest, GeneratorWritesTheSameBytesEveryRun) {
    TempDir dir;
    std::string tool = std::string(LINERACER_BINARY_DIR) + "/tools/soundgen/soundgen";
    ASSERT_EQ(std::system((tool + " " + dir.path() + " > /dev/null").c_str()), 0);
    for (const Sound& s : kSounds) {
        SCOPED_TRACE(s.name);
        std::string fresh = ReadFile(dir.path() + "/" + s.name + ".wav");
        ASSERT_FALSE(fresh.empty());
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files.
        EXPECT_TRUE(fresh == ReadFile(std::string(LINERACER_TEST_ASSETS) + "/Audio/" + s.name + ".wav"));
    }
}

}  // namespace
