/*
 * Checks the sound desk of a scene: loading effects on demand, obeying the sound and vibration
 * switches, and passing the shared instance on when scenes change. Most tests go through Desk,
 * which sets the switch, loads the scene text below and takes one step before it returns the
 * instance. The AudioPlay component is tested in the same scene. The switches live in DataManager
 * and noMute true means that sound is on, so its value must be set before the scene starts.
 */
#include <gtest/gtest.h>

#include <string>

#include "audio/AudioPlay.h"
#include "audio/MusicControl.h"
#include "core/EventCenter.h"
#include "data/DataManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/Handheld.h"
#include "platform/core/Transform.h"
#include "tests/support/EngineTest.h"

namespace {

// The desk with its two scene-assigned music sources, as the race scene has it.
const char* kScene = R"({"objects":[
  {"name":"Music","components":[{"type":"MusicControl","_bgm_main":"Music/Main","_bgm_playing":"Music/Race"}],
   "children":[
     {"name":"Main","components":[{"type":"AudioSource","clip":"Audio/bgm_main","loop":true,"playOnAwake":false}]},
     {"name":"Race","components":[{"type":"AudioSource","clip":"Audio/bgm_playing","loop":true,"playOnAwake":false}]}]},
  {"name":"Switch","components":[{"type":"AudioPlay","audioSource":"Switch/Jingle"}],
   "children":[{"name":"Jingle","components":[
     {"type":"AudioSource","enabled":false,"clip":"Audio/get_reward","playOnAwake":true}]}]}]})";

class MusicControlTest : public EngineTest {
protected:
    // The switch comes before the load because the menu music decides at scene start whether to
    // play; the step lets the components start.
    MusicControl* Desk(bool noMute = true) {
        DataManager::Instance().noMute = noMute;
        LoadSceneJson(kScene);
        Step(1);
        return MusicControl::Instance();
    }
    // An event that was never subscribed to has no entry in the dictionary and counts as zero
    // listeners.
    size_t Listeners(EventTypeGame e) const {
        auto it = EventCenter::m_EventDict.find(e);
        return it == EventCenter::m_EventDict.end() ? 0 : it->second.size();
    }
};

