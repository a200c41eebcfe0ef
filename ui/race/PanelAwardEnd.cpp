/*
 * Runs the closing screen of a bonus level, where each rewarded video turns one of six face-down
 * cards. OnEnable resets the cards, settles the best reward and advances the saved bonus level;
 * OnClickBtnAd asks for a video, and CallOnClickBtnAd turns a random remaining card and pays. The
 * draw named by the reward table gives the best reward, a car or gold6, and the other draws give
 * gold1 to gold5 in order. Closing resets the panel state and loads scene 0.
 */
#include "ui/race/PanelAwardEnd.h"

#include <string>

#include "audio/MusicControl.h"
#include "bonus/AwardSceneContor.h"
#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiMethodRegistry.h"
#include "thirdsdk/ThirdSdkAdsController.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "ui/race/GoldText.h"
#include "ui/race/PanelUnlockCar.h"
#include "ui/race/UIManager.h"

REGISTER_COMPONENT(PanelAwardEnd, "PanelAwardEnd") {
    r.Field("awardSceneContor", &PanelAwardEnd::awardSceneContor)
        .Field("txtAwardGold", &PanelAwardEnd::txtAwardGold)
        .Field("txtRewardNumber", &PanelAwardEnd::txtRewardNumber)
        .Field("txtGold", &PanelAwardEnd::txtGold)
        .Field("imgBestReward", &PanelAwardEnd::imgBestReward)
        .Field("btnAd", &PanelAwardEnd::btnAd)
        .Field("imgKaChi", &PanelAwardEnd::imgKaChi)
        .Field("imgGoldAnim", &PanelAwardEnd::imgGoldAnim)
        .Field("uIManager", &PanelAwardEnd::uIManager)
        .Field("shengYuKaChi", &PanelAwardEnd::shengYuKaChi)
        .Field("lotteryNumber", &PanelAwardEnd::lotteryNumber)
        .Field("lotteryGoldNumber", &PanelAwardEnd::lotteryGoldNumber)
        .Field("bestCar", &PanelAwardEnd::bestCar)
        .Field("awardGold", &PanelAwardEnd::awardGold)
        .Field("tempAwardGold", &PanelAwardEnd::tempAwardGold);
}
REGISTER_UI_METHOD(PanelAwardEnd, OnClickBtnAd)
REGISTER_UI_METHOD(PanelAwardEnd, OnClickClose)

namespace {
// One card for the best reward and five for gold1 to gold5.
constexpr int kCards = 6;

// Null for a missing object or too few children, so callers have one pointer to test; the index
// must not be negative.
Transform* Child(GameObject* go, int index) {
    Transform* t = go ? go->transform() : nullptr;
    return t && index < t->childCount() ? t->GetChild(index) : nullptr;
}

// Child 0 of a card is its back and child 1 its face; the amount is the first child of the face.
Text* CardText(GameObject* card) {
    Transform* face = Child(card, 1);
    Transform* amount = face && face->childCount() > 0 ? face->GetChild(0) : nullptr;
    return amount ? amount->gameObject()->GetComponent<Text>() : nullptr;
}

std::string Plus(int amount) { return "+" + GoldText::Format(static_cast<float>(amount)); }
}  // namespace

// Null, after logging, when j lies outside the table, so a bonus level beyond the last record
// shows and pays no reward gold. The pointer leads into the DataManager's own vector and holds
// only while that vector is not changed.
const AwardData* PanelAwardEnd::Record(int j) {
    const std::vector<AwardData>& table = DataManager::Instance().awardData;
    if (j >= 0 && j < static_cast<int>(table.size())) return &table[j];
    Debug::LogError("PanelAwardEnd: the reward table has no record for bonus level " + std::to_string(j));
    return nullptr;
}

