/*
 * Shows the result of a won race, pays its gold and chooses the next scene. OnEnable rolls the
 * reward and advances dm.leve, so everything that runs later, such as RatingDetour and
 * InNextLevel, sees the index of the next race. The gold is only promised at that point:
 * CreditGold pays it once per showing, either multiplied after a video or plain on the way out.
 * Except for the return button, which skips the ad, the exits go through an interstitial, and
 * leaving_ lets only one of them happen.
 */
#include "ui/race/PanelSucceed.h"

#include <string>

#include "audio/MusicControl.h"
#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "localization/GetI18N.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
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
#include "race/GameControl.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "thirdsdk/ThirdSdkRemoteConfig.h"
#include "ui/race/AdOffer.h"
#include "ui/race/GoldText.h"
#include "ui/race/PanelUnlockCar.h"
#include "ui/race/TrialCars.h"
#include "ui/race/UIManager.h"

REGISTER_COMPONENT(PanelSucceed, "PanelSucceed") {
    r.Field("caiDai", &PanelSucceed::caiDai)
        .Field("text", &PanelSucceed::text)
        .Field("btnContinue", &PanelSucceed::btnContinue)
        .Field("btnNextLevel", &PanelSucceed::btnNextLevel)
        .Field("btnReturn", &PanelSucceed::btnReturn)
        .Field("btnAd", &PanelSucceed::btnAd)
        .Field("btnAdProp", &PanelSucceed::btnAdProp)
        .Field("btnHome", &PanelSucceed::btnHome)
        .Field("textLevel1", &PanelSucceed::textLevel1)
        .Field("textLevel2", &PanelSucceed::textLevel2)
        .Field("txtGold", &PanelSucceed::txtGold)
        .Field("imgLevel1", &PanelSucceed::imgLevel1)
        .Field("imgLevel2", &PanelSucceed::imgLevel2)
        .Field("txtAwardGold", &PanelSucceed::txtAwardGold)
        .Field("txtAdGold", &PanelSucceed::txtAdGold)
        .Field("imgBG", &PanelSucceed::imgBG)
        .Field("txtJiangLiGold", &PanelSucceed::txtJiangLiGold)
        .Field("imgGoldAnim", &PanelSucceed::imgGoldAnim)
        .Field("imgProp", &PanelSucceed::imgProp)
        .Field("txtPropNumber", &PanelSucceed::txtPropNumber)
        .Field("huDunDongHua", &PanelSucceed::huDunDongHua)
        .Field("chongFengDongHua", &PanelSucceed::chongFengDongHua)
        .Field("gainGold", &PanelSucceed::gainGold)
        .Field("jiangLiBeiShu", &PanelSucceed::jiangLiBeiShu)
        .Field("propID", &PanelSucceed::propID)
        .Field("propNumber", &PanelSucceed::propNumber);
}
// The only handler bound by name; the other buttons get theirs in AttachButtons.
REGISTER_UI_METHOD(PanelSucceed, OnClickRestart)

using ThirdSdk::ThirdSdkRemoteConfig;

namespace {

// For component references such as Button: the object that carries the component is switched. The
// overload below takes references to objects directly.
template <class T>
void SetActive(const Ref<T>& ref, bool active) {
    if (T* t = ref.get()) t->gameObject()->SetActive(active);
}
void SetActive(const Ref<GameObject>& ref, bool active) {
    if (GameObject* go = ref.get()) go->SetActive(active);
}
void SetText(const Ref<Text>& ref, const std::string& value) {
    if (Text* t = ref.get()) t->text = value;
}
float RevWait() { return static_cast<float>(ThirdSdkRemoteConfig::Instance().GetRevWait()); }

}  // namespace

