/*
 * Keeps one record for each big level of a playthrough and turns the records into JSON and a text
 * table. Begin opens the first record, and from then on race outcomes, advertisement notices and
 * bonus gold are added to the newest record in levels_, reached through Current(). A record is
 * closed when a scene load finds the player on a different big level, or by End. End has to run
 * before the output methods, because it fills in the last level's closing values, the run's times
 * and the analytics counts.
 */
#include "dev/PlaythroughReport.h"

#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>

#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "dev/PointerDriver.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/JsonValue.h"
#include "platform/core/Time.h"
#include "platform/sdk/AdNetwork.h"
#include "platform/sdk/AnalyticsService.h"
#include "platform/sdk/SdkModule.h"
#include "platform/store/PlayerPrefs.h"

namespace {
// Build index of the bonus scene. The scene hooks treat it apart, so a bonus visit is booked on
// the level that led to it.
constexpr int kBonusScene = 1;

JsonValue Int(int64_t v) { return JsonValue::MakeInteger(v); }
JsonValue Num(double v) { return JsonValue::MakeNumber(v); }

JsonValue AdsJson(const PlaythroughReport::Ads& ads) {
    JsonValue o = JsonValue::MakeObject();
    o.Set("shown", Int(ads.shown));
    o.Set("failed", Int(ads.failed));
    return o;
}
}  // namespace

PlaythroughReport::PlaythroughReport() = default;

// The bus listeners are bound to this object's address, so they must be removed before it goes
// away. The flag skips this when Begin never ran.
PlaythroughReport::~PlaythroughReport() {
    if (subscribed_) {
        EventCenter::RemoveListener(EventTypeGame::ShowPanelSucceed, this, &PlaythroughReport::ShowPanelSucceed);
        EventCenter::RemoveListener(EventTypeGame::ShowPanelFailed, this, &PlaythroughReport::ShowPanelFailed);
    }
}

int PlaythroughReport::OwnBigLevel() {
    const DataManager& dm = DataManager::Instance();
    // Each big level spans two values of leve, and the integer division pairs them: 0 and 1 give
    // 1, 2 and 3 give 2, 5 gives 3. During a replay the value remembered from before the selection
    // is used instead, so replaying an old level does not look like a change of level.
    return dm.isSelectLevel ? dm.selectLevelBeforeid : dm.leve / 2 + 1;
}

// A car counts as owned as soon as its unlock key exists, whatever value is stored under it.
int PlaythroughReport::CarsOwned() {
    const StaticConfig& keys = StaticConfig::Instance();
    int owned = 0;
    for (size_t id = 0; id < DataManager::Instance().carData.size(); ++id)
        if (PlayerPrefs::HasKey(keys.unlockCar + std::to_string(id))) ++owned;
    return owned;
}

int PlaythroughReport::UpgradeSteps() {
    const StaticConfig& keys = StaticConfig::Instance();
    int steps = 0;
    for (size_t id = 0; id < DataManager::Instance().carData.size(); ++id) {
        const std::string car = std::to_string(id);
        // Steps stored for a car that is not unlocked are left out. With two owned cars at 3 + 2
        // and 1 + 0 steps the result is 6.
        if (!PlayerPrefs::HasKey(keys.unlockCar + car)) continue;
        steps += PlayerPrefs::GetInt(keys.unlockCarSpeed + car) + PlayerPrefs::GetInt(keys.unlockCarAddSpeed + car);
    }
    return steps;
}

long PlaythroughReport::RssKb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        // The second number in statm is the resident size in pages. If the file cannot be opened
        // or parsed the result is 0, otherwise a page is taken as 4 KB: 25000 pages give 100000
        // KB.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

long PlaythroughReport::PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports this value in kilobytes already, so it needs no conversion. It is the peak of
    // the whole process, including what happened before Begin.
    return usage.ru_maxrss;
}

