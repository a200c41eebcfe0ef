/*
 * Builds one sheet of UI controls in code, puts some of them into special states and saves a
 * picture. Small builders place each object by its top-left corner and add its components, and
 * section builders arrange these in titled panels under one canvas. Names matter: the state step
 * finds controls by paths made from the panel title and the control's name. Order matters too: one
 * frame runs after building, the states are then set using the controls' positions, and further
 * frames run before the screenshot.
 */
#include "platform/dev/UiGallery.h"

#include <cmath>
#include <string>

#include "platform/backends/render/SdlBackends.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInputEvent.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace {

// A colour string that does not parse shows up as magenta instead of failing.
Color Hex(const char* html) { return ColorUtility::Parse(html).value_or(Color::magenta()); }

// Everything on the sheet is placed from its parent's top-left corner, in units.
RectTransform* Place(GameObject* go, float x, float y, float w, float h) {
    auto* rt = go->AddComponent<RectTransform>();
    // Both anchors sit on one point, so the size delta is the plain size and does not follow the
    // parent's.
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({0, 1});
    rt->SetPivot({0, 1});
    rt->SetSizeDelta({w, h});
    // y is negated because the UI's y axis points up: a control 80 units down is passed as 80 and
    // stored as -80.
    rt->SetAnchoredPosition({x, -y});
    return rt;
}

GameObject* Node(Transform* parent, const std::string& name, float x, float y, float w, float h) {
    GameObject* go = GameObject::Create(name, parent);
    Place(go, x, y, w, h);
    return go;
}

Image* Img(Transform* parent, const std::string& name, float x, float y, float w, float h, const char* sprite,
           Color c = Color::white()) {
    GameObject* go = Node(parent, name, x, y, w, h);
    auto* img = go->AddComponent<Image>();
    img->sprite = sprite ? Resources::Load<Sprite>(sprite) : nullptr;
    // A sprite with a border is sliced, so its corners keep their shape when the box is stretched;
    // one without keeps its own proportions instead. The null checks cover the plain coloured
    // rectangles, which pass no sprite name.
    img->type = img->sprite && img->sprite->hasBorder() ? Image::Type::Sliced : Image::Type::Simple;
    img->preserveAspect = img->type == Image::Type::Simple && img->sprite;
    img->color = c;
    return img;
}

// Text style handed to Label. The defaults give white centred text without outline or shadow; Dark
// and Chunky start from these, and callers adjust the copy they get back.
struct Look {
    int size = 28;
    Color color = Color::white();
    TextAnchor align = TextAnchor::MiddleCenter;
    float outline = 0;
    Color outlineColor = Color::black();
    Vector2 shadow{};
    bool bold = false;
};

Text* Label(Transform* parent, const std::string& text, float x, float y, float w, float h, const Look& look) {
    GameObject* go = Node(parent, "Text", x, y, w, h);
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = look.size;
    t->color = look.color;
    t->alignment = look.align;
    t->outlineWidth = look.outline;
    t->outlineColor = look.outlineColor;
    t->shadowOffset = look.shadow;
    t->fontStyle = look.bold ? FontStyle::Bold : FontStyle::Normal;
    // Keeps labels out of hit tests, so a press on a caption reaches the button or box behind it.
    t->raycastTarget = false;
    return t;
}

Look Dark(int size, TextAnchor align = TextAnchor::MiddleLeft) {
    Look l;
    l.size = size;
    l.color = Hex("#33415C");
    l.align = align;
    return l;
}

// Bold outlined text that stays readable on coloured buttons; the negative y drops the shadow
// below the letters.
Look Chunky(int size, const char* outline) {
    Look l;
    l.size = size;
    l.outline = 3;
    l.outlineColor = Hex(outline);
    l.shadow = {0, -3};
    l.bold = true;
    return l;
}

