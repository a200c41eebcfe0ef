#pragma once
#include "platform/core/Behaviour.h"

// Clips everything below it to its rectangle, for drawing and for pointers (scroll views).
class RectMask2D final : public Behaviour {};
