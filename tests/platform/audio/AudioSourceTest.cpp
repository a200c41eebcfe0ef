/*
 * Tests how audio sources start, advance, loop and stop, with frames stepped by hand so that play
 * positions can be checked exactly. The fixture registers two clips of known length, and Scene
 * builds one object whose source uses the shorter one. Most tests read the source's own state; one
 * swaps in a recording device to check the orders passed on to it, and the last loads a shipped
 * sound.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioModule.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Prefab.h"
#include "platform/core/Resources.h"
#include "tests/support/EngineTest.h"

namespace {

// Writes down what the sources ask of the device.
class RecordingDevice final : public AudioDevice {
public:
    // The log is held by reference, so the test can read it after the engine has taken ownership
    // of the device.
    explicit RecordingDevice(std::vector<std::string>& log) : log_(log) {}
    int StartVoice(const AudioClip& clip, float volume, bool loop) override {
        // Three characters keep one decimal of the volume: 0.500000 becomes "0.5".
        log_.push_back("start " + clip.name + " " + std::to_string(volume).substr(0, 3) + (loop ? " loop" : ""));
        // Voices are numbered from 0 in the order they start, which is how the expected log tells
        // them apart.
        return next_++;
    }
    void SetVoiceVolume(int voice, float volume) override {
        log_.push_back("volume " + std::to_string(voice) + " " + std::to_string(volume).substr(0, 3));
    }
    void StopVoice(int voice) override { log_.push_back("stop " + std::to_string(voice)); }
    void Prepare(const AudioClip& clip) override { log_.push_back("prepare " + clip.name); }

private:
    std::vector<std::string>& log_;
    int next_ = 0;
};

class AudioSourceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        AddClip("Test/beep", 0.5f);   // 30 frames at 60 fps
        AddClip("Test/hum", 1.0f);
    }
    void AddClip(const std::string& path, float seconds) {
        // Drops the five characters of "Test/", so the clip registered as "Test/beep" is named
        // "beep".
        engine().resources().Add(typeid(AudioClip), path, std::make_unique<AudioClip>(path.substr(5), seconds));
    }
    // One object "S" with a source; `fields` are extra JSON fields of the component.
    AudioSource* Scene(const std::string& fields, bool active = true) {
        // `fields` follows the clip entry directly, so it must be empty or begin with a comma.
        LoadSceneJson(R"({"objects":[{"name":"S","active":)" + std::string(active ? "true" : "false") +
                      R"(,"components":[{"type":"AudioSource","clip":"Test/beep")" + fields + "}]}]}");
        return FindComponent<AudioSource>("S");
    }
};

TEST_F(AudioSourceTest, OneShotPlaysForItsClipLengthThenStops) {
    AudioSource* s = Scene(R"(,"playOnAwake":false)");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    // The clip lasts 30 frames: after 29 it is still playing, and the next one ends it and sets
    // the time back to 0.
    Step(29);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 29 / 60.0f, 1e-4);
    Step(1);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopWrapsAndPlaysOnUntilStopped) {
    AudioSource* s = Scene(R"(,"playOnAwake":false,"loop":true)");
    s->Play();
    // 40 frames are one full pass of 30 and 10 frames of the second.
    Step(40);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 10 / 60.0f, 1e-4);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    Step(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsFromTheBeginning) {
    AudioSource* s = Scene(R"(,"playOnAwake":false)");
    s->Play();
    Step(20);
    s->Play();
    EXPECT_EQ(s->time(), 0.0f);
    // 40 frames have passed since the first Play, more than the clip holds, so the source still
    // plays only if the second call started it over.
    Step(20);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, EnablingStartsPlayOnAwakeSourcesAndDisablingStops) {
    // No "playOnAwake" is given, so this relies on it being on by default. Both the object's
    // active flag and the component's enabled flag start and stop the source.
    AudioSource* s = Scene("", /*active=*/false);
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->SetEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->SetEnabled(true);
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisabledSourceRefusesToPlayWithOneLine) {
    AudioSource* s = Scene(R"(,"playOnAwake":false)");
    s->SetEnabled(false);
    // Clears the log so that the line found below can only come from this Play call.
    ClearLogs();
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(LogContains("cannot play while disabled"));
}