Button* MakeButton(Transform* parent, const std::string& name, float x, float y, float w, float h, const char* shape,
                   const std::string& label, const char* icon, const char* outline) {
    Image* bg = Img(parent, name, x, y, w, h, shape);
    auto* b = bg->gameObject()->AddComponent<Button>();
    b->targetGraphic = bg;
    float textX = 0;
    if (icon) {
        // Centred vertically, then raised by 3: in a button 84 high the 52-unit icon starts at 13.
        // The label is raised by 3 as well, and its box starts at 50 so that the centred text
        // moves to the right.
        Img(bg->transform(), "Icon", 14, (h - 52) / 2 - 3, 52, 52, icon);
        textX = 50;
    }
    Label(bg->transform(), label, textX, -3, w - textX, h, Chunky(30, outline));
    return b;
}

Image* Section(Transform* root, const std::string& title, float x, float y, float w, float h) {
    // The panel takes the title as its name, and SetStates looks controls up under it
    // ("Buttons/Start disabled"). Renaming a section breaks that lookup without an error.
    Image* panel = Img(root, title, x, y, w, h, "UI/Shapes/Panel", Hex("#F3F6FB"));
    Look head = Dark(30);
    head.bold = true;
    Label(panel->transform(), title, 24, 12, w - 48, 44, head);
    Img(panel->transform(), "Rule", 24, 58, w - 48, 3, nullptr, Hex("#D5DCE8"));
    return panel;
}

Toggle* MakeCheck(Transform* parent, const std::string& name, float x, float y, const std::string& label, ToggleGroup* group) {
    GameObject* go = Node(parent, name, x, y, 200, 56);
    // An invisible image over the whole row, so a press on the label counts as well as one on the
    // box.
    auto* hit = go->AddComponent<Image>();
    hit->color = Color::clear();
    Image* box = Img(go->transform(), "Box", 0, 4, 48, 48, "UI/Shapes/Checkbox");
    Image* mark = Img(box->transform(), "Check", 6, 6, 36, 36, "UI/Icons/check", Hex("#2F7D32"));
    auto* t = go->AddComponent<Toggle>();
    t->targetGraphic = box;
    t->graphic = mark;
    if (group) t->SetGroup(group);
    Label(go->transform(), label, 60, 0, 140, 56, Dark(26));
    return t;
}

Slider* Bar(Transform* parent, const std::string& name, float x, float y, float w, float value, float next, const char* fillColor) {
    Image* track = Img(parent, name, x, y, w, 30, "UI/Shapes/BarTrack");
    // Made before the fill and so drawn under it: with value 0.6 and next 0.75, only the stretch
    // from 60% to 75% of the track shows this paler colour.
    Image* ahead = Img(track->transform(), "Next", 0, 0, w, 30, "UI/Shapes/BarFill", Hex("#FFFFFF90"));
    ahead->rectTransform()->Stretch();
    // Narrowed after Stretch: the right edge moves to the fraction `next` of the track's width.
    ahead->rectTransform()->SetAnchorMax({next, 1});
    Image* fill = Img(track->transform(), "Fill", 0, 0, w, 30, "UI/Shapes/BarFill", Hex(fillColor));
    fill->rectTransform()->Stretch();
    auto* s = track->gameObject()->AddComponent<Slider>();
    s->fillRect = fill->rectTransform();
    // For display only: the slider takes no input and has no state transition, and its value is
    // set without notifying listeners.
    s->interactable = false;
    s->transition = Transition::None;
    s->SetValueWithoutNotify(value);
    return s;
}

InputField* Field(Transform* parent, const std::string& name, float x, float y, float w, const std::string& hint) {
    Image* box = Img(parent, name, x, y, w, 72, "UI/Shapes/InputBox");
    // Text and placeholder share one rectangle, so the hint stands where the typing will appear.
    Text* text = Label(box->transform(), "", 20, 0, w - 40, 72, Dark(30));
    text->gameObject()->name = "Text";
    Look faint = Dark(30);
    faint.color = Hex("#9AA6BA");
    Text* hintText = Label(box->transform(), hint, 20, 0, w - 40, 72, faint);
    hintText->gameObject()->name = "Placeholder";
    auto* f = box->gameObject()->AddComponent<InputField>();
    f->textComponent = text;
    f->placeholder = hintText;
    f->targetGraphic = box;
    return f;
}