void PlaythroughReport::Begin(Engine& engine) {
    (void)engine;
    wallStart_ = std::chrono::steady_clock::now();
    startedAt_ = levelStartedAt_ = Time::time();
    // Remembers how many events were logged already, so that End counts from this index on and
    // leaves out those sent before the run.
    analyticsBefore_ = SdkModule::Get().analytics().Events().size();
    // Begin may run again and opens a further record then, but subscribing twice would count every
    // race and advertisement double.
    if (!subscribed_) {
        EventCenter::AddListener(EventTypeGame::ShowPanelSucceed, this, &PlaythroughReport::ShowPanelSucceed);
        EventCenter::AddListener(EventTypeGame::ShowPanelFailed, this, &PlaythroughReport::ShowPanelFailed);
        subscribed_ = true;
        // Shown or failed by the network itself: whichever panel asked for it.
        AdNetwork& ads = SdkModule::Get().ads();
        // The record is looked up when the notice arrives, not when subscribing: the open level
        // changes during the run, and a kept reference would dangle once levels_ grows.
        auto count = [this](bool interstitial, bool shown) {
            Ads& a = interstitial ? Current().interstitial : Current().rewarded;
            (shown ? a.shown : a.failed)++;
        };
        adConnections_.push_back(ads.onInterstitialAdOpened.Subscribe([count] { count(true, true); }));
        adConnections_.push_back(ads.onInterstitialAdShowFailed.Subscribe([count](const AdError&) { count(true, false); }));
        // A failed load and a failed show end up in the same counter. For rewarded videos only the
        // failed show is subscribed to, and Update adds the offers that met the tip.
        adConnections_.push_back(ads.onInterstitialAdLoadFailed.Subscribe([count](const AdError&) { count(true, false); }));
        adConnections_.push_back(ads.onRewardedVideoAdOpened.Subscribe([count] { count(false, true); }));
        adConnections_.push_back(ads.onRewardedVideoAdShowFailed.Subscribe([count](const AdError&) { count(false, false); }));
        // A rewarded video in the bonus level turns one card.
        adConnections_.push_back(ads.onRewardedVideoAdRewarded.Subscribe([this](const AdPlacement&) {
            if (inBonus_) Current().bonusCards++;
        }));
    }
    Open(OwnBigLevel());
}

// Opens a record on demand, so a notice that comes before any level was opened still has a place
// to go. The reference holds only until the next Open, which may move the vector's contents.
PlaythroughReport::Level& PlaythroughReport::Current() {
    if (levels_.empty()) Open(OwnBigLevel());
    return levels_.back();
}

void PlaythroughReport::Open(int bigLevel) {
    // The old record must be closed first, because its duration is measured from levelStartedAt_,
    // which is overwritten below.
    if (!levels_.empty()) CloseCurrent();
    Level level;
    level.bigLevel = bigLevel;
    // Both gold values start equal, so a record that is still open shows no change instead of a
    // drop to zero.
    level.goldBefore = level.goldAfter = DataManager::Instance().GetGold();
    levelStartedAt_ = Time::time();
    levels_.push_back(level);
}

// Needs at least one record; both callers check that. Upgrades and cars are the player's whole
// holdings at this moment, not what was gained during the level.
void PlaythroughReport::CloseCurrent() {
    Level& level = levels_.back();
    level.goldAfter = DataManager::Instance().GetGold();
    level.upgrades = UpgradeSteps();
    level.carsOwned = CarsOwned();
    level.seconds = Time::time() - levelStartedAt_;
    level.rssKb = RssKb();
}

void PlaythroughReport::Update() {
    // The tip that no video is there: a rewarded offer the player took and did not get.
    GameObject* tip = PointerDriver::Find("Canvas/PanelTiShi");
    const bool noVideo = tip && tip->activeInHierarchy() && tip->transform()->childCount() > 0 &&
                         tip->transform()->GetChild(0)->gameObject()->activeSelf();
    // Counts only the frame in which the tip appears. A tip that stays up for 90 frames adds one
    // failure, and it has to disappear before another can be counted.
    if (noVideo && !noVideoTipShown_ && !levels_.empty()) Current().rewarded.failed++;
    noVideoTipShown_ = noVideo;
}

void PlaythroughReport::OnSceneLoaded(int buildIndex) {
    // A level ends with the scene change that leaves its last success panel, so the gold
    // paid there and the video watched for it count with it.
    if (buildIndex != kBonusScene && !levels_.empty() && OwnBigLevel() != levels_.back().bigLevel) Open(OwnBigLevel());
    if (buildIndex != kBonusScene) return;
    inBonus_ = true;
    // Gold on entry, from which OnSceneUnloading works out what the bonus level paid.
    bonusGoldBefore_ = DataManager::Instance().GetGold();
    Current().bonusLevels++;
}

void PlaythroughReport::OnSceneUnloading(int buildIndex) {
    if (buildIndex != kBonusScene || !inBonus_) return;
    inBonus_ = false;
    // Entering with 500 and leaving with 650 adds 150. The sum is accumulated because one big
    // level can contain several bonus visits.
    Current().bonusGold += DataManager::Instance().GetGold() - bonusGoldBefore_;
}

