#pragma once
#include "platform/core/Behaviour.h"

// A component that sets rectangles from the sizes of others (layout groups, size
// fitters). Every canvas pass runs all of them: first the widths, parents before
// children and size fitters before groups on the same object, then the heights, so
// wrapped texts know their width before they are asked for a height.
class UiLayoutController : public Behaviour {
public:
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Runs before the group on its own object (size fitters).
    virtual bool isSelfController() const { return false; }

    void OnEnable() override;
    void OnDisable() override;
};