Dropdown* Choice(Transform* parent, const std::string& name, float x, float y, float w, int value) {
    Image* box = Img(parent, name, x, y, w, 72, "UI/Shapes/InputBox");
    // 80 units narrower than the box: 20 of margin on the left and 60 on the right for the arrow.
    Text* caption = Label(box->transform(), "", 20, 0, w - 80, 72, Dark(30));
    caption->gameObject()->name = "Label";
    Label(box->transform(), "▼", w - 60, 0, 40, 72, Dark(24, TextAnchor::MiddleCenter));
    auto* d = box->gameObject()->AddComponent<Dropdown>();
    d->captionText = caption;
    d->targetGraphic = box;
    d->listSprite = Resources::Load<Sprite>("UI/Shapes/Card");
    d->AddOptions({"English", "中文"});
    // Set after the options are added, as `value` is an index into them.
    d->SetValueWithoutNotify(value);
    return d;
}

void BuildButtons(Transform* root) {
    Image* s = Section(root, "Buttons", 30, 30, 440, 640);
    Transform* p = s->transform();
    const char* states[] = {"normal", "pressed", "disabled"};
    for (int i = 0; i < 3; ++i) {
        // All three are built alike; SetStates later finds them by these names, presses one and
        // disables another. Their left edges are 24, 164 and 304.
        MakeButton(p, std::string("Start ") + states[i], 24 + 140.0f * i, 80, 124, 84, "UI/Shapes/ButtonYellow", "GO", nullptr, "#8A4A00");
        Label(p, states[i], 24 + 140.0f * i, 168, 124, 30, Dark(22, TextAnchor::MiddleCenter));
    }
    MakeButton(p, "Continue", 24, 214, 190, 84, "UI/Shapes/ButtonGreen", "继续", "UI/Icons/play", "#145217");
    MakeButton(p, "Garage", 226, 214, 190, 84, "UI/Shapes/ButtonBlue", "Garage", "UI/Icons/gear", "#0B3A75");
    MakeButton(p, "Retry", 24, 314, 190, 84, "UI/Shapes/ButtonRed", "Retry", "UI/Icons/retry", "#6E1211");
    MakeButton(p, "Video", 226, 314, 190, 84, "UI/Shapes/ButtonPink", "x4", "UI/Icons/video_ad", "#5A0842");
    MakeButton(p, "Upgrade", 24, 414, 392, 84, "UI/Shapes/ButtonGrey", "升级  -1200", "UI/Icons/coin", "#3E444F");
    const char* icons[] = {"UI/Icons/home", "UI/Icons/gear", "UI/Icons/shield", "UI/Icons/lightning"};
    const char* faces[] = {"UI/Shapes/ButtonBlue", "UI/Shapes/ButtonGreen", "UI/Shapes/ButtonYellow", "UI/Shapes/ButtonYellow"};
    for (int i = 0; i < 4; ++i) {
        // Round buttons carry an icon alone, so they are put together here instead of through
        // MakeButton, which always adds a label.
        Image* round = Img(p, "Round " + std::to_string(i), 24 + 100.0f * i, 524, 88, 88, faces[i]);
        round->gameObject()->AddComponent<Button>();
        Img(round->transform(), "Icon", 14, 11, 60, 60, icons[i]);
        // The badge hangs over the corner: 58 + 40 reaches 10 past the button's width of 88, and y
        // -10 starts above its top.
        if (i >= 2) {
            Img(round->transform(), "Badge", 58, -10, 40, 40, "UI/Shapes/Badge");
            Label(round->transform(), i == 2 ? "3" : "9", 58, -12, 40, 40, Chunky(22, "#7A0F0A"));
        }
    }
}

