#include "ui/menu/PanelLottery.h"

#include "platform/core/ComponentRegistry.h"

REGISTER_COMPONENT(PanelLottery, "PanelLottery") {}
