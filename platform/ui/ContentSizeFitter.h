#pragma once
#include "platform/ui/UiEnumCodec.h"
#include "platform/ui/UiLayoutController.h"

// Sizes its own rectangle to what its layout elements ask for (a text's preferred size,
// a layout group's total): the level list's content grows with its buttons.
class ContentSizeFitter final : public UiLayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override { Fit(0); }
    void SetLayoutVertical() override { Fit(1); }
    bool isSelfController() const override { return true; }

private:
    void Fit(int axis);
};

LINERACER_UI_ENUM_CODEC(ContentSizeFitter::FitMode, "Unconstrained", "MinSize", "PreferredSize")
