#pragma once
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "thirdsdk/AdvertisingReturn.h"

class GameControl;
class Text;
class UIManager;

// The ways back after a lost race: play again (after a delay), home, and one offer paid
// with a rewarded video: a revival that replays a lost final at once, or, after a lost
// qualifier, the qualifier again with a car the player does not own.
class PanelFailed : public Behaviour {
public:
    std::vector<Ref<Text>> text;   // finishing-order rows, places 1 to 3
    Ref<Text> textLevel1;
    Ref<Text> textLevel2;
    Ref<Text> txtGold;
    Ref<GameObject> imgLevel1;
    Ref<GameObject> imgLevel2;      // never shown here
    Ref<GameObject> btnResurgence;
    Ref<GameObject> btnTry;         // with a child image "img_Car"
    Ref<GameObject> btnAgain;
    Ref<GameControl> gameControl;
    Ref<UIManager> uIManager;

    void Show();
    void OnClickBtnRestart();
    void CallOnClickBtnRestart();
    void OnClickHome();
    void CallOnClickHome();
    void OnClickBtnTry();
    void CallOnClickBtnTry(AdvertisingReturn result);
    void OnClickBtnResurgence();
    void CallOnClickBtnResurgence(AdvertisingReturn result);

    void Start() override;

private:
    // Leaving is decided once; later taps change nothing.
    bool BeginLeaving();
    bool leaving_ = false;
};
