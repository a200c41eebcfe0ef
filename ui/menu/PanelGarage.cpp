/*
 * Runs the garage panel: three pages of car tiles, the showroom model with its colours and upgrade
 * bars, and the buttons that spend gold or offer a video. Start sorts the cars into pages, creates
 * the tiles and places the views; a tile switched on then calls ShowCarMessage, which rebuilds
 * everything about the chosen car. Later changes arrive as events for gold, upgrades and colour.
 * DataManager holds the shared state, and selectedCarID here is a copy that ShowCarMessage
 * refreshes and the upgrade code uses. Video rewards are granted in the callbacks, and only on
 * SUCCEED.
 */
#include "ui/menu/PanelGarage.h"

#include <charconv>

#include "audio/MusicControl.h"
#include "core/EventCenter.h"
#include "core/StaticConfig.h"
#include "data/DataManager.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Debug.h"
#include "platform/core/Prefab.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "thirdsdk/ThirdSdkAdsController.h"
#include "thirdsdk/ThirdSdkEventController.h"
#include "ui/menu/CarUpgrade.h"
#include "ui/menu/ImgCaritem.h"
#include "ui/menu/LotteryCars.h"
#include "ui/menu/PanelLottery.h"
#include "ui/menu/PriceText.h"
#include "ui/menu/ShowroomCar.h"
#include "ui/menu/UpgradeBars.h"
#include "ui/race/AdOffer.h"
#include "ui/race/GoldText.h"
#include "ui/race/UIManager.h"

REGISTER_COMPONENT(PanelGarage, "PanelGarage") {
    r.Field("carParent", &PanelGarage::carParent)
        .Field("imgCaritem", &PanelGarage::imgCaritem)
        .Field("upAD", &PanelGarage::upAD)
        .Field("upPrice", &PanelGarage::upPrice)
        .Field("upFullLevel", &PanelGarage::upFullLevel)
        .Field("contentPage1", &PanelGarage::contentPage1)
        .Field("contentPage2", &PanelGarage::contentPage2)
        .Field("contentPage3", &PanelGarage::contentPage3)
        .Field("btnLeft", &PanelGarage::btnLeft)
        .Field("btnRight", &PanelGarage::btnRight)
        .Field("btnClose", &PanelGarage::btnClose)
        .Field("btnLottery", &PanelGarage::btnLottery)
        .Field("btnUp", &PanelGarage::btnUp)
        .Field("btnAdColor", &PanelGarage::btnAdColor)
        .Field("btnAdGold", &PanelGarage::btnAdGold)
        .Field("sliSpeed", &PanelGarage::sliSpeed)
        .Field("sliSpeedNext", &PanelGarage::sliSpeedNext)
        .Field("sliAddSpeed", &PanelGarage::sliAddSpeed)
        .Field("sliAddSpeedNext", &PanelGarage::sliAddSpeedNext)
        .Field("txtGold", &PanelGarage::txtGold)
        .Field("txtLotteryPrice", &PanelGarage::txtLotteryPrice)
        .Field("txtUpPrice", &PanelGarage::txtUpPrice)
        .Field("togImageColor", &PanelGarage::togImageColor)
        .Field("imgGoldAnim", &PanelGarage::imgGoldAnim)
        .Field("imgGuide", &PanelGarage::imgGuide)
        .Field("imgGuideUp", &PanelGarage::imgGuideUp)
        .Field("imgGuideLottery", &PanelGarage::imgGuideLottery);
}