void PanelAwardEnd::OnEnable() {
    // The flag pairs each AddListener with one RemoveListener in OnDisable, so the panel is never
    // subscribed twice.
    if (!subscribed_) {
        EventCenter::AddListener(EventTypeGame::UpdateGoldText, this, &PanelAwardEnd::UpdateGoldText);
        subscribed_ = true;
    }
    if (GameObject* canvas = GameObject::Find("Canvas")) uIManager = canvas->GetComponent<UIManager>();
    if (!awardSceneContor)
        if (GameObject* control = GameObject::Find("Control")) awardSceneContor = control->GetComponent<AwardSceneContor>();
    DataManager& dm = DataManager::Instance();

    // Every showing starts from six face-down cards.
    lotteryNumber = 0;
    lotteryGoldNumber = 0;
    shengYuKaChi.clear();
    // Holds the indices into imgKaChi that have not been drawn yet.
    for (int i = 0; i < kCards; ++i) shengYuKaChi.push_back(i);
    ResetCards();
    if (Button* ad = btnAd.get()) ad->gameObject()->SetActive(true);

    // The best reward: the first award car reached by this bonus level and not owned yet.
    const int j = dm.jiangLiLevel;
    bestCar.clear();
    const StaticConfig& keys = StaticConfig::Instance();
    // The table's order decides between several candidates. The presence of the unlock key counts
    // as owning the car, whatever value is stored under it.
    for (const AwardCarData& car : dm.awardCarData) {
        if (car.condition > j || PlayerPrefs::HasKey(StaticConfig::Key(keys.unlockCar, car.carid))) continue;
        bestCar = std::to_string(car.carid);
        break;
    }
    if (Image* img = imgBestReward.get()) {
        img->gameObject()->SetActive(!bestCar.empty());
        if (!bestCar.empty()) img->sprite = Resources::Load<Sprite>("Car2D/car_" + bestCar);
    }
    if (Text* t = txtRewardNumber.get()) {
        // The record is looked up only when no car is left to win, because gold6 then takes the
        // car's place as the best reward.
        const AwardData* record = bestCar.empty() ? Record(j) : nullptr;
        t->text = record ? Plus(record->gold6) : "";
        t->gameObject()->SetActive(bestCar.empty());
    }

    // The coins were paid one by one during the level; this only shows their sum.
    awardGold = (awardSceneContor ? awardSceneContor->awardGold : 0) * 5;
    ShowAwardGold();

    // The bonus level is done from this moment, whatever the player does next.
    dm.jiangLiLevel++;
    PlayerPrefs::SetInt(keys.jiangLiLevel, dm.jiangLiLevel);
    Debug::Log("Bonus level " + std::to_string(j) + " done: " + std::to_string(awardGold) + " gold collected" +
               (bestCar.empty() ? "" : ", car " + bestCar + " to win"));
    // Fills in the balance at once; later changes arrive through the UpdateGoldText event.
    UpdateGoldText(std::nullopt);
}

void PanelAwardEnd::OnDisable() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::UpdateGoldText, this, &PanelAwardEnd::UpdateGoldText);
    subscribed_ = false;
}

void PanelAwardEnd::ResetCards() {
    for (const Ref<GameObject>& ref : imgKaChi) {
        GameObject* card = ref.get();
        if (!card) continue;
        // The Animator goes off first, since a running one could write over the scale and the
        // sides set below.
        if (auto* turn = card->GetComponent<Animator>()) turn->SetEnabled(false);
        card->transform()->SetLocalScale({1, 1, 1});
        if (Transform* back = Child(card, 0)) back->gameObject()->SetActive(true);
        if (Transform* face = Child(card, 1)) face->gameObject()->SetActive(false);
    }
}

void PanelAwardEnd::ShowAwardGold() {
    if (Text* t = txtAwardGold.get()) t->text = Plus(awardGold);
}

void PanelAwardEnd::UpdateGoldText(EventPayload) {
    if (Text* t = txtGold.get()) t->text = GoldText::Format(DataManager::Instance().GetGold());
}

void PanelAwardEnd::OnClickBtnAd() {
    MusicControl::PlayUiClick();
    ThirdSdk::ThirdSdkAdsController& ads = ThirdSdk::ThirdSdkAdsController::Instance();
    if (ads.IsRewardedVideoAvailability()) {
        // The video may end after the scene has gone: the handle then reads as absent.
        Ref<PanelAwardEnd> self(this);
        ads.ShowRewardedVideo([self](AdvertisingReturn result) {
            if (PanelAwardEnd* panel = self.get()) panel->CallOnClickBtnAd(result);
        });
    } else if (UIManager* ui = uIManager.get()) {
        ui->ShowPanelTiShi(0);
    }
    // Both events are sent for each click, whether or not a video was ready.
    ThirdSdkEventController& events = ThirdSdkEventController::Instance();
    events.Event13();
    events.Event34();
}