void BuildIconsAndShapes(Transform* root) {
    Image* s = Section(root, "Icons", 30, 690, 440, 270);
    const char* icons[] = {"coin", "shield", "lightning", "lock", "star", "gear", "home", "retry", "play", "video_ad", "car"};
    for (int i = 0; i < 11; ++i) {
        // Six columns: icon 7 falls in column 1 of row 1, at x 90, y 172.
        float x = 24 + 66.0f * static_cast<float>(i % 6), y = 76 + 96.0f * static_cast<float>(i / 6);
        // The names are wrapped in std::string because == on two char pointers would compare
        // addresses, not letters.
        Color tint = std::string(icons[i]) == "star" ? Hex("#FFDE00") : std::string(icons[i]) == "car" ? Hex("#E14B3B")
                   : std::string(icons[i]) == "gear" || std::string(icons[i]) == "home" || std::string(icons[i]) == "retry" ||
                           std::string(icons[i]) == "play"
                       ? Hex("#3B6FD1")
                       : Color::white();
        // The last icon gets a wide box; in column 4 it spans x 288 to 408 and still fits the
        // 440-unit panel.
        Img(s->transform(), icons[i], x, y, i == 10 ? 120 : 56, 56, (std::string("UI/Icons/") + icons[i]).c_str(), tint);
    }
    Image* sh = Section(root, "Shapes", 30, 980, 440, 270);
    const char* shapes[] = {"Panel", "PanelDark", "Card", "InputBox", "Pill", "PillDark", "Badge", "Knob"};
    for (int i = 0; i < 8; ++i) {
        float x = 24 + 100.0f * static_cast<float>(i % 4), y = 80 + 90.0f * static_cast<float>(i / 4);
        Img(sh->transform(), shapes[i], x, y, i >= 6 ? 56 : 88, 56, (std::string("UI/Shapes/") + shapes[i]).c_str(),
            i == 0 || i == 2 ? Hex("#FFFFFF") : Color::white());
    }
}