TEST_F(MusicControlTest, EveryEffectLoadsOnceFromItsTemplateAsAChild) {
    MusicControl* mc = Desk();
    ASSERT_TRUE(mc);
    // Getters paired with the clip name each must load, held as member pointers so that one loop
    // can call them all.
    const std::pair<AudioSource* (MusicControl::*)(), const char*> effects[] = {
        {&MusicControl::brake, "Brake_2"},          {&MusicControl::gold, "gold"},
        {&MusicControl::crash, "crash"},            {&MusicControl::up, "up"},
        {&MusicControl::charge_use, "charge_use"},  {&MusicControl::open_car_box, "open_car_box"},
        {&MusicControl::stage_success, "stage_success"}, {&MusicControl::ui_click, "ui_click"},
        {&MusicControl::shield_use, "shield_use"},  {&MusicControl::car_drive, "car_drive"},
        {&MusicControl::get_coin, "get_coin"},      {&MusicControl::stage_fail, "stage_fail"},
        {&MusicControl::get_reward, "get_reward"},  {&MusicControl::barrier_hammer, "barrier_hammer"},
    };
    // Counted before any effect is asked for. Each first call must add one child and the repeated
    // call none, so after the third effect the count is three higher.
    int children = mc->transform()->childCount();
    for (const auto& [effect, name] : effects) {
        SCOPED_TRACE(name);
        AudioSource* first = (mc->*effect)();
        ASSERT_TRUE(first);
        ASSERT_TRUE(first->clip());
        EXPECT_EQ(first->clip()->name, name);
        EXPECT_GT(first->clip()->length(), 0.05f);
        EXPECT_EQ(first->transform()->parent(), mc->transform());
        EXPECT_EQ((mc->*effect)(), first);
        EXPECT_EQ(mc->transform()->childCount(), ++children);
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(MusicControlTest, PlayAndStopObeyTheSoundSwitch) {
    struct Case {
        bool noMute;
        bool playingAfterPlay;
        bool playingAfterStop;  // the source was started before the stop request
        float volumeAfterStop;
    };
    // With sound on, play starts the source and stop silences it at volume 0. With sound off both
    // requests are ignored, so a source already running keeps playing at volume 1.
    for (const Case& c : {Case{true, true, false, 0.0f}, Case{false, false, true, 1.0f}}) {
        SCOPED_TRACE(c.noMute);
        MusicControl* mc = Desk(c.noMute);
        AudioSource* gold = mc->gold();
        mc->PlaySound(gold);
        EXPECT_EQ(gold->isPlaying(), c.playingAfterPlay);
        // Started directly, past the switch, so that StopSound has a running source to act on in
        // both cases.
        gold->Play();
        gold->SetVolume(1.0f);
        mc->StopSound(gold);
        EXPECT_EQ(gold->isPlaying(), c.playingAfterStop);
        EXPECT_FLOAT_EQ(gold->volume(), c.volumeAfterStop);
    }
    // A missing source is no error.
    MusicControl::Instance()->PlaySound(nullptr);
    MusicControl::Instance()->StopSound(nullptr);
}

TEST_F(MusicControlTest, PlayingSourceRestartsAtFullVolume) {
    MusicControl* mc = Desk();
    AudioSource* crash = mc->crash();
    mc->PlaySound(crash);
    // Moves the playback position forward; without this a time of 0 afterwards would not prove a
    // restart.
    Step(10);
    crash->SetVolume(0.3f);
    mc->PlaySound(crash);
    EXPECT_TRUE(crash->isPlaying());
    EXPECT_EQ(crash->time(), 0.0f);
    EXPECT_FLOAT_EQ(crash->volume(), 1.0f);
}

TEST_F(MusicControlTest, EngineLoopStartsSilentSoTheFirstDriveStartsIt) {
    AudioSource* drive = Desk()->car_drive();
    // The loop is loaded but neither audible nor running until something drives.
    EXPECT_FLOAT_EQ(drive->volume(), 0.0f);
    EXPECT_TRUE(drive->loop());
    EXPECT_FALSE(drive->isPlaying());
}

TEST_F(MusicControlTest, VibratesOnlyUnderTheVibrationSwitch) {
    MusicControl* mc = Desk();
    // The expected counts are absolute, so they rely on the vibration counter being zero when the
    // test begins.
    DataManager::Instance().zhenDongSwitch = false;
    mc->ZhenDongPlay();
    EXPECT_EQ(Handheld::vibrationCount(), 0);
    DataManager::Instance().zhenDongSwitch = true;
    mc->ZhenDongPlay();
    EXPECT_EQ(Handheld::vibrationCount(), 1);
}

TEST_F(MusicControlTest, MenuMusicStartsWithTheSceneUnderTheSoundSwitch) {
    // Each call to Desk loads the scene afresh, so the three lines look at three separate desks.
    // The race music must stay quiet even with sound on.
    EXPECT_TRUE(Desk(true)->bgm_main()->isPlaying());
    EXPECT_FALSE(Desk(true)->bgm_playing()->isPlaying());
    EXPECT_FALSE(Desk(false)->bgm_main()->isPlaying());
}

TEST_F(MusicControlTest, SubscribesWhileAliveAndHandsOverTheInstance) {
    Desk();
    EXPECT_EQ(Listeners(EventTypeGame::UpdateMusic), 1u);
    EventCenter::Broadcast(EventTypeGame::UpdateMusic);
    LoadSceneJson(R"({"objects":[{"name":"Other","components":[{"type":"MusicControl"}]}]})");
    // Checked before the step: the old desk must be gone from the listeners by now, and the new
    // one subscribes only when it starts. A leftover would show as 1 here and as 2 after the step.
    EXPECT_EQ(Listeners(EventTypeGame::UpdateMusic), 0u);
    Step(1);
    EXPECT_EQ(Listeners(EventTypeGame::UpdateMusic), 1u);
    MusicControl* second = MusicControl::Instance();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->gameObject()->name, "Other");
    EXPECT_TRUE(errors().empty());
}

TEST_F(MusicControlTest, SceneWithoutDeskGetsAStandInAndOneErrorLine) {
    DataManager::Instance();
    LoadSceneJson(R"({"objects":[]})");
    // With no desk in the scene, the first request creates one and logs a single error. Later
    // requests must return the same object without logging again.
    MusicControl* mc = MusicControl::Instance();
    ASSERT_TRUE(mc);
    mc->PlaySound(mc->ui_click());
    EXPECT_TRUE(mc->ui_click()->isPlaying());
    EXPECT_EQ(MusicControl::Instance(), mc);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(ErrorContains("no MusicControl"));
}

TEST_F(MusicControlTest, AudioPlayEnablesUnderTheSwitchAndAlwaysDisables) {
    for (bool noMute : {true, false}) {
        SCOPED_TRACE(noMute);
        Desk(noMute);
        auto* play = FindComponent<AudioPlay>("Switch");
        AudioSource* jingle = FindComponent<AudioSource>("Switch/Jingle");
        ASSERT_TRUE(play && jingle);
        play->Play();
        EXPECT_EQ(jingle->enabled(), noMute);
        EXPECT_EQ(jingle->isPlaying(), noMute);
        // Switched on by hand because with sound off Play leaves the source disabled, and Stop
        // would then have nothing to turn off.
        jingle->SetEnabled(true);
        play->Stop();
        EXPECT_FALSE(jingle->enabled());
        EXPECT_FALSE(jingle->isPlaying());
    }
}

}  // namespace
