/*
 * Asks the layout elements on an object for a size and settles on one value per axis. The public
 * functions choose the getter for the axis, and Property does the search.
 */
#include "platform/ui/LayoutUtility.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/ui/ILayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace {

// A negative value means no opinion and is skipped. The highest priority wins and equal priorities
// take the larger value: 50 at priority 1 beats 80 at priority 0, but at equal priority 80 wins. A
// null rect gives 0, not the fallback.
template <class Get>
float Property(RectTransform* rect, Get get, float fallback) {
    if (!rect) return 0;
    float best = fallback;
    int priority = -1 << 30;
    bool found = false;
    for (const auto& c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c.get());
        if (!e) continue;
        // Elements that are not Behaviours have no enabled flag and count as they are.
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) continue;
        float v = get(*e);
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (!found || p > priority) best = v, priority = p, found = true;
        else if (p == priority) best = std::max(best, v);
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, [](ILayoutElement& e) { return e.minWidth(); }, 0)
                     : Property(rect, [](ILayoutElement& e) { return e.minHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(RectTransform* rect, int axis) {
    float pref = axis == 0 ? Property(rect, [](ILayoutElement& e) { return e.preferredWidth(); }, 0)
                           : Property(rect, [](ILayoutElement& e) { return e.preferredHeight(); }, 0);
    // A minimum of 60 with a preferred size of 40 gives 60.
    return std::max(GetMinSize(rect, axis), pref);
}

float LayoutUtility::GetFlexibleSize(RectTransform* rect, int axis) {
    return axis == 0 ? Property(rect, [](ILayoutElement& e) { return e.flexibleWidth(); }, 0)
                     : Property(rect, [](ILayoutElement& e) { return e.flexibleHeight(); }, 0);
}
