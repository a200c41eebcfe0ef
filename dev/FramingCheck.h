#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

class BoxCollider;
class Engine;
class CameraBrain;
class GameObject;
class CamFollow;
class SplineFollower;
class PassHint;

// What the player sees of the decision: every frame of a race it projects the player's car
// and the obstacle ahead with the main camera onto a portrait 9:16 and a landscape 16:9
// screen, and counts the frames where either leaves the safe area (clear of the HUD at the
// top and the drive button at the bottom), by the camera shown.
//
// The obstacle is the strip its parts sweep across the player's lane (as wide as the lane,
// 3 m high), from `approach` metres before the strip until the car reaches it.
class FramingCheck {
public:
    struct Box {
        Vector3 center;
        Vector3 halfExtents;
        Quaternion rotation = Quaternion::identity();
    };
    struct View {
        Vector3 position;
        Quaternion rotation = Quaternion::identity();
        float fieldOfView = 60;  // vertical, degrees
        float aspect = 9.0f / 16.0f;
    };
    // Fractions of the screen, origin bottom-left.
    struct Area {
        float left = 0, bottom = 0, right = 1, top = 1;
    };
    struct Screen {
        const char* name;
        float aspect;
        Area safe;
    };
    static const Screen kScreens[2];  // portrait 9:16, landscape 16:9

    // The box's projection in screen fractions; false when a corner lies behind the near plane.
    static bool Project(const View& view, const Box& box, Area& out);
    static bool Inside(const View& view, const Box& box, const Area& safe);

    struct Tally {
        int frames = 0;
        int carOut[2] = {0, 0};       // per screen
        int obstacleOut[2] = {0, 0};
        int Out() const { return carOut[0] + carOut[1] + obstacleOut[0] + obstacleOut[1]; }
    };
    // Per camera (the live virtual camera's object name).
    std::map<std::string, Tally> byCamera;
    int FramesOut() const;

    float approach = 20;  // metres of the player's line before an obstacle's strip

    // Plays race `race` headless with the perfect bot through its panels, sampling every
    // frame until it is decided; false when it cannot be built or is not decided in time.
    bool PlayRace(Engine& engine, int race, uint64_t seed);
    // The same for bonus level `bonus`: the car is the copy the camera follows, the
    // obstacles are the hammers on its line, until all three copies have ended.
    bool PlayBonus(Engine& engine, int bonus, uint64_t seed);

    // Finds the race in the current scene (the player's car, line, hints, the main camera).
    bool Bind();
    // Finds the bonus level in the current scene (the camera rig, the main camera).
    bool BindBonus();
    // One frame, after the camera has moved; does nothing before the start or after the finish.
    void Sample();

private:
    // Samples every frame until `decided` holds (or 300 s pass); true when it held.
    bool PlayUntil(Engine& engine, bool bound, const std::function<bool()>& decided);
    bool ObstacleAhead(Box& out) const;
    // Takes `car` and its line (and the line's hints) as the ones followed.
    void Follow(GameObject* car, GameObject* track, PassHint* hint);

    Ref<GameObject> car_;
    Ref<BoxCollider> carBox_;
    Ref<SplineFollower> motor_;
    Ref<PassHint> hint_;
    Ref<CamFollow> rig_;  // bonus level: the rig's followed copy changes when one crashes
    Ref<CameraBrain> brain_;
    struct Strip {
        float distance, halfLength;  // along the player's line, from the hints
    };
    std::vector<Strip> strips_;
};