void PanelSucceed::OnEnable() {
    DataManager& dm = DataManager::Instance();
    // Reset per showing, so that each win pays its own reward and its buttons work again.
    goldCredited_ = false;
    holdGoldText_ = false;
    leaving_ = false;
    if (!subscribed_) {
        EventCenter::AddListener(EventTypeGame::UpdateGoldText, this, &PanelSucceed::UpdateGoldText);
        subscribed_ = true;
    }

    // An empty table offers no doubling video (ShowReward says so once).
    jiangLiBeiShu = dm.jiangLiBeiSHu.empty() ? 0 : dm.jiangLiBeiSHu[static_cast<size_t>(dm.jiangLiCiShu) % dm.jiangLiBeiSHu.size()];

    SetActive(caiDai, true);
    // The ribbons play alone for 1.5 seconds before the panel's background appears.
    Invoke(&PanelSucceed::ShowBG, 1.5f);
    AttachButtons();
    SetActive(imgLevel1, false);
    SetActive(imgLevel2, false);

    if (GameObject* control = GameObject::Find("Control")) gameControl = control->GetComponent<GameControl>();
    if (GameObject* canvas = GameObject::Find("Canvas")) uIManager = canvas->GetComponent<UIManager>();

    // Kept as a copy because ShowWayOn raises dm.leve; the labels and the reward must describe the
    // race just won.
    const int leve = dm.leve;
    ShowRanking();
    SetText(textLevel1, std::to_string(leve / 2 + 1));
    SetText(textLevel2, std::to_string(leve / 2 + 2));
    ShowReward(leve);
    ShowWayOn(leve);

    RefreshGold();
    if (MusicControl* music = MusicControl::Instance()) music->PlaySound(music->stage_success());
    ThirdSdkEventController::Instance().Event22(dm.leve);
    ThirdSdkEventController::Instance().Event27();
}

void PanelSucceed::OnDisable() {
    SetActive(caiDai, false);
    SetActive(imgBG, false);
    // The bus outlives the panel: one handler per showing, never a pile across races.
    if (subscribed_) EventCenter::RemoveListener(EventTypeGame::UpdateGoldText, this, &PanelSucceed::UpdateGoldText);
    subscribed_ = false;
}

void PanelSucceed::OnDestroy() {
    if (subscribed_) EventCenter::RemoveListener(EventTypeGame::UpdateGoldText, this, &PanelSucceed::UpdateGoldText);
    subscribed_ = false;
}

// Removing before adding keeps one handler per button when the panel is shown again; otherwise one
// tap would run it twice. interactable is restored because the video rewards switch their buttons
// off.
void PanelSucceed::AttachButtons() {
    auto attach = [this](const Ref<Button>& button, void (PanelSucceed::*handler)()) {
        if (Button* b = button.get()) {
            b->onClick.RemoveListener(this, handler);
            b->onClick.AddListener(this, handler);
            b->interactable = true;
        }
    };
    attach(btnContinue, &PanelSucceed::OnClickContinue);
    attach(btnNextLevel, &PanelSucceed::OnClickNextLevel);
    attach(btnReturn, &PanelSucceed::OnClickReturn);
    attach(btnAd, &PanelSucceed::OnClickBtnAd);
    attach(btnAdProp, &PanelSucceed::OnClickBtnAdProp);
    attach(btnHome, &PanelSucceed::OnClickHome);
}

void PanelSucceed::ShowRanking() {
    for (size_t i = 0; i < text.size() && i < 3; ++i) {
        Text* row = text[i].get();
        if (!row) continue;
        // Places start at 1 in rankingMassage, so row 0 shows entry 1. A place without a racer
        // hides its row.
        const std::shared_ptr<PlayerMessage> racer = gameControl ? gameControl->rankingMassage[i + 1] : nullptr;
        if (!racer) {
            row->gameObject()->SetActive(false);
            continue;
        }
        row->gameObject()->SetActive(true);
        row->text = racer->name;
        // Each filled row takes the mark over from the row above, so it ends on the last one: with
        // three racers on row 2, with two on row 1.
        if (i > 0) {
            if (Text* previous = text[i - 1].get())
                if (Transform* mark = previous->transform()->Find("img_xian")) mark->gameObject()->SetActive(false);
            if (Transform* mark = row->transform()->Find("img_xian")) mark->gameObject()->SetActive(true);
        }
        if (Transform* parent = row->transform()->parent(); parent && parent->childCount() > 0)
            parent->GetChild(0)->gameObject()->SetActive(racer->type == 3);
    }
}

