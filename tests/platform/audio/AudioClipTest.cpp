/*
 * Checks which WAV files the clip loader accepts and what it reads from them. The helpers build a
 * file's bytes in memory, the fixture writes them to a temporary folder, and the loader opens them
 * by path. A log capture collects error lines, so usable files must leave none and each broken one
 * exactly one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Debug.h"
#include "tests/support/TempDir.h"

namespace {

// Appends the low `bytes` bytes of the value, lowest first, as WAV expects: 44100 in four bytes
// becomes 44 AC 00 00.
void Put(std::string& s, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A WAV header with `dataBytes` of silence; `junk` adds a chunk before "fmt ".
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t dataBytes, bool junk = false) {
    std::string s = "RIFF";
    // The RIFF size stays 0 even in the files that must load, so the loader may not rely on it.
    Put(s, 0, 4);
    s += "WAVE";
    if (junk) {
        s += "LIST";
        Put(s, 3, 4);
        s += "abc";
        s += '\0';  // pad byte of the odd-sized chunk
    }
    s += "fmt ";
    Put(s, 16, 4);
    Put(s, format, 2);
    Put(s, channels, 2);
    Put(s, rate, 4);
    // Bytes per second, then bytes per frame: 16-bit stereo at 22050 Hz gives 88200 and 4.
    Put(s, rate * channels * bits / 8, 4);
    Put(s, channels * bits / 8, 2);
    Put(s, bits, 2);
    s += "data";
    Put(s, dataBytes, 4);
    s += std::string(dataBytes, '\0');
    return s;
}

class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = Debug::SetCapture([this](LogLevel level, const std::string& line) {
            if (level == LogLevel::Error) errors_.push_back(line);
        });
        Debug::SetQuiet(true);
    }
    void TearDown() override {
        // The capture holds a pointer to this fixture, so the earlier sink has to be back before
        // the fixture is destroyed.
        Debug::SetCapture(std::move(previous_));
        Debug::SetQuiet(false);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        std::string path = dir_.path() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    TempDir dir_;
    std::vector<std::string> errors_;
    Debug::Sink previous_;
};

TEST_F(AudioClipTest, ReadsTheFormatAndLengthOfUsableFiles) {
    struct Case {
        const char* name;
        std::string bytes;
        int channels, rate;
        long samples;
    };
    // Samples are counted per channel: 44100 bytes of 16-bit stereo are 11025 frames of 4 bytes.
    // The shortened file keeps its 44-byte header and 441 data bytes, which make 220 whole samples
    // with the odd byte dropped.
    const Case cases[] = {
        {"mono16", Wav(1, 1, 44100, 16, 44100 * 2), 1, 44100, 44100},
        {"stereo16", Wav(1, 2, 22050, 16, 22050 * 4 / 2), 2, 22050, 11025},
        {"mono8", Wav(1, 1, 8000, 8, 4000), 1, 8000, 4000},
        {"float", Wav(3, 1, 48000, 32, 48000 * 4), 1, 48000, 48000},
        {"junk first", Wav(1, 1, 44100, 16, 882, true), 1, 44100, 441},
        // A streamed file that claims more data than it holds counts what is there.
        {"short data", Wav(1, 1, 44100, 16, 882).substr(0, 44 + 441), 1, 44100, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::LoadWav(Write("clip.wav", c.bytes));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->samples(), c.samples);
        EXPECT_NEAR(clip->length(), static_cast<double>(c.samples) / c.rate, 1e-6);
    }
    EXPECT_TRUE(errors_.empty());
}

TEST_F(AudioClipTest, RefusesBrokenFilesWithOneLineEach) {
    // 36 bytes hold the 12-byte RIFF header and the 24-byte "fmt " chunk, so that case ends just
    // before "data".
    const std::pair<const char*, std::string> cases[] = {
        {"not riff", "OggS" + std::string(40, '\0')},
        {"empty", ""},
        {"no data chunk", Wav(1, 1, 44100, 16, 0).substr(0, 36)},
        {"adpcm", Wav(2, 1, 44100, 4, 100)},
        {"no channels", Wav(1, 0, 44100, 16, 100)},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        errors_.clear();
        EXPECT_FALSE(AudioClip::LoadWav(Write("bad.wav", bytes)));
        // Has to be fatal, because the next line reads the first entry.
        ASSERT_EQ(errors_.size(), 1u);
        EXPECT_NE(errors_[0].find("bad.wav"), std::string::npos);
    }
    errors_.clear();
    EXPECT_FALSE(AudioClip::LoadWav(dir_.path() + "/missing.wav"));
    EXPECT_EQ(errors_.size(), 1u);
}

}  // namespace
