// Every generated track holds what the race and the bonus level look for: names, tags,
// components and values in range.
#include <algorithm>
#include <filesystem>
#include <set>

#include "dev/PassHint.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/spline/Spline.h"
#include "race/BarrierCycle.h"
#include "race/BuarrierAnimator.h"
#include "race/MotorControllerAi1.h"
#include "race/MotorControllerAi2.h"
#include "race/Track.h"
#include "tests/game/tracks/TrackTestSupport.h"

namespace {

// Spelling is matched byte for byte. The race test takes anything whose name starts with "Camera"
// for a zone and reports it unless it is one of these, so a new kind of zone has to be entered
// here before a template can use it.
const std::set<std::string> kCameraZones = {"Camera前", "Camera左", "Camera右", "Camera后",
                                            "Camera下", "Camera上", "Camera左下", "Camera旋转跟随"};

// Collects the problems of one template; the test prints the first few of all of them.
struct Problems {
    // Prefix of each message, such as "Track12", which makes a line read "Track12: no boost
    // strip".
    std::string where;
    // Not owned: it points at the vector of the running test, which outlives this object.
    std::vector<std::string>* out;
    // Const covers the pointer and not the vector behind it, so a const Problems can still add
    // lines. The void result is what lets the checks below write "return fail(...)" to report and
    // leave in one statement.
    void operator()(const std::string& what) const { out->push_back(where + ": " + what); }
};

// An object without a collider counts as no trigger, so callers need no check of their own for a
// missing component.
bool IsTrigger(GameObject* g) {
    auto* c = g->GetComponent<Collider>();
    return c && c->isTrigger;
}

// Checks one racing line, where `line` names a child of the track root. It returns early only when
// the controller or the spline is missing, because later checks read through those pointers; other
// problems are added up so that one run shows them together.
void CheckFollower(GameObject* root, const std::string& line, const Problems& fail) {
    Transform* t = root->transform()->Find(line + "/curvayTarget");
    auto* f = t ? t->gameObject()->GetComponent<MotorControllerMy>() : nullptr;
    if (!f) return fail(line + "/curvayTarget has no motion controller");
    const bool ai1 = dynamic_cast<MotorControllerAi1*>(f) != nullptr;
    const bool ai2 = dynamic_cast<MotorControllerAi2*>(f) != nullptr;
    // Both casts are compared with the line's name, so a wrong type shows up in either direction.
    // For CurvayAi2 the first cast must be null and the second must not, and for CurvayPlayerCar
    // both must be null.
    if (ai1 != (line == "CurvayAi1") || ai2 != (line == "CurvayAi2")) fail(line + " has the wrong controller type");
    // The player's own line is exempt from these bounds. They are strict, so a MaxSpeed of exactly
    // 5 or 17 fails, and testing the negated whole makes a NaN fail as well.
    if (line != "CurvayPlayerCar" &&
        !(f->MaxSpeed > 5 && f->MaxSpeed < 17 && f->accelerated > 0 && f->deceleration > 0))
        fail(line + ": opponent speeds out of range");
    if (f->points.size() < 2) fail(line + ": fewer than two checkpoints");
    if (!std::is_sorted(f->points.begin(), f->points.end()) || f->points.front() < 0) fail(line + ": checkpoints unsorted");
    // The three lists run in parallel, one entry per checkpoint, so a difference in length would
    // leave a checkpoint without its height or camera entry.
    if (f->pointsY.size() != f->points.size() || f->pointsCameraID.size() != f->points.size())
        fail(line + ": checkpoint lists differ in length");
    for (int cam : f->pointsCameraID)
        if (cam < 0 || cam > 6) fail(line + ": checkpoint camera out of 0..6");
    // The target was found as a direct child of the line, so its parent is the line object, and
    // that is where the Spline has to sit.
    auto* spline = t->parent()->gameObject()->GetComponent<Spline>();
    if (!spline) return fail(line + " has no Spline");
    // Looking at the last checkpoint is enough once the list is sorted. One lying exactly at the
    // spline's length already fails.
    if (!f->points.empty() && f->points.back() >= spline->Length()) fail(line + ": checkpoint beyond the line's end");
}

// An obstacle uses colliders in two roles: its own box and the one on its Barrier child must be
// triggers, while the moving parts tagged "barrier" must be solid. Swapping the roles in a
// template is what these checks catch.
void CheckObstacle(GameObject* obstacle, const Problems& fail) {
    const std::string name = obstacle->name;
    auto* zone = obstacle->GetComponent<BoxCollider>();
    if (!zone || !zone->isTrigger) fail(name + ": no danger-zone trigger");
    Transform* barrier = obstacle->transform()->Find("Barrier");
    auto* cycle = barrier ? barrier->gameObject()->GetComponent<BarrierCycle>() : nullptr;
    // Everything further down reads the cycle, so an obstacle without one is left here and its
    // parts are not looked at.
    if (!cycle) return fail(name + ": no Barrier with BarrierCycle");
    if (!IsTrigger(barrier->gameObject())) fail(name + ": Barrier is not a trigger");
    if (!cycle->animator || !cycle->animator->controller) fail(name + ": BarrierCycle has no animator");
    // The range for sta is half open: 0 passes and 1 does not. Writing !(speed > 0) instead of
    // speed <= 0 also rejects a NaN.
    if (!(cycle->speed > 0) || cycle->sta < 0 || cycle->sta >= 1) fail(name + ": sta or speed out of range");
    // Each lane is a pair of lists, begin1 with end1 and begin2 with end2. Pointers are paired up
    // so that the lists are not copied.
    for (auto [b, e] : {std::pair{&cycle->begin1, &cycle->end1}, std::pair{&cycle->begin2, &cycle->end2}}) {
        std::string p = WindowProblem(*b, *e);
        if (!p.empty()) fail(name + ": " + p);
        // WindowProblem accepts two empty lists as well formed, so a lane that never opens has to
        // be caught separately.
        if (b->empty()) fail(name + ": a lane without any window");
    }
    // The tag is compared whole, so objects tagged "barrierParent" are not picked up here, and the
    // obstacle itself is left out of the search.
    std::vector<GameObject*> parts = Tagged(obstacle, "barrier");
    if (parts.empty()) fail(name + ": no moving part tagged barrier");
    for (GameObject* part : parts) {
        auto* c = part->GetComponent<Collider>();
        if (!c || c->isTrigger) fail(name + ": part " + part->name + " has no solid collider");
    }
}

}  // namespace

