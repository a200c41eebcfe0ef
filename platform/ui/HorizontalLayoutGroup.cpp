/*
 * Registers the left-to-right group; all of its layout code is inherited.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

REGISTER_COMPONENT(HorizontalLayoutGroup, "HorizontalLayoutGroup") { r.Inherit<HorizontalOrVerticalLayoutGroup>(); }
