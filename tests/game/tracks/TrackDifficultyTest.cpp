// The difficulty curve over the 240 races, read back from the tracks themselves.
#include <algorithm>
#include <cctype>
#include <map>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/spline/Spline.h"
#include "race/BarrierCycle.h"
#include "race/MotorControllerMy.h"
#include "tests/game/tracks/TrackTestSupport.h"

namespace {

// Loads each race's track once, boils it down to a handful of figures, and checks trends across
// those figures instead of fixed values. The fixture's SetUp fills a static list indexed by race
// number, in which even entries are qualifiers and odd ones their finals. The first two tests
// compare averages over ranges of big levels taken from that list, while the last walks the
// obstacles of single races in their stored order.
struct Obstacle {
    std::string kind;
    float speed;
};

struct RaceFigures {
    float length = 0;
    int obstacles = 0;
    float obstacleSpeed = 0;  // mean playback speed
    int boosts = 0;
    float windowShare = 0;  // mean open share of the opponents' lanes
    std::vector<Obstacle> order;
};

// Strips trailing digits so that numbered instances share one kind: "Hammer12" becomes "Hammer".
// Digits elsewhere in the name stay, and a name made only of digits gives an empty kind.
std::string KindOf(const std::string& instanceName) {
    std::string k = instanceName;
    while (!k.empty() && std::isdigit(static_cast<unsigned char>(k.back()))) k.pop_back();
    return k;
}

float Share(const std::vector<float>& b, const std::vector<float>& e) {
    float s = 0;
    for (size_t i = 0; i < b.size() && i < e.size(); ++i) s += e[i] - b[i];
    return s;
}

}  // namespace

class TrackDifficultyTest : public TrackTest {
protected:
    // Read once for the whole suite: the tracks do not change between its tests.
    void SetUp() override {
        TrackTest::SetUp();
        if (races_.size() == kRaceCount) return;
        // A failed assertion below leaves SetUp with a partly filled list, so the next test starts
        // again from race 0 to keep index and race number equal.
        races_.clear();
        for (int i = 0; i < kRaceCount; ++i) {
            RaceFigures f;
            GameObject* root = LoadTrack("LevelDesign/Track" + std::to_string(i));
            ASSERT_NE(root, nullptr);
            f.length = root->transform()->Find("CurvayPlayerCar")->gameObject()->GetComponent<Spline>()->Length();
            f.boosts = static_cast<int>(Named(root, "jiasudai").size());
            for (Transform* o : root->transform()->Find("Obstacles")->children()) {
                auto* c = o->Find("Barrier")->gameObject()->GetComponent<BarrierCycle>();
                // Keeps the order of the children, because the first-encounter test treats entry 0
                // as the first obstacle met.
                f.order.push_back({KindOf(o->gameObject()->name), c->speed});
                f.obstacleSpeed += c->speed;
                f.windowShare += 0.5f * (Share(c->begin1, c->end1) + Share(c->begin2, c->end2));
            }
            f.obstacles = static_cast<int>(f.order.size());
            // Until here the field holds a sum; the floor of 1 keeps a race without obstacles at 0
            // instead of dividing by zero.
            f.obstacleSpeed /= std::max(1, f.obstacles);
            f.windowShare /= std::max(1, f.obstacles);
            races_.push_back(f);
        }
    }

    // Mean of a figure over the qualifiers (or finals) of big levels [first, last).
    template <class Get>
    float Mean(int first, int last, bool finals, Get get) const {
        // Big level k owns races 2k and 2k+1, so Mean(0, 20, true, ...) averages races 1, 3, up to
        // 39. The range must not be empty, as the sum is divided by its count.
        float sum = 0;
        int n = 0;
        for (int k = first; k < last; ++k) {
            sum += get(races_[2 * k + (finals ? 1 : 0)]);
            ++n;
        }
        return sum / n;
    }

    static std::vector<RaceFigures> races_;
};

std::vector<RaceFigures> TrackDifficultyTest::races_;

TEST_F(TrackDifficultyTest, LaterBigLevelsAreLongerBusierFasterAndTighter) {
    struct Case {
        const char* what;
        float (*get)(const RaceFigures&);
        bool rises;
    };
    const Case cases[] = {
        {"track length", [](const RaceFigures& f) { return f.length; }, true},
        {"obstacles", [](const RaceFigures& f) { return static_cast<float>(f.obstacles); }, true},
        {"obstacle speed", [](const RaceFigures& f) { return f.obstacleSpeed; }, true},
        {"boost strips", [](const RaceFigures& f) { return static_cast<float>(f.boosts); }, false},
        {"open share of the windows", [](const RaceFigures& f) { return f.windowShare; }, false},
    };
    for (const Case& c : cases)
        for (bool finals : {false, true}) {
            float early = Mean(0, 20, finals, c.get), middle = Mean(50, 70, finals, c.get), late = Mean(100, 120, finals, c.get);
            if (c.rises) {
                EXPECT_LT(early, middle) << c.what << (finals ? " (finals)" : "");
                EXPECT_LT(middle, late) << c.what << (finals ? " (finals)" : "");
            } else {
                // Falling figures are compared only between the ends; the middle band may lie
                // anywhere.
                EXPECT_GT(early, late) << c.what << (finals ? " (finals)" : "");
            }
        }
}

TEST_F(TrackDifficultyTest, FinalsAreALittleHarderThanTheirQualifiers) {
    auto speed = [](const RaceFigures& f) { return f.obstacleSpeed; };
    auto boosts = [](const RaceFigures& f) { return static_cast<float>(f.boosts); };
    EXPECT_GT(Mean(0, 120, true, speed), Mean(0, 120, false, speed));
    EXPECT_LT(Mean(0, 120, true, boosts), Mean(0, 120, false, boosts));
}

// A kind of obstacle is first met in a qualifier, as its first obstacle, slower than the
// race's others.
TEST_F(TrackDifficultyTest, NewObstacleKindsArriveWithAnEasyFirstEncounter) {
    std::map<std::string, int> firstRace;
    // Races are visited in ascending order and try_emplace never overwrites, so each kind keeps
    // its earliest race.
    for (int i = 0; i < kRaceCount; ++i)
        for (const Obstacle& o : races_[i].order) firstRace.try_emplace(o.kind, i);
    EXPECT_GE(firstRace.size(), 4u);
    for (const auto& [kind, race] : firstRace) {
        const RaceFigures& f = races_[race];
        EXPECT_EQ(race % 2, 0) << kind << " first appears in a final";
        ASSERT_FALSE(f.order.empty());
        // This also means that no race may introduce two kinds, since only one can be at entry 0.
        EXPECT_EQ(f.order[0].kind, kind) << kind << " is not the first obstacle of race " << race;
        for (size_t k = 1; k < f.order.size(); ++k)
            EXPECT_LT(f.order[0].speed, f.order[k].speed) << kind << " in race " << race;
    }
}
