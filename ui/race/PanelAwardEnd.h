#pragma once
#include <string>
#include <vector>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "thirdsdk/AdvertisingReturn.h"

class AwardSceneContor;
class Button;
class GameObject;
class Image;
class Text;
class UIManager;
struct AwardData;

// The bonus level's end panel: the gold the three cars collected, and six face-down
// cards; each rewarded video turns one at random. One pick, fixed by the level's reward
// record, gives the best reward (a car while one is left to win, else the sixth amount).
// Showing it counts the bonus level as done. Its close button leads home.
class PanelAwardEnd : public Behaviour {
public:
    Ref<AwardSceneContor> awardSceneContor;  // "Control" when the panel file cannot name it
    Ref<Text> txtAwardGold;
    Ref<Text> txtRewardNumber;
    Ref<Text> txtGold;
    Ref<Image> imgBestReward;
    Ref<Button> btnAd;
    std::vector<Ref<GameObject>> imgKaChi;  // the six cards: child 1 the face, its child 0 the amount
    Ref<GameObject> imgGoldAnim;
    Ref<UIManager> uIManager;
    std::vector<int> shengYuKaChi;  // indices into imgKaChi of the cards still face down
    int lotteryNumber = 0;          // successful videos in this showing
    int lotteryGoldNumber = 0;      // ordinary gold picks in this showing
    std::string bestCar;            // id of the award car offered, or empty
    int awardGold = 0;              // gold of this bonus level shown in txtAwardGold
    int tempAwardGold = 0;          // amount of the last gold pick

    void OnClickBtnAd();
    void CallOnClickBtnAd(AdvertisingReturn result);
    void OnClickClose();
    void Close();
    void AddGoldAnimEnd();
    void HideImgGoldAnim();
    void UpdateGoldText(EventPayload data);

    void OnEnable() override;
    void OnDisable() override;

private:
    // The reward record of bonus level `j`, or null (logged) when the table is short.
    static const AwardData* Record(int j);
    void ShowAwardGold();
    void ResetCards();
    void AnnounceCar(int carId);
    bool subscribed_ = false;
};