// Rolls the gold and picks the one video offer: a power-up pack after a qualifier, multiplied gold
// after a final. Nothing is paid here; gainGold, propID and propNumber wait for CreditGold and the
// video callbacks.
void PanelSucceed::ShowReward(int leve) {
    DataManager& dm = DataManager::Instance();
    if (leve % 2 == 0) {
        SetActive(imgLevel1, true);
        gainGold = 35 + Random::Range(1, 9);
        SetText(txtAwardGold, "+" + std::to_string(gainGold));
        SetActive(btnAd, false);
        if (dm.succeedPropData.empty()) {
            Debug::LogError("PanelSucceed: the success power-up table is empty; no power-up pack is offered");
            // Zero also makes CallOnClickBtnAdProp refuse, should it be reached without a pack.
            propNumber = 0;
            SetActive(btnAdProp, false);
        } else {
            // The packs take turns through a running counter: with 3 packs and a count of 4, entry
            // 1 is offered.
            const SucceedPropData& pack = dm.succeedPropData[static_cast<size_t>(dm.jiangLiDaoJuCiShu) % dm.succeedPropData.size()];
            propID = pack.propID;
            propNumber = pack.numper;
            SetActive(btnAdProp, true);
            SetText(txtPropNumber, "+" + std::to_string(propNumber));
            if (Image* img = imgProp.get()) img->sprite = Resources::Load<Sprite>("Prop/prop_" + std::to_string(propID));
        }
        // Raised on every qualifier win, whether or not the video is watched, so the next win
        // offers the next pack.
        ++dm.jiangLiDaoJuCiShu;
        return;
    }
    SetActive(imgLevel1, true);
    SetActive(imgLevel2, true);
    gainGold = 52 + Random::Range(1, 15);
    SetText(txtAwardGold, "+" + std::to_string(gainGold));
    SetText(txtAdGold, "x" + std::to_string(jiangLiBeiShu));
    // A preview only; gainGold itself stays at the base amount until the video succeeds. A roll of
    // 60 with a multiplier of 3 reads "+180".
    SetText(txtJiangLiGold, "+" + std::to_string(gainGold * jiangLiBeiShu));
    SetActive(btnAdProp, false);
    if (dm.jiangLiBeiSHu.empty()) Debug::LogError("PanelSucceed: the gold multiplier table is empty; no doubling video is offered");
    SetActive(btnAd, jiangLiBeiShu > 0);
    // Must come after OnEnable has read the multiplier with the old count; the next final then
    // takes the next entry of the table.
    ++dm.jiangLiCiShu;
}

// Decides which button leads on and moves the progress. The continue and next buttons start hidden
// and appear after RevWait() seconds, while the return button shows at once.
void PanelSucceed::ShowWayOn(int leve) {
    DataManager& dm = DataManager::Instance();
    if (leve % 2 == 0) {
        SetActive(btnContinue, false);
        Invoke(&PanelSucceed::ShowContinue, RevWait());
        SetActive(btnNextLevel, false);
        SetActive(btnReturn, false);
        // In memory only: a qualifier won and then quit is played again.
        dm.leve++;
        return;
    }
    // The last final has no race after it: no way on is shown and dm.leve stays, so the index
    // never passes maxLevel.
    if (leve + 1 > dm.maxLevel) {
        SetActive(btnContinue, false);
        SetActive(btnNextLevel, false);
        SetActive(btnReturn, false);
        return;
    }
    // A replayed level only offers the way back, and neither progress nor unlocks change.
    if (dm.isSelectLevel) {
        SetActive(btnContinue, false);
        SetActive(btnNextLevel, false);
        SetActive(btnReturn, true);
        return;
    }
    SetActive(btnNextLevel, false);
    Invoke(&PanelSucceed::ShowNext, RevWait());
    SetActive(btnContinue, false);
    SetActive(btnReturn, false);
    dm.leve++;
    // Finals are the saving point: the stored index is always the even one that opens the next big
    // level.
    PlayerPrefs::SetInt(StaticConfig::Instance().levelInfoKey, dm.leve);
    // Has to follow the increment, because it measures progress by the new dm.leve.
    UnlockEarnedCars();
}

