/*
 * Shows a full-screen advertisement and, independently of it, a banner strip, both built from UI
 * objects in the current scene. A stored closed_ callback marks an advertisement as showing: Show
 * sets it, Tick advances the time and ends the run when it is over, Close ends it early, and both
 * endings go through Finish. Tick also rebuilds an overlay or banner that a scene change removed,
 * so it has to be called regularly; kind_, car_ and elapsed_ survive the change, and the
 * advertisement goes on where it was.
 */
#include "platform/sdk/UiAdPresenter.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/Color.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Tween.h"

namespace {

// Text that does not parse turns magenta, so a mistyped colour shows on screen. Eight digits carry
// alpha last: #00000080 is black at 128/255, about half opaque.
Color Hex(const char* html) { return ColorUtility::Parse(html).value_or(Color::magenta()); }

// Placed from the centre of the parent, y up, in reference units.
RectTransform* Place(GameObject* go, float x, float y, float w, float h) {
    auto* rt = go->AddComponent<RectTransform>();
    rt->SetAnchorMin({0.5f, 0.5f});
    rt->SetAnchorMax({0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}

Image* Img(Transform* parent, const std::string& name, float x, float y, float w, float h, const char* sprite,
           Color color, bool catchesPointers = false) {
    GameObject* go = GameObject::Create(name, parent);
    Place(go, x, y, w, h);
    auto* img = go->AddComponent<Image>();
    img->sprite = sprite ? Resources::Load<Sprite>(sprite) : nullptr;
    // A sprite with a border is sliced, which keeps its corners in shape at any size; one without
    // keeps its aspect ratio inside the box instead.
    img->type = img->sprite && img->sprite->hasBorder() ? Image::Type::Sliced : Image::Type::Simple;
    img->preserveAspect = img->type == Image::Type::Simple && img->sprite;
    img->color = color;
    img->raycastTarget = catchesPointers;
    return img;
}

// A null outline switches off both the outline and the shadow. Labels do not catch pointers, so a
// touch on the X is left to the close button's image.
Text* Label(Transform* parent, const std::string& name, const std::string& text, float x, float y, float w, float h,
            int size, Color color, const char* outline) {
    GameObject* go = GameObject::Create(name, parent);
    Place(go, x, y, w, h);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->alignment = TextAnchor::MiddleCenter;
    t->fontStyle = FontStyle::Bold;
    t->outlineWidth = outline ? 3.0f : 0.0f;
    t->outlineColor = outline ? Hex(outline) : Color::black();
    t->shadowOffset = outline ? Vector2{0, -3} : Vector2{};
    t->raycastTarget = false;
    return t;
}

// A root canvas laid out for the portrait reference screen, fitted whole into any window.
GameObject* MakeCanvas(const char* name, int order) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = order;
    go->AddComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
    return go;
}

std::string CarPicture(int car) { return "Car2D/car_" + std::to_string(car); }

}  // namespace

void UiAdPresenter::Show(FullScreenAd kind, double seconds, std::function<void(bool)> closed) {
    kind_ = kind;
    length_ = seconds;
    elapsed_ = 0;
    closed_ = std::move(closed);
    // The count rises after its value is used: the first advertisement takes car 0, the 24th car
    // 23 and the 25th car 0 again. car_ keeps the choice so that a rebuilt overlay shows the same
    // car.
    car_ = shown_++ % kCarPictures;
    if (overlay_) Object::Destroy(overlay_.get());
    BuildOverlay();
}

int UiAdPresenter::secondsLeft() const {
    // Rounded up: with a length of 5 s and 3.2 s elapsed, 1.8 s remain and 2 is shown, so 0
    // appears only when the time is up.
    return showing() ? static_cast<int>(std::ceil(std::max(0.0, length_ - elapsed_))) : 0;
}

void UiAdPresenter::Tick(double unscaledSeconds, bool paused) {
    // Done before the early return, so the banner comes back after a scene change even when no
    // full-screen advertisement is showing.
    if (bannerVisible_ && !banner_) BuildBanner();
    if (!closed_) return;
    if (!overlay_) BuildOverlay();  // the scene changed under it
    if (!paused) elapsed_ += unscaledSeconds;
    if (elapsed_ >= length_) {
        Finish(true);
        return;
    }
    Refresh();
}

void UiAdPresenter::Close() {
    // Tick normally ends an advertisement whose time is up, so a close from the button usually
    // reports false.
    if (closed_) Finish(elapsed_ >= length_);
}

void UiAdPresenter::Finish(bool ranToEnd) {
    if (overlay_) Object::Destroy(overlay_.get());
    overlay_ = nullptr;
    countdownShown_ = -1;
    // Cleared before the call so the receiver may show the next advertisement.
    auto closed = std::exchange(closed_, nullptr);
    closed(ranToEnd);
}

void UiAdPresenter::SetBannerVisible(bool visible) {
    bannerVisible_ = visible;
    if (!visible && banner_) {
        Object::Destroy(banner_.get());
        banner_ = nullptr;
    }
    if (visible && !banner_) BuildBanner();
}

void UiAdPresenter::Refresh() {
    int left = secondsLeft();
    if (countdown_ && left != countdownShown_) {
        countdownShown_ = left;
        countdown_->text = kind_ == FullScreenAd::RewardedVideo ? "Reward in " + std::to_string(left) + " s"
                                                                : std::to_string(left);
    }
    // A length of zero cannot be divided by, so the bar is then drawn full.
    if (progress_) progress_->fillAmount = length_ > 0 ? static_cast<float>(std::min(1.0, elapsed_ / length_)) : 1.0f;
}

void UiAdPresenter::BuildOverlay() {
    bool video = kind_ == FullScreenAd::RewardedVideo;
    GameObject* root = MakeCanvas(kOverlayName, kOverlayOrder);
    overlay_ = root;
    Transform* r = root->transform();

    // The backdrop covers the whole window and keeps every touch from the game below.
    Image* backdrop = Img(r, "Background", 0, 0, 0, 0, nullptr, Hex(video ? "#1565C0" : "#E65100"), true);
    backdrop->rectTransform()->Stretch();

    Image* glow = Img(r, "Glow", 0, 30, 560, 560, "UI/Shapes/Circle", Hex(video ? "#42A5F5" : "#FFB300"));
    Tween::Scale(glow->transform(), 1.08f, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);

    Label(r, "Title", "LINE RACER", 0, 430, 680, 140, 96, Hex("#FFDE00"), "#8A4A00");
    Label(r, "Tagline", video ? "Watch to the end for your reward!" : "Draw the line. Win the race!", 0, 350, 680,
          60, 36, Color::white(), "#0B3A75");

    Image* car = Img(r, "Car", 0, 40, 576, 384, nullptr, Color::white());
    car->sprite = Resources::Load<Sprite>(CarPicture(car_));
    car->preserveAspect = true;
    Tween::Scale(car->transform(), 1.05f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);

    Image* play = Img(r, "Play", 0, -300, 420, 110, "UI/Shapes/ButtonGreen", Color::white());
    Label(play->transform(), "Text", "PLAY FREE", 0, 3, 420, 110, 44, Color::white(), "#145217");

    Image* pill = Img(r, "Timer", -220, 570, 240, 70, "UI/Shapes/PillDark", Color::white());
    countdown_ = Label(pill->transform(), "Countdown", "", 0, 0, 240, 70, 30, Color::white(), nullptr);
    Label(r, "Sponsored", "AD", -320, 500, 60, 40, 24, Hex("#FFFFFFB0"), nullptr);

    Image* track = Img(r, "Progress", 0, -560, 600, 24, "UI/Shapes/BarTrack", Color::white());
    Image* fill = Img(track->transform(), "Fill", 0, 0, 600, 24, "UI/Shapes/BarFill", Hex("#FFDE00"));
    // Img chose a sliced or simple type, but fillAmount needs Filled. Keeping the aspect ratio
    // would fit the sprite's own proportions into the 600 by 24 box instead of filling it.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    fill->preserveAspect = false;
    progress_ = fill;

    Image* closeBg = Img(r, "Close", 280, 570, 88, 88, "UI/Shapes/Circle", Hex("#00000080"), true);
    auto* close = closeBg->gameObject()->AddComponent<Button>();
    close->targetGraphic = closeBg;
    // The listener holds this, so the presenter must outlive the button.
    close->onClick.AddListener([this] { Close(); });
    Label(closeBg->transform(), "Text", "X", 0, 0, 88, 88, 44, Color::white(), nullptr);

    // A new overlay starts with an empty countdown label. No count of seconds equals -1, so
    // Refresh fills the label at once instead of waiting for the next change.
    countdownShown_ = -1;
    Refresh();
}

void UiAdPresenter::BuildBanner() {
    GameObject* root = MakeCanvas(kBannerName, kBannerOrder);
    banner_ = root;
    Image* strip = Img(root->transform(), "Strip", 0, 0, 0, 110, nullptr, Hex("#FFDE00"));
    RectTransform* rt = strip->rectTransform();
    // Replaces the centred placement made by Img. Anchored to both bottom corners with a width
    // delta of 0, the strip is as wide as its parent and rises 110 units from the bottom edge.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 0});
    rt->SetPivot({0.5f, 0});
    rt->SetSizeDelta({0, 110});
    rt->SetAnchoredPosition({0, 0});
    Image* car = Img(strip->transform(), "Car", -250, 0, 150, 100, nullptr, Color::white());
    // shown_ is already one past the latest advertisement's car, so after the first one (car 0)
    // the banner gets car 1. Building a banner does not advance the count.
    car->sprite = Resources::Load<Sprite>(CarPicture(shown_ % kCarPictures));
    car->preserveAspect = true;
    Label(strip->transform(), "Text", "LINE RACER  Play now!", 70, 0, 460, 110, 34, Hex("#C62828"), "#FFFFFF");
}
