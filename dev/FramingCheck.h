#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "dev/SightLines.h"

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
// It also casts sight lines from the camera to points across both boxes and counts the
// frames where scenery, a landmark, a bridge, another obstacle or a road passing over or
// under hides either, and the frames where such things close to the lens cover a good part
// of the picture in front of the car.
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

    // Of the sight lines from `eye` to the box's centre and to its corners pulled a third of
    // the way in, how many `lines` blocks; `blocker` gets the first thing found, if any.
    static constexpr int kSightLines = 9;
    // Moving parts named `skip` do not count.
    static int Blocked(const SightLines& lines, Vector3 eye, const Box& box, const std::string** blocker = nullptr,
                       std::string_view skip = {}, bool moving = true);
    // Hidden: enough of the box is covered that a player no longer reads it.
    static constexpr int kHiddenLines = 3;
    static bool Hidden(const SightLines& lines, Vector3 eye, const Box& box) {
        return Blocked(lines, eye, box) >= kHiddenLines;
    }
    // Of a grid of sight lines through the safe area of `view`, each as far as the plane
    // through `target` square to the view but no further than `kLensReach`, how many
    // `lines` blocks: what stands close in front of the lens, not the scene around the car.
    static constexpr float kLensReach = 10;
    static constexpr int kGridColumns = 6, kGridRows = 8;
    static int Covered(const SightLines& lines, const View& view, const Area& safe, Vector3 target,
                       const std::string** blocker = nullptr, std::string_view skip = {}, bool moving = true);
    // Covered: this many of the grid's sight lines are blocked (a fifth of the safe area).
    static constexpr int kCoveredLines = kGridColumns * kGridRows / 5;

    struct Tally {
        int frames = 0;
        int carOut[2] = {0, 0};       // per screen
        int obstacleOut[2] = {0, 0};
        // By still things (scenery, landmarks, bridges, pillars, other road); on either
        // screen, as the sight lines do not depend on its shape.
        int carHidden = 0;
        int obstacleHidden = 0;
        int covered = 0;  // on the portrait screen, the narrower
        // Frames where, with still things clear, another obstacle (mostly the one just
        // passed, as the camera follows through it) hides the car or the obstacle ahead or
        // covers the view.
        int obstacleInWay = 0;
        // Of those, the frames where it is one still to come (ahead of the car, such as the
        // second of a close pair), which stays drawn; the rest are parts left behind.
        int obstacleAheadInWay = 0;
        int Out() const { return carOut[0] + carOut[1] + obstacleOut[0] + obstacleOut[1]; }
        int Hidden() const { return carHidden + obstacleHidden + covered; }
    };
    // Per camera (the live virtual camera's object name).
    std::map<std::string, Tally> byCamera;
    int FramesOut() const;
    int FramesHidden() const;
    // What hid the car or the obstacle or covered the view ("car behind Scenery/Pillars/Pillar"),
    // by name under the track, in frames.
    std::map<std::string, int> hiddenBy;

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
    // The box of the obstacle ahead and its name under the track ("Obstacles/Pendulum1").
    bool ObstacleAhead(Box& out, std::string& name) const;
    // Whether the obstacle named `blocker` ("Obstacles/Crusher2") stands ahead of the car.
    bool StillToCome(const std::string& blocker, const Box& car) const;
    // The obstacle whose strip the car is in, or empty.
    std::string Crossing() const;
    // Puts the obstacles near `eye` into the sight lines as they stand this frame, less the
    // parts the race's cutaway hides from that eye with the car's middle at `car`.
    void PlaceObstacles(Vector3 eye, const Box& car);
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
        std::string obstacle;        // path under the track
    };
    std::vector<Strip> strips_;
    SightLines sight_;
    Ref<GameObject> obstacles_;  // the track's "Obstacles"
};