TEST_F(AudioSourceTest, VolumeIsClampedAndANewClipStopsPlayback) {
    AudioSource* s = Scene(R"(,"playOnAwake":false,"volume":0.25)");
    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
    s->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(s->volume(), 1.0f);
    s->SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(s->volume(), 0.0f);
    // The volume is 0 here, and a silent source still counts as playing until the clip is changed.
    s->Play();
    s->SetClip(Resources::Load<AudioClip>("Test/hum"));
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->clip()->name, "hum");
}

TEST_F(AudioSourceTest, ManySourcesPlayTogetherAndSceneChangeStopsThemAll) {
    std::string objects;
    // The clips loop, so none of the 40 can end by itself before it is counted; only the scene
    // change brings the number to 0.
    for (int i = 0; i < 40; ++i)
        objects += std::string(i ? "," : "") + R"({"name":"S)" + std::to_string(i) +
                   R"(","components":[{"type":"AudioSource","clip":"Test/hum","loop":true}]})";
    LoadSceneJson(R"({"objects":[)" + objects + "]}");
    Step(1);
    AudioModule* module = AudioModule::Current();
    ASSERT_TRUE(module);
    EXPECT_EQ(module->playingCount(), 40);
    LoadSceneJson(R"({"objects":[]})");
    Step(1);
    EXPECT_EQ(module->playingCount(), 0);
}

TEST_F(AudioSourceTest, PausedApplicationHoldsThePosition) {
    AudioSource* s = Scene(R"(,"playOnAwake":false)");
    s->Play();
    Step(10);
    engine().SetApplicationPaused(true);
    // The pause lasts twice the clip's length, so a position that kept moving would have ended it.
    // After resuming, 20 frames on top of the first 10 complete the 30.
    Step(60);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 10 / 60.0f, 1e-4);
    engine().SetApplicationPaused(false);
    Step(20);
    EXPECT_FALSE(s->isPlaying());
}

// The device follows the sources' orders; a finished voice is not stopped again.
TEST_F(AudioSourceTest, DeviceReceivesStartVolumeAndStop) {
    std::vector<std::string> log;
    // The device goes in before the scene is loaded, so the log also holds the "prepare" order for
    // the scene's clip.
    engine().SetAudio(std::make_unique<RecordingDevice>(log));
    AudioSource* s = Scene(R"(,"playOnAwake":false,"volume":0.5)");
    s->Play();
    s->SetVolume(1.0f);
    // Playing again stops voice 0 and starts voice 1; a voice is not reused.
    s->Play();
    s->Stop();
    s->SetLoop(true);
    s->Play();
    s->SetEnabled(false);
    s->SetLoop(false);
    // Enabling logs nothing, because "playOnAwake" is off; the last start comes from the Play
    // below.
    s->SetEnabled(true);
    s->Play();
    // Lets voice 3 run out its 30 frames, so the Stop after it has nothing left to stop and adds
    // no line.
    Step(30);
    s->Stop();
    const std::vector<std::string> expected = {"prepare beep", "start beep 0.5", "volume 0 1.0", "stop 0",
                                               "start beep 1.0", "stop 1", "start beep 1.0 loop", "stop 2",
                                               "start beep 1.0"};
    EXPECT_EQ(log, expected);
}

TEST_F(AudioSourceTest, ShippedSoundLoadsAsClipAndTemplateByOnePath) {
    // One path serves two resource types, and the requested type decides which is returned.
    auto* clip = Resources::Load<AudioClip>("Audio/gold");
    auto* prefab = Resources::Load<Prefab>("Audio/gold");
    ASSERT_TRUE(clip);
    ASSERT_TRUE(prefab);
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_GT(clip->length(), 0.1f);
    GameObject* go = Object::Instantiate(prefab);
    ASSERT_TRUE(go);
    ASSERT_TRUE(go->GetComponent<AudioSource>());
    // Compares pointers: the source made from the template must share the loaded clip, not hold a
    // second copy.
    EXPECT_EQ(go->GetComponent<AudioSource>()->clip(), clip);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
