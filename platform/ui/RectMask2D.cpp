/*
 * Registers the mask by name, with no fields to set.
 */
#include "platform/ui/RectMask2D.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(RectMask2D, "RectMask2D") {}