void PanelSucceed::UnlockEarnedCars() {
    DataManager& dm = DataManager::Instance();
    const StaticConfig& keys = StaticConfig::Instance();
    for (const CarData& car : dm.carData) {
        // dm.leve / 2 is the number of big levels finished: winning race 5 makes it 6, so 3, and
        // type 3 cars with an achievement of 3 or less qualify.
        if (car.type != 3 || car.achievement > dm.leve / 2) continue;
        // Cars unlocked by earlier wins still meet the condition above; the saved key keeps them
        // from being announced again.
        if (PlayerPrefs::HasKey(StaticConfig::Key(keys.unlockCar, car.id))) continue;
        dm.UnlockNewCar(car.id);
        Debug::Log("PanelSucceed: car " + std::to_string(car.id) + " unlocked at big level " + std::to_string(dm.leve / 2));
        GameObject* panel = uIManager ? uIManager->panelUnlockCar.get() : nullptr;
        if (PanelUnlockCar* unlock = panel ? panel->GetComponent<PanelUnlockCar>() : nullptr)
            unlock->ShowPanelUnlockCar(car.id);
        else
            Debug::LogError("PanelSucceed: no new-car announcement in this scene for car " + std::to_string(car.id));
    }
}

// Called from each exit and from the gold video; the first call pays whatever gainGold holds then,
// and later ones do nothing. That is why the video must multiply gainGold before calling it.
void PanelSucceed::CreditGold() {
    if (goldCredited_) return;
    goldCredited_ = true;
    DataManager& dm = DataManager::Instance();
    const float before = dm.GetGold();
    dm.AddGold(static_cast<float>(gainGold));
    Debug::Log("PanelSucceed: +" + std::to_string(gainGold) + " gold, " + GoldText::Format(before) + " -> " +
               GoldText::Format(dm.GetGold()));
}

// Opens the rating dialog in place of the normal way on and returns true when it did. The caller
// must then stop, since this panel is already closed and its gold paid.
bool PanelSucceed::RatingDetour(bool setJueSai) {
    DataManager& dm = DataManager::Instance();
    // dm.leve has already been raised by the win. With dm.appraise at 3 the dialog comes when it
    // reads 4, that is after winning race 3.
    if (PlayerPrefs::HasKey(StaticConfig::Instance().appraise) || dm.leve != dm.appraise + 1) return false;
    GameObject* dialog = uIManager ? uIManager->panelAppraise.get() : nullptr;
    if (!dialog) {
        Debug::LogError("PanelSucceed: no rating dialog in this scene; going on");
        return false;
    }
    leaving_ = true;
    CreditGold();
    Debug::Log("PanelSucceed: the rating dialog, once");
    // Leaving by this route skips Continue, so the flag for the coming final has to be set here.
    if (setJueSai) dm.jueSai = true;
    dialog->SetActive(true);
    gameObject()->SetActive(false);
    return true;
}

bool PanelSucceed::BeginLeaving() {
    if (leaving_) return false;
    leaving_ = true;
    return true;
}

void PanelSucceed::OnClickContinue() {
    MusicControl::PlayUiClick();
    // The order matters: RatingDetour has side effects and must not run once an exit is under way.
    // When it returns false leaving_ is still clear, so BeginLeaving below cannot fail.
    if (leaving_ || RatingDetour(true)) return;
    BeginLeaving();
    AdOffer::InterstitialThen(this, &PanelSucceed::CallOnClickContinue);
}

void PanelSucceed::CallOnClickContinue() { Continue(); }