void BuildTogglesAndBars(Transform* root) {
    Image* s = Section(root, "Toggles", 500, 30, 440, 330);
    Transform* p = s->transform();
    // Covers the panel exactly, so the toggles inside it use the same coordinates as those placed
    // on the panel itself.
    GameObject* groupGo = Node(p, "Difficulty", 0, 0, 440, 330);
    auto* group = groupGo->AddComponent<ToggleGroup>();
    const char* names[] = {"Easy", "Normal", "Hard"};
    // One of the three starts on, "Normal". The two toggles below pass no group and so switch
    // independently of each other.
    for (int i = 0; i < 3; ++i) MakeCheck(groupGo->transform(), names[i], 24, 80 + 62.0f * static_cast<float>(i), names[i], group)->SetIsOnWithoutNotify(i == 1);
    MakeCheck(p, "Sound", 230, 80, "音效", nullptr)->SetIsOnWithoutNotify(true);
    MakeCheck(p, "Vibration", 230, 142, "振动", nullptr)->SetIsOnWithoutNotify(false);
    const char* colours[] = {"#E53935", "#1E88E5", "#FDD835", "#43A047"};
    for (int i = 0; i < 4; ++i) {
        float x = 24 + 100.0f * static_cast<float>(i);
        // The ring reaches 6 units beyond the swatch on each side and is made first, so only its
        // rim is seen around the first colour.
        if (i == 0) Img(p, "Ring", x - 6, 256 - 6, 76, 76, "UI/Shapes/Circle", Hex("#33415C"));
        Img(p, std::string("Swatch ") + colours[i], x, 256, 64, 64, "UI/Shapes/Knob", Hex(colours[i]));
        // Centred on the swatch: (64 - 40) / 2 = 12 in both directions.
        if (i == 3) Img(p, "Lock", x + 12, 268, 40, 40, "UI/Icons/lock");
    }

    Image* b = Section(root, "Bars", 500, 380, 440, 440);
    Transform* q = b->transform();
    Label(q, "Top speed", 24, 72, 392, 30, Dark(24));
    Bar(q, "Speed", 24, 106, 392, 0.6f, 0.75f, "#FFFFFF");
    Label(q, "加速", 24, 146, 392, 30, Dark(24));
    Bar(q, "Acceleration", 24, 180, 392, 0.35f, 0.5f, "#FFFFFF");
    const char* helmets[] = {"#E53935", "#1E88E5", "#FDD835"};
    for (int i = 0; i < 3; ++i) {
        // Progress bars made from scrollbars that take no input: the handle size is 0.08 of the
        // bar, and the values are 0.2, 0.5 and 0.8.
        Image* track = Img(q, "Progress " + std::to_string(i), 24, 232 + 40.0f * static_cast<float>(i), 392, 16, "UI/Shapes/BarTrack");
        Image* handle = Img(track->transform(), "Helmet", 0, 0, 0, 0, "UI/Shapes/Knob", Hex(helmets[i]));
        handle->rectTransform()->SetPivot({0.5f, 0.5f});
        handle->rectTransform()->SetSizeDelta({0, 20});
        auto* bar = track->gameObject()->AddComponent<Scrollbar>();
        bar->handleRect = handle->rectTransform();
        bar->interactable = false;
        bar->transition = Transition::None;
        bar->SetSize(0.08f);
        bar->SetValueWithoutNotify(0.2f + 0.3f * static_cast<float>(i));
    }
    struct Fill {
        Image::FillMethod method;
        int origin;
        float amount;
        const char* label;
    } fills[] = {{Image::FillMethod::Radial360, 2, 0.3f, "30%"}, {Image::FillMethod::Radial360, 2, 0.65f, "65%"},
                 {Image::FillMethod::Radial180, 0, 0.5f, "180"}, {Image::FillMethod::Radial90, 0, 0.5f, "90"},
                 {Image::FillMethod::Horizontal, 0, 0.5f, "H"}, {Image::FillMethod::Vertical, 0, 0.7f, "V"}};
    for (int i = 0; i < 6; ++i) {
        float x = 24 + 66.0f * static_cast<float>(i);
        // A faint full coin lies under each filled one, so the part that is cut away can still be
        // made out.
        Img(q, "Empty", x, 360, 56, 56, "UI/Icons/coin", Hex("#33415C40"));
        Image* f = Img(q, std::string("Fill ") + fills[i].label, x, 360, 56, 56, "UI/Icons/coin");
        f->type = Image::Type::Filled;
        f->fillMethod = fills[i].method;
        f->fillOrigin = fills[i].origin;
        f->fillAmount = fills[i].amount;
        Label(q, fills[i].label, x, 326, 56, 30, Dark(20, TextAnchor::MiddleCenter));
    }
}

void BuildLevelList(Transform* root) {
    Image* s = Section(root, "Level list", 500, 840, 440, 410);
    Image* view = Img(s->transform(), "Viewport", 24, 76, 392, 310, nullptr, Hex("#E4EAF4"));
    view->gameObject()->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", view->transform());
    auto* crt = content->AddComponent<RectTransform>();
    // Anchored along the viewport's whole top edge with no extra size, so the width follows the
    // viewport and, with the pivot at the top, the content grows downwards.
    crt->SetAnchorMin({0, 1});
    crt->SetAnchorMax({1, 1});
    crt->SetPivot({0.5f, 1});
    crt->SetSizeDelta({0, 0});
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = {110, 110};
    grid->spacing = {16, 16};
    grid->padding = {16, 16, 16, 16};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    // The height comes from the grid: three rows of 110, two gaps of 16 and padding of 16 at both
    // ends make 394. That is more than the viewport's 310, so the list can scroll by 84.
    content->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = crt;
    for (int i = 1; i <= 9; ++i) {
        // Levels 1 to 4 are open; 5 to 9 get a grey face, a padlock and no interaction. The cells
        // pass position 0 because the grid places them.
        bool locked = i > 4;
        Image* cell = Img(content->transform(), "Level " + std::to_string(i), 0, 0, 110, 110,
                          locked ? "UI/Shapes/ButtonGrey" : "UI/Shapes/ButtonYellow");
        cell->gameObject()->AddComponent<Button>()->interactable = !locked;
        Label(cell->transform(), std::to_string(i), 0, -4, 110, 110, Chunky(44, locked ? "#3E444F" : "#8A4A00"));
        if (locked) Img(cell->transform(), "img_Lock", 62, 60, 44, 44, "UI/Icons/lock");
    }
}

