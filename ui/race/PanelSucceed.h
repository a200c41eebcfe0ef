#pragma once
#include <vector>

#include "core/EventHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "thirdsdk/AdvertisingReturn.h"

class Button;
class GameControl;
class Image;
class Text;
class UIManager;

// The pay-out after a won race: the finishing order, a random amount of gold, one
// rewarded video (a gold multiplier after a final, a power-up pack after a qualifier),
// the level advance with the cars it earns, and the way on (the final, the trial-car
// offer every other big level, the next race, or home), through an interstitial when one
// is ready. The first won final leads to the rating dialog instead.
//
// The earned gold is credited exactly once: at the first exit, or at once when the
// doubling video succeeds (the counter then waits for the flying coins to show it).
class PanelSucceed : public Behaviour {
public:
    Ref<GameObject> caiDai;            // ribbons, may be absent
    std::vector<Ref<Text>> text;       // finishing-order rows, places 1 to 3
    Ref<Button> btnContinue;
    Ref<Button> btnNextLevel;
    Ref<Button> btnReturn;
    Ref<Button> btnAd;
    Ref<Button> btnAdProp;
    Ref<Button> btnHome;
    Ref<Text> textLevel1;
    Ref<Text> textLevel2;
    Ref<Text> txtGold;
    Ref<GameObject> imgLevel1;
    Ref<GameObject> imgLevel2;
    Ref<Text> txtAwardGold;
    Ref<Text> txtAdGold;
    Ref<Image> imgBG;
    Ref<Text> txtJiangLiGold;
    Ref<GameObject> imgGoldAnim;
    Ref<Image> imgProp;
    Ref<Text> txtPropNumber;
    Ref<GameObject> huDunDongHua;
    Ref<GameObject> chongFengDongHua;
    Ref<GameControl> gameControl;
    int gainGold = 0;
    Ref<UIManager> uIManager;
    int jiangLiBeiShu = 0;
    int propID = 0;
    int propNumber = 0;

    void OnClickContinue();
    void CallOnClickContinue();
    void Continue();
    void OnClickNextLevel();
    void CallOnClickNextLevel();
    void InNextLevel();
    void OnClickReturn();
    void OnClickHome();
    void CallOnClickHome();
    void Home();
    void OnClickBtnAd();
    void CallOnClickBtnAd(AdvertisingReturn result);
    void OnClickBtnAdProp();
    void CallOnClickBtnAdProp(AdvertisingReturn result);
    void OnClickRestart();

    void ShowBG();
    void ShowContinue();
    void ShowNext();
    void AddGoldAnimEnd();
    void BtnAd();
    void HideHuDun();
    void HideChongFeng();
    void UpdateGoldText(EventPayload payload);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Whether the earned gold has been added to the player's gold in this showing.
    bool goldCredited() const { return goldCredited_; }
    // The scene that follows a won final once `leve` has been raised to the next
    // qualifier: 2 (the trial-car offer) when this big level offers one and a trial car
    // is left, else 0 (the race scene, which plays an owed bonus level first).
    static int NextSceneAfterFinal(int leve);

private:
    void ShowRanking();
    void ShowReward(int leve);
    void ShowWayOn(int leve);
    void UnlockEarnedCars();
    // Adds the earned gold unless it has been added already.
    void CreditGold();
    // The rating dialog after the first won final; true when it took over.
    bool RatingDetour(bool setJueSai);
    // Leaving is decided once; later taps on the way-on buttons change nothing.
    bool BeginLeaving();
    void RefreshGold();
    void AttachButtons();

    bool goldCredited_ = false;
    bool holdGoldText_ = false;   // the doubled gold is credited; show it when the coins land
    bool leaving_ = false;
    bool subscribed_ = false;
};