void PanelSucceed::Continue() {
    DataManager& dm = DataManager::Instance();
    CreditGold();
    // Tells the reloaded scene that the final comes next; the next-level path leaves it alone.
    dm.jueSai = true;
    dm.panelState = 1;
    SceneManager::LoadScene(0);
}

void PanelSucceed::OnClickNextLevel() {
    MusicControl::PlayUiClick();
    if (leaving_ || RatingDetour(false)) return;
    BeginLeaving();
    AdOffer::InterstitialThen(this, &PanelSucceed::CallOnClickNextLevel);
}

void PanelSucceed::CallOnClickNextLevel() { InNextLevel(); }

int PanelSucceed::NextSceneAfterFinal(int leve) {
    const DataManager& dm = DataManager::Instance();
    // The trial offer comes every shiYongChe big levels: with 2, it is due at dm.leve 4 and 8 but
    // not at 6. The test for zero or less also guards the division.
    if (dm.shiYongChe <= 0 || (leve / 2) % dm.shiYongChe != 0) return 0;
    // With every car owned there is nothing to try, so the player goes straight to scene 0.
    return TrialCars::NotOwned().empty() ? 0 : 2;
}

// One request only: the engine keeps the last scene asked for in a frame, so asking for
// the race scene (bonus owed) and then the trial scene would silently drop one. The trial
// offer goes first; the race scene still sends the player to an owed bonus level after it.
void PanelSucceed::InNextLevel() {
    DataManager& dm = DataManager::Instance();
    CreditGold();
    const int next = NextSceneAfterFinal(dm.leve);
    // Compares bonus levels earned with those already counted: at dm.leve 6 with one per 3 big
    // levels, 3 / 3 = 1 is owed while jiangLiLevel is 0. The result only shapes the log lines
    // here; the scene choice rests on next.
    const bool bonusOwed = dm.leve % 2 == 0 && dm.jiangLiTiaoJian > 0 && (dm.leve / 2) / dm.jiangLiTiaoJian > dm.jiangLiLevel;
    if (next == 2) {
        Debug::Log(std::string("PanelSucceed: on to the trial-car offer") + (bonusOwed ? ", the bonus level after it" : ""));
        SceneManager::LoadScene(2);
        return;
    }
    // Set only for scene 0; the trial scene is loaded with panelState unchanged.
    dm.panelState = 1;
    Debug::Log(bonusOwed ? "PanelSucceed: on to the bonus level" : "PanelSucceed: on to the next race");
    SceneManager::LoadScene(0);
}

void PanelSucceed::OnClickReturn() {
    MusicControl::PlayUiClick();
    if (!BeginLeaving()) return;
    Home();
}

void PanelSucceed::OnClickHome() {
    MusicControl::PlayUiClick();
    if (!BeginLeaving()) return;
    AdOffer::InterstitialThen(this, &PanelSucceed::CallOnClickHome);
}

void PanelSucceed::CallOnClickHome() { Home(); }

void PanelSucceed::Home() {
    CreditGold();
    DataManager::Instance().panelState = 0;
    SceneManager::LoadScene(0);
}

void PanelSucceed::OnClickBtnAd() {
    MusicControl::PlayUiClick();
    // Only tested, so a video that fails or is unavailable leaves the ways on open.
    if (leaving_) return;
    if (!AdOffer::RewardedVideo(this, &PanelSucceed::CallOnClickBtnAd) && uIManager) uIManager->ShowPanelTiShi(0);
    ThirdSdkEventController::Instance().Event20();
    ThirdSdkEventController::Instance().Event29();
}

