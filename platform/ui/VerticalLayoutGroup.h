#pragma once
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

// Children stacked, top to bottom.
class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};