void PlaythroughReport::RaceDecided(bool won) {
    // The level of the outcome is the one raced; a replay counts with the player's own level.
    Level& level = Current();
    // Replays return before attempts and wins are touched, so the win rate in the summary covers
    // the player's own races only.
    if (DataManager::Instance().isSelectLevel) {
        level.replays++;
        return;
    }
    level.attempts++;
    if (won) level.wins++;
}

void PlaythroughReport::ShowPanelSucceed(EventPayload) { RaceDecided(true); }
void PlaythroughReport::ShowPanelFailed(EventPayload) { RaceDecided(false); }

// Freezes the figures that the output methods read. The current level is closed first so that its
// gold, cars and duration are final before totals are formed.
void PlaythroughReport::End(bool completed, const std::string& failure) {
    if (!levels_.empty()) CloseCurrent();
    completed_ = completed;
    failure_ = failure;
    simulatedSeconds_ = Time::time() - startedAt_;
    wallSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart_).count();
    peakRssKb_ = PeakRssKb();
    // Cleared first so that calling End again recounts the events instead of adding to the earlier
    // counts.
    analytics_.clear();
    const std::vector<AnalyticsEvent> events = SdkModule::Get().analytics().Events();
    for (size_t i = analyticsBefore_; i < events.size(); ++i) analytics_[events[i].name]++;
}

// Fields that describe a state, such as gold or cars, cannot be summed over levels. Json and
// PrintSummary take those from the first or last record instead.
PlaythroughReport::Level PlaythroughReport::Totals() const {
    Level sum;
    for (const Level& l : levels_) {
        sum.attempts += l.attempts;
        sum.wins += l.wins;
        sum.replays += l.replays;
        sum.bonusLevels += l.bonusLevels;
        sum.bonusCards += l.bonusCards;
        sum.bonusGold += l.bonusGold;
        sum.interstitial.shown += l.interstitial.shown;
        sum.interstitial.failed += l.interstitial.failed;
        sum.rewarded.shown += l.rewarded.shown;
        sum.rewarded.failed += l.rewarded.failed;
        sum.seconds += l.seconds;
    }
    return sum;
}

std::string PlaythroughReport::Json() const {
    JsonValue root = JsonValue::MakeObject();
    root.Set("completed", JsonValue::MakeBool(completed_));
    root.Set("failure", JsonValue::MakeString(failure_));
    JsonValue levels = JsonValue::MakeArray();
    for (const Level& l : levels_) {
        JsonValue o = JsonValue::MakeObject();
        o.Set("bigLevel", Int(l.bigLevel));
        o.Set("attempts", Int(l.attempts));
        o.Set("wins", Int(l.wins));
        o.Set("replays", Int(l.replays));
        o.Set("goldBefore", Num(l.goldBefore));
        o.Set("goldAfter", Num(l.goldAfter));
        o.Set("upgrades", Int(l.upgrades));
        o.Set("carsOwned", Int(l.carsOwned));
        o.Set("interstitial", AdsJson(l.interstitial));
        o.Set("rewarded", AdsJson(l.rewarded));
        o.Set("bonusLevels", Int(l.bonusLevels));
        o.Set("bonusGold", Num(l.bonusGold));
        o.Set("bonusCards", Int(l.bonusCards));
        o.Set("seconds", Num(l.seconds));
        o.Set("rssKb", Int(l.rssKb));
        levels.Push(std::move(o));
    }
    root.Set("levels", std::move(levels));
    const Level sum = Totals();
    JsonValue totals = JsonValue::MakeObject();
    // The number of records, not the highest level reached: a run from big level 4 to 6 gives 3.
    totals.Set("bigLevels", Int(static_cast<int64_t>(levels_.size())));
    totals.Set("attempts", Int(sum.attempts));
    totals.Set("wins", Int(sum.wins));
    totals.Set("replays", Int(sum.replays));
    totals.Set("interstitial", AdsJson(sum.interstitial));
    totals.Set("rewarded", AdsJson(sum.rewarded));
    totals.Set("bonusLevels", Int(sum.bonusLevels));
    totals.Set("bonusGold", Num(sum.bonusGold));
    totals.Set("bonusCards", Int(sum.bonusCards));
    totals.Set("goldStart", Num(levels_.empty() ? 0 : levels_.front().goldBefore));
    totals.Set("goldEnd", Num(levels_.empty() ? 0 : levels_.back().goldAfter));
    // Holdings already include earlier levels, so the last record is the answer: 1, 2 and 3 cars
    // owned after three levels make 3, not 6.
    totals.Set("carsOwned", Int(levels_.empty() ? 0 : levels_.back().carsOwned));
    totals.Set("simulatedSeconds", Num(simulatedSeconds_));
    totals.Set("wallSeconds", Num(wallSeconds_));
    totals.Set("peakRssKb", Int(peakRssKb_));
    root.Set("totals", std::move(totals));
    JsonValue events = JsonValue::MakeObject();
    for (const auto& [name, n] : analytics_) events.Set(name, Int(n));
    root.Set("analytics", std::move(events));
    return root.Dump(true);
}