// Pays for one watched video. The count of successful videos decides what is won, while chance
// decides only which card shows it. Nothing is paid when the video did not succeed, no card is
// left, the card object is missing or the table has no record.
void PanelAwardEnd::CallOnClickBtnAd(AdvertisingReturn result) {
    if (result != AdvertisingReturn::SUCCEED) return;
    ThirdSdkEventController::Instance().Event40();
    lotteryNumber++;
    if (shengYuKaChi.empty()) {
        if (Button* ad = btnAd.get()) ad->gameObject()->SetActive(false);
        return;
    }
    const int position = Random::Range(0, static_cast<int>(shengYuKaChi.size()));
    const int index = shengYuKaChi[position];
    // Erasing the drawn index keeps a card from coming up twice: from 0 1 2 3 4 5, position 2
    // draws card 2 and leaves 0 1 3 4 5, where position 2 is card 3.
    shengYuKaChi.erase(shengYuKaChi.begin() + position);
    if (shengYuKaChi.empty())
        if (Button* ad = btnAd.get()) ad->gameObject()->SetActive(false);
    GameObject* card = index >= 0 && index < static_cast<int>(imgKaChi.size()) ? imgKaChi[index].get() : nullptr;
    if (!card) {
        Debug::LogError("PanelAwardEnd: card " + std::to_string(index) + " is missing");
        return;
    }
    // Starts the card's animation, which ResetCards had switched off.
    if (auto* turn = card->GetComponent<Animator>()) turn->SetEnabled(true);
    Text* amountText = CardText(card);
    // Cleared before the outcome is known, so a car or an empty draw leaves no old amount on the
    // face.
    if (amountText) amountText->text = "";

    DataManager& dm = DataManager::Instance();
    // OnEnable has already advanced the level, so one less is the level just played: after bonus
    // level 3 the stored value is 4 and record 3 is read.
    const AwardData* record = Record(dm.jiangLiLevel - 1);
    if (!record) return;
    int amount = 0;
    // With number 3, draws 1 and 2 pay gold1 and gold2, draw 3 is the best reward, and draws 4 to
    // 6 pay gold3 to gold5.
    if (record->number == lotteryNumber) {
        if (!bestCar.empty()) {
            // OnEnable wrote bestCar with std::to_string and the empty case is excluded above, so
            // std::stoi has a number to read.
            const int carId = std::stoi(bestCar);
            if (Transform* face = Child(card, 1))
                if (auto* img = face->gameObject()->GetComponent<Image>())
                    img->sprite = Resources::Load<Sprite>("Car2D/car_" + bestCar);
            Debug::Log("Bonus card " + std::to_string(lotteryNumber) + ": car " + bestCar);
            // The unlock comes before the broadcast so that listeners run after it. A car brings
            // no gold, so this branch returns before the payment and the coins.
            dm.UnlockNewCar(carId);
            EventCenter::Broadcast(EventTypeGame::UpdateUnlockCar);
            AnnounceCar(carId);
            return;
        }
        amount = record->gold6;
    } else {
        // Counts gold draws only, so the best reward uses up none of the five amounts.
        const int pick = lotteryGoldNumber++;
        const int golds[5] = {record->gold1, record->gold2, record->gold3, record->gold4, record->gold5};
        // Reached on the sixth draw when number is outside 1 to 6: no draw was the best reward,
        // and the five amounts are used up.
        if (pick >= 5) {
            Debug::Log("Bonus card " + std::to_string(lotteryNumber) + ": nothing");
            return;
        }
        amount = golds[pick];
    }

    if (amountText) amountText->text = Plus(amount);
    // awardGold is the sum on display. Only the new amount goes to AddGold below, because the
    // level's own coins were paid earlier.
    awardGold += amount;
    ShowAwardGold();
    tempAwardGold = amount;
    // Paid the moment the video succeeds, once: leaving or picking again cannot lose it.
    dm.AddGold(static_cast<float>(amount));
    Debug::Log("Bonus card " + std::to_string(lotteryNumber) + ": +" + std::to_string(amount) + " gold");
    if (GameObject* coins = imgGoldAnim.get()) coins->SetActive(true);
    // ImgGoldAnim sets off 0.6 seconds after being enabled and lands at about 1.0, so the balance
    // is refreshed at 1.25 and the coins are hidden at 1.5, both after the landing.
    Invoke(&PanelAwardEnd::AddGoldAnimEnd, 1.25f);
    Invoke(&PanelAwardEnd::HideImgGoldAnim, 1.5f);
}

// The coins have reached the counter; the gold itself was paid when the video succeeded.
void PanelAwardEnd::AddGoldAnimEnd() { UpdateGoldText(std::nullopt); }

void PanelAwardEnd::HideImgGoldAnim() {
    GameObject* coins = imgGoldAnim.get();
    if (!coins) return;
    coins->SetActive(false);
    // The flight leaves the group at the counter; back at its origin, it can fly the full way for
    // the next card.
    coins->transform()->SetLocalPosition({0, 0, 0});
}

// Does nothing when the UI manager, the announcement object or its component is absent; the car
// has been unlocked by then, so only the announcement is lost.
void PanelAwardEnd::AnnounceCar(int carId) {
    UIManager* ui = uIManager.get();
    GameObject* announcement = ui ? ui->panelUnlockCar.get() : nullptr;
    if (auto* panel = announcement ? announcement->GetComponent<PanelUnlockCar>() : nullptr) panel->ShowPanelUnlockCar(carId);
}

void PanelAwardEnd::OnClickClose() {
    if (MusicControl* music = MusicControl::Instance()) {
        music->PlaySound(music->ui_click());
        // Stops the brake sound as well, so that it does not run on past the closing of the panel.
        music->StopSound(music->brake());
    }
    Close();
}

void PanelAwardEnd::Close() {
    // Cleared before the load, so scene 0 finds the panel state at 0.
    DataManager::Instance().panelState = 0;
    SceneManager::LoadScene(0);
}