void BuildTexts(Transform* root) {
    Image* s = Section(root, "Text", 970, 30, 440, 600);
    Transform* p = s->transform();
    Look title = Chunky(62, "#7A2E00");
    title.color = Hex("#FFD23F");
    title.outline = 5;
    title.shadow = {0, -5};
    Label(p, "LINE RACER", 16, 70, 408, 80, title);
    // Copied once the title style is complete, so it keeps the size, outline width and shadow and
    // only the colours change.
    Look cn = title;
    cn.color = Hex("#FFFFFF");
    cn.outlineColor = Hex("#0B3A75");
    Label(p, "线路赛车", 16, 150, 408, 76, cn);

    Image* gold = Img(p, "Gold", 24, 236, 220, 60, "UI/Shapes/PillDark");
    Img(gold->transform(), "Coin", 6, 4, 52, 52, "UI/Icons/coin");
    Look num = Chunky(32, "#000000");
    num.align = TextAnchor::MiddleLeft;
    Label(gold->transform(), "12345", 66, -2, 150, 60, num);
    // The rating link: a row of "_" as wide as the text.
    Look link = Dark(24);
    link.color = Hex("#1E6FD9");
    Text* rate = Label(p, "Rate us 去评分", 262, 248, 160, 36, link);
    Text* underline = Label(rate->transform(), "_", 0, 4, 160, 36, link);
    // The label starts as a single "_" so its width can be measured. A text 150 wide over a "_" 13
    // wide gives about 11.5, so 12 characters. The inner max avoids dividing by zero when the
    // underscore measures nothing; the next line keeps at least one character.
    int k = static_cast<int>(std::nearbyint(rate->preferredWidth() / std::max(underline->preferredWidth(), 1.0f)));
    underline->text = std::string(static_cast<size_t>(std::max(k, 1)), '_');

    Label(p, "Hold the drive button to speed up and let go to brake. Mind the hammers!", 24, 308, 392, 100,
          Dark(26, TextAnchor::UpperLeft));
    Label(p, "按住加速按钮前进，松开就会刹车。小心锤子和摆动的栏杆！", 24, 406, 392, 76, Dark(26, TextAnchor::UpperLeft));
    const char* aligns[] = {"Left", "Centre", "Right"};
    for (int i = 0; i < 3; ++i) {
        Img(p, "Box", 24 + 132.0f * static_cast<float>(i), 484, 124, 44, nullptr, Hex("#E4EAF4"));
        // Inset by 4 on both sides of the 124-unit box, so left- and right-aligned text does not
        // touch its edges.
        Label(p, aligns[i], 28 + 132.0f * static_cast<float>(i), 484, 116, 44,
              Dark(22, i == 0 ? TextAnchor::MiddleLeft : i == 1 ? TextAnchor::MiddleCenter : TextAnchor::MiddleRight));
    }
    Image* tip = Img(p, "Tip", 24, 540, 392, 50, "UI/Shapes/PillDark");
    Label(tip->transform(), "暂无可用视频 · No video yet", 0, 0, 392, 50, Chunky(22, "#000000"));
}