void PanelSucceed::CallOnClickBtnAd(AdvertisingReturn result) {
    if (result != AdvertisingReturn::SUCCEED) return;
    // One reward per showing, and none once the base amount has gone in.
    if (goldCredited_ || (btnAd && !btnAd->interactable)) return;
    ThirdSdkEventController::Instance().Event35();
    SetActive(imgGoldAnim, true);
    // Replaces the base amount instead of adding to it: 60 with a multiplier of 3 credits 180 in
    // total, and the later CreditGold on leaving adds nothing.
    gainGold *= jiangLiBeiShu;
    // Set before the credit, so a gold event during the coin animation cannot show the new total
    // early. AddGoldAnimEnd lifts it after 1.25 seconds, and BtnAd hides the coins at 1.5.
    holdGoldText_ = true;
    CreditGold();
    Invoke(&PanelSucceed::AddGoldAnimEnd, 1.25f);
    // Together with goldCredited_ this stops a second reward; AttachButtons turns the button on
    // again at the next showing.
    if (Button* b = btnAd.get()) b->interactable = false;
    Invoke(&PanelSucceed::BtnAd, 1.5f);
}

void PanelSucceed::OnClickBtnAdProp() {
    MusicControl::PlayUiClick();
    if (leaving_) return;
    if (!AdOffer::RewardedVideo(this, &PanelSucceed::CallOnClickBtnAdProp) && uIManager) uIManager->ShowPanelTiShi(0);
    ThirdSdkEventController::Instance().Event53();
}

void PanelSucceed::CallOnClickBtnAdProp(AdvertisingReturn result) {
    if (result != AdvertisingReturn::SUCCEED) return;
    // The power-up has no credited flag of its own, so the button's state is what limits it to one
    // pack per showing.
    if (propNumber <= 0 || (btnAdProp && !btnAdProp->interactable)) return;
    ThirdSdkEventController::Instance().Event54();
    DataManager::Instance().AddProp(propID, propNumber);
    Debug::Log("PanelSucceed: power-up " + std::to_string(propID) + " +" + std::to_string(propNumber));
    // Id 0 is the shield and any other id is handled as the charge, which picks both the animation
    // and the timer that hides it.
    const bool charge = propID != 0;
    GameObject* anim = charge ? chongFengDongHua.get() : huDunDongHua.get();
    if (anim) {
        anim->SetActive(true);
        if (Transform* label = anim->transform()->Find("Text")) {
            auto* binding = label->gameObject()->GetComponent<Script::Localization::GetI18N>();
            auto* shown = label->gameObject()->GetComponent<Text>();
            if (binding && shown)
                if (auto value = binding->SetTextReplace(std::to_string(propNumber))) shown->text = *value;
        }
    }
    if (charge)
        Invoke(&PanelSucceed::HideChongFeng, 2.0f);
    else
        Invoke(&PanelSucceed::HideHuDun, 2.0f);
    if (Button* b = btnAdProp.get()) b->interactable = false;
}

// Starts over from race 0, in memory and in the saved index. It loads at once, with no ad, and
// does not pay this showing's gold.
void PanelSucceed::OnClickRestart() {
    DataManager& dm = DataManager::Instance();
    dm.leve = 0;
    PlayerPrefs::SetInt(StaticConfig::Instance().levelInfoKey, dm.leve);
    dm.panelState = 1;
    SceneManager::LoadScene(0);
}

void PanelSucceed::ShowBG() { SetActive(imgBG, true); }
void PanelSucceed::ShowContinue() { SetActive(btnContinue, true); }
void PanelSucceed::ShowNext() { SetActive(btnNextLevel, true); }

// The coins have landed: the counter shows the gold credited when the video ended.
void PanelSucceed::AddGoldAnimEnd() {
    holdGoldText_ = false;
    RefreshGold();
}

void PanelSucceed::BtnAd() { SetActive(imgGoldAnim, false); }
void PanelSucceed::HideHuDun() { SetActive(huDunDongHua, false); }
void PanelSucceed::HideChongFeng() { SetActive(chongFengDongHua, false); }

// Skips the redraw while the coins are flying; nothing is lost, since AddGoldAnimEnd reads the
// current total afterwards.
void PanelSucceed::UpdateGoldText(EventPayload) {
    if (!holdGoldText_) RefreshGold();
}

void PanelSucceed::RefreshGold() { SetText(txtGold, GoldText::Format(DataManager::Instance().GetGold())); }
