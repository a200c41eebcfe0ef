#pragma once

class RectTransform;

// Sizes of an object as its layout elements report them (reference units). Axis 0 is
// the width, 1 the height.
class LayoutUtility {
public:
    static float GetMinSize(RectTransform* rect, int axis);
    // Never below the minimum.
    static float GetPreferredSize(RectTransform* rect, int axis);
    static float GetFlexibleSize(RectTransform* rect, int axis);
    static float GetPreferredWidth(RectTransform* rect) { return GetPreferredSize(rect, 0); }
    static float GetPreferredHeight(RectTransform* rect) { return GetPreferredSize(rect, 1); }
};
