/*
 * Registers the layout overrides so that they can be set as named fields.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(LayoutElement, "LayoutElement") {
    // The size keys drop the members' Value suffix, since the plain names belong to the getters;
    // data refers to the keys, not the member names.
    r.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidthValue)
        .Field("minHeight", &LayoutElement::minHeightValue)
        .Field("preferredWidth", &LayoutElement::preferredWidthValue)
        .Field("preferredHeight", &LayoutElement::preferredHeightValue)
        .Field("flexibleWidth", &LayoutElement::flexibleWidthValue)
        .Field("flexibleHeight", &LayoutElement::flexibleHeightValue)
        .Field("layoutPriority", &LayoutElement::priority);
}