class TrackTemplateTest : public TrackTest {};

// Problems of all tracks go into one list that is asserted on after the loop, so a bad track does
// not hide those behind it. Within a track, checks carry on after a failure unless the rest would
// have nothing to work on.
TEST_F(TrackTemplateTest, RaceTracksHoldWhatTheRaceLooksFor) {
    std::vector<std::string> problems;
    int withFog = 0;
    for (int i = 0; i < kRaceCount; ++i) {
        const Problems fail{"Track" + std::to_string(i), &problems};
        GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
        // LoadTrack has already recorded the failure, so the loop only needs to move on.
        if (!root) continue;
        if (!root->GetComponent<Track>() || !root->GetComponent<PassHint>()) fail("root lacks Track or PassHint");

        Transform* road = root->transform()->Find("Road");
        if (!road || road->childCount() < 3) {
            fail("no Road with pieces");
            // Leaves out all remaining checks of this track, which is why one with a broken road
            // yields a single line about it and does not count towards withFog either.
            continue;
        }
        for (Transform* piece : road->children()) {
            auto* mf = piece->gameObject()->GetComponent<MeshFilter>();
            auto* mc = piece->gameObject()->GetComponent<MeshCollider>();
            // The order of the tests matters: each pointer is checked before the next term reads
            // through it.
            if (!mf || !mf->sharedMesh() || mf->sharedMesh()->vertices.empty() || !mc || mc->isTrigger)
                fail(piece->gameObject()->name + ": no road mesh with a collider");
            // Every piece needs markers for all three lines, even in a final, where the track root
            // must not have a CurvayAi2 line.
            for (const char* group : {"CurvayPlayerCar", "CurvayAi1", "CurvayAi2"}) {
                Transform* g = piece->Find(group);
                if (!g || g->childCount() == 0) fail(piece->gameObject()->name + " lacks markers " + group);
            }
        }

        // Even numbers are qualifiers with two opponents and odd ones finals with one: Track0 must
        // have CurvayAi2, Track1 must not.
        const bool qualifier = i % 2 == 0;
        for (const char* line : {"CurvayPlayerCar", "CurvayAi1"}) CheckFollower(root, line, fail);
        // Comparing the two booleans catches both mistakes, a line that is missing and one that
        // should not be there.
        if ((root->transform()->Find("CurvayAi2") != nullptr) != qualifier)
            fail(qualifier ? "a qualifier without CurvayAi2" : "a final with CurvayAi2");
        if (qualifier) CheckFollower(root, "CurvayAi2", fail);

        // A single track may lack its fog colour; the share over all tracks is checked after the
        // loop. When the object is present, its first child carries the colour in its name.
        if (Transform* fog = root->transform()->Find("FogColor")) {
            ++withFog;
            if (fog->childCount() < 1 || !IsHexColourName(fog->GetChild(0)->gameObject()->name))
                fail("FogColor's child is not named by six hexadecimal digits");
        }

        std::vector<GameObject*> finish = Named(root, "Destination");
        if (finish.size() != 1 || !IsTrigger(finish[0])) fail("not exactly one Destination trigger");
        // The list comes back in hierarchy order. The distance check below takes neighbours in it
        // for neighbours on the track, so a template has to hold its obstacles in the order they
        // are met.
        std::vector<GameObject*> obstacles = Tagged(root, "barrierParent");
        if (obstacles.size() < 2) fail("fewer than two obstacles");
        int zones = 0, respawns = 0, boosts = 0;
        for (GameObject* g : Descendants(root)) {
            // rfind with position 0 tests for a prefix. An object called plain "Camera" is
            // therefore taken for a zone too and reported, as the set does not hold that name.
            if (g->name.rfind("Camera", 0) == 0) {
                if (!kCameraZones.count(g->name) || !IsTrigger(g)) fail("odd camera zone " + g->name);
                ++zones;
            }
            // An object with the right name but no trigger is not counted, so it surfaces below as
            // a missing respawn point.
            if (g->name == "复活点触发器" && IsTrigger(g)) ++respawns;
            if (g->name == "jiasudai" && IsTrigger(g)) ++boosts;
        }
        if (zones < static_cast<int>(obstacles.size())) fail("fewer camera zones than obstacles");
        // One at the start and one past every obstacle; two obstacles standing close together
        // share the one past the second (one between them would sit in the second's zone).
        int close = 0;
        for (size_t k = 1; k < obstacles.size(); ++k)
            if (Vector3::Distance(obstacles[k]->transform()->position(), obstacles[k - 1]->transform()->position()) < 40)
                ++close;
        // With four obstacles of which one neighbouring pair stands 30 apart, close is 1 and at
        // least 4 + 1 - 1 = 4 respawn points are needed. A gap of exactly 40 does not count as
        // close.
        if (respawns < static_cast<int>(obstacles.size()) + 1 - close) fail("a respawn point missing");
        if (boosts < 1) fail("no boost strip");
        std::vector<GameObject*> gold = Tagged(root, "gold");
        if (gold.size() < 5) fail("fewer than five gold pickups");
        for (GameObject* g : gold)
            if (!IsTrigger(g)) fail("gold without a trigger");
        // Unlike the pickups and zones this collider must be solid. A catchBox that is not null
        // implies a catcher, so its tag can be read in the last term of the condition.
        Transform* catcher = root->transform()->Find("Cube_Down");
        auto* catchBox = catcher ? catcher->gameObject()->GetComponent<BoxCollider>() : nullptr;
        if (!catchBox || catchBox->isTrigger || catcher->gameObject()->tag != "barrier")
            fail("no solid Cube_Down tagged barrier");

        for (GameObject* o : obstacles) CheckObstacle(o, fail);
        auto* hint = root->GetComponent<PassHint>();
        if (hint) {
            if (hint->passes.size() != obstacles.size()) fail("a pass hint per obstacle expected");
            // Starting below zero lets the first hint sit at distance 0. From then on distances
            // must rise strictly, so two hints at the same distance fail.
            float last = -1;
            for (const PassHintEntry& e : hint->passes) {
                std::string p = WindowProblem(e.begin, e.end);
                if (!p.empty() || e.begin.empty()) fail("pass hint: " + (p.empty() ? "no clear window" : p));
                if (!(e.distance > last) || !(e.halfLength > 0) || !(e.period > 0)) fail("pass hint out of order");
                last = e.distance;
                // The barrier is a path from the track root, so renaming or moving an obstacle in
                // a template breaks its hint.
                Transform* b = root->transform()->Find(e.barrier);
                if (!b || !b->gameObject()->GetComponent<BarrierCycle>()) fail("pass hint names no Barrier");
            }
        }
    }
    // Integer arithmetic gives 240 * 9 / 10 = 216, so up to 24 tracks may go without a fog colour.
    EXPECT_GE(withFog, kRaceCount * 9 / 10) << "most tracks set their fog colour";
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TrackTemplateTest, BonusTracksHoldWhatTheBonusLevelLooksFor) {
    std::vector<std::string> problems;
    for (int j = 0; j < kBonusCount; ++j) {
        const Problems fail{"JiangLi" + std::to_string(j), &problems};
        GameObject* root = LoadTrack("JiangLiLevel/JiangLi" + std::to_string(j));
        if (!root) continue;
        // The colour is found by position and not by name, so no other object may be placed ahead
        // of it in a bonus template.
        Transform* first = root->transform()->childCount() ? root->transform()->GetChild(0) : nullptr;
        if (!first || first->childCount() < 1 || !IsHexColourName(first->GetChild(0)->gameObject()->name))
            fail("the first child's first child is not a colour name");
        // The names become CurvayPlayerCar, CurvayPlayerCar1 and CurvayPlayerCar2. Each must hold
        // a curvayTarget and a spline of at least 200.
        for (const char* body : {"PlayerCar", "PlayerCar1", "PlayerCar2"}) {
            Transform* line = root->transform()->Find(std::string("Curvay") + body);
            Transform* target = line ? line->Find("curvayTarget") : nullptr;
            auto* spline = line ? line->gameObject()->GetComponent<Spline>() : nullptr;
            if (!target || !spline || spline->Length() < 200) fail(std::string("no long line for ") + body);
            // The bot's hints: one clear window per hammer on every line.
            auto* hint = line ? line->gameObject()->GetComponent<PassHint>() : nullptr;
            // Bonus hints sit on each line object, whereas a race track has one set on its root.
            // The barrier paths still start from the root.
            Transform* hammers = root->transform()->Find("Obstacles");
            if (!hint || !hammers || hint->passes.size() != static_cast<size_t>(hammers->childCount()))
                fail(std::string("no hint per hammer on the line of ") + body);
            else
                for (const PassHintEntry& e : hint->passes)
                    if (!WindowProblem(e.begin, e.end).empty() || e.begin.empty() || !root->transform()->Find(e.barrier))
                        fail(std::string("a bad hint on the line of ") + body);
        }
        // Gold to chase along the whole track, but a bonus level pays a few races' worth
        // (5 a coin), not a big level's twenty.
        const size_t coins = Tagged(root, "gold").size();
        // Both limits are inclusive: 25 to 120 coins, which at 5 a coin comes to 125 to 600 gold.
        if (coins < 25) fail("not plenty of gold");
        if (coins > 120) fail("more gold than a few races pay");
        if (Tagged(root, "barrier").size() < 2) fail("no obstacles");
        if (Named(root, "Destination").size() != 1) fail("not exactly one Destination");
    }
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems, first: " << problems.front();
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The obstacle kinds: a looping cycle on layer 0, and knock-off states entered on
// "zhuangfei1" / "zhuangfei2" whose clips end by calling BeiZhuangFei1 / BeiZhuangFei2.
TEST_F(TrackTemplateTest, ObstacleKindsCycleAndCanBeKnockedOff) {
    std::vector<std::string> kinds;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(LINERACER_TEST_ASSETS) + "/LevelDesign/Obstacles")) {
        std::string file = entry.path().filename().string();
        // Controller files also end in ".json" and have to be excluded by their longer ending. The
        // size check keeps a bare ".json" from giving an empty kind, and cutting five characters
        // turns "x.json" into "x".
        if (file.size() > 5 && file.ends_with(".json") && !file.ends_with(".controller.json"))
            kinds.push_back(file.substr(0, file.size() - 5));
    }
    EXPECT_GE(kinds.size(), 4u) << "at least four kinds of obstacle";
    for (const std::string& kind : kinds) {
        GameObject* o = LoadTrack("LevelDesign/Obstacles/" + kind);
        // The lines below dereference the result, hence ASSERT. It ends the whole test, so kinds
        // after a broken one are not looked at in that run.
        ASSERT_NE(o, nullptr) << kind;
        EXPECT_EQ(o->tag, "barrierParent") << kind;
        EXPECT_FALSE(Tagged(o, "barrier").empty()) << kind;
        Transform* anim = o->transform()->Find("Anim");
        ASSERT_NE(anim, nullptr) << kind;
        auto* animator = anim->gameObject()->GetComponent<Animator>();
        auto* knock = anim->gameObject()->GetComponent<BuarrierAnimator>();
        ASSERT_TRUE(animator && animator->controller && knock) << kind;
        EXPECT_TRUE(knock->animator && knock->beiZhuangFei1 && knock->beiZhuangFei2) << kind;
        const AnimatorController& ctl = *animator->controller;
        ASSERT_FALSE(ctl.layers.empty());
        const auto& layer = ctl.layers[0];
        EXPECT_TRUE(ctl.Loops(layer.states[layer.defaultState])) << kind << ": the cycle does not loop";
        for (int which : {1, 2}) {
            const std::string param = "zhuangfei" + std::to_string(which);
            const std::string handler = "BeiZhuangFei" + std::to_string(which);
            int p = ctl.FindParameter(param);
            ASSERT_GE(p, 0) << kind << " lacks " << param;
            // Without this flag a controller with no matching transition would pass, since the
            // loop would simply check nothing.
            bool entered = false;
            for (const auto& tr : layer.transitions) {
                // Only transitions out of the default state with this parameter as their sole
                // condition count as a knock-off. Others are passed over and not treated as
                // errors.
                if (tr.from != layer.defaultState || tr.conditions.size() != 1 || tr.conditions[0].parameter != p) continue;
                entered = true;
                const AnimationClip* clip = ctl.ClipOf(layer.states[tr.to]);
                ASSERT_NE(clip, nullptr);
                ASSERT_FALSE(clip->events.empty()) << kind << ": knock-off without an end event";
                EXPECT_EQ(clip->events.back().functionName, handler);
                // The last event must fall on the very end of the clip, so the handler is called
                // after the whole knock-off has been played.
                EXPECT_FLOAT_EQ(clip->events.back().time, clip->length);
            }
            EXPECT_TRUE(entered) << kind << ": nothing plays on " << param;
        }
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}