bool PlaythroughReport::Write(const std::string& path) const {
    std::ofstream out(path);
    out << Json() << '\n';
    PrintSummary(out);
    // A stream that failed to open ignores the writes above and stays failed, so this one check
    // also catches a bad path.
    if (!out) {
        Debug::LogError("The playthrough report cannot be written to " + path);
        return false;
    }
    return true;
}

void PlaythroughReport::PrintSummary(std::ostream& out) const {
    char line[256];
    out << "level  races  wins  replays   gold before -> after  upgrades  cars  interst. shown/failed  rewarded shown/failed  bonus gold/cards   seconds   RSS MB\n";
    for (const Level& l : levels_) {
        // The column widths follow the heading line above and have to change together with it.
        // snprintf cuts a row that would exceed the buffer.
        std::snprintf(line, sizeof line, "%5d  %5d  %4d  %7d  %10.0f -> %-8.0f  %8d  %4d  %11d/%-8d  %12d/%-8d  %8.0f/%-6d  %8.1f  %7.1f\n", l.bigLevel,
                      l.attempts, l.wins, l.replays, l.goldBefore, l.goldAfter, l.upgrades, l.carsOwned, l.interstitial.shown,
                      l.interstitial.failed, l.rewarded.shown, l.rewarded.failed, l.bonusGold, l.bonusCards, l.seconds, l.rssKb / 1024.0);
        out << line;
    }
    const Level sum = Totals();
    const double hours = simulatedSeconds_ / 3600.0;
    out << (completed_ ? "Completed" : "NOT completed") << (failure_.empty() ? "" : ": " + failure_) << '\n';
    // The win rate is 0 when no race was decided, which avoids dividing by zero. With 9 races and
    // 7 wins it prints 78%.
    std::snprintf(line, sizeof line, "Big levels %zu, races %d, won %d (%.0f%%), bonus levels %d (gold %.0f, cards %d)\n", levels_.size(),
                  sum.attempts, sum.wins, sum.attempts ? 100.0 * sum.wins / sum.attempts : 0.0, sum.bonusLevels, sum.bonusGold, sum.bonusCards);
    out << line;
    // Only advertisements that were shown enter the hourly rate: 6 interstitials and 4 rewarded
    // videos in half an hour give 20.0.
    std::snprintf(line, sizeof line, "Advertisements: interstitial %d shown / %d failed, rewarded %d shown / %d failed; %.1f per hour played\n",
                  sum.interstitial.shown, sum.interstitial.failed, sum.rewarded.shown, sum.rewarded.failed,
                  hours > 0 ? (sum.interstitial.shown + sum.rewarded.shown) / hours : 0.0);
    out << line;
    if (!levels_.empty()) {
        std::snprintf(line, sizeof line, "Gold %.0f -> %.0f, cars owned %d, upgrade steps %d\n", levels_.front().goldBefore, levels_.back().goldAfter,
                      levels_.back().carsOwned, levels_.back().upgrades);
        out << line;
    }
    // Wall seconds are turned into minutes for the speed: 2 simulated hours in 30 s of wall time
    // print as 4.0 hours per minute.
    std::snprintf(line, sizeof line, "Simulated %.2f h in %.1f s of wall time (%.1f simulated hours per wall minute), peak RSS %.1f MB\n", hours,
                  wallSeconds_, wallSeconds_ > 0 ? hours / (wallSeconds_ / 60.0) : 0.0, peakRssKb_ / 1024.0);
    out << line;
    out << "Analytics events:";
    // The map keeps the names sorted, so the order stays the same from run to run.
    for (const auto& [name, n] : analytics_) out << ' ' << name << '=' << n;
    out << '\n';
}