namespace {

void SetActive(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void Play(AudioSource* (MusicControl::*sound)()) {
    MusicControl* mc = MusicControl::Instance();
    mc->PlaySound((mc->*sound)());
}

// Prefers the anchored position and falls back to the local one. ShowPage writes positions back by
// the same rule, so the two have to change together.
Vector3 ViewPosition(GameObject* view) {
    if (RectTransform* rt = view->GetComponent<RectTransform>()) return {rt->anchoredPosition().x, rt->anchoredPosition().y, 0};
    return view->transform()->localPosition();
}

// The lottery entry the next draw uses, or null once every entry is drawn.
const LotteryCarData* NextLotteryEntry() {
    DataManager& dm = DataManager::Instance();
    if (dm.lotteryCarNumberID < 0 || dm.lotteryCarNumberID >= static_cast<int>(dm.lotteryCarData.size())) return nullptr;
    return &dm.lotteryCarData[static_cast<size_t>(dm.lotteryCarNumberID)];
}

}  // namespace

// Types 2 and 3 share the second page. Any other unlisted type gives 0, which Start drops, so such
// a car gets no tile.
int PanelGarage::PageOf(int type) {
    switch (type) {
        case 1: return 1;
        case 2:
        case 3: return 2;
        case 4: return 3;
        default: return 0;
    }
}

// The view that moves is the grandparent of the content object holding the tiles. A missing
// content or a shallower hierarchy gives null, which callers test for.
GameObject* PanelGarage::PageView(int number) const {
    const Ref<GameObject>& content = number == 1 ? contentPage1 : number == 2 ? contentPage2 : contentPage3;
    if (!content) return nullptr;
    Transform* parent = content->transform()->parent();
    Transform* view = parent ? parent->parent() : nullptr;
    return view ? view->gameObject() : nullptr;
}

// The toggle may sit on the swatch itself or on one of its parents. An index outside the swatch
// list gives null, so a stored colour number beyond the list is harmless to callers that test the
// result.
Toggle* PanelGarage::ColorToggle(int index) const {
    if (index < 0 || index >= static_cast<int>(togImageColor.size())) return nullptr;
    Image* swatch = togImageColor[static_cast<size_t>(index)].get();
    if (!swatch) return nullptr;
    if (Toggle* t = swatch->GetComponent<Toggle>()) return t;
    return swatch->gameObject()->GetComponentInParent<Toggle>();
}

void PanelGarage::Awake() {
    carData = DataManager::Instance().carData;
    // The showroom is a scene root of its own (a 3D set cannot live under the canvas), so
    // a panel template cannot point at it: it is found by name.
    if (!carParent) carParent = GameObject::Find(kCarParentName);
}

void PanelGarage::OnEnable() {
    auto& ads = ThirdSdk::ThirdSdkAdsController::Instance();
    // OnDisable undoes this pair in the same order, the flag first and then the banner, so a
    // change to one side needs its match on the other.
    ads.SetCreateAndHideBanner(true);
    ads.DestroyBanner();
    ThirdSdkEventController::Instance().Event26();

    DataManager& dm = DataManager::Instance();
    const StaticConfig& keys = StaticConfig::Instance();
    const float gold = dm.GetGold();
    std::string price = dm.SelectedCarUpPrice();
    std::optional<float> cost = PriceText::Parse(price);
    // At most one hint shows, and the upgrade comes first. With neither key stored, gold 500, an
    // upgrade at 200 and a draw at 400, only the upgrade hint appears; the lottery hint has to
    // wait for an opening where the upgrade hint is not due.
    bool upHint = !PlayerPrefs::HasKey(keys.guideUp) && cost && gold >= *cost;
    SetActive(imgGuideUp.get(), upHint);
    const LotteryCarData* next = NextLotteryEntry();
    bool lotteryHint = !PlayerPrefs::HasKey(keys.guideLottery) && !upHint && next && gold >= static_cast<float>(next->price);
    SetActive(imgGuideLottery.get(), lotteryHint);
}

void PanelGarage::OnDisable() {
    const StaticConfig& keys = StaticConfig::Instance();
    // A hint still showing when the panel goes away counts as seen. activeSelf is the hint's own
    // switch, so it still answers when the panel around it is being hidden. The stored 0 carries
    // no meaning, since OnEnable only asks whether the key exists.
    if (imgGuideLottery && imgGuideLottery->activeSelf()) PlayerPrefs::SetInt(keys.guideLottery, 0);
    if (imgGuideUp && imgGuideUp->activeSelf()) PlayerPrefs::SetInt(keys.guideUp, 0);
    auto& ads = ThirdSdk::ThirdSdkAdsController::Instance();
    ads.SetCreateAndHideBanner(false);
    ads.CreateBanner();
}

void PanelGarage::Start() {
    EventCenter::AddListener(EventTypeGame::UpdateGoldText, this, &PanelGarage::UpdateGoldText);
    EventCenter::AddListener(EventTypeGame::UpadteUpSli, this, &PanelGarage::UpdateUpSli);
    EventCenter::AddListener(EventTypeGame::UpdateColor, this, &PanelGarage::UpdateColor);
    subscribed_ = true;
    if (GameObject* canvas = GameObject::Find("Canvas")) uIManager = canvas->GetComponent<UIManager>();

    // Both views share a parent: their places in it stay right whatever the screen size.
    // Read from the layout, which the canvas has not applied to the transforms yet.
    if (GameObject* v = PageView(1)) showPagePos = ViewPosition(v);
    if (GameObject* v = PageView(2)) noShowPagePos = ViewPosition(v);

    if (btnLeft) btnLeft->onClick.AddListener(this, &PanelGarage::OnClickBtnLeft);
    if (btnRight) btnRight->onClick.AddListener(this, &PanelGarage::OnClickBtnRight);
    if (btnClose) btnClose->onClick.AddListener(this, &PanelGarage::OnClickClose);
    if (btnLottery) btnLottery->onClick.AddListener(this, &PanelGarage::OnClickBtnLotteryCar);
    if (btnUp) btnUp->onClick.AddListener(this, &PanelGarage::OnClickBtnUp);
    if (btnAdColor) btnAdColor->onClick.AddListener(this, &PanelGarage::OnClickBtnAdColor);
    if (btnAdGold) btnAdGold->onClick.AddListener(this, &PanelGarage::OnClickBtnAdGold);

    UpdateGoldText(std::nullopt);
    UpdateLotteryPrice();
    UpdateUpPrice();

    // Cars are dealt out in table order and sorted afterwards, before the tiles are made, because
    // a tile's place in its container follows from the order of creation.
    for (const CarData& c : carData) {
        switch (PageOf(c.type)) {
            case 1: carPage1.push_back(c); break;
            case 2: carPage2.push_back(c); break;
            case 3: carPage3.push_back(c); break;
            default: break;
        }
    }
    Sort(carPage1);
    Sort(carPage2);
    Sort(carPage3);
    // Creating the tiles also sets `page` to the one holding the selected car, so ShowPage comes
    // after it.
    InsImgCaritem();
    ShowPage();
    started_ = true;
}

void PanelGarage::OnDestroy() {
    if (!subscribed_) return;
    EventCenter::RemoveListener(EventTypeGame::UpdateGoldText, this, &PanelGarage::UpdateGoldText);
    EventCenter::RemoveListener(EventTypeGame::UpadteUpSli, this, &PanelGarage::UpdateUpSli);
    EventCenter::RemoveListener(EventTypeGame::UpdateColor, this, &PanelGarage::UpdateColor);
    subscribed_ = false;
}

// A bubble sort by the `sort` key: 3, 1, 2 becomes 1, 2, 3 in the first pass. The bounds add 1 on
// the left instead of subtracting it from size(), which would wrap around for an empty list.
void PanelGarage::Sort(std::vector<CarData>& cars) {
    // Neighbours swap only when the left one's key is strictly greater: equal keys keep
    // the table's order.
    for (size_t pass = 0; pass + 1 < cars.size(); ++pass)
        for (size_t i = 0; i + 1 < cars.size() - pass; ++i)
            if (cars[i].sort > cars[i + 1].sort) std::swap(cars[i], cars[i + 1]);
}

void PanelGarage::InsImgCaritem() {
    if (!imgCaritem) {
        Debug::LogError("PanelGarage: no car tile template; the garage shows no cars");
        return;
    }
    const int selected = DataManager::Instance().selectedCarID;
    const std::vector<CarData>* pages[] = {&carPage1, &carPage2, &carPage3};
    const Ref<GameObject>* containers[] = {&contentPage1, &contentPage2, &contentPage3};
    for (int p = 0; p < 3; ++p) {
        GameObject* container = containers[p]->get();
        if (!container) continue;
        for (const CarData& c : *pages[p]) {
            GameObject* tile = Object::Instantiate(imgCaritem, container->transform());
            if (!tile) continue;
            if (ImgCaritem* item = tile->GetComponent<ImgCaritem>()) {
                // Both fields have to be set before the tile's Start, which draws the car from
                // carData and takes its toggle group from panelGarage.
                item->carData = c;
                item->panelGarage = this;
            }
            tile->name = "Car" + std::to_string(c.id);
            if (c.id == selected) page = p + 1;
        }
    }
}

void PanelGarage::ShowPage() {
    if (page < 1 || page > 3) return;
    for (int p = 1; p <= 3; ++p)
        if (GameObject* v = PageView(p)) {
            // The current page goes to the visible spot and the other two share the parking spot,
            // so a page change moves views and switches none of them off.
            Vector3 to = p == page ? showPagePos : noShowPagePos;
            if (RectTransform* rt = v->GetComponent<RectTransform>()) rt->SetAnchoredPosition({to.x, to.y});
            else v->transform()->SetLocalPosition(to);
        }
    // Each arrow shows exactly when there is a page on its side, so every page can be reached.
    if (btnLeft) btnLeft->gameObject()->SetActive(page > 1);
    if (btnRight) btnRight->gameObject()->SetActive(page < 3);
}

void PanelGarage::OnClickBtnLeft() {
    Play(&MusicControl::ui_click);
    if (page <= 1) return;
    --page;
    ShowPage();
}

void PanelGarage::OnClickBtnRight() {
    Play(&MusicControl::ui_click);
    if (page >= 3) return;
    ++page;
    ShowPage();
}

// Called by the tile whose toggle went on, after it stored the new id in DataManager. The model is
// replaced first, because the colour step at the end paints whatever `car` points to.
void PanelGarage::ShowCarMessage() {
    DataManager& dm = DataManager::Instance();
    const StaticConfig& keys = StaticConfig::Instance();
    selectedCarID = dm.selectedCarID;
    if (GameObject* holder = carParent.get()) {
        car = ShowroomCar::Replace(holder->transform(), selectedCarID, kShowroomLayer);
    }
    UpdateUpSli(std::nullopt);
    UpdateUnlockColorNumber();
    std::vector<Color> colours = dm.SelectedCarUnlockColor();
    for (size_t i = 0; i < togImageColor.size(); ++i)
        if (Image* swatch = togImageColor[i].get(); swatch && i < colours.size()) swatch->color = colours[i];
    // The colour is remembered per car, and a car without a stored choice starts with swatch 0.
    int chosen = PlayerPrefs::GetInt(StaticConfig::Key(keys.selectedCarColor, selectedCarID), 0);
    if (Toggle* t = ColorToggle(chosen)) t->SetIsOn(true);
    // Called directly because the new model needs its material even if the right swatch was
    // already on. It takes the colour from DataManager's selectedCarColor, not from `chosen`.
    UpdateColor(std::nullopt);
}

// The stored number k is the highest open swatch. With k = 1, swatches 0 and 1 are open, and 2 and
// 3 show their second child as a cover. At 3 there is nothing more to unlock, so the video button
// goes off.
void PanelGarage::UpdateUnlockColorNumber() {
    const int k = PlayerPrefs::GetInt(StaticConfig::Key(StaticConfig::Instance().unlockCarColor, DataManager::Instance().selectedCarID), 0);
    if (btnAdColor) btnAdColor->interactable = k != 3;
    for (size_t i = 0; i < togImageColor.size(); ++i) {
        Image* swatch = togImageColor[i].get();
        if (!swatch || swatch->transform()->childCount() < 2) continue;
        swatch->transform()->GetChild(1)->gameObject()->SetActive(static_cast<int>(i) > k);
    }
}

void PanelGarage::OnClickBtnAdColor() {
    Play(&MusicControl::ui_click);
    // When no video can be offered, the hint panel opens instead. The two events below are sent in
    // both cases, as they count the tap and not the reward.
    if (!AdOffer::RewardedVideo(this, &PanelGarage::CallOnClickBtnAdColor) && uIManager) uIManager->ShowPanelTiShi(0);
    ThirdSdkEventController::Instance().Event17();
    ThirdSdkEventController::Instance().Event32();
}

void PanelGarage::CallOnClickBtnAdColor(AdvertisingReturn result) {
    if (result != AdvertisingReturn::SUCCEED) return;
    ThirdSdkEventController::Instance().Event38();
    const std::string key = StaticConfig::Key(StaticConfig::Instance().unlockCarColor, DataManager::Instance().selectedCarID);
    const int k = PlayerPrefs::GetInt(key, 0);
    // Stops the count at 3 even if a reward arrives once all the colours are open. Below that, k =
    // 1 is stored as 2 and swatch 2 is switched on.
    if (k > 2) return;
    PlayerPrefs::SetInt(key, k + 1);
    if (Toggle* t = ColorToggle(k + 1)) t->SetIsOn(true);
    // Reads the key again, so it has to follow the SetInt above to uncover the new swatch.
    UpdateUnlockColorNumber();
}

// Swaps the material on the "cheshen" part of the showroom model. With no model, a colour index
// outside the car's list, or no such part or renderer, it leaves quietly; a material that fails to
// load keeps the old one.
void PanelGarage::UpdateColor(EventPayload) {
    GameObject* model = car.get();
    if (!model) return;
    DataManager& dm = DataManager::Instance();
    std::vector<std::string> names = dm.SelectedCarColorName();
    if (dm.selectedCarColor < 0 || dm.selectedCarColor >= static_cast<int>(names.size())) return;
    Transform* shell = DataManager::FindDeepChild(model, "cheshen");
    MeshRenderer* renderer = shell ? shell->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (!renderer) return;
    if (Material* m = Resources::Load<Material>("CarMaterial/" + names[static_cast<size_t>(dm.selectedCarColor)])) renderer->material = m;
}

void PanelGarage::UpdateUpSli(EventPayload) {
    UpgradeBars::Fill(sliSpeed.get(), sliSpeedNext.get(), sliAddSpeed.get(), sliAddSpeedNext.get());
    UpdateUpPrice();
}

// An empty price means the car is fully upgraded: the text is cleared and the button goes off.
// Otherwise a price of "200" is shown as "-200".
void PanelGarage::UpdateUpPrice() {
    std::string price = DataManager::Instance().SelectedCarUpPrice();
    if (Text* t = txtUpPrice.get()) t->text = price.empty() ? std::string() : "-" + price;
    if (btnUp) btnUp->interactable = !price.empty();
    UpdateUpBtnState();
}

// Keeps exactly one of the three faces on: full level, gold price or video. OnClickBtnUp reads the
// video face to choose how to pay, so this has to run after every change of gold, car or level.
void PanelGarage::UpdateUpBtnState() {
    DataManager& dm = DataManager::Instance();
    std::string price = dm.SelectedCarUpPrice();
    if (price.empty()) {
        SetActive(upFullLevel.get(), true);
        SetActive(upPrice.get(), false);
        SetActive(upAD.get(), false);
        return;
    }
    SetActive(upFullLevel.get(), false);
    const bool affordable = CarUpgrade::Affordable();
    SetActive(upPrice.get(), affordable);
    SetActive(upAD.get(), !affordable);
}

void PanelGarage::UpdateGoldText(EventPayload) {
    if (Text* t = txtGold.get()) t->text = GoldText::Format(DataManager::Instance().GetGold());
    // New gold can turn the video face into the price face or back, so the button is refreshed
    // along with the number.
    UpdateUpBtnState();
}

void PanelGarage::OnClickBtnUp() {
    Play(&MusicControl::ui_click);
    auto& events = ThirdSdkEventController::Instance();
    // The face on screen decides: if the video face is on, the tap asks for a video and no gold is
    // touched. The upgrade then waits for CallOnClickBtnUp.
    if (upAD && upAD->activeSelf()) {
        if (!AdOffer::RewardedVideo(this, &PanelGarage::CallOnClickBtnUp) && uIManager) uIManager->ShowPanelTiShi(0);
        events.Event19();
        events.Event48();
        return;
    }
    bool shortOfGold = false;
    // A false result means neither gold nor levels changed, so the effect, the sound and the
    // events are skipped.
    if (!CarUpgrade::Buy(selectedCarID, shortOfGold)) return;  // short of gold: silently
    UpgradeTail();
    events.Event18();
    events.Event45(selectedCarID);
}

void PanelGarage::CallOnClickBtnUp(AdvertisingReturn result) {
    if (result != AdvertisingReturn::SUCCEED) return;
    // The video stands in for the price, so the levels rise without taking gold; from here the
    // steps match a gold purchase.
    DataManager::Instance().UpgradeStep(selectedCarID);
    UpgradeTail();
    ThirdSdkEventController::Instance().Event45(selectedCarID);
    ThirdSdkEventController::Instance().Event49();
}

// The shared end of both ways to upgrade, run once the levels are raised so that the refresh
// inside CarUpgrade::Done picks up the new values.
void PanelGarage::UpgradeTail() {
    SetActive(imgGuideUp.get(), false);
    CarUpgrade::Done();
    // Off and then on again, so the effect starts over even if the last upgrade left it active.
    RestartUpgradeEffect(false);
    RestartUpgradeEffect(true);
    Play(&MusicControl::up);
}

// Looks for "shengji" under the model's first child only. A model that is missing, has no children
// or lacks that part is passed over.
void PanelGarage::RestartUpgradeEffect(bool on) {
    GameObject* model = car.get();
    if (!model || model->transform()->childCount() == 0) return;
    if (Transform* fx = DataManager::FindDeepChild(model->transform()->GetChild(0), "shengji")) fx->gameObject()->SetActive(on);
}

void PanelGarage::OnClickBtnAdGold() {
    Play(&MusicControl::ui_click);
    if (!AdOffer::RewardedVideo(this, &PanelGarage::CallOnClickBtnAdGold) && uIManager) uIManager->ShowPanelTiShi(0);
    ThirdSdkEventController::Instance().Event16();
    ThirdSdkEventController::Instance().Event31();
}

void PanelGarage::CallOnClickBtnAdGold(AdvertisingReturn result) {
    if (result != AdvertisingReturn::SUCCEED) return;
    ThirdSdkEventController::Instance().Event37();
    SetActive(imgGoldAnim.get(), true);
    // The 100 gold is added a quarter of a second before the animation disappears, so the number
    // changes while it is still on screen.
    Invoke(&PanelGarage::AddGoldAnimEnd, 1.25f);
    Invoke(&PanelGarage::HideImgGoldAnim, 1.5f);
}

void PanelGarage::AddGoldAnimEnd() { DataManager::Instance().AddGold(100); }

void PanelGarage::HideImgGoldAnim() {
    if (GameObject* g = imgGoldAnim.get()) {
        g->SetActive(false);
        // Back to the origin, so the next showing starts from the same place.
        g->transform()->SetLocalPosition({0, 0, 0});
    }
}

void PanelGarage::OnClickClose() {
    Play(&MusicControl::ui_click);
    // Both broadcasts go out while the panel is still active, before the main panel takes its
    // place.
    EventCenter::Broadcast(EventTypeGame::UpadtePlayerCar);
    EventCenter::Broadcast(EventTypeGame::UpadteUpSli);
    gameObject()->SetActive(false);
    if (uIManager && uIManager->panelMain) uIManager->panelMain->SetActive(true);
    // The showroom is not a child of this panel, so hiding the panel does not stop the upgrade
    // effect on the model; it is switched off here.
    RestartUpgradeEffect(false);
}

// Keeps lotteryPrice in step with the next entry, because the draw charges this stored number.
// With every entry drawn, the price is blanked, the button goes off and its fourth child replaces
// the second.
void PanelGarage::UpdateLotteryPrice() {
    const LotteryCarData* next = NextLotteryEntry();
    if (next) {
        lotteryPrice = static_cast<float>(next->price);
        if (Text* t = txtLotteryPrice.get()) t->text = std::to_string(next->price);
        return;
    }
    if (Text* t = txtLotteryPrice.get()) t->text.clear();
    if (Button* b = btnLottery.get()) {
        b->interactable = false;
        Transform* bt = b->transform();
        if (bt->childCount() > 1) bt->GetChild(1)->gameObject()->SetActive(false);
        if (bt->childCount() > 3) bt->GetChild(3)->gameObject()->SetActive(true);
    }
}

void PanelGarage::OnClickBtnLotteryCar() {
    Play(&MusicControl::ui_click);
    DataManager& dm = DataManager::Instance();
    const StaticConfig& keys = StaticConfig::Instance();
    const LotteryCarData* entry = NextLotteryEntry();
    if (!entry) {
        Debug::Log("已经满级了");
        return;
    }
    // Cars also come from levels and bonus levels: an entry may have none left to give.
    // Check before taking the gold. A state play reaches, so an information line.
    std::vector<int> candidates = LotteryCars::Candidates(*entry);
    if (candidates.empty()) {
        Debug::Log("Lottery entry " + std::to_string(dm.lotteryCarNumberID) + " has no car left to draw; no gold taken");
        if (uIManager) uIManager->ShowPanelTiShi(1);
        return;
    }
    // Payment comes before any unlock: when SubGold refuses, the hint opens and the cars, the
    // selection and the entry number stay as they were.
    if (!dm.SubGold(lotteryPrice)) {
        if (uIManager) uIManager->ShowPanelTiShi(1);
        return;
    }
    // The upper bound is the count itself and has to be excluded: three candidates give index 0, 1
    // or 2, each a valid place in the list.
    const int d = candidates[static_cast<size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    // The car is unlocked before it is selected. The tile's OnToggleIsOn turns down a car without
    // its owned key, so in the other order the win would not become the chosen car.
    dm.UnlockNewCar(d);
    EventCenter::Broadcast(EventTypeGame::UpdateUnlockCar);
    if (uIManager && uIManager->panelLottery) uIManager->panelLottery->Show(d);
    dm.selectedCarID = d;
    // The winning tile switches on in response, and through its toggle the choice is saved and the
    // showroom updated.
    EventCenter::Broadcast(EventTypeGame::UpdateGarageSelectedCar);
    // Moves to the next entry and saves that number before UpdateLotteryPrice reads it, so the
    // following draw has the right price and cars.
    ++dm.lotteryCarNumberID;
    PlayerPrefs::SetInt(keys.lotteryCarNumber, dm.lotteryCarNumberID);
    UpdateLotteryPrice();
    SetActive(imgGuideLottery.get(), false);
    // Stored here because OnDisable only does so for a hint still showing, and the line above has
    // just hidden it.
    PlayerPrefs::SetInt(keys.guideLottery, 0);
    Play(&MusicControl::open_car_box);
}
