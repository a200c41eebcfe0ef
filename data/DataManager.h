#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/CSingletn.h"
#include "data/AIData.h"
#include "data/AwardCarData.h"
#include "data/AwardData.h"
#include "data/CarData.h"
#include "data/LotteryCarData.h"
#include "data/PropData.h"
#include "data/SucceedPropData.h"
#include "platform/core/Color.h"

class PlayerMessage;
class Transform;
class GameObject;

// The game's model: balance constants, the seven tables, the stored profile mirrored in
// fields, and the run state that scenes hand to each other. Scene code reads and writes
// the fields directly; a persisted field's writer stores its key along with it.
class DataManager : public CSingletn<DataManager> {
    friend class CSingletn<DataManager>;

public:
    // Balance constants.
    int maxLevel = 239;        // highest race index
    int maxBigLevel = 120;     // big levels: maxLevel / 2 + 1
    float carMaxSpeed = 25;    // ends of the top-speed bar
    float carMinSpeed = 16.8f;
    float carMaxAddSpeed = 82; // ends of the acceleration bar
    float carMinAddSpeed = 38;
    int jiangLiTiaoJian = 5;   // a bonus level is owed after every 5 big levels
    int shiYongChe = 2;        // a trial car is offered after every second big level
    int appraise = 1;          // the rating dialog comes when leve == appraise + 1
    std::vector<int> shiYongID;      // cars that can be offered for a trial
    std::vector<int> jiangLiBeiSHu;  // gold multipliers of the success panel, in rotation
    int chongFengSpeed = 3;    // charge: extra speed and distance (from PropData row 1)
    int chongFengJuLi = 20;
    int huDunSpeed = 4;        // shield: speed and push-back distance (from PropData row 0)
    int huDunJuLi = 10;

    // Tables, read once at construction.
    std::vector<CarData> carData;
    std::vector<LotteryCarData> lotteryCarData;
    std::vector<AwardCarData> awardCarData;
    std::vector<AwardData> awardData;
    std::vector<PropData> propData;
    std::vector<SucceedPropData> succeedPropData;
    std::vector<AIData> aIData;

    // Stored profile, loaded once at construction.
    int leve = 0;                 // race index: even qualifier, odd final
    int selectedCarID = 0;
    int selectedCarColor = 0;     // colour slot of the selected car
    int lotteryCarNumberID = 0;   // draws made = lottery row used next
    int jiangLiLevel = 0;         // bonus levels finished
    bool noMute = true;           // sound effects allowed
    bool zhenDongSwitch = true;   // vibration allowed
    std::string palyerName;

    // Run state, in memory only.
    int panelState = 0;           // scene 0 opens on: 0 main menu, 2 garage, else the race start
    std::shared_ptr<PlayerMessage> jinJiAI;  // opponent promoted from the qualifier to the final
    bool jueSai = false;
    bool jiangLiGuan = false;
    bool isShiYong = false;
    int tryCarID = 0;
    bool failedTryCar = false;
    std::vector<std::string> carName;   // opponent nicknames
    int jiangLiCiShu = 0;
    int jiangLiDaoJuCiShu = 0;
    std::vector<std::string> imgLvTxt;
    bool btnMouseDown = false;
    bool kaiQiChongFeng = false;
    bool kaiQiHuDun = false;
    bool kaiQiChongFengAi1 = false;
    bool kaiQiChongFengAi2 = false;
    bool isDangerous = false;
    bool isDangerousAi1 = false;
    bool isDangerousAi2 = false;
    bool tuiHui = false;
    bool isSelectLevel = false;
    int selectLevelBeforeid = 0;
    int sceneState = 0;

    // Tables.
    void LoadCarData();
    void LoadLotteryCarData();
    void LoadAwardCarData();
    void LoadAwardData();
    void LoadPorpData();
    void LoadSucceedPropData();
    void LoadAIData();
    // The text of the asset "Data/" + fileName, or "" (logged) when there is none.
    std::string _LoadFile(const std::string& fileName);
    // Splits "[a,b,c]": drops the first and last character and cuts at every comma.
    // Nothing is trimmed and empty items stay ("[]" gives one empty item).
    static std::vector<std::string> GetArrayInJson(std::string_view str);

    // Economy.
    void AddGold(float number);
    bool SubGold(float number);
    float GetGold();
    void AddProp(int propId, int number);
    // Gives a car with zero levels and colour 0; an owned car is left as it is.
    void UnlockNewCar(int id);
    // Fills the nickname list unless it already holds more than two names.
    void CarName();
    // Depth-first search below `_target` by name ("a/b" paths allowed), trying the direct
    // children first at every level.
    static Transform* FindDeepChild(Transform* _target, std::string_view _childName);
    static Transform* FindDeepChild(GameObject* _target, std::string_view _childName);

    // Car statistics of the selected car; `last` 1 looks one upgrade ahead.
    float SelectedCarSpeed(int last);
    float SelectedCarAddSpeed(int last);
    float SelectedCarSubSpeed();
    // A trial car drives at its top level whatever the player owns; no key is touched.
    float TryCarSpeed(int id);
    float TryCarAddSpeed(int id);
    float TryCarSubSpeed(int id);
    // Price of the next upgrade as the table writes it, "" when none is left.
    std::string SelectedCarUpPrice();
    std::string IDCarUpPrice(int CarID);
    std::vector<std::string> SelectedCarColorName();
    std::vector<Color> SelectedCarUnlockColor();
    // The one upgrade step of the menus: raises acceleration (when below the top) along
    // with top speed while top speed is below the top, then acceleration alone. False,
    // logged, when both are at the top already.
    bool UpgradeStep(int carId);

    // The 75 opponent nicknames, in their fixed order.
    static const std::vector<std::string>& Nicknames();

private:
    DataManager();

    const CarData* CarRow(int id) const;
    // The stored level under `key`; a missing key is logged, created with 0 and read as 0.
    int ReadLevel(const std::string& key, bool* existed);
    float ItemWithLookAhead(const std::string& list, const std::string& key, int last);
};
