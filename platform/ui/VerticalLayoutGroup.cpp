/*
 * Registers the vertical layout component, which takes its registered fields from its base.
 */
#include "platform/ui/VerticalLayoutGroup.h"

REGISTER_COMPONENT(VerticalLayoutGroup, "VerticalLayoutGroup") { r.Inherit<HorizontalOrVerticalLayoutGroup>(); }
