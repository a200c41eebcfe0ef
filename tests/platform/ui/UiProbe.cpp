/*
 * Registers the probe and its methods by name, so that panel files can bind them.
 */
#include "tests/platform/ui/UiProbe.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/ui/UiMethodRegistry.h"

REGISTER_COMPONENT(UiProbe, "UiProbe") {}
REGISTER_UI_METHOD(UiProbe, OnClickHome)
REGISTER_UI_METHOD(UiProbe, SetFlag)
REGISTER_UI_METHOD(UiProbe, OnClickStar)
REGISTER_UI_METHOD(UiProbe, SetName)