void BuildInputs(Transform* root) {
    Image* s = Section(root, "Input", 970, 650, 440, 600);
    Transform* p = s->transform();
    // Two fields built alike; SetStates focuses and fills the second, so the picture shows an
    // empty one beside an active one.
    Field(p, "Name", 24, 80, 392, "Enter your name");
    Field(p, "Name focused", 24, 168, 392, "Enter your name");
    Choice(p, "Language open", 24, 256, 392, 1);
    Look small = Dark(20, TextAnchor::MiddleCenter);
    small.color = Hex("#7A869C");
    Label(p, "(its list covers what lies below)", 24, 420, 392, 40, small);
    for (int i = 0; i < 5; ++i)
        Img(p, "Star " + std::to_string(i), 40 + 74.0f * static_cast<float>(i), 506, 64, 64, "UI/Icons/star",
            i <= 2 ? Hex("#FFDE00") : Hex("#E5E5E5"));
}

}  // namespace

void UiGallery::Build() {
    GameObject* canvasGo = GameObject::Create("Canvas");
    canvasGo->AddComponent<RectTransform>();
    canvasGo->AddComponent<Canvas>();
    auto* scaler = canvasGo->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1;  // a landscape sheet of portrait-sized columns
    Transform* root = canvasGo->transform();
    // Made first so the panels lie over it, with no size of its own because it is stretched over
    // the canvas.
    Image* bg = Img(root, "Background", 0, 0, 0, 0, nullptr, Hex("#2A5A9B"));
    bg->rectTransform()->Stretch();
    bg->raycastTarget = false;
    BuildButtons(root);
    BuildIconsAndShapes(root);
    BuildTogglesAndBars(root);
    BuildLevelList(root);
    BuildTexts(root);
    BuildInputs(root);
}

void UiGallery::SetStates() {
    Scene& scene = Engine::Current()->scene();
    // Tries each root in turn. Paths start below the root, so "Canvas" is not part of them. A
    // control that is not found gives null, and the callers then skip its state.
    auto find = [&](const std::string& path) -> GameObject* {
        for (Transform* r : scene.roots())
            if (Transform* t = r->Find(path)) return t->gameObject();
        return nullptr;
    };
    auto centre = [](GameObject* go) { return go->GetComponent<RectTransform>()->worldRect().center(); };
    if (GameObject* b = find("Buttons/Start disabled")) b->GetComponent<Button>()->interactable = false;
    // The centres below come from worldRect, so the layout has to be up to date before a pointer
    // is aimed at them.
    Canvas::ForceUpdateCanvases();
    // Pressed and not released, which keeps the button down for the picture. The pointer id is one
    // below that of the tap that follows, so that tap's release belongs to another pointer.
    if (GameObject* b = find("Buttons/Start pressed")) EventSystem::PointerDown(PointerEventData::kHarness - 1, centre(b));
    if (GameObject* f = find("Input/Name focused")) {
        EventSystem::PointerDown(PointerEventData::kHarness, centre(f));
        EventSystem::PointerUp(PointerEventData::kHarness, centre(f));
        auto* field = f->GetComponent<InputField>();
        // After the tap the input goes to the field directly, not through the event system. The
        // three Left presses then go back over the letters of "Max".
        field->ProcessEvent(TextInputEvent::Commit("赛车手 Max"));
        field->ProcessEvent(TextInputEvent::KeyPress(TextInputEvent::Key::Left, true));
        field->ProcessEvent(TextInputEvent::KeyPress(TextInputEvent::Key::Left, true));
        field->ProcessEvent(TextInputEvent::KeyPress(TextInputEvent::Key::Left, true));
    }
    // Opened last, so no pointer event from this method arrives while the list is up.
    if (GameObject* d = find("Input/Language open")) d->GetComponent<Dropdown>()->Show();
}

bool UiGallery::Render(Engine& engine, const std::string& pngPath) {
    if (!EnsureHiddenWindow(engine, "UI gallery", 1080, 960)) return false;
    if (!engine.LoadSceneFromJson(R"({"objects": []})", "UI gallery")) return false;
    Build();
    // The new controls get one frame before SetStates aims at their positions.
    engine.Frame(1.0f / 60.0f);
    // Works on the scene of Engine::Current(), so `engine` has to be the current one.
    SetStates();
    // Further frames let the changed states reach the picture.
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60.0f);
    return engine.renderer().Screenshot(pngPath);
}
