#pragma once
#include <string>

#include "core/CSingletn.h"

// Names of every preference key the game stores. Components ask this object for a key
// instead of spelling it out. Per-car and per-power-up keys take the decimal id appended
// without separator ("UnlockCarSpeed3"); use Key() for them.
class StaticConfig : public CSingletn<StaticConfig> {
    friend class CSingletn<StaticConfig>;

public:
    std::string levelInfoKey;
    std::string yinXiao;
    std::string zhenDong;
    std::string language;
    std::string gold;
    std::string lotteryCarNumber;
    std::string selectedCar;
    std::string jiangLiLevel;
    std::string playerName;
    std::string guide;
    std::string guideUp;
    std::string guideLottery;
    std::string guidePropChongFeng;
    std::string guidePropHuDun;
    std::string appraise;
    std::string propNumber;          // per power-up: 0 shield, 1 charge
    std::string unlockCar;           // per car
    std::string unlockCarColor;      // per car
    std::string selectedCarColor;    // per car
    std::string unlockCarSpeed;      // per car
    std::string unlockCarAddSpeed;   // per car
    std::string unlockCarShowTiShi;  // per car

    // Top speed of a racer whose car or track sets none (line units per second); the
    // player's comes from the car table, handed to the body and on to its follower.
    static constexpr float defaultMaxSpeed = 19;

    // Exhaust trail emission rates, particles per second: standing, driving, top speed.
    static constexpr int weiQiGuan = 0;
    static constexpr int weiQiXiao = 20;
    static constexpr int weiQiDa = 150;

    // The per-id form of a key: `key` followed by the decimal id.
    static std::string Key(const std::string& key, int id) { return key + std::to_string(id); }

private:
    StaticConfig();
};
