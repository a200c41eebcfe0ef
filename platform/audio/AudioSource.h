#pragma once
#include "platform/core/Behaviour.h"

class AudioClip;

// Plays one clip on its object. The playing state, volume and position live here and
// read the same with any sound device, the null one included. Disabling the source (or
// deactivating its object, or unloading its scene) stops it; enabling it starts it when
// `playOnAwake` is set. Nothing outlives its scene, music included.
class AudioSource final : public Behaviour {
public:
    ~AudioSource() override;

    AudioClip* clip() const { return clip_; }
    // A new clip stops what was playing.
    void SetClip(AudioClip* clip);
    float volume() const { return volume_; }
    // 0 to 1; reaches a playing voice at once.
    void SetVolume(float volume);
    bool loop() const { return loop_; }
    // Takes effect at the next Play.
    void SetLoop(bool loop) { loop_ = loop; }
    bool playOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool value) { playOnAwake_ = value; }

    bool isPlaying() const { return playing_; }
    // Seconds into the clip.
    float time() const { return static_cast<float>(position_); }

    // Starts the clip from its beginning, restarting it when it already plays. A source
    // that is disabled or on an inactive object does not play (one log line).
    void Play();
    void Stop();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class AudioModule;
    // Moves the position on by `seconds` of real time; a one-shot ends with its clip.
    void Advance(float seconds);
    void ReleaseVoice();

    AudioClip* clip_ = nullptr;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = true;
    bool playing_ = false;
    bool looping_ = false;  // loop as it was at Play
    double position_ = 0.0;  // double: thousands of frame steps must not drift
    int voice_ = -1;
};
