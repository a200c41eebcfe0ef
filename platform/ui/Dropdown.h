#pragma once
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class GameObject;
class Image;
class Sprite;
class Text;

// A choice among options. Pressing it opens a list over everything else (on the root
// canvas, under a full-screen blocker that closes it); pressing an item sets the value,
// fires onValueChanged and closes the list. The list's objects are "Dropdown List/Item N"
// on the root canvas, so tests press them by path.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    struct OptionData {
        std::string text;
        Sprite* image = nullptr;
    };

    std::vector<OptionData> options;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    // Height of one item of the list, reference units.
    float itemHeight = 72;
    // Looks of the list and its items (null: plain white panels).
    Sprite* listSprite = nullptr;
    Sprite* itemSprite = nullptr;
    Color itemTextColor{0.2f, 0.2f, 0.25f, 1};
    UiEvent<int> onValueChanged;

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    void RefreshShownValue();

    void Show();
    void Hide();
    bool isExpanded() const { return list_.get() != nullptr; }

    void OnPointerClick(PointerEventData& e) override;
    void Start() override;
    void OnDisable() override;

private:
    LINERACER_REFLECTABLE(Dropdown)
    void Set(int v, bool notify);
    int value_ = 0;
    Ref<GameObject> list_, blocker_;
};

template <>
struct FieldCodec<Dropdown::OptionData> {
    static bool Read(Dropdown::OptionData& out, const JsonValue& v, FieldReader& r);
    static void Copy(const Dropdown::OptionData& s, Dropdown::OptionData& d, const CloneMap&) { d = s; }
};
