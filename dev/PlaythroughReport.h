#pragma once
#include <chrono>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "core/EventHandler.h"
#include "platform/sdk/SdkConnection.h"

class Engine;

// The designer's view of a bot playthrough: per big level the races, wins, gold, upgrades
// and cars, advertisements and bonus rewards, and the time it took; at the end the totals
// and the analytics events by name. Fed by the bus (race outcomes), the advertising
// network's notices, scene changes and reads of the profile; it never writes game state.
class PlaythroughReport {
public:
    // Failed: an interstitial the network could not load or show; a rewarded offer taken
    // with no video to show (the tip says so) or a video that could not be shown.
    struct Ads {
        int shown = 0, failed = 0;
    };
    struct Level {
        int bigLevel = 0;
        int attempts = 0, wins = 0, replays = 0;  // races decided; replays from the level list
        float goldBefore = 0, goldAfter = 0;
        int upgrades = 0, carsOwned = 0;          // after the level: upgrade steps over owned cars
        Ads interstitial, rewarded;
        int bonusLevels = 0, bonusCards = 0;
        float bonusGold = 0;
        double seconds = 0;                       // game time spent on it
        long rssKb = 0;                           // resident memory when it ended
    };

    PlaythroughReport();
    ~PlaythroughReport();
    PlaythroughReport(const PlaythroughReport&) = delete;
    PlaythroughReport& operator=(const PlaythroughReport&) = delete;

    // Subscribes to the bus and to the advertising network of the current engine.
    void Begin(Engine& engine);
    // Once per frame: counts the rewarded offers that found no video.
    void Update();
    // Scene changes: a new big level of the player's own opens a new record.
    void OnSceneLoaded(int buildIndex);
    void OnSceneUnloading(int buildIndex);
    // Closes the current level and takes the totals.
    void End(bool completed, const std::string& failure);

    const std::vector<Level>& levels() const { return levels_; }
    // The sums of the levels' counts (bigLevel, gold, upgrades, cars and memory left at 0).
    Level Totals() const;
    const std::map<std::string, int>& analytics() const { return analytics_; }
    double simulatedSeconds() const { return simulatedSeconds_; }
    double wallSeconds() const { return wallSeconds_; }
    long peakRssKb() const { return peakRssKb_; }

    // The JSON file; false (logged) when it cannot be written.
    bool Write(const std::string& path) const;
    std::string Json() const;
    // The readable summary: the levels as a table, then the totals.
    void PrintSummary(std::ostream& out) const;

    // The player's own big level: the one a replay from the level list came from.
    static int OwnBigLevel();
    static int CarsOwned();
    static int UpgradeSteps();
    static long RssKb();
    static long PeakRssKb();

    // Bus listeners.
    void ShowPanelSucceed(EventPayload);
    void ShowPanelFailed(EventPayload);

private:
    Level& Current();
    void Open(int bigLevel);
    void CloseCurrent();
    void RaceDecided(bool won);

    std::vector<Level> levels_;
    std::map<std::string, int> analytics_;
    size_t analyticsBefore_ = 0;
    double levelStartedAt_ = 0, startedAt_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    double simulatedSeconds_ = 0, wallSeconds_ = 0;
    long peakRssKb_ = 0;
    bool inBonus_ = false;
    bool noVideoTipShown_ = false;
    float bonusGoldBefore_ = 0;
    bool completed_ = false;
    std::string failure_;
    bool subscribed_ = false;
    std::vector<SdkConnection> adConnections_;
};
