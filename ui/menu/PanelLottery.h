#pragma once
#include "platform/core/Behaviour.h"

// The car lottery panel of the garage.
class PanelLottery : public Behaviour {};
